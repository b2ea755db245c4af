#include "vcl/vcl_scrollbar.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>
#include <utility>

namespace vcl {

namespace {

// True when every pixel of the picture is opaque.
bool Opaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 255) return false;
  return true;
}

// The stretch along the bar (first and last place, in the widget's own units) where every line
// across the picture is the same as the one in the middle.
std::pair<int, int> EvenStretch(const QImage& picture, bool horizontal) {
  const int length = horizontal ? picture.width() : picture.height();
  const int across = horizontal ? picture.height() : picture.width();
  const auto same = [&](int a, int b) {
    for (int i = 0; i < across; ++i) {
      const QRgb pa = horizontal ? picture.pixel(a, i) : picture.pixel(i, a);
      const QRgb pb = horizontal ? picture.pixel(b, i) : picture.pixel(i, b);
      if (pa != pb) return false;
    }
    return true;
  };
  const int middle = length / 2;
  int first = middle, last = middle;
  while (first > 0 && same(first - 1, middle)) --first;
  while (last + 1 < length && same(last + 1, middle)) ++last;
  // Device pixels to the widget's units, rounded inwards.
  const qreal ratio = picture.devicePixelRatio();
  return {static_cast<int>(std::ceil(first / ratio)), static_cast<int>(std::floor((last + 1) / ratio)) - 1};
}

}  // namespace

QImage ScrollBar::Picture(const QStyleOptionSlider& opt, QStyle::SubControls parts, qreal ratio) {
  QImage picture(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  QStyleOptionSlider some = opt;
  some.subControls = parts;
  style()->drawComplexControl(QStyle::CC_ScrollBar, &some, &painter, this);
  painter.end();
  // An opaque picture is kept without alpha, so putting it down is a plain copy, not a blend.
  if (Opaque(picture)) return picture.convertToFormat(QImage::Format_RGB32);
  return picture;
}

// The thumb as it is drawn over the groove, with a little of the groove on both sides along the
// bar; the groove is the same all along, so the picture fits every place clear of the ends.
QImage ScrollBar::ThumbPicture(const QStyleOptionSlider& opt, const QRect& around) {
  QImage whole = grooveAndButtons_.copy();
  QPainter painter(&whole);
  QStyleOptionSlider some = opt;
  some.subControls = QStyle::SC_ScrollBarSlider;
  style()->drawComplexControl(QStyle::CC_ScrollBar, &some, &painter, this);
  painter.end();
  const qreal ratio = whole.devicePixelRatio();
  return whole.copy(QRect(around.topLeft() * ratio, around.size() * ratio));
}

void ScrollBar::paintEvent(QPaintEvent* event) {
  if (underMouse() || isSliderDown() || mouseGrabber() == this) {
    QScrollBar::paintEvent(event);
    return;
  }
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  opt.subControls = QStyle::SC_All;
  opt.activeSubControls = QStyle::SC_None;
  const BackgroundKey key{size(),
                          devicePixelRatioF(),
                          opt.palette.cacheKey(),
                          static_cast<int>(opt.state),
                          static_cast<int>(opt.orientation),
                          static_cast<int>(opt.direction),
                          style()};
  if (!(key == key_)) {
    groove_ = Picture(opt, QStyle::SC_ScrollBarGroove, key.ratio);
    grooveAndButtons_ = QImage();
    thumb_ = QImage();
    key_ = key;
    // A bar that covers all of itself spares its parent the repaint beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, !groove_.hasAlphaChannel());
  }
  // With the thumb between the ends the arrow buttons look the same wherever it is. Where the
  // groove is also the same all along (every line across it alike), the bar is two pictures: the
  // groove with the buttons, and the thumb with a little groove on both sides along the bar. At an
  // end, or near the buttons, the style draws thumb and buttons over the groove's picture.
  const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
  const bool horizontal = opt.orientation == Qt::Horizontal;
  const int margin = 2;
  const QRect span = horizontal ? QRect(thumb.left() - margin, 0, thumb.width() + 2 * margin, height())
                                : QRect(0, thumb.top() - margin, width(), thumb.height() + 2 * margin);
  QPainter painter(this);
  if (opt.sliderValue > opt.minimum && opt.sliderValue < opt.maximum) {
    if (grooveAndButtons_.isNull()) {
      grooveAndButtons_ = Picture(opt, QStyle::SubControls(QStyle::SC_All) &
                                           ~QStyle::SubControls(QStyle::SC_ScrollBarSlider), key.ratio);
      even_ = EvenStretch(grooveAndButtons_, horizontal);
    }
    const int from = horizontal ? span.left() : span.top();
    const int to = horizontal ? span.right() : span.bottom();
    // The thumb's picture holds groove pixels, so it may only go down over an opaque groove.
    if (!grooveAndButtons_.hasAlphaChannel() && from >= even_.first && to <= even_.second) {
      if (thumb_.isNull() || thumbSize_ != thumb.size()) {
        thumb_ = ThumbPicture(opt, span);
        thumbSize_ = thumb.size();
      }
      painter.drawImage(0, 0, grooveAndButtons_);
      painter.drawImage(span.topLeft(), thumb_);
      return;
    }
  }
  painter.drawImage(0, 0, groove_);
  opt.subControls = QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarGroove);
  style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &painter, this);
}

}  // namespace vcl
