/*
 * Drives the USB interface through a D2XXUnit kept behind the link lock mu_. InitUsbDevise
 * switches polling on and lists the devices. TimerPollingTimer opens a closed device, or drops one
 * that is not ready or fails its queue probe. SendToUsb frames and writes each line. After these
 * steps MirrorFlagsLocked copies the opened and ready flags into atomics and the status text into
 * a fixed buffer under textMu_. The window readers therefore take only textMu_ or an atomic and
 * never wait on a driver call.
 */
#include "output/UsbLink.h"

#include <algorithm>
#include <cstring>

#include "output/UsbFrame.h"

namespace orvi {

// Call only under mu_. Status text longer than the 256-byte buffer is cut. Copying into a fixed
// array means the output thread allocates nothing here.
void UsbLink::MirrorFlagsLocked() {
  opened_.store(unit_.State.Opened());
  ready_.store(unit_.State.Ready());
  const std::string_view text = unit_.InterfaceStatusText();
  std::lock_guard<std::mutex> g(textMu_);
  statusCopyLen_ = std::min(text.size(), statusCopy_.size());
  std::memcpy(statusCopy_.data(), text.data(), statusCopyLen_);
}

void UsbLink::InitUsbDevise() {
  std::lock_guard<std::mutex> g(mu_);
  unit_.State.Start();
  pollingOn_.store(true);
  ListLocked();
  MirrorFlagsLocked();
}

void UsbLink::ListLocked() {
  unit_.GetFTDeviceCount();
  // The texts are built in a local copy and stored at the end, so a reader never sees them half
  // updated.
  DeviceTexts t = texts_;
  // With several devices each pass overwrites the serial and description texts, so those of the
  // last device listed remain.
  for (DWORD i = 0; i < unit_.UsbDeviceCount; ++i) {
    unit_.GetFTDeviceSerialNo(i);
    t.UsbSerialText = "серийный номер = " + unit_.UsbDeviceString;
    unit_.GetFTDeviceDescription(i);
    t.UsbDescText = unit_.UsbDeviceString;
    unit_.State.DeviceListed();
  }
  if (unit_.UsbDeviceCount > 0) {
    t.UsbCountText = "Устройств на шине USB = " + std::to_string(unit_.UsbDeviceCount);
  } else {
    t.UsbCountText = "Нет USB устройствa ";
    t.UsbSerialText.clear();
    t.UsbDescText.clear();
    // With no device on the bus the texts are cleared and the state stalls.
    unit_.State.Stall();
  }
  texts_ = t;
  std::lock_guard<std::mutex> g(textMu_);
  // Both copies are updated: texts_ for the link itself and textsCopy_ for Texts().
  textsCopy_ = t;
}

void UsbLink::DropDeviceLocked() {
  // The device is lost: release its handle (its status does not matter) and list again.
  if (unit_.UsbHandle != nullptr) unit_.CloseFTDevice();
  unit_.State.DeviceDropped();
}

void UsbLink::TimerPollingTimer(Clock::time_point now) {
  if (!pollingOn_.load()) return;
  std::unique_lock<std::mutex> g(mu_, std::try_to_lock);
  // try_to_lock means the poll never blocks the output thread behind a write.
  if (!g.owns_lock()) return;  // a write is in progress; it restarts the period anyway
  // While frames keep coming less than PollPeriod apart, the poll never runs. For example, a write
  // at t and a poll at t + 400 ms returns at once.
  if (lastWrite_ && now - *lastWrite_ < PollPeriod) return;

  unit_.State.PollBegins();
  if (unit_.State.Relist()) ListLocked();
  if (!unit_.State.Opened()) {
    // A failed open leaves the state not opened, so the next poll tries again.
    if (unit_.OpenFTDevice() == FT_OK) {
      unit_.State.DeviceOpened();
      // The reset and the 500 ms read/write timeouts are applied only after a successful open.
      unit_.ResetFTDevice();
      unit_.SetFTDeviceTimeouts(TimeoutMs, TimeoutMs);
    }
  } else if (!unit_.State.Ready() || unit_.GetFTDeviceQueueStatus() != FT_OK) {
    // A failed probe, or a write that failed while the device still answers: either way the
    // link starts over, so output resumes by itself once the interface works again.
    DropDeviceLocked();
  }
  MirrorFlagsLocked();
}

void UsbLink::SendToUsb(const DmxLineArray& line, bool demo, Clock::time_point now) {
  std::lock_guard<std::mutex> g(mu_);
  // In demo, or while not ready, nothing is written and lastWrite_ stays unchanged, so the polls
  // go on running.
  if (!unit_.State.Ready() || demo) return;
  unit_.UsbFrameLen = static_cast<DWORD>(BuildUsbFrame(line, unit_.UsbTxBuffer.data()));
  unit_.State.WriteBegins();
  unit_.WriteFTDevice(unit_.UsbFrameLen);
  lastWrite_ = now;
  // The flags are mirrored only after a failed write; a good write leaves them as the last poll
  // set them.
  if (unit_.UsbWriteStatus != FT_OK) MirrorFlagsLocked();
}

void UsbLink::CloseUsbDevise() {
  std::lock_guard<std::mutex> g(mu_);
  unit_.State.Stall();
  pollingOn_.store(false);
  // The handle is closed only when the state says opened and a handle exists. A second call
  // therefore finds nothing to close.
  if (unit_.State.Opened() && unit_.UsbHandle != nullptr) unit_.CloseFTDevice();
  MirrorFlagsLocked();
}

std::string UsbLink::InterfaceStatusText() const {
  std::lock_guard<std::mutex> g(textMu_);
  return std::string(statusCopy_.data(), statusCopyLen_);
}

UsbLink::DeviceTexts UsbLink::Texts() const {
  std::lock_guard<std::mutex> g(textMu_);
  return textsCopy_;
}

}  // namespace orvi
