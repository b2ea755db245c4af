// The D2XX calls: argument checks, the handle table and the choice of backend.
//
// A handle is the address of a Device held in a table; every call looks the handle up first, so
// a null, foreign or closed handle gives FT_INVALID_HANDLE instead of touching freed memory.
// Calls on one handle are not made from two threads at once (the caller serialises them).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "d2xx/backends.h"
#include "d2xx/ftd2xx.h"

namespace d2xx {
namespace {

std::mutex g_handlesMutex;
std::unordered_map<FT_HANDLE, std::unique_ptr<Device>>& Handles() {
  static auto* handles = new std::unordered_map<FT_HANDLE, std::unique_ptr<Device>>;
  return *handles;
}

Device* Lookup(FT_HANDLE handle) {
  std::lock_guard lock(g_handlesMutex);
  auto it = Handles().find(handle);
  return it != Handles().end() ? it->second.get() : nullptr;
}

void Release(FT_HANDLE handle) {
  std::unique_ptr<Device> device;  // destroyed outside the lock
  std::lock_guard lock(g_handlesMutex);
  auto it = Handles().find(handle);
  if (it == Handles().end()) return;
  device = std::move(it->second);
  Handles().erase(it);
}

// ORVI_D2XX_SIM set and not empty selects the simulated interface in that folder.
std::optional<sim::Paths> SimFromEnvironment() {
  const char* folder = std::getenv("ORVI_D2XX_SIM");
  if (folder == nullptr || *folder == '\0') return std::nullopt;
  return sim::Paths(folder);
}

// Runs a call that needs no handle on the backend the environment selects. The simulated
// interface applies its fail file first and logs the call.
template <typename F>
FT_STATUS OnBackend(const char* function, F call) {
  std::optional<sim::Paths> paths = SimFromEnvironment();
  if (!paths) {
    FtdiBackend backend;
    return call(backend);
  }
  std::optional<FT_STATUS> status = sim::Injected(*paths, function);
  if (!status) {
    SimBackend backend(*paths);
    status = call(backend);
  }
  sim::LogCall(*paths, function, *status);
  return *status;
}

// Runs a call on an open device, on the backend the device came from. An invalid handle is logged
// to the simulated interface the environment selects, if any.
template <typename F>
FT_STATUS OnDevice(FT_HANDLE handle, const char* function, F call) {
  Device* device = Lookup(handle);
  if (device == nullptr) {
    if (std::optional<sim::Paths> paths = SimFromEnvironment()) sim::LogCall(*paths, function, FT_INVALID_HANDLE);
    return FT_INVALID_HANDLE;
  }
  const sim::Paths* paths = device->SimPaths();
  if (paths == nullptr) return call(*device);
  std::optional<FT_STATUS> status = sim::Injected(*paths, function);
  if (!status) status = call(*device);
  sim::LogCall(*paths, function, *status);
  return *status;
}

void CopyListText(const std::string& text, void* buffer) {
  size_t n = std::min(text.size(), static_cast<size_t>(FT_LIST_TEXT_MAX - 1));
  std::memcpy(buffer, text.data(), n);
  static_cast<char*>(buffer)[n] = '\0';
}

}  // namespace
}  // namespace d2xx

using namespace d2xx;

extern "C" FT_STATUS FT_ListDevices(PVOID pArg1, PVOID pArg2, DWORD Flags) {
  return OnBackend("FT_ListDevices", [&](Backend& backend) -> FT_STATUS {
    if (Flags == FT_LIST_NUMBER_ONLY) {
      if (pArg1 == nullptr) return FT_INVALID_PARAMETER;
      return backend.Count(*static_cast<DWORD*>(pArg1));
    }
    bool serial = Flags == (FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER);
    if (!serial && Flags != (FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION)) return FT_INVALID_PARAMETER;
    if (pArg2 == nullptr) return FT_INVALID_PARAMETER;
    auto index = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(pArg1));
    std::string text;
    FT_STATUS status = backend.Text(index, serial, text);
    if (status == FT_OK) CopyListText(text, pArg2);
    return status;
  });
}

extern "C" FT_STATUS FT_Open(int deviceNumber, FT_HANDLE* pHandle) {
  return OnBackend("FT_Open", [&](Backend& backend) -> FT_STATUS {
    if (pHandle == nullptr) return FT_INVALID_PARAMETER;
    *pHandle = nullptr;
    std::unique_ptr<Device> device;
    FT_STATUS status = backend.Open(deviceNumber, device);
    if (status != FT_OK) return status;
    FT_HANDLE handle = device.get();
    std::lock_guard lock(g_handlesMutex);
    Handles().emplace(handle, std::move(device));
    *pHandle = handle;
    return FT_OK;
  });
}

extern "C" FT_STATUS FT_Close(FT_HANDLE ftHandle) {
  // The handle is released even when the close fails (also when the simulated interface is told
  // to fail it): the caller drops it either way.
  bool valid = Lookup(ftHandle) != nullptr;
  FT_STATUS status = OnDevice(ftHandle, "FT_Close", [](Device& device) { return device.Close(); });
  if (valid) Release(ftHandle);
  return status;
}

extern "C" FT_STATUS FT_ResetDevice(FT_HANDLE ftHandle) {
  return OnDevice(ftHandle, "FT_ResetDevice", [](Device& device) { return device.Reset(); });
}

extern "C" FT_STATUS FT_SetTimeouts(FT_HANDLE ftHandle, ULONG ReadTimeout, ULONG WriteTimeout) {
  return OnDevice(ftHandle, "FT_SetTimeouts",
                  [&](Device& device) { return device.SetTimeouts(ReadTimeout, WriteTimeout); });
}

extern "C" FT_STATUS FT_GetQueueStatus(FT_HANDLE ftHandle, DWORD* dwRxBytes) {
  if (dwRxBytes != nullptr) *dwRxBytes = 0;
  return OnDevice(ftHandle, "FT_GetQueueStatus", [&](Device& device) -> FT_STATUS {
    if (dwRxBytes == nullptr) return FT_INVALID_PARAMETER;
    return device.QueueStatus(*dwRxBytes);
  });
}

extern "C" FT_STATUS FT_Write(FT_HANDLE ftHandle, LPVOID lpBuffer, DWORD dwBytesToWrite, LPDWORD lpBytesWritten) {
  if (lpBytesWritten != nullptr) *lpBytesWritten = 0;
  return OnDevice(ftHandle, "FT_Write", [&](Device& device) -> FT_STATUS {
    if (lpBuffer == nullptr && dwBytesToWrite != 0) return FT_INVALID_PARAMETER;
    DWORD written = 0;
    FT_STATUS status = device.Write(lpBuffer, dwBytesToWrite, written);
    if (lpBytesWritten != nullptr) *lpBytesWritten = written;
    return status;
  });
}
