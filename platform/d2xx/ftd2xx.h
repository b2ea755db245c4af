// The FTDI D2XX driver interface the console uses, as our own layer.
//
// Two backends stand behind these calls. With ORVI_D2XX_SIM=<folder> set, a simulated interface
// driven by files in that folder (devices, frames, fail, calls); otherwise real FTDI devices through
// libftdi1. The backend is chosen at each listing and open; a handle keeps the backend it came from.
// A null, unknown or closed handle gives FT_INVALID_HANDLE; FT_Close releases the handle even when
// it reports a failure. Calls on one handle must not run on two threads at once.
#pragma once

#include <cstdint>

using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using LPDWORD = DWORD*;
using LPVOID = void*;
using PVOID = void*;
using FT_HANDLE = void*;
using FT_STATUS = ULONG;

enum : FT_STATUS {
  FT_OK = 0,
  FT_INVALID_HANDLE = 1,
  FT_DEVICE_NOT_FOUND = 2,
  FT_DEVICE_NOT_OPENED = 3,
  FT_IO_ERROR = 4,
  FT_INSUFFICIENT_RESOURCES = 5,
  FT_INVALID_PARAMETER = 6,
  FT_INVALID_BAUD_RATE = 7,
  FT_DEVICE_NOT_OPENED_FOR_ERASE = 8,
  FT_DEVICE_NOT_OPENED_FOR_WRITE = 9,
  FT_FAILED_TO_WRITE_DEVICE = 10,
  FT_OTHER_ERROR = 18,
};

// FT_ListDevices flags.
constexpr DWORD FT_LIST_NUMBER_ONLY = 0x80000000u;
constexpr DWORD FT_LIST_BY_INDEX = 0x40000000u;
constexpr DWORD FT_LIST_ALL = 0x20000000u;
constexpr DWORD FT_OPEN_BY_SERIAL_NUMBER = 1;
constexpr DWORD FT_OPEN_BY_DESCRIPTION = 2;

// Longest text FT_ListDevices writes, NUL included.
constexpr int FT_LIST_TEXT_MAX = 64;

extern "C" {
// FT_LIST_NUMBER_ONLY: pArg1 is a DWORD* that receives the device count (pArg2 unused).
// FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER or _DESCRIPTION: pArg1 is the index (cast to a
// pointer-sized integer), pArg2 a buffer of at least FT_LIST_TEXT_MAX bytes for the NUL-ended text.
FT_STATUS FT_ListDevices(PVOID pArg1, PVOID pArg2, DWORD Flags);
FT_STATUS FT_Open(int deviceNumber, FT_HANDLE* pHandle);
FT_STATUS FT_Close(FT_HANDLE ftHandle);
FT_STATUS FT_ResetDevice(FT_HANDLE ftHandle);
FT_STATUS FT_SetTimeouts(FT_HANDLE ftHandle, ULONG ReadTimeout, ULONG WriteTimeout);
FT_STATUS FT_GetQueueStatus(FT_HANDLE ftHandle, DWORD* dwRxBytes);
FT_STATUS FT_Write(FT_HANDLE ftHandle, LPVOID lpBuffer, DWORD dwBytesToWrite, LPDWORD lpBytesWritten);
}
