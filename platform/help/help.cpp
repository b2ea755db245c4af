#include "help/help.h"

#include <QDialog>
#include <optional>
#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "sysutils/sysutils.h"
#include "vcl/vcl_dialogs.h"
#include "vcl/vcl_label.h"

namespace help {

namespace {

// Larger than any help text; keeps a wrong file from stalling the window.
constexpr std::size_t kMaxHelpBytes = 8 * 1024 * 1024;

// Shows the help file's own text and nothing else: no picture, style sheet or page is loaded from
// anywhere (a reference to a device, a large file or the network would stall or exhaust the
// console), and only links to the text's own anchors are followed.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl&) override {
    // Something in every case: for nothing, or for a picture it cannot use, the document would
    // try to read the file itself. A picture is an empty transparent dot.
    if (type == QTextDocument::ImageResource) {
      QImage dot(1, 1, QImage::Format_ARGB32);
      dot.fill(Qt::transparent);
      return dot;
    }
    return QByteArray();
  }

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
    if (name.adjusted(QUrl::RemoveFragment).isEmpty()) QTextBrowser::doSetSource(name, type);
  }
};

class HelpViewer : public QDialog {
 public:
  explicit HelpViewer(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new HelpBrowser(this);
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
    vcl::SetCaption(this, title.isEmpty() ? QStringLiteral("Справка") : title);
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
  if (!sysutils::NameTaken(file)) {
    vcl::UseDialogs().Error(parent, QStringLiteral("Файл справки не найден: ") + name);
    return std::nullopt;
  }
  std::string bytes;
  try {
    // A regular file only, within the cap: a FIFO or a device is never waited on.
    bytes = sysutils::ReadRegularFile(file, kMaxHelpBytes);
  } catch (const sysutils::EInOutError&) {
    vcl::UseDialogs().Error(parent, QStringLiteral("Не удалось открыть файл справки: ") + name);
    return std::nullopt;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (utf8.hasError() || bytes.find('\0') != std::string::npos) {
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
