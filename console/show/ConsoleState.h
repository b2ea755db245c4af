// The console's state beside the window controls: the show data and its document (file names,
// saved image), the recoding table and its file names, the per-channel display planes, the
// sequencer's automatic steps, the fader bank's position, the show conveyor and the operator's
// control states.
// One object, owned by the main window and handed by reference to its pages and windows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "show/Avtomat.h"
#include "show/CoderFile.h"
#include "show/Controls.h"
#include "show/Konveyr.h"
#include "show/Sequencer.h"
#include "show/ShowDocument.h"
#include "show/ShowMemory.h"

namespace orvi {

constexpr int DisplayPlaneSize = 512;

struct ConsoleState {
  ShowData data;
  ShowDocument Document;
  ShowImage& ShowMemory() { return data.ShowMemory; }
  const ShowImage& ShowMemory() const { return data.ShowMemory; }
  std::uint8_t& Cell(int pos) { return data.ShowMemory[static_cast<std::size_t>(pos)]; }
  std::uint8_t Cell(int pos) const { return data.ShowMemory[static_cast<std::size_t>(pos)]; }

  CoderTable CoderTab{};  // `CoderTab`
  CoderFileNames CoderFiles;
  AutoStepTable AutoStep{};   // `AutoStep`

  // Display planes (kept in the colour file, not in the show).
  std::array<std::uint8_t, DisplayPlaneSize> NameColorR{}, NameColorG{}, NameColorB{};
  std::array<std::uint8_t, DisplayPlaneSize> SplitColorR{}, SplitColorG{}, SplitColorB{};
  std::array<std::uint8_t, DisplayPlaneSize> HintImage{};

  std::uint8_t StripOffset = 0;                // first visible channel minus one, 0..StripOffsetMax
  int DisplayedScene = 0;                      // the scene the scene bar shows
  std::string CaptionPrefix = " Initalization ";
  KonveyrState Konveyr;
  std::array<AvtomatRun, AvtomatCount> Automats{};  // the two automats of "Автоматы"
  ConsoleControls Controls;
};

}  // namespace orvi
