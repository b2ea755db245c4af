#include "window/About.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include "window/AboutDetails.h"
#include "jpeg/jpegqt.h"
#include "shell/shellopen.h"
#include "vcl/vcl_buttons.h"
#include "vcl/vcl_flash.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"

// The picture and the icon are compiled into this static library: make sure they are registered.
static void InitAboutResources() { Q_INIT_RESOURCE(about); }

namespace {

const QColor kWindowColour(166, 202, 240);
const QColor kTextColour(0, 0, 0);
const QColor kLinkHover(255, 0, 0);
const QColor kLinkLeft(0, 0, 128);
const QColor kLinkClicked(0, 128, 0);

const QSize kPictureSize(161, 121);
const QSize kIconSize(33, 33);

// A plain-text label at (x, y) sized to its text; blanks are kept as they stand.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  QLabel* label = vcl::MakeLabel(parent, name, text);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QFrame* AddLine(QWidget* parent, const char* name, int x, int y) {
  auto* line = new QFrame(parent);
  line->setObjectName(name);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(x, y, 345, 2);
  return line;
}

QLabel* AddLogo(QWidget* parent, const char* name, const QString& text, const QColor& colour, int x, int y) {
  QLabel* logo = AddLabel(parent, name, text, x, y);
  QFont font(QStringLiteral("Arial Black"));
  font.setPixelSize(24);
  font.setBold(true);
  font.setItalic(true);
  logo->setFont(font);
  vcl::SetTextColour(logo, colour);
  logo->adjustSize();
  return logo;
}

// The window's font may be a wider substitute for the one asked for: a wrapped label steps its font
// down until its text fits its box, so no line is cut off.
void FitWrappedText(QLabel* label) {
  constexpr int kSmallestPixelSize = 7;
  QFont font = label->font();
  const QRect box = label->contentsRect();
  const int asked = QFontInfo(font).pixelSize();
  int px = asked;
  for (; px > kSmallestPixelSize; --px) {
    font.setPixelSize(px);
    if (QFontMetrics(font).boundingRect(box, Qt::TextWordWrap, label->text()).height() <= box.height()) break;
  }
  if (px != asked) label->setFont(font);
}

QPixmap Stretched(const QImage& image, QSize size) {
  return QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

TAboutForm::TAboutForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  InitAboutResources();
  setObjectName("AboutForm");
  setWindowTitle("О программе");
  setFixedSize(361, 192);
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  QPalette p = palette();
  p.setColor(QPalette::Window, kWindowColour);
  p.setColor(QPalette::WindowText, kTextColour);
  setPalette(p);
  setAutoFillBackground(true);
  setMouseTracking(true);

  BuildControls();
  vcl::ReturnClicksFocusedButton(this);

  TimerFlesh.SetInterval(300);
  TimerFlesh.SetOnTimer([this] { TimerFleshTimer(); });
  TimerFlesh.SetEnabled(true);
}

void TAboutForm::BuildControls() {
  AddLabel(this, "LabelProduct", "Orvelina  Varolux  Windows XP", 8, 8);
  AddLabel(this, "LabelVersion", "Version 4.3      Ноябрь 2009 г.", 8, 24);
  AddLabel(this, "LabelTown", QString::fromUtf8(about::MakerTownAndPhone), 8, 40);
  AddLabel(this, "LabelContact", QString::fromUtf8(about::MakerContact), 8, 56);

  LabelLogin = AddLabel(this, "LabelLogin", QString::fromUtf8(about::MakerEmail), 8, 72);
  LabelHTTP = AddLabel(
      this, "LabelHTTP",
      QString::fromUtf8("Новая версия программы и дополнительная информация на сайте  ") + WebTarget(), 8,
      92);
  LabelHTTP->setWordWrap(true);
  LabelHTTP->setGeometry(8, 92, 168, 39);
  LabelHTTP->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FitWrappedText(LabelHTTP);
  for (QLabel* link : {LabelLogin, LabelHTTP}) {
    link->setMouseTracking(true);
    link->installEventFilter(this);
  }

  Picture = new vcl::Label(this);
  Picture->setObjectName("Picture");
  Picture->setGeometry(QRect(QPoint(192, 8), kPictureSize));
  LoadPicture(QStringLiteral(":/about/about.jpg"));

  AddLine(this, "BevelTop", 8, 128);
  AddLine(this, "BevelBottom", 8, 176);

  auto* icon = new vcl::Label(this);
  icon->setObjectName("ProgramIcon");
  icon->setGeometry(QRect(QPoint(8, 142), kIconSize));
  const QImage iconImage(QStringLiteral(":/about/orvi43.png"));
  if (!iconImage.isNull()) icon->setPixmap(Stretched(iconImage, kIconSize));

  // The teal logo is created last, so it lies over its grey shadow.
  AddLogo(this, "LabelLogoShadow", "DAWNEX ", QColor(128, 128, 128), 58, 142);
  AddLogo(this, "LabelLogo", "DAWNEX  ", QColor(0, 128, 128), 56, 138);

  BitBtnClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  BitBtnClose->setObjectName("BitBtnClose");
  BitBtnClose->setGeometry(277, 146, 75, 25);
  BitBtnClose->setCursor(Qt::PointingHandCursor);
  BitBtnClose->setDefault(true);
  vcl::OnSignal(BitBtnClose, &QPushButton::clicked, this, [this] { BitBtnCloseClick(); });
}

void TAboutForm::showEvent(QShowEvent* event) {
  // Centred on the screen with its frame, as far as the desktop has told the frame's size.
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
}

void TAboutForm::LoadPicture(const QString& source) {
  const QImage image = jpeg::LoadQImage(source);
  if (image.isNull())
    Picture->clear();
  else
    Picture->setPixmap(Stretched(image, kPictureSize));
}

QString TAboutForm::MailTarget() { return QStringLiteral("mailto:") + QString::fromUtf8(about::MakerEmail); }

QString TAboutForm::WebTarget() { return QString::fromUtf8(about::MakerWebSite); }

void TAboutForm::TimerFleshTimer() { vcl::FlashWindow(this, true); }

void TAboutForm::BitBtnCloseClick() { accept(); }

void TAboutForm::LabelLoginMouseMove() { LinkMouseMove(LabelLogin); }
void TAboutForm::LabelLoginMouseLeave() { LinkMouseLeave(LabelLogin); }
void TAboutForm::LabelLoginClick() { LinkClick(LabelLogin, MailTarget()); }
void TAboutForm::LabelHTTPMouseMove() { LinkMouseMove(LabelHTTP); }
void TAboutForm::LabelHTTPMouseLeave() { LinkMouseLeave(LabelHTTP); }
void TAboutForm::LabelHTTPClick() { LinkClick(LabelHTTP, WebTarget()); }

void TAboutForm::FormMouseMove() { LabelHTTP->unsetCursor(); }

void TAboutForm::LinkMouseMove(QLabel* link) {
  if (link != clickedLink_) vcl::SetTextColour(link, kLinkHover);
  link->setCursor(Qt::PointingHandCursor);
}

void TAboutForm::LinkMouseLeave(QLabel* link) {
  if (link == clickedLink_) clickedLink_ = nullptr;
  vcl::SetTextColour(link, kLinkLeft);
}

void TAboutForm::LinkClick(QLabel* link, const QString& target) {
  vcl::SetTextColour(link, kLinkClicked);
  shell::ShellOpen(target);  // what the opener makes of it is the desktop's business
  // The opener may have run events meanwhile (a leave among them): the link ends green.
  vcl::SetTextColour(link, kLinkClicked);
  clickedLink_ = link;
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  using Handler = void (TAboutForm::*)();
  struct LinkHandlers {
    Handler move, leave, click;
  };
  static constexpr LinkHandlers kLogin{&TAboutForm::LabelLoginMouseMove, &TAboutForm::LabelLoginMouseLeave,
                                       &TAboutForm::LabelLoginClick};
  static constexpr LinkHandlers kHttp{&TAboutForm::LabelHTTPMouseMove, &TAboutForm::LabelHTTPMouseLeave,
                                      &TAboutForm::LabelHTTPClick};
  const LinkHandlers* h = watched == LabelLogin ? &kLogin : watched == LabelHTTP ? &kHttp : nullptr;
  if (!h) return QDialog::eventFilter(watched, event);
  auto run = [this](Handler handler) { vcl::Guard(this, [this, handler] { (this->*handler)(); }); };

  switch (event->type()) {
    case QEvent::MouseMove:
      run(h->move);
      return true;  // a move over a link is no move over the window itself
    case QEvent::Leave:
      run(h->leave);
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // A click is a left press on the label and its release inside it; the second press of a
      // double click starts none, so a double click opens the link once.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) linkPressed_ = event->type() == QEvent::MouseButtonPress;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return true;
      const bool click =
          linkPressed_ && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
      linkPressed_ = false;
      if (click) run(h->click);
      return true;
    }
    default:
      return QDialog::eventFilter(watched, event);
  }
}

void TAboutForm::mouseMoveEvent(QMouseEvent* event) {
  // Moves over the plain labels, the pictures and the lines reach here too: only the bare window
  // counts.
  if (!childAt(event->position().toPoint())) vcl::Guard(this, [this] { FormMouseMove(); });
  QDialog::mouseMoveEvent(event);
}
