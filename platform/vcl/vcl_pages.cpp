#include "vcl/vcl_pages.h"

#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionTabWidgetFrame>
#include <QHash>
#include <QTabWidget>
#include <QVariant>

namespace vcl {

namespace {

constexpr const char* kPaneColour = "vclPaneColour";

// What the style paints inside a tab widget's pane frame.
QColor DrawnPaneColour(const QTabWidget* tabs) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(tabs->palette().color(QPalette::Window));
  QPainter painter(&image);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(tabs);
  frame.rect = image.rect();
  tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, tabs);
  painter.end();
  return image.pixelColor(8, 8);
}

class PageBackground : public QObject {
 public:
  explicit PageBackground(QTabWidget* tabs) : QObject(tabs), tabs_(tabs) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == tabs_) {
      if (event->type() != QEvent::LayoutRequest) return false;
      // The window above lays out again only when what it reads of the tab widget changed: a
      // label growing on a page is laid out by the page alone.
      const Hints hints{tabs_->sizeHint(), tabs_->minimumSizeHint()};
      if (!(hints == hints_)) {
        hints_ = hints;
        tabs_->updateGeometry();
      }
      return true;
    }
    if (event->type() == QEvent::Paint) {
      auto* page = static_cast<QWidget*>(watched);
      QPainter painter(page);
      const QColor colour = PaneColour();
      // Figure labels on the page cover themselves with it.
      if (page->property(kPaneColour).value<QColor>() != colour) page->setProperty(kPaneColour, colour);
      // One fill per rectangle of the region: each lies inside the clip, which keeps it a plain
      // rectangle fill on this thread.
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) painter.fillRect(r, colour);
    }
    return false;
  }

 private:
  // What the style paints inside the pane's frame, drawn once per palette and style.
  QColor PaneColour() {
    const qint64 key = tabs_->palette().cacheKey();
    if (key == paletteKey_ && tabs_->style() == style_) return colour_;
    colour_ = DrawnPaneColour(tabs_);
    paletteKey_ = key;
    style_ = tabs_->style();
    return colour_;
  }

  struct Hints {
    QSize size, minimum;
    bool operator==(const Hints&) const = default;
  };

  QTabWidget* tabs_;
  Hints hints_;
  qint64 paletteKey_ = -1;
  const QStyle* style_ = nullptr;
  QColor colour_;
};

}  // namespace

void KeepRepaintsOnPages(QTabWidget* tabs) {
  auto* background = new PageBackground(tabs);
  tabs->installEventFilter(background);
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget* page = tabs->widget(i);
    page->setAttribute(Qt::WA_OpaquePaintEvent);
    page->installEventFilter(background);
  }
}

QColor PaneColour(const QTabWidget* tabs) {
  const QWidget* page = tabs->currentWidget();
  const QColor stored = page ? page->property(kPaneColour).value<QColor>() : QColor();
  return stored.isValid() ? stored : DrawnPaneColour(tabs);
}

QColor PagePaneColour(const QWidget* widget) {
  const QColor stored = widget->property(kPaneColour).value<QColor>();
  if (stored.isValid()) return stored;
  const QWidget* stack = widget->parentWidget();
  const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
  if (!tabs || tabs->indexOf(const_cast<QWidget*>(widget)) < 0) return {};
  return DrawnPaneColour(tabs);
}

void FigureLabel::paintEvent(QPaintEvent* event) {
  const QWidget* page = parentWidget();
  const QColor under = page ? page->property(kPaneColour).value<QColor>() : QColor();
  const bool plain = textFormat() == Qt::PlainText && frameWidth() == 0 && margin() == 0 && indent() <= 0 &&
                     pixmap().isNull();
  if (!under.isValid() || !plain) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QLabel::paintEvent(event);
    return;
  }
  // The picture of a text: the pane's colour, then the text drawn as the label draws it.
  const qreal ratio = devicePixelRatioF();
  const int flags = QStyle::visualAlignment(layoutDirection(), alignment());
  QStyleOption option;
  option.initFrom(this);
  const QColor ink = option.palette.color(foregroundRole());
  const QString key = QStringLiteral("%1|%2x%3@%4|%5|%6|%7|%8|%9")
                          .arg(text())
                          .arg(width())
                          .arg(height())
                          .arg(ratio)
                          .arg(under.rgba())
                          .arg(ink.rgba())
                          .arg(font().key())
                          .arg(flags)
                          .arg(isEnabled());
  static QHash<QString, QImage> pictures;
  auto found = pictures.constFind(key);
  if (found == pictures.constEnd()) {
    if (pictures.size() >= 2048) pictures.clear();
    QImage picture(size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(under);
    QPainter painter(&picture);
    painter.setFont(font());
    // The picture is no widget: the style learns from the palette what the text lies on.
    QPalette palette = option.palette;
    palette.setColor(QPalette::Window, under);
    style()->drawItemText(&painter, contentsRect(), flags, palette, isEnabled(), text(), foregroundRole());
    painter.end();
    found = pictures.insert(key, picture);
  }
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  QPainter painter(this);
  painter.drawImage(0, 0, *found);
}

QColor PaneColourOf(const QWidget* page) { return page ? page->property(kPaneColour).value<QColor>() : QColor(); }

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, colour);
  widget->setPalette(p);
}

}  // namespace vcl
