/*
 * Wraps each D2XX driver call, keeps its results in the object's public fields and passes every
 * non-OK status through Report to SetFTStatusText. That reporter acts only while the link state
 * reports failures: it stalls the link and builds the status text in fixed storage. The listing
 * calls copy the driver's text buffer into UsbDeviceString only when the driver succeeds.
 */
#include "output/D2XXUnit.h"

#include <algorithm>
#include <cstring>

namespace orvi {

std::string_view StatusSuffix(FT_STATUS status) {
  switch (status) {
    case FT_INVALID_HANDLE: return " - Ошибка Handle...";
    case FT_DEVICE_NOT_FOUND: return " - Устройство не найдено....";
    case FT_DEVICE_NOT_OPENED: return " - Устройство не открывается...";
    case FT_IO_ERROR: return " - Ошибка ввода-вывода...";
    case FT_INSUFFICIENT_RESOURCES: return " - Не хватает ресурсов...";
    case FT_INVALID_PARAMETER: return " - Неверный параметр ...";
    default: return {};
  }
}

void D2XXUnit::SetFTStatusText(std::string_view name, FT_STATUS status) {
  // During the poll failures are silent, so neither the phase nor the text changes.
  if (!State.ReportErrors()) return;
  // The link is stalled even for a status with no suffix; Stall changes only a Ready link.
  State.Stall();
  const std::string_view suffix = StatusSuffix(status);
  // A status without a suffix leaves the status text empty.
  if (suffix.empty()) {
    statusLen_ = 0;
    return;
  }
  // The name is cut to the buffer first and the suffix fills what remains, so a byte count over
  // 256 loses the suffix's tail, then the name's.
  const std::size_t n1 = std::min(name.size(), statusText_.size());
  const std::size_t n2 = std::min(suffix.size(), statusText_.size() - n1);
  std::memcpy(statusText_.data(), name.data(), n1);
  std::memcpy(statusText_.data() + n1, suffix.data(), n2);
  statusLen_ = n1 + n2;
}

FT_STATUS D2XXUnit::Report(std::string_view name, FT_STATUS status) {
  if (status != FT_OK) SetFTStatusText(name, status);
  return status;
}

std::string D2XXUnit::GetFTListBufferText() const {
  std::array<char, 50> text{};
  std::copy_n(UsbListBuf.begin(), 49, text.begin());  // the 50th character is forced to NUL
  return std::string(text.data());
}

FT_STATUS D2XXUnit::GetFTDeviceCount() {
  return Report("GetFTDeviceCount", FT_ListDevices(&UsbDeviceCount, nullptr, FT_LIST_NUMBER_ONLY));
}

FT_STATUS D2XXUnit::GetFTDeviceSerialNo(DWORD index) {
  // With FT_LIST_BY_INDEX the driver takes the device index itself in the pointer argument.
  const FT_STATUS s = FT_ListDevices(reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(index)),
                                     UsbListBuf.data(), FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER);
  if (s == FT_OK) UsbDeviceString = GetFTListBufferText();
  return Report("GetFTDeviceSerialNo", s);
}

FT_STATUS D2XXUnit::GetFTDeviceDescription(DWORD index) {
  const FT_STATUS s = FT_ListDevices(reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(index)),
                                     UsbListBuf.data(), FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
  if (s == FT_OK) UsbDeviceString = GetFTListBufferText();
  return Report("GetFTDeviceDescription", s);
}

FT_STATUS D2XXUnit::OpenFTDevice() {
  FT_HANDLE h = nullptr;
  const FT_STATUS s = FT_Open(UsbDeviceIndex, &h);
  // The handle is kept only on success, so a failed open leaves UsbHandle as it was.
  if (s == FT_OK) UsbHandle = h;
  return Report("FT_Open", s);
}

FT_STATUS D2XXUnit::CloseFTDevice() {
  const FT_STATUS s = FT_Close(UsbHandle);
  UsbHandle = nullptr;  // the driver has released the handle either way
  return Report("FT_Close", s);
}

FT_STATUS D2XXUnit::ResetFTDevice() { return Report("FT_ResetDevice", FT_ResetDevice(UsbHandle)); }

FT_STATUS D2XXUnit::SetFTDeviceTimeouts(ULONG readTimeout, ULONG writeTimeout) {
  return Report("FT_SetTimeouts", FT_SetTimeouts(UsbHandle, readTimeout, writeTimeout));
}

FT_STATUS D2XXUnit::GetFTDeviceQueueStatus() {
  DWORD rx = 0;
  // Only the status is used; the queued byte count is dropped.
  return Report("FT_GetQueueStatus", FT_GetQueueStatus(UsbHandle, &rx));
}

DWORD D2XXUnit::WriteFTDevice(DWORD count) {
  DWORD written = 0;
  UsbWriteStatus = FT_Write(UsbHandle, UsbTxBuffer.data(), count, &written);
  // The name given is the message shown, so a failed write reports the interface as disconnected;
  // the returned count is whatever the driver wrote.
  Report("Интерфейс отключен от компьютера ", UsbWriteStatus);
  return written;
}

}  // namespace orvi
