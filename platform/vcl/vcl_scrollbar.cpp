#include "vcl/vcl_scrollbar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace vcl {

void ScrollBar::paintEvent(QPaintEvent* event) {
  if (underMouse() || isSliderDown() || mouseGrabber() == this) {
    QScrollBar::paintEvent(event);
    return;
  }
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  opt.subControls = QStyle::SC_All;
  opt.activeSubControls = QStyle::SC_None;
  const GrooveKey key{size(),
                      devicePixelRatioF(),
                      opt.palette.cacheKey(),
                      static_cast<int>(opt.state),
                      static_cast<int>(opt.orientation),
                      static_cast<int>(opt.direction),
                      style()};
  if (groove_.isNull() || !(key == key_)) {
    QPixmap picture(size() * key.ratio);
    picture.setDevicePixelRatio(key.ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionSlider groove = opt;
    groove.subControls = QStyle::SC_ScrollBarGroove;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &groove, &painter, this);
    painter.end();
    groove_ = picture;
    key_ = key;
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, groove_);
  // Thumb and arrow buttons over it, in the style's own order; they are small, and the style
  // draws the buttons' edges by the thumb's place.
  opt.subControls = QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarGroove);
  style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &painter, this);
}

}  // namespace vcl
