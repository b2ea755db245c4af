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
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(tabs_->palette().color(QPalette::Window));
    QPainter painter(&image);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(tabs_);
    frame.rect = image.rect();
    tabs_->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, tabs_);
    painter.end();
    colour_ = image.pixelColor(8, 8);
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
    style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text(), foregroundRole());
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
