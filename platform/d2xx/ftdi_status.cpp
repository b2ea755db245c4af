#include "d2xx/ftdi_status.h"

namespace d2xx {

namespace {

constexpr int kAnyCode = 0;  // a row for every code of that call not listed before it

struct Row {
  FtdiCall call;
  int rc;
  FT_STATUS status;
};

// Codes as documented by libftdi1; the first matching row wins.
constexpr Row kRows[] = {
    {FtdiCall::Init, -3, FT_DEVICE_NOT_FOUND},  // libusb_init failed: no usable USB at all
    {FtdiCall::Init, kAnyCode, FT_INSUFFICIENT_RESOURCES},  // buffers could not be allocated
    {FtdiCall::FindAll, -3, FT_INSUFFICIENT_RESOURCES},     // out of memory
    {FtdiCall::FindAll, kAnyCode, FT_IO_ERROR},             // device list or descriptor unreadable
    {FtdiCall::GetStrings, -1, FT_INVALID_PARAMETER},
    {FtdiCall::GetStrings, -4, FT_DEVICE_NOT_OPENED},
    {FtdiCall::GetStrings, kAnyCode, FT_IO_ERROR},  // a string descriptor could not be read
    {FtdiCall::OpenDev, -8, FT_INVALID_HANDLE},     // context invalid
    {FtdiCall::OpenDev, kAnyCode, FT_DEVICE_NOT_OPENED},  // open, claim, detach, configure failed
    {FtdiCall::Close, -3, FT_INVALID_HANDLE},
    {FtdiCall::Close, kAnyCode, FT_IO_ERROR},
    {FtdiCall::Reset, kAnyCode, FT_IO_ERROR},
    {FtdiCall::PollModemStatus, kAnyCode, FT_IO_ERROR},
    {FtdiCall::WriteData, kAnyCode, FT_IO_ERROR},  // bulk transfer failed, device unavailable
};

}  // namespace

FT_STATUS FtdiStatus(FtdiCall call, int rc) {
  if (rc >= 0) return FT_OK;
  for (const Row& row : kRows) {
    if (row.call == call && (row.rc == rc || row.rc == kAnyCode)) return row.status;
  }
  return FT_OTHER_ERROR;
}

}  // namespace d2xx
