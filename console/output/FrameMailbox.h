// The hand-over between the output tick and the outputs: the tick posts each finished frame once;
// every output (the USB link, OLA) runs on a thread of its own and takes the latest frame from
// here. The latest frame wins: an output that falls behind skips frames, nothing queues up, and
// the tick never waits for an output.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "output/TickInputs.h"

namespace orvi {

class FrameMailbox {
 public:
  using Clock = std::chrono::steady_clock;

  struct Frame {
    DmxLineArray line{};           // the 513 slots as sent, start code first
    bool demo = false;             // "Работа в DEMO режиме": the USB interface gets nothing
    std::uint64_t seq = 0;         // 1 for the first frame posted, then one more per frame
    Clock::time_point tick{};      // when the tick that made it started
  };

  enum class Wake { Frame, Timeout, Stop };

  // The tick: the frame replaces the one before. Allocates nothing; never waits for a reader.
  void Post(const DmxLineArray& line, bool demo, Clock::time_point tick);
  // Waits for a frame newer than `seen`, until `until`, or until `stop` is set (set it, then call
  // WakeAll). On Wake::Frame `out` holds the latest frame.
  Wake Wait(std::uint64_t seen, Clock::time_point until, const std::atomic<bool>& stop, Frame& out);
  // The latest frame without waiting; seq 0 when none was posted.
  Frame Latest() const;
  // Every waiter looks at its stop flag again.
  void WakeAll();

 private:
  mutable std::mutex mu_;
  std::condition_variable posted_;
  Frame frame_{};
};

// One output: a thread of its own that owns its device and takes the frames from a mailbox.
// Start and Stop are called from one controlling thread; Stop sets the flag and joins.
class FrameOutput {
 public:
  FrameOutput() = default;
  FrameOutput(const FrameOutput&) = delete;
  FrameOutput& operator=(const FrameOutput&) = delete;
  // A derived output calls Stop in its own destructor, before its members go.
  virtual ~FrameOutput() = default;

  // Starts the thread on `frames`; nothing when it runs already.
  void Start(FrameMailbox& frames);
  // Sets the stop flag, wakes the thread and waits for it to end. A second call does nothing.
  void Stop();
  bool Running() const { return thread_.joinable(); }

 protected:
  // The thread's body; returns once StopFlag() is set.
  virtual void Run(FrameMailbox& frames) = 0;
  // The thread's name as the system lists it (at most 15 characters).
  virtual const char* ThreadName() const { return "frame output"; }
  // Stop calls this once the stop flag is set: an output that sleeps on something besides the
  // mailbox wakes its thread here.
  virtual void Interrupt() {}
  const std::atomic<bool>& StopFlag() const { return stop_; }

 private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  FrameMailbox* frames_ = nullptr;
};

}  // namespace orvi
