// The 50 ms output tick: it moves the DMX line toward the current scene, lays the automats and
// overrides over it, recodes it and posts the finished frame once to the outputs.
//
// Threads: the GUI thread publishes the tick's inputs whole (Publish) and reads the last sent
// line for the level monitor; the tick runs on the multimedia-timer thread, takes a copy of the
// inputs under the output lock, computes without it, then posts the frame to the mailbox. Each
// output (the USB link, and any added one such as OLA) has a thread of its own that takes the
// latest frame from there, so no device ever delays the tick. The tick never touches a window
// and allocates nothing. Stop waits for a running tick and joins every output thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include <vector>

#include "output/FrameMailbox.h"
#include "output/TickInputs.h"
#include "output/UsbLink.h"
#include "output/UsbOutput.h"
#include "mmtimer/mmtimer.h"
#include "show/Sequencer.h"

namespace orvi {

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

  // GUI thread (the only one that publishes). Inputs equal to the published ones change nothing
  // and take no lock.
  void Publish(const TickInputs& inputs);
  // A copy of the inputs the next tick takes.
  TickInputs Published() const;
  // The empty show: the next tick clears slots 0..511 before it assembles the line.
  void RequestClear();
  // An output that takes the frames besides the USB link; it runs from Start to Stop. Call it
  // before Start; the output must outlive the engine's Stop.
  void AddOutput(FrameOutput& output);
  // Starts the outputs' threads and arms the periodic timer (start-up). Does nothing once stopped.
  void Start();
  // Stops for good: no tick starts any more, a running one is waited for, the timer is killed and
  // every output thread is joined. A second call does nothing; a call from another thread while
  // one runs returns when it has finished.
  void Stop();
  bool Stopped() const;
  // The line as the latest finished tick sent it.
  DmxLineArray MonitorLine() const;
  // Blackout blink: the changes posted since the last call. BlinkEventFd() becomes readable
  // (an eventfd counter) whenever a change is posted, so the GUI can wake on it.
  BlinkChange TakeBlink();
  int BlinkEventFd() const { return blinkFd_; }

  // One tick's work without the re-arm: snapshot, assembly, overrides, blink, post.
  void RunTick();
  // The frames the ticks post, and the USB output that writes them (tests drive it by hand).
  FrameMailbox& Frames() { return frames_; }
  UsbOutput& Usb() { return usb_; }

  // The multimedia-timer callback: re-arms, then RunTick.
  static void OutputTick(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

 private:
  void BlankBlackOut(bool blackout);

  FrameMailbox frames_;
  UsbOutput usb_;
  std::vector<FrameOutput*> outputs_;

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
  std::mutex stopMu_;          // held for the whole of Stop
  mutable std::mutex tickMu_;
  std::condition_variable tickIdle_;
  UINT timerId_ = 0;
  bool running_ = false;
  bool stopRequested_ = false;
  bool started_ = false;
  bool stopped_ = false;
};

}  // namespace orvi
