// The 50 ms output tick: it moves the DMX line toward the current scene, lays the automats and
// overrides over it, recodes it and hands it to the USB link.
//
// Threads: the GUI thread publishes the tick's inputs whole (Publish) and reads the last sent
// line for the level monitor; the tick runs on the multimedia-timer thread, takes a copy of the
// inputs under the output lock, computes without it, then sends under the link lock. It never
// holds both locks, never touches a window, and allocates nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "output/TickInputs.h"
#include "output/UsbLink.h"
#include "mmtimer/mmtimer.h"

namespace orvi {

constexpr UINT TickMs = 50;

// What the GUI thread does to the blackout button: shown first if `show`, then toggled
// `inverts` times.
struct BlinkChange {
  bool show = false;
  std::uint32_t inverts = 0;
};

class OutputEngine {
 public:
  explicit OutputEngine(UsbLink& link);
  ~OutputEngine();
  OutputEngine(const OutputEngine&) = delete;
  OutputEngine& operator=(const OutputEngine&) = delete;

  // GUI thread.
  void Publish(const TickInputs& inputs);
  // The empty show: the next tick clears slots 0..511 before it assembles the line.
  void RequestClear();
  // Arms the periodic timer (start-up). Does nothing once stopped.
  void Start();
  // Stops for good: waits for a running tick, kills the timer. A second call does nothing.
  void Stop();
  bool Stopped() const;
  // The line as the latest finished tick sent it.
  DmxLineArray MonitorLine() const;
  // Blackout blink: the changes posted since the last call. BlinkEventFd() becomes readable
  // (an eventfd counter) whenever a change is posted, so the GUI can wake on it.
  BlinkChange TakeBlink();
  int BlinkEventFd() const { return blinkFd_; }

  // One tick's work without the re-arm: snapshot, assembly, overrides, blink, send.
  void RunTick();

  // The multimedia-timer callback: re-arms, then RunTick.
  static void OutputTick(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

 private:
  void BlankBlackOut(bool blackout);

  UsbLink& link_;

  mutable std::mutex outMu_;   // the output lock: inputs, clear request, monitor copy
  TickInputs published_{};
  bool clearRequested_ = false;
  DmxLineArray monitor_{};

  // Tick-thread state (only RunTick touches it; ticks never overlap).
  TickInputs snap_{};
  DmxLineArray dmxLine_{};     // `DmxLine`: carries over from tick to tick, before recoding
  DmxLineArray sent_{};        // the recoded copy that is sent and monitored
  bool buttonShown_ = true;    // what the tick last asked the GUI to show

  std::atomic<std::uint32_t> blinkWord_{0};
  int blinkFd_ = -1;

  // Timer state.
  mutable std::mutex tickMu_;
  std::condition_variable tickIdle_;
  UINT timerId_ = 0;
  bool running_ = false;
  bool stopRequested_ = false;
  bool stopped_ = false;
};

}  // namespace orvi
