// The multimedia timer on its own thread. These tests wait on real time. They assert what holds
// however loaded the machine is: ordering, never early, and events awaited as they happen (a
// run of ticks at the period, a tick that a kill should have stopped coming before a later one).
#include "mmtimer/mmtimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kWaitLimit = std::chrono::seconds(10);

// All timers share one thread, so no two callbacks of any timers may ever run at once.
std::atomic<int> g_inside{0};
std::atomic<bool> g_overlapped{false};

// Collects callback start times; the test thread waits for a number of them.
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Clock::time_point> starts;
  std::vector<Clock::time_point> rearms;  // when each re-arming callback created its next timer
  Clock::time_point stallEnd{};           // when the first callback's extra work ended
  std::atomic<UINT> timerId{0};
  milliseconds work{0};                // time each callback spends (set before arming)
  milliseconds firstWork{0};           // extra time spent by the first callback only
  std::atomic<UINT> rearmPeriodMs{0};  // re-arm at every tick when non-zero
  int killAfter = 0;                   // the callback kills its own timer on this call (0: never)
  std::atomic<MMRESULT> killResult{0};

  size_t Record() {
    std::lock_guard lock(mutex);
    starts.push_back(Clock::now());
    changed.notify_all();
    return starts.size();
  }
  size_t Count() {
    std::lock_guard lock(mutex);
    return starts.size();
  }
  bool WaitFor(size_t n) {
    return WaitUntil([&] { return starts.size() >= n; });
  }
  // Waits until `done` holds for the ticks recorded so far (checked at every tick, under the lock).
  template <class F>
  bool WaitUntil(F done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kWaitLimit, done);
  }
};

void Callback(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  if (g_inside.fetch_add(1) != 0) g_overlapped = true;
  auto& r = *reinterpret_cast<Recorder*>(user);
  size_t n = r.Record();
  if (n == 1 && r.firstWork.count() > 0) {
    std::this_thread::sleep_for(r.firstWork);
    std::lock_guard lock(r.mutex);
    r.stallEnd = Clock::now();
  }
  if (r.work.count() > 0) std::this_thread::sleep_for(r.work);
  if (UINT period = r.rearmPeriodMs; period != 0) {
    timeKillEvent(id);
    {
      std::lock_guard lock(r.mutex);
      r.rearms.push_back(Clock::now());
    }
    r.timerId = timeSetEvent(period, 0, Callback, user, TIME_PERIODIC);
  }
  if (r.killAfter != 0 && static_cast<int>(n) == r.killAfter) r.killResult = timeKillEvent(id);
  g_inside.fetch_sub(1);
}

// Waits until a one-shot timer of `delay` created now has fired. Callbacks run one at a time,
// earliest deadline first, so by then the thread has finished whatever callback it had already
// started, and every other timer due within `delay` from now has had its callback.
void WaitPast(milliseconds delay) {
  std::promise<void> fired;
  auto signal = [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<std::promise<void>*>(user)->set_value();
  };
  ASSERT_NE(timeSetEvent(static_cast<UINT>(delay.count()), 0, signal, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT), 0u);
  ASSERT_EQ(fired.get_future().wait_for(kWaitLimit), std::future_status::ready);
}

void Drain() { WaitPast(milliseconds(1)); }

// A kill from another thread does not wait for a running callback, so every test ends by killing
// its timers and draining the thread before its recorders go away.
class MmTimer : public ::testing::Test {
 protected:
  void TearDown() override {
    for (Recorder* r : {&a_, &b_}) r->rearmPeriodMs = 0;
    Drain();
    for (Recorder* r : {&a_, &b_}) timeKillEvent(r->timerId);
    for (UINT id : ids_) timeKillEvent(id);
    Drain();
  }

  UINT Arm(Recorder& r, UINT delayMs, UINT flags) {
    UINT id = timeSetEvent(delayMs, 0, Callback, reinterpret_cast<DWORD_PTR>(&r), flags);
    ids_.push_back(id);
    return id;
  }

  Recorder a_;
  Recorder b_;
  std::vector<UINT> ids_;
};

// Tick k (from 0) of a timer armed at `start` is due at start + (k + 1) * period: never earlier.
void ExpectNeverEarly(const std::vector<Clock::time_point>& starts, Clock::time_point start, milliseconds period) {
  for (size_t k = 0; k < starts.size(); ++k) {
    EXPECT_GE(starts[k], start + period * static_cast<int>(k + 1)) << "tick " << k;
  }
}

TEST_F(MmTimer, RefusesWhatItCannotCreate) {
  EXPECT_EQ(Arm(a_, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(50, 0, nullptr, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeKillEvent(0), TIMERR_NOCANDO);
  EXPECT_EQ(timeKillEvent(0xFFFFFFF0u), TIMERR_NOCANDO);
}

TEST_F(MmTimer, IdentifiersAreDistinctAndKillWorksOnce) {
  UINT a = Arm(a_, 10000, TIME_PERIODIC);
  UINT b = Arm(a_, 10000, TIME_ONESHOT);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(timeKillEvent(a), TIMERR_NOERROR);
  EXPECT_EQ(timeKillEvent(a), TIMERR_NOCANDO);
  EXPECT_EQ(timeKillEvent(b), TIMERR_NOERROR);
  UINT c = Arm(a_, 10000, TIME_PERIODIC);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(timeKillEvent(c), TIMERR_NOERROR);
  EXPECT_EQ(a_.Count(), 0u);
}

TEST_F(MmTimer, PeriodicTimerKeepsItsPeriod) {
  Clock::time_point start = Clock::now();
  UINT id = Arm(a_, 20, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  // Never early, so a run of fifty ticks within 49.5 periods is fifty ticks at the period; a
  // loaded machine only delays the moment such a run comes.
  EXPECT_TRUE(a_.WaitUntil([&] {
    const size_t n = a_.starts.size();
    return n >= 50 && a_.starts[n - 1] - a_.starts[n - 50] < milliseconds(49 * 20 + 10);
  }));
  timeKillEvent(id);
  Drain();
  std::lock_guard lock(a_.mutex);
  ExpectNeverEarly(a_.starts, start, milliseconds(20));
}

TEST_F(MmTimer, RearmingInsideTheCallbackDoesNotDrift) {
  // The output tick's pattern: each callback kills its timer and creates a new one, here after
  // 25 ms of work. Counting the new period from the callback's scheduled time keeps 50 ms;
  // counting it from the moment of re-arming would give 75 ms.
  a_.work = milliseconds(25);
  a_.rearmPeriodMs = 50;
  Clock::time_point start = Clock::now();
  a_.timerId = Arm(a_, 50, TIME_PERIODIC);
  ASSERT_NE(a_.timerId.load(), 0u);
  // Counted from the moment of re-arming, no tick could start sooner than 50 ms after it; counted
  // from the scheduled time, one does as soon as two ticks in a row come less than 25 ms late.
  EXPECT_TRUE(a_.WaitUntil([&] {
    for (size_t k = 0; k + 1 < a_.starts.size() && k < a_.rearms.size(); ++k)
      if (a_.starts[k + 1] < a_.rearms[k] + milliseconds(50)) return true;
    return false;
  }));
  a_.rearmPeriodMs = 0;
  Drain();
  timeKillEvent(a_.timerId);
  Drain();
  std::lock_guard lock(a_.mutex);
  ExpectNeverEarly(a_.starts, start, milliseconds(50));
  EXPECT_FALSE(g_overlapped);
}

TEST_F(MmTimer, CallbacksOfDifferentTimersNeverOverlap) {
  a_.work = milliseconds(7);
  b_.work = milliseconds(2);
  Arm(a_, 10, TIME_PERIODIC);
  Arm(b_, 3, TIME_PERIODIC);
  ASSERT_TRUE(a_.WaitFor(15));
  ASSERT_TRUE(b_.WaitFor(15));
  EXPECT_FALSE(g_overlapped);
}

TEST_F(MmTimer, StalledPeriodicTimerSkipsMissedPeriods) {
  // The first callback holds the thread for 20 periods; afterwards the timer goes on with its
  // period instead of running the missed callbacks back to back.
  a_.firstWork = milliseconds(200);
  UINT id = Arm(a_, 10, TIME_PERIODIC);
  ASSERT_TRUE(a_.WaitFor(12));
  timeKillEvent(id);
  Drain();
  std::lock_guard lock(a_.mutex);
  size_t soonAfter = 0;
  for (auto t : a_.starts) soonAfter += t < a_.stallEnd + milliseconds(30) ? 1 : 0;
  EXPECT_LE(soonAfter, 1u + 8u);  // a burst would give 20 and more
}

// The tests of a timer that must have stopped run a witness of the same period beside it: while
// the witness ticks on, a timer still alive would tick too, so the silence is really observed
// however late the machine runs the thread.
TEST_F(MmTimer, KillFromInsideTheCallbackStopsIt) {
  a_.killAfter = 3;
  UINT id = Arm(a_, 5, TIME_PERIODIC);
  Arm(b_, 5, TIME_PERIODIC);
  ASSERT_TRUE(a_.WaitFor(3));
  Drain();  // the third callback, and its kill, are over
  const size_t witnessed = b_.Count();
  ASSERT_TRUE(b_.WaitFor(witnessed + 3));  // three periods went by on the timer thread
  EXPECT_EQ(a_.Count(), 3u);
  EXPECT_EQ(a_.killResult, TIMERR_NOERROR);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
}

TEST_F(MmTimer, OneShotFiresOnceAndIsThenDead) {
  Clock::time_point start = Clock::now();
  UINT id = Arm(a_, 20, TIME_ONESHOT);
  Arm(b_, 20, TIME_PERIODIC);
  ASSERT_TRUE(a_.WaitFor(1));
  Drain();
  const size_t witnessed = b_.Count();
  ASSERT_TRUE(b_.WaitFor(witnessed + 3));  // a second firing would have come by now
  EXPECT_EQ(a_.Count(), 1u);
  std::lock_guard lock(a_.mutex);
  EXPECT_GE(a_.starts[0], start + milliseconds(20));
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
}

TEST_F(MmTimer, NoCallbackStartsAfterKillReturns) {
  UINT id = Arm(a_, 2, TIME_PERIODIC);
  Arm(b_, 2, TIME_PERIODIC);
  ASSERT_TRUE(a_.WaitFor(5));
  ASSERT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  size_t atKill = a_.Count();
  const size_t witnessed = b_.Count();
  ASSERT_TRUE(b_.WaitFor(witnessed + 5));  // ticks of a timer still alive would have come by now
  // One callback already on its way when the kill came may still record its start.
  EXPECT_LE(a_.Count(), atKill + 1);
}

// The output engine frees what its callback uses once the kill returns: a kill from another
// thread must return only after a callback already running has finished, for a periodic timer and
// for a one-shot one (which has left the timer list while its callback runs). The callback holds on
// until the kill has been called, then works a little longer; a kill that did not wait would
// return inside that time and find the callback unfinished. Afterwards the timer is dead.
struct KillGate {
  std::mutex mutex;
  std::condition_variable cv;
  bool entered = false;
  bool killCalled = false;
  std::atomic<bool> finished{false};
};

void HoldUntilKilled(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto& gate = *reinterpret_cast<KillGate*>(user);
  {
    std::unique_lock lock(gate.mutex);
    if (gate.entered) return;  // only the first callback takes part
    gate.entered = true;
    gate.cv.notify_all();
    gate.cv.wait_for(lock, kWaitLimit, [&] { return gate.killCalled; });
  }
  std::this_thread::sleep_for(milliseconds(30));
  gate.finished = true;
}

TEST_F(MmTimer, KillFromAnotherThreadWaitsForARunningCallback) {
  for (UINT flags : {TIME_PERIODIC, TIME_ONESHOT}) {
    SCOPED_TRACE(flags == TIME_PERIODIC ? "periodic" : "one-shot");
    KillGate gate;
    const UINT id = timeSetEvent(5, 0, HoldUntilKilled, reinterpret_cast<DWORD_PTR>(&gate), flags);
    ASSERT_NE(id, 0u);
    {
      std::unique_lock lock(gate.mutex);
      ASSERT_TRUE(gate.cv.wait_for(lock, kWaitLimit, [&] { return gate.entered; }));
    }
    auto kill = std::async(std::launch::async, [&gate, id] {
      {
        std::lock_guard lock(gate.mutex);
        gate.killCalled = true;
        gate.cv.notify_all();
      }
      const MMRESULT result = timeKillEvent(id);
      return std::make_pair(result, gate.finished.load());
    });
    ASSERT_EQ(kill.wait_for(kWaitLimit), std::future_status::ready);
    const auto [result, finishedFirst] = kill.get();
    EXPECT_EQ(result, TIMERR_NOERROR);
    EXPECT_TRUE(finishedFirst) << "the kill returned while the callback still ran";
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
  }
}

}  // namespace
