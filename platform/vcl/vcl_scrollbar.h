// A scroll bar as the layouts describe one: name, orientation, range, large change, position and
// hint; the small change is 1. Made before its change handler is connected.
#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QString>

namespace vcl {

// A QScrollBar that draws as the style draws it, but cheaply when its thumb moves: the groove, the
// long part whose edge lines cost the most, is drawn once into a picture kept until size, palette
// or state change; each paint puts that picture down and has the style draw the thumb and the arrow
// buttons over it. While the mouse is over the bar or holds it, the style draws everything, so
// hover and pressed looks stay as they are.
class ScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the groove picture depends on.
  struct GrooveKey {
    QSize size;
    qreal ratio = 0;
    qint64 palette = 0;
    int state = 0;
    int orientation = 0;
    int direction = 0;
    const void* style = nullptr;
    bool operator==(const GrooveKey&) const = default;
  };
  GrooveKey key_;
  QPixmap groove_;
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
