// A fake clock with step timers of VCL semantics, so the installer's steps run without waiting.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "StepTimer.h"

class FakeClock {
 public:
  class Timer : public setup::StepTimer {
   public:
    explicit Timer(FakeClock& clock) : clock_(clock) { clock_.timers_.push_back(this); }
    ~Timer() override { clock_.timers_.erase(std::find(clock_.timers_.begin(), clock_.timers_.end(), this)); }
    void SetInterval(int ms) override {
      if (ms == interval_) return;
      interval_ = ms;
      if (enabled_) due_ = clock_.now_ + ms;
    }
    int Interval() const override { return interval_; }
    void SetEnabled(bool on) override {
      if (on == enabled_) return;
      enabled_ = on;
      if (on) due_ = clock_.now_ + interval_;
    }
    bool Enabled() const override { return enabled_; }
    std::int64_t Due() const { return due_; }

   private:
    friend class FakeClock;
    FakeClock& clock_;
    int interval_ = 1000;
    bool enabled_ = false;
    std::int64_t due_ = 0;
  };

  std::int64_t Now() const { return now_; }

  // Moves time forward by `ms`, firing every timer that falls due on the way, in order.
  void Advance(std::int64_t ms) {
    const std::int64_t target = now_ + ms;
    for (;;) {
      Timer* next = nullptr;
      for (Timer* t : timers_)
        if (t->enabled_ && t->due_ <= target && (!next || t->due_ < next->due_)) next = t;
      if (!next) break;
      now_ = next->due_;
      next->due_ = now_ + next->interval_;  // periodic, unless the handler restarts it
      fires.push_back(now_);
      if (next->OnTimer) next->OnTimer();
      if (afterFire) afterFire();
    }
    now_ = target;
  }

  setup::StepTimerFactory Factory() {
    return [this](QObject*) { return std::make_unique<Timer>(*this); };
  }

  std::vector<std::int64_t> fires;
  std::function<void()> afterFire;

 private:
  std::int64_t now_ = 0;
  std::vector<Timer*> timers_;
};
