/*
 * Runs the step timer on a repeating precise QTimer, restarting it only when the interval or the
 * enabled state really changes.
 */
#include "StepTimer.h"

namespace setup {

QtStepTimer::QtStepTimer(QObject* owner) : timer_(owner) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(false);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (OnTimer) OnTimer();
  });
}

void QtStepTimer::SetInterval(int ms) {
  // An unchanged interval leaves a running countdown alone.
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) timer_.start(interval_);
}

void QtStepTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on)
    timer_.start(interval_);
  else
    timer_.stop();
}

StepTimerFactory QtStepTimerFactory() {
  return [](QObject* owner) { return std::make_unique<QtStepTimer>(owner); };
}

}  // namespace setup
