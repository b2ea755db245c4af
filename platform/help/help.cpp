#include "help.h"

#include <QDialog>
#include <optional>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "vcl_dialogs.h"

namespace help {

namespace {

// Larger than any help text; keeps a wrong file from stalling the window.
constexpr qint64 kMaxHelpBytes = 8 * 1024 * 1024;

class HelpViewer : public QDialog {
 public:
  explicit HelpViewer(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(false);
    auto* contents = new QPushButton(QStringLiteral("Содержание"), this);
    contents->setObjectName(QStringLiteral("HelpContents"));
    contents->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setAutoDefault(false);
    connect(contents, &QPushButton::clicked, this, &HelpViewer::ShowTop);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(720, 600);
  }

  void Load(const QString& html) {
    browser_->setHtml(html);
    const QString title = browser_->documentTitle().trimmed();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Справка") : title);
    ShowTop();
  }

  void ShowTop() {
    browser_->moveCursor(QTextCursor::Start);
    browser_->verticalScrollBar()->setValue(0);
  }

 private:
  QTextBrowser* browser_;
};

QPointer<HelpViewer> viewer;

// The help text, or an empty optional after the error box.
std::optional<QString> ReadHelp(QWidget* parent, const std::filesystem::path& file) {
  const QString name = QString::fromStdString(file.string());
  QFile f(name);
  if (!f.exists()) {
    vcl::UseDialogs().Error(parent, QStringLiteral("Файл справки не найден: ") + name);
    return std::nullopt;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    vcl::UseDialogs().Error(parent, QStringLiteral("Не удалось открыть файл справки: ") + name);
    return std::nullopt;
  }
  const QByteArray bytes = f.read(kMaxHelpBytes + 1);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (bytes.size() > kMaxHelpBytes || utf8.hasError() || bytes.contains('\0')) {
    vcl::UseDialogs().Error(parent,
                            QStringLiteral("Файл справки имеет неизвестный формат: ") + name);
    return std::nullopt;
  }
  return text;
}

}  // namespace

QWidget* ShowContents(QWidget* parent, const std::filesystem::path& file) {
  std::optional<QString> html = ReadHelp(parent, file);
  if (!html) return nullptr;
  if (!viewer) viewer = new HelpViewer(parent);
  viewer->Load(*html);
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

}  // namespace help
