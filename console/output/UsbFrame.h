// The frame in which one DMX line goes to the interface:
// 0xFF 0xF0, the 513 slots with each 0xFF sent as 0xFF 0xF7, then 0xFF 0xF1 0xFF 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>

#include "output/TickInputs.h"

namespace orvi {

constexpr std::size_t UsbFrameMin = 2 + DmxSlots + 4;        // 519: no slot is 0xFF
constexpr std::size_t UsbFrameMax = 2 + 2 * DmxSlots + 4;    // 1032: every slot is 0xFF

// Writes the frame of `line` to `out` (room for UsbFrameMax bytes) and returns its length.
std::size_t BuildUsbFrame(const DmxLineArray& line, std::uint8_t* out);

}  // namespace orvi
