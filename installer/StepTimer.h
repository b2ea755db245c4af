// The window timer of the installer as the steps need it (VCL TTimer semantics): setting the
// interval it already has, or enabling it while it is enabled, does not restart it; a changed
// interval restarts a running timer; switching it off and on restarts it with the interval set.
// Injectable so that tests run the steps on a fake clock.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace setup {

class StepTimer {
 public:
  virtual ~StepTimer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  // OnTimer, run on every expiry while enabled.
  std::function<void()> OnTimer;
};

using StepTimerFactory = std::function<std::unique_ptr<StepTimer>(QObject* owner)>;

// The real timer, on QTimer (precise timer type).
class QtStepTimer : public StepTimer {
 public:
  explicit QtStepTimer(QObject* owner);
  void SetInterval(int ms) override;
  int Interval() const override { return interval_; }
  void SetEnabled(bool on) override;
  bool Enabled() const override { return enabled_; }

 private:
  QTimer timer_;
  int interval_ = 1000;
  bool enabled_ = false;
};

StepTimerFactory QtStepTimerFactory();

}  // namespace setup
