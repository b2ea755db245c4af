/*
 * Turns the stored pad pointer into two levels and, only while the button is held, copies them to
 * the pad outputs and into the selected channel pairs of the current scene.
 */
#include "show/ScanPad.h"

#include <algorithm>
#include <utility>

namespace orvi {

std::uint8_t PadCoordinate(int pixels) { return static_cast<std::uint8_t>(std::clamp(pixels, 0, ScanPadSize - 1)); }

PadLevels PadLevelsAt(std::uint8_t mx, std::uint8_t my, PadAxes axes) {
  PadLevels l;
  l.x = axes.invertX ? static_cast<std::uint8_t>(LevelMax - mx) : mx;
  // Y is flipped by default because pixel rows count down from the top: my = 0 gives LevelMax
  // unless the Y box is ticked.
  l.y = axes.invertY ? my : static_cast<std::uint8_t>(LevelMax - my);
  if (axes.swapXY) std::swap(l.x, l.y);
  return l;
}

void PadWriteSelection(ShowData& data, PadLevels levels, const std::function<void()>& onUnmark) {
  ShowImage& m = data.ShowMemory;
  const std::int32_t scene = RaschetAdr(m[HdrCurScenePos]);
  for (int c = 1; c <= ChannelCount; ++c) {
    if (m[SelectFlagsOfs + c] != 1) continue;
    // With channels 3, 4 and 5 marked, c = 3 unmarks 4 so the loop then skips it, and 5 starts its
    // own pair with 6.
    if (c <= 254 && m[SelectFlagsOfs + c + 1] == 1) {
      m[SelectFlagsOfs + c + 1] = 0;
      if (onUnmark) onUnmark();
    }
    if (data.PlayMode) continue;
    m[scene + c] = levels.x;
    if (c <= 254) m[scene + c + 1] = levels.y;
  }
}

PadLevels CalcPad(PadState& pad, ShowData& data, PadAxes axes, const std::function<void()>& onUnmark) {
  const PadLevels l = PadLevelsAt(pad.PadMouseX, pad.PadMouseY, axes);
  if (pad.PadMouseDown) {
    pad.PadOutputX = l.x;
    pad.PadOutputY = l.y;
    PadWriteSelection(data, l, onUnmark);
  }
  return l;
}

}  // namespace orvi
