#include "vcl/vcl_wheel.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace vcl {

namespace {

bool IsScrollAreaBar(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
      return area->verticalScrollBar() == w || area->horizontalScrollBar() == w;
    }
  }
  return false;
}

// A slider or spin field of `window`, or a part of one (the spin field's edit line).
bool TakesWheelFromWindow(QWidget* w, const QWidget* window) {
  if (w == window || w->window() != window) return false;
  for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
    if (qobject_cast<QAbstractSpinBox*>(p)) return true;
    if (qobject_cast<QAbstractSlider*>(p)) return !IsScrollAreaBar(p);
  }
  return false;
}

// An application-wide filter sees the event before the child under the mouse does, also for
// children created after the routing was set up.
class WheelRouter : public QObject {
 public:
  explicit WheelRouter(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("vclWheelRouter"));
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType() || !window_) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!TakesWheelFromWindow(w, window_)) return false;
    auto* we = static_cast<QWheelEvent*>(event);
    QWheelEvent forwarded(window_->mapFromGlobal(we->globalPosition()), we->globalPosition(),
                          we->pixelDelta(), we->angleDelta(), we->buttons(), we->modifiers(),
                          we->phase(), we->inverted(), we->source());
    QCoreApplication::sendEvent(window_, &forwarded);
    return true;
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

void RouteWheelToWindow(QWidget* window) {
  // A second call must not deliver every event twice.
  if (window->findChild<QObject*>(QStringLiteral("vclWheelRouter"), Qt::FindDirectChildrenOnly)) return;
  new WheelRouter(window);
}

}  // namespace vcl
