// One timer thread serving every multimedia timer of the process.
//
// The thread sleeps on a condition variable until the earliest absolute deadline (steady_clock,
// i.e. CLOCK_MONOTONIC); creating or killing a timer wakes it. Callbacks run on this thread only,
// so they never overlap. A callback runs without the lock held, so it may create and kill timers.
#include "mmtimer/mmtimer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
  Clock::duration period;
  LPTIMECALLBACK callback;
  DWORD_PTR user;
  bool periodic;
  Clock::time_point due;
};

// Next deadline after `base`: base + period, but never more than one period in the past, so a
// stall (a long callback, a suspended machine) gives one late callback instead of a burst.
Clock::time_point NextDeadline(Clock::time_point base, Clock::duration period, Clock::time_point now) {
  Clock::time_point next = base + period;
  return next < now - period ? now : next;
}

class TimerService {
 public:
  MMRESULT Create(UINT delayMs, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic) {
    std::lock_guard lock(mutex_);
    if (stopping_) return 0;
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (...) {
        return 0;
      }
    }
    UINT id = NewId();
    Clock::duration period = std::chrono::milliseconds(delayMs);
    Clock::time_point now = Clock::now();
    // Inside a callback the first period counts from that callback's scheduled time, so a timer
    // re-armed at every tick keeps its period without drift.
    Clock::time_point base = inCallback_ && std::this_thread::get_id() == thread_.get_id() ? runningDue_ : now;
    timers_.emplace(id, Timer{period, callback, user, periodic, NextDeadline(base, period, now)});
    wake_.notify_one();
    return id;
  }

  // A kill from another thread waits for a callback of this timer that the thread has already
  // taken up, so once it returns the callback's user data is no longer in use. From inside a
  // callback it returns at once (the running callback is the caller itself).
  MMRESULT Kill(UINT id) {
    std::unique_lock lock(mutex_);
    const bool onTimerThread = std::this_thread::get_id() == thread_.get_id();
    const bool running = inCallback_ && runningId_ == id;
    if (timers_.erase(id) == 0 && !running) return TIMERR_NOCANDO;
    wake_.notify_one();
    if (!onTimerThread) callbackDone_.wait(lock, [&] { return !(inCallback_ && runningId_ == id); });
    return TIMERR_NOERROR;
  }

  // Stops the thread at process exit. Waits a little for a running callback, never for ever: a
  // callback that does not return must not hang the exit.
  void Shutdown() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    timers_.clear();
    wake_.notify_one();
    if (!thread_.joinable()) return;
    bool onTimerThread = std::this_thread::get_id() == thread_.get_id();
    bool finished = !onTimerThread && exitedCv_.wait_for(lock, std::chrono::seconds(2), [this] { return exited_; });
    lock.unlock();
    if (finished) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

 private:
  UINT NewId() {
    do {
      ++lastId_;
    } while (lastId_ == 0 || timers_.count(lastId_) != 0);
    return lastId_;
  }

  static void TuneThread() {
    // A steadier tick where the system allows it; without the rights this silently stays normal.
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  }

  void Run() {
    TuneThread();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (timers_.empty()) {
        wake_.wait(lock);
        continue;
      }
      auto earliest = timers_.begin();
      for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.due < earliest->second.due) earliest = it;
      }
      if (Clock::time_point due = earliest->second.due; Clock::now() < due) {
        wake_.wait_until(lock, due);  // a copy: the timer may be killed while this waits
        continue;
      }
      UINT id = earliest->first;
      Timer timer = earliest->second;
      if (timer.periodic) {
        earliest->second.due = NextDeadline(timer.due, timer.period, Clock::now());
      } else {
        timers_.erase(earliest);
      }
      inCallback_ = true;
      runningId_ = id;
      runningDue_ = timer.due;
      lock.unlock();
      timer.callback(id, 0, timer.user, 0, 0);
      lock.lock();
      inCallback_ = false;
      runningId_ = 0;
      callbackDone_.notify_all();
    }
    exited_ = true;
    exitedCv_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_;      // the timer thread: a timer was created or killed
  std::condition_variable exitedCv_;  // Shutdown: the thread has left its loop
  std::condition_variable callbackDone_;  // Kill: the running callback has returned
  std::map<UINT, Timer> timers_;
  std::thread thread_;
  UINT lastId_ = 0;
  bool inCallback_ = false;
  UINT runningId_ = 0;  // the timer whose callback runs (0: none)
  Clock::time_point runningDue_{};
  bool stopping_ = false;
  bool exited_ = false;
};

// The service lives for the whole process (never destroyed, so a late call finds it intact);
// its thread is stopped when static objects are destroyed at exit.
TimerService& Service() {
  static TimerService* service = new TimerService;
  struct StopAtExit {
    ~StopAtExit() { service->Shutdown(); }
  };
  static StopAtExit stopAtExit;
  return *service;
}

}  // namespace

extern "C" MMRESULT timeSetEvent(UINT uDelay, UINT /*uResolution*/, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                                 UINT fuEvent) {
  if (uDelay == 0 || lpTimeProc == nullptr) return 0;
  return Service().Create(uDelay, lpTimeProc, dwUser, (fuEvent & TIME_PERIODIC) != 0);
}

extern "C" MMRESULT timeKillEvent(UINT uTimerID) {
  if (uTimerID == 0) return TIMERR_NOCANDO;
  return Service().Kill(uTimerID);
}
