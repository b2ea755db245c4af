// How libftdi1 return codes become D2XX statuses. The codes mean different things for each
// libftdi1 function, so the mapping is keyed by the function that returned them.
#pragma once

#include "d2xx/ftd2xx.h"

namespace d2xx {

enum class FtdiCall {
  Init,             // ftdi_init
  FindAll,          // ftdi_usb_find_all
  GetStrings,       // ftdi_usb_get_strings
  OpenDev,          // ftdi_usb_open_dev
  Close,            // ftdi_usb_close
  Reset,            // ftdi_usb_reset
  PollModemStatus,  // ftdi_poll_modem_status
  WriteData,        // ftdi_write_data
};

// FT_OK for rc >= 0; otherwise the status that fits the failure of that call.
FT_STATUS FtdiStatus(FtdiCall call, int rc);

}  // namespace d2xx
