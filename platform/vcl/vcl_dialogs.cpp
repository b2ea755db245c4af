#include "vcl/vcl_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

#include "vcl/vcl_buttons.h"
#include "winpath/winpath.h"

namespace vcl {

// ---- Qt implementation ------------------------------------------------------------------

namespace {

// "*.orv", ".orv" and "orv" all mean the extension "orv".
QString CleanExt(QString ext) {
  while (ext.startsWith(u'*') || ext.startsWith(u'.')) ext.remove(0, 1);
  return ext;
}

// Box texts quote file names and file contents: shown as plain text, never read as markup. The
// format is set before the text, since a box lays its text out as soon as it gets it.
void SetPlainText(QMessageBox& box, const QString& text) {
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
}

void Box(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QGuiApplication::applicationDisplayName(), QString(), QMessageBox::Ok, parent);
  SetPlainText(box, text);
  ReturnClicksFocusedButton(&box);
  box.exec();
}

// The file list in detail, each column as wide as its texts (sizes and dates read whole), the
// name taking the rest; the dialog wide enough for that, within the screen.
void FitFileDialog(QFileDialog& dialog) {
  dialog.setViewMode(QFileDialog::Detail);
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  QSize size = dialog.sizeHint().expandedTo(QSize(900, 560));
  if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableGeometry().size());
  dialog.resize(size);
  // The places on the left as wide as their names.
  auto* side = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
  if (side && side->model() && splitter && splitter->count() == 2) {
    int widest = 0;
    for (int r = 0; r < side->model()->rowCount(side->rootIndex()); ++r)
      widest = std::max(widest, side->sizeHintForIndex(side->model()->index(r, 0, side->rootIndex())).width());
    const int width = widest + 2 * side->frameWidth() + side->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    const QList<int> sizes = splitter->sizes();
    if (sizes.value(0) < width) splitter->setSizes({width, std::max(0, sizes.value(0) + sizes.value(1) - width)});
  }
}

// A name typed in drive-C form ("C:\Shows\a.orv", "c:/shows/a.orv") means that file on drive C,
// not a file of that name in the folder on view: it is put in as its host path before the dialog
// checks it (and asks about overwriting the file that will really be written).
class HostFileDialog final : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      const std::string typed = edit->text().trimmed().toStdString();
      if (winpath::IsWindowsPath(typed)) {
        if (const auto host = winpath::ToHost(typed)) edit->setText(QString::fromStdString(host->string()));
      }
    }
    QFileDialog::accept();
  }
};

std::optional<QString> RunFileDialog(QWidget* parent, const FileRequest& r, bool save) {
  QString dir = r.initialDir;
  QString name = r.fileName;
  QFileInfo given(r.fileName);
  if (!r.fileName.isEmpty() && given.isAbsolute()) {
    // The name's own folder; where that is missing, the nearest folder above it that exists,
    // with the rest of the path as the proposed name, so that confirming it names the same file.
    dir = given.absolutePath();
    name = given.fileName();
    while (!QFileInfo(dir).isDir()) {
      const QFileInfo folder(dir);
      if (folder.absolutePath() == dir) break;
      name = folder.fileName() + u'/' + name;
      dir = folder.absolutePath();
    }
  }
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::currentPath();

  HostFileDialog dialog(parent, r.title, dir);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && r.overwritePrompt));
  const QString filters = QtFilterFromVcl(r.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters.split(QStringLiteral(";;")));
  // For saving the extension is added before the overwrite question, so it asks about the file
  // that will really be written.
  if (save) dialog.setDefaultSuffix(CleanExt(r.defaultExt));
  if (!name.isEmpty()) dialog.selectFile(name);
  FitFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  return files.first();
}

}  // namespace

Answer QtDialogs::AskYesNo(QWidget* parent, const QString& text, BoxKind kind) {
  QMessageBox box(kind == BoxKind::Warning ? QMessageBox::Warning : QMessageBox::Question,
                  QGuiApplication::applicationDisplayName(), QString(),
                  QMessageBox::Yes | QMessageBox::No, parent);
  SetPlainText(box, text);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  ReturnClicksFocusedButton(&box);
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtDialogs::Warning(QWidget* parent, const QString& text) { Box(parent, QMessageBox::Warning, text); }
void QtDialogs::Error(QWidget* parent, const QString& text) { Box(parent, QMessageBox::Critical, text); }
void QtDialogs::Information(QWidget* parent, const QString& text) {
  Box(parent, QMessageBox::Information, text);
}

std::optional<QString> QtDialogs::OpenFile(QWidget* parent, const FileRequest& request) {
  return RunFileDialog(parent, request, false);
}

std::optional<QString> QtDialogs::SaveFile(QWidget* parent, const FileRequest& request) {
  return RunFileDialog(parent, request, true);
}

// ---- Scripted implementation ------------------------------------------------------------

std::vector<QString> ScriptedDialogs::Texts(Kind kind) const {
  std::vector<QString> out;
  for (const Call& c : calls_) {
    if (c.kind == kind) out.push_back(c.text);
  }
  return out;
}

void ScriptedDialogs::Clear() {
  calls_.clear();
  answers_.clear();
  files_.clear();
  unanswered_ = 0;
}

Answer ScriptedDialogs::AskYesNo(QWidget*, const QString& text, BoxKind kind) {
  calls_.push_back({Kind::AskYesNo, text, kind, {}});
  if (answers_.empty()) {
    ++unanswered_;
    return Answer::No;
  }
  Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

void ScriptedDialogs::Warning(QWidget*, const QString& text) {
  calls_.push_back({Kind::Warning, text, BoxKind::Warning, {}});
}
void ScriptedDialogs::Error(QWidget*, const QString& text) {
  calls_.push_back({Kind::Error, text, BoxKind::Warning, {}});
}
void ScriptedDialogs::Information(QWidget*, const QString& text) {
  calls_.push_back({Kind::Information, text, BoxKind::Confirmation, {}});
}

std::optional<QString> ScriptedDialogs::NextFile() {
  if (files_.empty()) {
    ++unanswered_;
    return std::nullopt;
  }
  const FileAnswer a = files_.front();
  files_.pop_front();
  if (!a.chosen) return std::nullopt;
  return a.path;
}

std::optional<QString> ScriptedDialogs::OpenFile(QWidget*, const FileRequest& request) {
  calls_.push_back({Kind::OpenFile, request.title, BoxKind::Confirmation, request});
  return NextFile();
}

std::optional<QString> ScriptedDialogs::SaveFile(QWidget*, const FileRequest& request) {
  calls_.push_back({Kind::SaveFile, request.title, BoxKind::Confirmation, request});
  return NextFile();
}

// ---- Installation -----------------------------------------------------------------------

namespace {
Dialogs* installed = nullptr;
}

Dialogs& UseDialogs() {
  static QtDialogs qt;
  return installed ? *installed : qt;
}

Dialogs* SetDialogs(Dialogs* dialogs) {
  Dialogs* previous = installed;
  installed = dialogs;
  return previous;
}

// ---- Filters and extensions -------------------------------------------------------------

QString QtFilterFromVcl(const QString& vclFilter) {
  const QStringList parts = vclFilter.split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      patterns << (t == QStringLiteral("*.*") ? QStringLiteral("*") : t);
    }
    if (patterns.isEmpty()) continue;
    const QString joined = patterns.join(u' ');
    const QString tail = u'(' + joined + u')';
    out << (description.trimmed().endsWith(tail) ? description : description + u' ' + tail);
  }
  return out.join(QStringLiteral(";;"));
}

QString WithDefaultExt(const QString& path, const QString& defaultExt) {
  const QString ext = CleanExt(defaultExt);
  if (ext.isEmpty() || path.isEmpty()) return path;
  if (QFileInfo(path).fileName().contains(u'.')) return path;
  return path + u'.' + ext;
}

// ---- Dialog state -----------------------------------------------------------------------

namespace {

// A held name as a dialog proposes it: a drive-C name ("C:\Shows\a.orv") as its host path, so
// the dialog opens in that folder; of a name that maps onto no host folder (another drive) only
// the file name; a host name as it stands.
QString ProposedName(const QString& held) {
  const std::string name = held.toStdString();
  if (const auto host = winpath::MapStoredPath(name)) return QString::fromStdString(host->string());
  return winpath::IsWindowsPath(name) ? QString::fromStdString(winpath::FileNamePart(name)) : held;
}

}  // namespace

FileRequest FileDialog::Request(const QString& fileName) const {
  FileRequest r;
  r.title = Title;
  r.filter = Filter;
  r.fileName = ProposedName(fileName);
  r.initialDir = ProposedName(InitialDir);
  r.defaultExt = DefaultExt;
  r.overwritePrompt = OverwritePrompt;
  r.fileMustExist = FileMustExist;
  return r;
}

template <class Show>
std::optional<QString> FileDialog::Choose(QWidget* parent, const QString& fileName, Show show) const {
  FileRequest request = Request(fileName);
  while (true) {
    const std::optional<QString> chosen = show(request);
    if (!chosen) return chosen;
    // A chosen name in drive form is the file on that drive; one on a drive that maps nowhere is
    // refused as a missing path and never becomes a file named after it.
    const std::string name = chosen->toStdString();
    const auto host = winpath::MapStoredPath(name);
    if (!host) {
      const std::string_view tail = winpath::DriveFormTail(name);
      const QString shown = QString::fromStdString(std::string(tail.empty() ? std::string_view(name) : tail));
      UseDialogs().Warning(parent, QStringLiteral("Path not found: \"%1\"").arg(shown));
      request.fileName = shown;
      continue;
    }
    const QString path = QString::fromStdString(host->string());
    if (!PathMustExist) return path;
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir()) return path;
    UseDialogs().Warning(parent, QStringLiteral("Path not found: \"%1\"").arg(QDir::toNativeSeparators(folder)));
    request.fileName = path;
  }
}

std::optional<QString> OpenDialog::Execute(const QString& fileName, QWidget* parent) const {
  const std::optional<QString> chosen =
      Choose(parent, fileName, [parent](const FileRequest& r) { return UseDialogs().OpenFile(parent, r); });
  if (!chosen) return std::nullopt;
  return QFileInfo::exists(*chosen) ? *chosen : WithDefaultExt(*chosen, DefaultExt);
}

std::optional<QString> SaveDialog::Execute(const QString& fileName, QWidget* parent) const {
  const std::optional<QString> chosen =
      Choose(parent, fileName, [parent](const FileRequest& r) { return UseDialogs().SaveFile(parent, r); });
  if (!chosen) return std::nullopt;
  return WithDefaultExt(*chosen, DefaultExt);
}

}  // namespace vcl
