// A scroll bar as the layouts describe one: name, orientation, range, large change, position and
// hint; the small change is 1. Made before its change handler is connected.
#pragma once

#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QStyle>

#include <utility>

class QStyleOptionSlider;

namespace vcl {

// A QScrollBar that draws as the style draws it, but cheaply when its thumb moves: groove, arrow
// buttons and thumb are drawn once into pictures kept until size, palette or state change. With the
// thumb between the ends, over an even stretch of opaque groove, a paint is two pictures put down;
// elsewhere the groove's picture goes down and the style draws thumb and buttons over it. While the
// mouse is over the bar or holds it, the style draws everything, so hover and pressed looks stay.
class ScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the pictures of groove and arrow buttons depend on, beside the thumb's place.
  struct BackgroundKey {
    QSize size;
    qreal ratio = 0;
    qint64 palette = 0;
    int state = 0;
    int orientation = 0;
    int direction = 0;
    const void* style = nullptr;
    bool operator==(const BackgroundKey&) const = default;
  };
  QImage Picture(const QStyleOptionSlider& opt, QStyle::SubControls parts, qreal ratio);
  QImage ThumbPicture(const QStyleOptionSlider& opt, const QRect& around);

  BackgroundKey key_;
  QImage groove_;
  QImage grooveAndButtons_;
  QImage thumb_;
  QSize thumbSize_;
  std::pair<int, int> even_;  // where the groove is the same all along
};

inline QScrollBar* MakeScrollBar(QWidget* parent, const QString& name, Qt::Orientation o, int min, int max,
                                 int largeChange, int position, const QString& hint = {}) {
  auto* bar = new ScrollBar(o, parent);
  bar->setObjectName(name);
  bar->setRange(min, max);
  bar->setPageStep(largeChange);
  bar->setSingleStep(1);
  bar->setValue(position);
  if (!hint.isEmpty()) bar->setToolTip(hint);
  return bar;
}

}  // namespace vcl
