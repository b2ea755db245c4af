#include "Setup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "shell/filecopy.h"
#include "shell/fileops.h"
#include "jpeg/jpegqt.h"
#include "progman/progman.h"
#include "registry/registry.h"
#include "shell/xdg.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_buttons.h"
#include "winpath/winpath.h"

// The pictures are compiled into this static library: make sure its resources are registered.
static void InitInstallerResources() { Q_INIT_RESOURCE(installer); }

namespace setup {

namespace {

QString L(const char* ascii) { return QString::fromLatin1(ascii); }

// "cоздана": the first letter is the Latin c (U+0063), the rest Cyrillic, as in the original texts.
QString Created() { return QLatin1Char('c') + QString::fromUtf8("оздана"); }

const char* const kCancelled = "Установка прервана пользователем";

std::filesystem::path HostPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A regular file (links followed) that its owner may run.
bool IsProgramFile(const std::filesystem::path& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

// A tooltip that shows names from the medium as they are: Qt would read a tooltip that looks like
// HTML as markup, so the text goes in escaped, as preformatted text.
QString PlainToolTip(const QString& text) { return QStringLiteral("<pre>") + text.toHtmlEscaped() + QStringLiteral("</pre>"); }

}  // namespace

TFormSetup::TFormSetup(SetupServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)),
      DdeClient(services_.bus ? *services_.bus : dde::DefaultBus()) {
  if (!services_.timerFactory) services_.timerFactory = QtStepTimerFactory();
  if (!services_.errors) {
    ownErrors_ = std::make_unique<MessageBoxErrorSink>();
    services_.errors = ownErrors_.get();
  }
  if (!services_.pumpEvents) services_.pumpEvents = [] { QCoreApplication::processEvents(); };
  // The medium is where this program lies, whatever folder it was started from.
  if (services_.mediumFolder.isEmpty()) services_.mediumFolder = QCoreApplication::applicationDirPath();
  if (!services_.report)
    services_.report = [](const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); };
  DdeClient.SetIdle(services_.pumpEvents);

  InitInstallerResources();
  setObjectName("FormSetup");
  timer_ = services_.timerFactory(this);
  timer_->SetEnabled(false);
  timer_->SetInterval(FirstDelay);
  timer_->OnTimer = [this] { TimerTimer(); };

  BuildControls();
  FormCreate();
}

TFormSetup::~TFormSetup() {
  timer_->SetEnabled(false);
  timer_->OnTimer = nullptr;
}

void TFormSetup::BuildControls() {
  setWindowTitle(QString::fromUtf8("Установка программы "));
  setWindowIcon(QIcon(":/installer/setup-icon.png"));
  setFixedSize(674, 202);

  GroupBoxPicture = new QGroupBox(this);
  GroupBoxPicture->setObjectName("GroupBoxPicture");
  GroupBoxPicture->setGeometry(8, 4, 185, 157);
  Image = new vcl::Label(GroupBoxPicture);
  Image->setObjectName("Image");
  Image->setGeometry(8, 18, 169, 129);
  Image->setScaledContents(true);  // the picture is stretched to 169 x 129
  QString error;
  QImage picture = jpeg::LoadQImage(":/installer/setup.jpg", &error);
  if (!picture.isNull()) Image->setPixmap(QPixmap::fromImage(picture));

  GroupBoxPath = new QGroupBox(this);
  GroupBoxPath->setObjectName("GroupBoxPath");
  GroupBoxPath->setGeometry(200, 4, 466, 157);

  LabelNameProgramm = new vcl::Label(GroupBoxPath);
  LabelNameProgramm->setObjectName("LabelNameProgramm");
  LabelNameProgramm->setGeometry(16, 18, 440, 28);
  QFont title = LabelNameProgramm->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.35);
  LabelNameProgramm->setFont(title);

  LabelPathSetup = new vcl::Label(GroupBoxPath);
  LabelPathSetup->setObjectName("LabelPathSetup");
  LabelPathSetup->setGeometry(16, 54, 440, 20);

  // The status line; the report of a failed installation takes a second line, saying why.
  LabelCopingFile = new vcl::Label(GroupBoxPath);
  LabelCopingFile->setObjectName("LabelCopingFile");
  LabelCopingFile->setGeometry(16, 80, 440, 34);
  LabelCopingFile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  ProgressBarAll = new QProgressBar(GroupBoxPath);
  ProgressBarAll->setObjectName("ProgressBarAll");
  ProgressBarAll->setGeometry(16, 116, 434, 22);
  ProgressBarAll->setRange(0, 100);
  ProgressBarAll->setValue(0);
  ProgressBarAll->setTextVisible(false);

  ButtonSetup = new QPushButton(QString::fromUtf8("Установка"), this);
  ButtonSetup->setObjectName("ButtonSetup");
  ButtonSetup->setGeometry(410, 168, 82, 26);
  connect(ButtonSetup, &QPushButton::clicked, this, [this] { ButtonSetupClick(); });

  SpeedButtonCancel = new QToolButton(this);
  SpeedButtonCancel->setObjectName("SpeedButtonCancel");
  SpeedButtonCancel->setText(QString::fromUtf8("Отмена "));
  SpeedButtonCancel->setGeometry(498, 168, 82, 26);
  connect(SpeedButtonCancel, &QToolButton::clicked, this, [this] { SpeedButtonCancelClick(); });

  SpeedButtonGotcha = new QToolButton(this);
  SpeedButtonGotcha->setObjectName("SpeedButtonGotcha");
  SpeedButtonGotcha->setText(QString::fromUtf8("Готово"));
  SpeedButtonGotcha->setGeometry(586, 168, 82, 26);
  SpeedButtonGotcha->setVisible(false);
  connect(SpeedButtonGotcha, &QToolButton::clicked, this, [this] { SpeedButtonGotchaClick(); });

  vcl::ReturnClicksFocusedButton(this);
}

void TFormSetup::FormCreate() {
  LabelNameProgramm->setText(QString::fromUtf8("Установка программы ORVELINA "));
  LabelPathSetup->setText(QString::fromUtf8("Директория установки: ") + L(ProgramDir));
  LabelCopingFile->setText(QString());
}

void TFormSetup::ButtonSetupClick() {
  timer_->SetEnabled(true);
  // The focus leaves the buttons until the report is final: disabling the focused "Установка"
  // would pass it on to "Отмена ", which a second Return would then click.
  ProgressBarAll->setFocus(Qt::OtherFocusReason);
  ButtonSetup->setEnabled(false);
}

void TFormSetup::FocusFinalButton() {
  if (SpeedButtonGotcha->isVisible()) SpeedButtonGotcha->setFocus(Qt::OtherFocusReason);
}

void TFormSetup::NoteProblem(const QString& why) { problems_.push_back(why); }

QString TFormSetup::HostProgramDir() {
  const auto host = winpath::ToHost(ProgramDir);
  return host ? QFile::decodeName(host->c_str()) : QString();
}

void TFormSetup::SpeedButtonCancelClick() {
  SpeedButtonCancel->setEnabled(false);
  SpeedButtonGotcha->setText(QString::fromUtf8("Выход"));
  SpeedButtonGotcha->setVisible(true);
  timer_->SetEnabled(false);
  LabelCopingFile->setText(QString::fromUtf8(kCancelled));
  FocusFinalButton();
  if (inStep_) cancelledInStep_ = true;  // mend 2: the running step completes, no step follows
}

void TFormSetup::SpeedButtonGotchaClick() { close(); }

void TFormSetup::closeEvent(QCloseEvent* event) {
  if (inStep_) {
    // Mend 4: never end the program mid-step; close once the step has returned.
    closeInStep_ = true;
    event->ignore();
    return;
  }
  closing_ = true;
  timer_->SetEnabled(false);
  event->accept();
}

QString TFormSetup::GroupCommand() { return L("CreateGroup(") + L(GroupName) + L(",)"); }

QString TFormSetup::ItemCommand() {
  return L("AddItem(") + L(ProgramDir) + L(ExeName) + L(",") + L(ItemCaption) + L(",") + L(ItemIcon) +
         L(BaseDir) + L(",,)");
}

void TFormSetup::TimerTimer() {
  if (closing_) return;
  timer_->SetInterval(StepDelay);
  timer_->SetEnabled(false);
  inStep_ = true;
  cancelledInStep_ = false;
  try {
    RunStep(setupStep_);
    RecordWhatWasWritten(setupStep_);
  } catch (const std::exception& e) {
    // The default error handler: the message is shown, the timer stays off, the sequence stops.
    RecordWhatWasWritten(setupStep_);
    inStep_ = false;
    services_.errors->ShowError(this, QString::fromUtf8(e.what()));
    if (closeInStep_) close();
    return;
  } catch (...) {
    RecordWhatWasWritten(setupStep_);
    inStep_ = false;
    services_.errors->ShowError(this, QStringLiteral("Unknown error"));
    if (closeInStep_) close();
    return;
  }
  inStep_ = false;
  if (cancelledInStep_) {
    // Mend 2: a Cancel during the step stops the sequence; its text stays on the status line.
    LabelCopingFile->setText(QString::fromUtf8(kCancelled));
  } else if (!closeInStep_) {
    timer_->SetEnabled(true);
  }
  ProgressBarAll->setValue(setupStep_ * 20);
  if (setupStep_ == 5) timer_->SetEnabled(false);
  setupStep_ += 1;
  if (closeInStep_) close();
}

void TFormSetup::RunStep(int step) {
  switch (step) {
    case 0:
      LabelCopingFile->setText(QString::fromUtf8("Создание директорий ") + L(BaseDir));
      foldersBefore_ = ExistingFolders();
      break;
    case 1:
      if (shell::ForceDirectories(BaseDir)) {
        LabelCopingFile->setText(QString::fromUtf8("Директория ") + L(BaseDir) + " " + Created());
      } else {
        LabelCopingFile->setText(QString::fromUtf8("Директория ") + L(BaseDir) + QString::fromUtf8(" не ") +
                                 Created());
        setupErrors_ += 1;
        baseDirFailed_ = true;
        NoteProblem(LabelCopingFile->text());
        timer_->SetInterval(ErrorDelay);
      }
      break;
    case 2: {
      InstallTree();
      if (shell::FileOrLinkExists(OwnCopy)) {
        LabelCopingFile->setText(QString::fromUtf8("Удаление установочных файлов..."));
        shell::DeleteFile(OwnCopy);
      }
      break;
    }
    case 3:
      LabelCopingFile->setText(QString::fromUtf8("Создание дерева меню..."));
      ProgmanCommand(GroupCommand());
      ProgmanCommand(ItemCommand());
      break;
    case 4:
      LabelCopingFile->setText(QString::fromUtf8("Регистрация расширений"));
      RegisterFileType(L(Extension), L(ProgramDir) + L(ExeName));
      break;
    case 5:
      if (setupErrors_ == 0) {
        // The report names the host folder the console went to, so a relative or unexpected
        // drive C shows at once.
        const QString report = QString::fromUtf8("Установка прошла успешно\nУстановлено в ") + HostProgramDir();
        LabelCopingFile->setText(report);
        LabelCopingFile->setToolTip(PlainToolTip(report));
        services_.report(report);
        SpeedButtonGotcha->setText(QString::fromUtf8("Готово"));
        SpeedButtonGotcha->setVisible(true);
        SpeedButtonCancel->setEnabled(false);
      } else {
        const QString counted = QString::fromUtf8("Установка не выполнена. Ошибок: ") + QString::number(setupErrors_);
        QString report = counted;
        if (!problems_.isEmpty()) report += QLatin1Char('\n') + problems_.front();
        if (problems_.size() > 1) report += QString::fromUtf8(" (и ещё ") + QString::number(problems_.size() - 1) + ')';
        const QString all = counted + QLatin1Char('\n') + problems_.join(QLatin1Char('\n'));
        LabelCopingFile->setText(report);
        LabelCopingFile->setToolTip(PlainToolTip(all));
        if (!problems_.isEmpty()) {
          // The problem names a host path and a reason: the report takes the progress bar's place
          // too (the bar has nothing more to say), wrapped over up to five lines.
          ProgressBarAll->setVisible(false);
          LabelCopingFile->setWordWrap(true);
          LabelCopingFile->setGeometry(16, 72, 440, 80);
        }
        services_.report(all);
        SpeedButtonGotcha->setText(QString::fromUtf8("Выход"));
        // Mend 3: Cancel is disabled, so the report stays, and the Exit button is shown.
        SpeedButtonGotcha->setVisible(true);
        SpeedButtonCancel->setEnabled(false);
      }
      FocusFinalButton();
      break;
    default:
      break;
  }
}

// Step 2's copy. The console's program on the medium decides: a folder without it is no medium
// and is copied nowhere. A console folder at the destination without a console in it (its data
// files only, say) gets the console; an installed console is never replaced, the medium's tree
// then goes beside the old one. The launcher copied with the medium is removed again. Every way
// in which C:\Dawnex\Orvelina\orvi43.exe does not end up as the medium's console is an error.
void TFormSetup::InstallTree() {
  namespace fs = std::filesystem;
  const fs::path medium = HostPath(services_.mediumFolder);
  const fs::path mediumConsole = medium / MediumProgramDir / ExeName;
  const std::string installed = std::string(ProgramDir) + ExeName;
  if (!IsProgramFile(mediumConsole)) {
    setupErrors_ += 1;
    NoteProblem(QString::fromUtf8("На носителе нет ") + L(MediumProgramDir) + QLatin1Char('\\') + L(ExeName));
    return;
  }
  std::error_code ec;
  const auto before = winpath::ToHost(installed);
  const bool consoleThere = before && fs::exists(fs::symlink_status(*before, ec));
  const int rc = CopyWithDir(!consoleThere);
  for (const shell::CopyEvent& e : shell::LastFileOperation().events)
    if (e.kind == shell::CopyEvent::File && e.source == medium / LauncherName) ::unlink(e.destination.c_str());
  // Mend 1: a copy that fails or is aborted is an error of the installation. Into a base folder
  // that could not be made the copy fails for that same cause, already counted.
  if (baseDirFailed_) return;
  if (lastCopyAborted_) {
    setupErrors_ += 1;
    NoteProblem(QString::fromUtf8("Копирование прервано"));
    return;
  }
  if (rc != 0) {
    // Each failure names its host path and the reason. A special file of the medium is skipped
    // and counted, the copy goes on; any other failure stops the copy, one error.
    const QString code = QString::fromUtf8("Файлы не скопированы, код ошибки ") + QString::number(rc);
    bool stopped = false;
    int counted = 0;
    for (const shell::CopyEvent* e : shell::Failures(shell::LastFileOperation())) {
      NoteProblem(code + QStringLiteral(": ") + QFile::decodeName(e->source.c_str()) + QString::fromUtf8(" — ") +
                  QString::fromStdString(shell::FailureReason(*e)));
      stopped = stopped || e->kind == shell::CopyEvent::Failed;
      ++counted;
    }
    if (counted == 0) NoteProblem(code);
    setupErrors_ += std::max(counted, 1);
    if (stopped || counted == 0) return;
  }
  const auto after = winpath::ToHost(installed);
  if (after && IsProgramFile(*after) && shell::SameContent(*after, mediumConsole)) return;
  setupErrors_ += 1;
  NoteProblem(consoleThere ? QString::fromUtf8("Уже есть другая ") + L(ProgramDir) + L(ExeName)
                           : L(ProgramDir) + L(ExeName) + QString::fromUtf8(" не установлена"));
}

// Adds what the step just wrote to the list that --uninstall reads (see Uninstall.h): the base
// folder and the folders above it that it created, the copied tree, the Program Manager's menu
// files and icon, the association's desktop files, icons, MIME package, registry store and the
// line of the MIME applications list. A list that cannot be written keeps no step from running.
void TFormSetup::RecordWhatWasWritten(int step) noexcept {
  namespace fs = std::filesystem;
  try {
    Manifest written;
    auto file = [&](const fs::path& p) {
      std::error_code ec;
      if (!fs::exists(fs::symlink_status(p, ec))) return;
      written.AddWritten(p);
      for (const fs::path& f : CreatedFolders(p, foldersBefore_)) written.AddFolder(f);
    };
    switch (step) {
      case 1:
        if (auto base = winpath::ToHost(BaseDir); base && !baseDirFailed_) {
          if (!foldersBefore_.count(base->lexically_normal())) written.AddFolder(*base);
          for (const fs::path& f : CreatedFolders(*base, foldersBefore_)) written.AddFolder(f);
        }
        break;
      case 2:
        for (const shell::CopyEvent& e : shell::LastFileOperation().events) {
          if (e.kind == shell::CopyEvent::File || e.kind == shell::CopyEvent::Link) written.AddWritten(e.destination);
          if (e.kind == shell::CopyEvent::Folder && e.detail != "merged") written.AddFolder(e.destination);
        }
        break;
      case 3: {
        const progman::ProgramManager names;
        const fs::path entry = names.DesktopFile(GroupName, ItemCaption);
        for (const fs::path& p : {names.DirectoryFile(GroupName), names.MenuFile(GroupName), entry, names.LogFile()})
          file(p);
        // The item's icon, which the Program Manager put into the icon theme under the entry's Icon name.
        const std::string icon = xdg::ReadTextFile(entry);
        const std::size_t at = icon.find("\nIcon=");
        const std::string name = at == std::string::npos ? std::string() : icon.substr(at + 6, icon.find('\n', at + 1) - at - 6);
        std::error_code ec;
        if (!name.empty() && name.find('/') == std::string::npos)
          for (const auto& size : fs::directory_iterator(xdg::DataHome() / "icons" / "hicolor", ec))
            file(size.path() / "apps" / (name + ".png"));
        break;
      }
      case 4: {
        const registry::ProjectionRecord& rec = registry::LastProjection();
        file(registry::Store::DefaultFile());
        if (!rec.ran || rec.extension != Extension) break;
        file(rec.mimePackage);
        file(rec.handler);
        for (const fs::path& p : rec.icons) file(p);
        if (!rec.mimeapps.empty() && !rec.handler.empty()) {
          written.AddKeyLine(rec.mimeapps, "Default Applications", rec.mimeType, rec.handler.filename().string() + ";");
          for (const fs::path& f : CreatedFolders(rec.mimeapps, foldersBefore_)) written.AddFolder(f);
        }
        break;
      }
      default:
        return;
    }
    if (!written.Entries().empty()) SaveManifest(written);
  } catch (...) {
  }
}

int TFormSetup::CopyWithDir(bool mergeFolders) {
  // The source list: the medium's folder and the mask, ended by an empty name. No fixed buffer:
  // the medium's path may be of any length.
  std::string from = QFile::encodeName(services_.mediumFolder).toStdString() + "/" + CopyMask;
  from.push_back('\0');
  std::string to = CopyDestDir;
  to.push_back('\0');
  shell::SHFILEOPSTRUCTA op;
  op.hwnd = this;
  op.wFunc = shell::FO_COPY;
  op.pFrom = from.c_str();
  op.pTo = to.c_str();
  op.fFlags = shell::FOF_NOCONFIRMATION | shell::FOF_RENAMEONCOLLISION;
  op.fAnyOperationsAborted = false;
  op.hNameMappings = nullptr;
  op.lpszProgressTitle = nullptr;
  op.mergeFolders = mergeFolders;

  // The shell's own progress window: it appears when the copy lasts, and its Cancel aborts it.
  QProgressDialog progress(QString::fromUtf8("Копирование файлов..."), QString::fromUtf8("Отмена"), 0, 0, this);
  progress.setObjectName("ShellProgress");
  progress.setLabel(new vcl::Label(QString::fromUtf8("Копирование файлов..."), &progress));  // names from the medium: plain text
  progress.setWindowTitle(QString::fromUtf8("Копирование"));
  progress.setMinimumDuration(700);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  auto pump = services_.pumpEvents;
  // The window's events, the progress window's included, are dispatched every PumpEveryMs: often
  // enough for the progress, Cancel and the close box to answer at once, seldom enough that the
  // dispatch does not outweigh copying many small files. A close asked for meanwhile ends the copy.
  // The first entry dispatches what is already queued.
  QElapsedTimer sincePump;
  auto previous = shell::SetProgressCallback([&](const shell::CopyProgress& p) {
    if (sincePump.isValid() && sincePump.elapsed() < PumpEveryMs) return true;
    progress.setLabelText(QString::fromUtf8("Копирование: ") + QString::fromStdString(p.current.filename().string()));
    progress.setValue(0);
    pump();
    sincePump.start();
    return !progress.wasCanceled() && !closeInStep_;
  });
  const int rc = shell::SHFileOperationA(&op);
  shell::SetProgressCallback(previous);
  lastCopyAborted_ = op.fAnyOperationsAborted;
  return rc;
}

bool TFormSetup::ProgmanCommand(const QString& cmd) {
  DdeClient.SetLink(DdeService, DdeTopic);
  DdeClient.OpenLink();
  const std::string macro = "[" + cmd.toStdString() + "]";
  const bool result = DdeClient.ExecuteMacro(macro.c_str(), false);
  DdeClient.CloseLink();
  return result;
}

void TFormSetup::RegisterFileType(const QString& ext, const QString& exe) {
  const std::string e = ext.toStdString();
  const std::string x = exe.toStdString();
  registry::TRegistry reg;
  reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
  reg.OpenKey("." + e, true);
  reg.WriteString("", e + "file");
  reg.CloseKey();
  reg.CreateKey(e + "file");
  reg.OpenKey(e + "file\\DefaultIcon", true);
  reg.WriteString("", x + ",0");
  reg.CloseKey();
  reg.OpenKey(e + "file\\shell\\open\\command", true);
  reg.WriteString("", x + " \"%1\"");
  reg.CloseKey();
}

}  // namespace setup
