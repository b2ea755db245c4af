#include "vcl/vcl_contrast.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "vcl/vcl_pages.h"

namespace vcl {
namespace {

double Luminance(const QColor& c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// `from` moved n/64 of the way to the grey `pole`.
QColor Toward(const QColor& from, int pole, int n) {
  auto mix = [&](int v) { return v + (pole - v) * n / 64; };
  return QColor(mix(from.red()), mix(from.green()), mix(from.blue()), from.alpha());
}

// Sets the colour `under_` for the texts a control draws, and puts the previous one back.
class UnderScope {
 public:
  UnderScope(QColor& slot, const QColor& colour) : slot_(slot), saved_(slot) { slot_ = colour; }
  ~UnderScope() { slot_ = saved_; }
  UnderScope(const UnderScope&) = delete;
  UnderScope& operator=(const UnderScope&) = delete;

 private:
  QColor& slot_;
  QColor saved_;
};

const QWidget* PaintedWidget(const QPainter* painter) {
  const QPaintDevice* device = painter ? painter->device() : nullptr;
  if (!device || device->devType() != QInternal::Widget) return nullptr;
  return static_cast<const QWidget*>(device);
}

// A flat tool button draws its face only while hovered, pressed or down; else its caption and
// picture lie on whatever is beneath it.
bool ToolButtonFaceShown(const QStyleOption& option) {
  QStyle::State face = option.state;
  if ((face & QStyle::State_AutoRaise) && (!(face & QStyle::State_MouseOver) || !(face & QStyle::State_Enabled)))
    face &= ~QStyle::State_Raised;
  return face & (QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised);
}

// The colour in the middle of a tool button's face as the style draws it in `option`'s state
// (a button that is down has a darker face than one that is up).
QColor ToolButtonFace(const QStyle* style, const QStyleOptionToolButton& option, const QWidget* widget) {
  const QString key = QStringLiteral("%1|%2|%3")
                          .arg(option.palette.cacheKey())
                          .arg(static_cast<int>(option.state))
                          .arg(reinterpret_cast<quintptr>(style));
  static QHash<QString, QColor> faces;
  if (auto found = faces.constFind(key); found != faces.constEnd()) return *found;
  if (faces.size() >= 256) faces.clear();
  QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
  image.fill(option.palette.color(QPalette::Window));
  QPainter painter(&image);
  QStyleOptionToolButton face = option;
  face.rect = image.rect();
  style->drawPrimitive(QStyle::PE_PanelButtonTool, &face, &painter, widget);
  painter.end();
  return *faces.insert(key, image.pixelColor(12, 12));
}

// A picture whose pixels do not stand out from `under`: a dark glyph of one colour (black or grey,
// in any shade and transparency) recoloured in `ink`, any other ringed by a one-pixel line of black
// or white, whichever stands out more; else the picture as it is.
QIcon ReadableGlyph(const QIcon& icon, const QSize& size, qreal ratio, const QColor& under, const QColor& ink) {
  if (icon.isNull() || size.isEmpty()) return icon;
  const QString key = QStringLiteral("%1|%2x%3@%4|%5|%6")
                          .arg(icon.cacheKey())
                          .arg(size.width())
                          .arg(size.height())
                          .arg(ratio)
                          .arg(under.rgba())
                          .arg(ink.rgba());
  static QHash<QString, QIcon> glyphs;
  if (auto found = glyphs.constFind(key); found != glyphs.constEnd()) return *found;
  if (glyphs.size() >= 512) glyphs.clear();

  QImage image = icon.pixmap(size, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
  int darkest = 255;
  long long greys = 0, opaquePixels = 0;
  double best = 1;
  bool oneColour = true;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      if (qAlpha(p) < 32) continue;
      const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
      oneColour = oneColour && hi - lo <= 24;
      darkest = std::min(darkest, qGray(p));
      if (qAlpha(p) < 255) continue;
      greys += qGray(p);
      ++opaquePixels;
      best = std::max(best, ContrastRatio(QColor(p), under));
    }
  }
  // With a margin: the ground beneath may be shaded (a tool bar's gradient).
  constexpr double kStandsOut = TextContrast + 0.5;
  QIcon result = icon;
  if (!image.isNull() && best < kStandsOut) {
    // A dark glyph of one colour is ink drawn for a light ground: it takes the ink that reads here.
    if (oneColour && opaquePixels > 0 && greys / opaquePixels < 110) {
      // Its darkest pixels become the ink, lighter ones a thinner coat of it, as the glyph was shaded.
      const int span = std::max(1, 255 - darkest);
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = line[x];
          const int cover = std::clamp((255 - qGray(p)) * 255 / span, 0, 255);
          line[x] = qRgba(ink.red(), ink.green(), ink.blue(), qAlpha(p) * cover / 255);
        }
      }
    } else {
      const bool black = ContrastRatio(Qt::black, under) >= ContrastRatio(Qt::white, under);
      const QRgb ring = black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      const QImage picture = image;
      const auto opaque = [&picture](int x, int y) {
        return picture.rect().contains(x, y) && qAlpha(picture.pixel(x, y)) >= 128;
      };
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          if (opaque(x, y)) continue;
          bool edge = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) edge = edge || opaque(x + dx, y + dy);
          if (edge) image.setPixel(x, y, ring);
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    result = QIcon(pixmap);
  }
  glyphs.insert(key, result);
  return result;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& ink, const QColor& under, double ratio, double goal) {
  if (ContrastRatio(ink, under) >= ratio) return ink;
  // The fewest steps toward either pole; the hue of the ink stays as far as it can.
  const double target = std::max(goal, ratio);
  for (int n = 1; n <= 64; ++n) {
    for (int pole : {0, 255}) {
      const QColor c = Toward(ink, pole, n);
      if (ContrastRatio(c, under) >= target) return c;
    }
  }
  // On a mid-grey neither pole reaches the goal; the better one is still past the ratio.
  const bool black = ContrastRatio(Qt::black, under) >= ContrastRatio(Qt::white, under);
  return black ? QColor(0, 0, 0, ink.alpha()) : QColor(255, 255, 255, ink.alpha());
}

QColor ReadableText(const QColor& ink, const QColor& under, bool enabled) {
  if (!enabled) return ReadableOn(ink, under, DisabledTextContrast);
  const bool grey = ink.hsvSaturation() < 64;
  return ReadableOn(ink, under, TextContrast, grey ? MovedTextContrast : ColouredTextContrast);
}

QColor BackgroundUnder(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    if (const QColor pane = PagePaneColour(p); pane.isValid()) return pane;
    if (p->isWindow() || p->autoFillBackground()) return p->palette().color(p->backgroundRole());
  }
  return w ? w->palette().color(QPalette::Window) : QColor();
}

ReadableStyle::ReadableStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void ReadableStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                                 const QString& text, QPalette::ColorRole textRole) const {
  if (text.isEmpty() || (textRole != QPalette::WindowText && textRole != QPalette::ButtonText)) {
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
    return;
  }
  QColor under = under_;
  if (!under.isValid()) {
    // A text on a button face, or one that lies on the widget's background.
    const QWidget* widget = PaintedWidget(painter);
    under = textRole == QPalette::ButtonText ? pal.color(QPalette::Button)
            : widget                         ? BackgroundUnder(widget)
                                             : pal.color(QPalette::Window);
  }
  const QColor ink = pal.color(textRole);
  const QColor readable = ReadableText(ink, under, enabled);
  if (readable == ink) {
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
    return;
  }
  QPalette fixed = pal;
  fixed.setColor(pal.currentColorGroup(), textRole, readable);
  QProxyStyle::drawItemText(painter, rect, flags, fixed, enabled, text, textRole);
}

void ReadableStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  QColor under;
  switch (element) {
    case CE_PushButton:
    case CE_PushButtonLabel:
      under = option->palette.color(QPalette::Button);
      break;
    case CE_MenuBarItem:
      if (!(option->state & (State_Selected | State_Sunken))) under = BackgroundUnder(widget);
      break;
    case CE_TabBarTab:
    case CE_TabBarTabLabel:
      // A tab has the colour of its pane.
      if (const auto* bar = qobject_cast<const QTabBar*>(widget))
        if (const auto* tabs = qobject_cast<const QTabWidget*>(bar->parentWidget())) under = PaneColour(tabs);
      break;
    default:
      break;
  }
  if (!under.isValid()) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  UnderScope scope(under_, under);
  QProxyStyle::drawControl(element, option, painter, widget);
}

void ReadableStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
  if (control == CC_ToolButton) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
      const QColor under = ToolButtonFaceShown(*button) ? ToolButtonFace(this, *button, widget)
                           : widget                     ? BackgroundUnder(widget)
                                                        : button->palette.color(QPalette::Window);
      QStyleOptionToolButton readable = *button;
      if (button->state & State_Enabled) {
        const QColor ink = ReadableText(button->palette.color(QPalette::ButtonText), under, true);
        const qreal ratio = widget ? widget->devicePixelRatioF() : painter->device()->devicePixelRatioF();
        readable.icon = ReadableGlyph(button->icon, button->iconSize, ratio, under, ink);
      }
      UnderScope scope(under_, under);
      QProxyStyle::drawComplexControl(control, &readable, painter, widget);
      return;
    }
  }
  if (control == CC_GroupBox) {
    if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
      // The title lies on the group's background, drawn in the pen of its text colour.
      const QColor under = widget ? BackgroundUnder(widget) : group->palette.color(QPalette::Window);
      const bool enabled = group->state & State_Enabled;
      QStyleOptionGroupBox readable = *group;
      readable.palette.setColor(group->palette.currentColorGroup(), QPalette::WindowText,
                                ReadableText(group->palette.color(QPalette::WindowText), under, enabled));
      if (group->textColor.isValid()) readable.textColor = ReadableText(group->textColor, under, enabled);
      UnderScope scope(under_, under);
      QProxyStyle::drawComplexControl(control, &readable, painter, widget);
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void UseReadableStyle() {
  if (dynamic_cast<ReadableStyle*>(QApplication::style())) return;
  QApplication::setStyle(new ReadableStyle);
}

}  // namespace vcl
