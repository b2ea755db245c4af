// The console's state beside the window controls: the show data and its document (file names,
// saved image), the recoding table and its file names, the per-channel display planes, the
// sequencer's automatic steps, the fader bank's position, the show conveyor and the operator's
// control states with the rules that set them, the undo level, and the notices of image changes
// that the pages follow.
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
#include "show/Undo.h"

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
  UndoLevel Undo;

  // The current scene's levels and the fade steps changed in the image: the fader page's faders
  // and rate bars show them again.
  Notice LevelsChanged;
  Notice RatesChanged;
  // Channel c's name colour changed in its planes: the name box showing it takes the colour.
  NoticeOf<int> NameColourChanged;
  // Name box k (1..27) double-clicked: the colour bars take that channel's name colour to edit.
  NoticeOf<int> NameColourPicked;
  // The channel names changed in the image: the fader page's name boxes show them again.
  Notice NamesChanged;
  // The current or the last scene changed in the image: the sequencer's labels show them.
  Notice SceneNumbersChanged;
  // The static-pictures window began or ended its editing (`data.StaticEdit` holds the stash
  // while it edits): the play button is hidden while it edits.
  Notice StaticEditingChanged;

  // Selection box k (1..27) ticked or not: its tick and its channel's selection flag.
  void SelectStrip(int k, bool on) {
    StripTicks ticks = Controls.StripSelected.Get();
    ticks[static_cast<std::size_t>(k - 1)] = on;
    Controls.StripSelected.Set(ticks);
    Cell(SelectFlagsOfs + StripOffset + k) = on ? 1 : 0;
  }
  // The ticks take the visible channels' flags (a flag ticks its box when it is 1); a box whose
  // tick changes stores its flag as 0 or 1.
  void ShowStripSelection() {
    StripTicks ticks = Controls.StripSelected.Get();
    for (int k = 1; k <= StripCount; ++k) {
      std::uint8_t& flag = Cell(SelectFlagsOfs + StripOffset + k);
      const bool on = flag == 1;
      bool& tick = ticks[static_cast<std::size_t>(k - 1)];
      if (tick != on) flag = on ? 1 : 0;
      tick = on;
    }
    Controls.StripSelected.Set(ticks);
  }
  // The visible channels' flags take the ticks.
  void StoreStripSelection() {
    for (int k = 1; k <= StripCount; ++k)
      Cell(SelectFlagsOfs + StripOffset + k) = Controls.StripSelected.Get()[static_cast<std::size_t>(k - 1)] ? 1 : 0;
  }

  // A click into a name box: the keyboard map and the conveyor keys go off, so typing plays nothing.
  void HotKeysOff() {
    Konveyr.KeysOn.Set(false);
    Controls.KeyPreview.Set(false);
  }

  // Blackout switched on or off (the box, the key, an output button): playing stops, and the
  // output mode follows unless it is "M". Setting the state it has does nothing.
  void SetBlackOut(bool on) {
    if (Controls.BlackOut.Get() == on) return;
    Controls.BlackOut.Set(on);
    data.PlayMode = false;
    if (Controls.Output.Get() != OutputMode::Macros) Controls.Output.Set(on ? OutputMode::BlackOut : OutputMode::Scene);
  }
  // One of the output buttons "On", "M", "BO" clicked: its mode, and blackout for "M" and "BO".
  void ChooseOutput(OutputMode mode) {
    Controls.Output.Set(mode);
    SetBlackOut(mode != OutputMode::Scene);
  }
};

}  // namespace orvi
