// The manual scanner pad: pointer position to the two levels X (pan) and Y (tilt), and the
// drag's writes into the selection and the current scene. Plain C++; the window is a thin layer.
#pragma once

#include <cstdint>
#include <functional>

#include "show/ShowMemory.h"

namespace orvi {

constexpr int ScanPadSize = 256;  // the pad is ScanPadSize x ScanPadSize pixels, one level per pixel

// The pad's variables. The levels change only while the button is held; the tick reads the levels
// and the priority flag.
struct PadState {
  std::uint8_t PadMouseX = 0;  // pixels from the pad's left edge
  std::uint8_t PadMouseY = 0;  // pixels from the pad's top edge
  bool PadMouseDown = false;
  std::uint8_t PadOutputX = 0;
  std::uint8_t PadOutputY = 0;
  bool PadPriority = false;
};

// The three boxes that shape the mapping: "X=255", "Y=255", "X<->Y".
struct PadAxes {
  bool invertX = false;
  bool invertY = false;
  bool swapXY = false;
};

struct PadLevels {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
};

// A pointer coordinate on the pad, held at the edges: a drag keeps reporting points outside it.
std::uint8_t PadCoordinate(int pixels);

// The levels of pointer (mx, my): the bottom edge is Y = 0, the top edge Y = 255; the inversions
// apply first, then the exchange.
PadLevels PadLevelsAt(std::uint8_t mx, std::uint8_t my, PadAxes axes);

// The drag's writes: every channel c (1..255) whose selection flag is 1 starts a pair. The channel
// after it is unmarked when marked (so runs split into pairs from the lowest channel up; the flags
// are part of the show, so this happens also while playing); then, unless the show plays, the
// current scene gets x in channel c and, below channel 255, y in channel c + 1. `onUnmark` runs
// after each unmarked flag.
void PadWriteSelection(ShowData& data, PadLevels levels, const std::function<void()>& onUnmark);

// One pad computation from the stored pointer: the levels; while the button is held, also the
// output levels and the selection writes. Returns the levels for the captions.
PadLevels CalcPad(PadState& pad, ShowData& data, PadAxes axes, const std::function<void()>& onUnmark);

}  // namespace orvi
