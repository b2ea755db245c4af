// Thin wrappers over the D2XX driver calls with the link's one status reporter.
//
// Each wrapper calls one driver function and returns its status; a non-zero status goes to the
// reporter `SetFTStatusText`, which, while the link state reports failures, stalls the link and
// sets its status text. The object holds the driver-facing state of the link; the caller
// serialises access to it (the link lock).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "d2xx/ftd2xx.h"
#include "output/LinkState.h"

namespace orvi {

// Suffix the reporter appends to the name for a driver status; empty for statuses without one.
std::string_view StatusSuffix(FT_STATUS status);

class D2XXUnit {
 public:
  static constexpr int UsbDeviceIndex = 0;
  static constexpr std::size_t TxBufferSize = 32768;

  FT_STATUS GetFTDeviceCount();
  FT_STATUS GetFTDeviceSerialNo(DWORD index);
  FT_STATUS GetFTDeviceDescription(DWORD index);
  FT_STATUS OpenFTDevice();
  FT_STATUS CloseFTDevice();
  FT_STATUS ResetFTDevice();
  FT_STATUS SetFTDeviceTimeouts(ULONG readTimeout, ULONG writeTimeout);
  FT_STATUS GetFTDeviceQueueStatus();
  // Writes `count` bytes of UsbTxBuffer; the status goes to UsbWriteStatus. Returns bytes written.
  DWORD WriteFTDevice(DWORD count);

  // The text of UsbListBuf before its first NUL, at most 49 characters.
  std::string GetFTListBufferText() const;
  void SetFTStatusText(std::string_view name, FT_STATUS status);
  std::string_view InterfaceStatusText() const { return {statusText_.data(), statusLen_}; }

  // The link's state and the driver-facing state.
  LinkState State;
  FT_HANDLE UsbHandle = nullptr;
  DWORD UsbDeviceCount = 0;
  std::string UsbDeviceString;
  std::array<char, FT_LIST_TEXT_MAX> UsbListBuf{};
  std::array<std::uint8_t, TxBufferSize> UsbTxBuffer{};
  DWORD UsbFrameLen = 0;
  FT_STATUS UsbWriteStatus = FT_OK;

 private:
  FT_STATUS Report(std::string_view name, FT_STATUS status);

  // Fixed storage, so a failed write on the tick's thread allocates nothing.
  std::array<char, 256> statusText_{};
  std::size_t statusLen_ = 0;
};

}  // namespace orvi
