/*
 * Wraps a QTimer whose interval and enabled flag are kept apart: each setter changes its field,
 * and Update restarts the timer only when both allow ticks. Fire runs the handler and the signal
 * inside the error guard.
 */
#include "vcl/vcl_timer.h"

#include <QWidget>

#include "vcl/vcl_guard.h"

namespace vcl {

namespace {

// The first widget at or above `o`, or nullptr when the chain holds none.
QWidget* OwnerWidget(QObject* o) {
  for (; o; o = o->parent()) {
    if (o->isWidgetType()) return static_cast<QWidget*>(o);
  }
  return nullptr;
}

}  // namespace

VclTimer::VclTimer(QObject* parent) : QObject(parent) {
  // Sequencer intervals must not drift by the coarse timers' 5 % slack.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &VclTimer::Fire);
}

void VclTimer::SetInterval(int ms) {
  if (ms < 0) ms = 0;
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void VclTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void VclTimer::Update() {
  timer_.stop();
  if (enabled_ && interval_ > 0) timer_.start(interval_);
}

void VclTimer::Fire() {
  if (inHandler_) return;
  inHandler_ = true;
  Guard(OwnerWidget(parent()), [this] {
    if (onTimer_) onTimer_();
    emit OnTimer();
  });
  inHandler_ = false;
}

}  // namespace vcl
