// The USB link's state and all its transitions. The caller serialises access (the link lock).
//
//   Closed  --the poll opens the device------------------------------> Ready
//   Ready   --a reported driver failure, a listing without a device,
//             the shut-down---------------------------------------------> Stalled
//   Ready   --the poll's probe fails-----------------------------------> Closed
//   Stalled --the poll-------------------------------------------------> Closed
// Going to Closed from the poll drops the device: its handle is released and the devices are
// listed again.
//
// Beside the phase: whether the device list is to be made again (set when the device is dropped,
// cleared when a listing finds a device), and whether driver failures are reported (on from the
// start-up and from each write until the next poll; the poll's own failures are silent). A
// reported failure stalls the link and sets its status text.
#pragma once

#include <cstdint>

namespace orvi {

class LinkState {
 public:
  enum class Phase : std::uint8_t {
    Closed,   // no device open: the poll tries to open it
    Ready,    // open and writing frames
    Stalled,  // open, writing nothing: the next poll drops it (a shut-down link is never polled)
  };

  // The start-up: closed, failures reported.
  void Start() {
    phase_ = Phase::Closed;
    reportErrors_ = true;
  }
  // The poll begins: its driver failures are silent.
  void PollBegins() { reportErrors_ = false; }
  // A write begins: its driver failures are reported.
  void WriteBegins() { reportErrors_ = true; }
  // The poll opened the device.
  void DeviceOpened() { phase_ = Phase::Ready; }
  // A driver failure while failures are reported, a listing that found no device, the shut-down.
  void Stall() {
    if (phase_ == Phase::Ready) phase_ = Phase::Stalled;
  }
  // The device is lost: its handle released, the devices to be listed again.
  void DeviceDropped() {
    phase_ = Phase::Closed;
    relist_ = true;
  }
  // A listing found a device.
  void DeviceListed() { relist_ = false; }

  Phase Now() const { return phase_; }
  bool Opened() const { return phase_ != Phase::Closed; }
  bool Ready() const { return phase_ == Phase::Ready; }
  bool Relist() const { return relist_; }
  bool ReportErrors() const { return reportErrors_; }

 private:
  Phase phase_ = Phase::Closed;
  bool relist_ = false;
  bool reportErrors_ = false;
};

}  // namespace orvi
