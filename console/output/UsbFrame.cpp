/*
 * Writes the interface frame for one DMX line, following each 0xFF slot with 0xF7.
 */
#include "output/UsbFrame.h"

namespace orvi {

std::size_t BuildUsbFrame(const DmxLineArray& line, std::uint8_t* out) {
  std::size_t n = 0;
  out[n++] = 0xFF;
  out[n++] = 0xF0;
  for (std::uint8_t v : line) {
    out[n++] = v;
    // Two 0xFF slots give a frame of 519 + 2 = 521 bytes.
    if (v == 0xFF) out[n++] = 0xF7;
  }
  out[n++] = 0xFF;
  out[n++] = 0xF1;
  out[n++] = 0xFF;
  out[n++] = 0xFF;
  return n;
}

}  // namespace orvi
