// The USB link: device listing, the 1000 ms poll that opens and probes the interface, the
// per-tick frame write and the close. While the console runs, the USB output's thread (UsbOutput)
// is the one that polls and writes, so one thread owns the device; the GUI thread lists at
// start-up and closes at shut-down, after the output has stopped. One link lock serialises every
// driver call all the same, so a poll and a write never overlap (a poll that finds the lock held
// by a write skips its turn).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "output/D2XXUnit.h"
#include "output/TickInputs.h"

namespace orvi {

class UsbLink {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds PollPeriod{1000};
  static constexpr ULONG TimeoutMs = 500;

  struct DeviceTexts {
    std::string UsbCountText;
    std::string UsbSerialText;
    std::string UsbDescText;
  };

  // Start-up: flags cleared, errors reported, the poll switched on, the devices listed.
  void InitUsbDevise();
  // Lists the devices and builds the device texts.
  void GetListAllDevise();
  // The poll's work, run once a PollPeriod by the USB output's thread. It does nothing while a
  // write is in progress or within PollPeriod of the last write.
  void TimerPollingTimer(Clock::time_point now = Clock::now());
  // Frames and writes `line` (the USB output's step for each frame the tick posts). Nothing while
  // not open and ready or while `demo` is set.
  void SendToUsb(const DmxLineArray& line, bool demo, Clock::time_point now = Clock::now());
  // Shut-down: ready cleared, the poll off, the handle closed. A second call does nothing more.
  void CloseUsbDevise();

  // Readers for the windows; none waits for a write in progress.
  bool Opened() const { return opened_.load(); }
  bool Ready() const { return ready_.load(); }
  bool PollingOn() const { return pollingOn_.load(); }
  std::string InterfaceStatusText() const;
  DeviceTexts Texts() const;

 private:
  void ListLocked();
  void DropDeviceLocked();
  void MirrorFlagsLocked();

  mutable std::mutex mu_;           // the link lock: driver calls, D2XXUnit state
  D2XXUnit unit_;
  DeviceTexts texts_;
  std::optional<Clock::time_point> lastWrite_;

  mutable std::mutex textMu_;       // guards the copies below; taken inside mu_ only briefly
  std::array<char, 256> statusCopy_{};  // fixed, so the tick's thread allocates nothing
  std::size_t statusCopyLen_ = 0;
  DeviceTexts textsCopy_;

  std::atomic<bool> opened_{false};
  std::atomic<bool> ready_{false};
  std::atomic<bool> pollingOn_{false};
};

}  // namespace orvi
