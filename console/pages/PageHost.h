// What the main window's pages and its secondary windows need of the main window: the status
// line, the undo copy, the refresh, the hot-key switch, and one call for each thing a page shows
// or reads on another page.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

#include "output/TickInputs.h"
#include "show/Controls.h"

namespace orvi {

class PageHost {
 public:
  // Status line: `text` is appended, and the line clears 5 s after the first text of a burst.
  virtual void Status(const QString& text) = 0;
  // The undo copy of the show, taken before an edit; the restore buttons are enabled.
  virtual void KeepUndoCopy() = 0;
  // The whole window shows the state again (scene bar, labels, colours, the current page).
  virtual void Refresh() = 0;
  // The keyboard map and the conveyor keys go off, so typing plays nothing.
  virtual void HotKeysOff() = 0;

  // Fader page: one of the output mode buttons "On", "M", "BO" clicked.
  virtual void OutputButtonClicked(OutputMode mode) = 0;
  // Level page: the output mode set by code; the fader page's buttons show it.
  virtual void SetOutputMode(OutputMode mode) = 0;
  // The fade step of a rate bar position; the rate page's label shows its fade time.
  virtual std::uint8_t RateStep(int position) = 0;
  // Name box k (1..27) double-clicked: the colour bars edit that channel's name colour.
  virtual void EditNameColour(int k) = 0;

  // Colour page: name box k (1..27) of the fader page takes `colour`.
  virtual void ShowNameColour(int k, const QColor& colour) = 0;

  // Scene editor: the sequencer's labels show the current and the last scene.
  virtual void ShowSceneNumbers() = 0;
  // Channel graph: the scene the sequencer's scene bar shows.
  virtual int DisplayedScene() const = 0;
  // Block copy: the fader page's name boxes show the names again.
  virtual void RefreshChannelNames() = 0;

  // Static-pictures window: the selection boxes of the fader page copied into the show's cells,
  // and back; the faders showing the current scene on any page; the play button hidden while
  // static pictures are edited; the crossfade mode of the rate page.
  virtual void StoreStripSelection() = 0;
  virtual void ShowStripSelection() = 0;
  virtual void ShowFaders() = 0;
  // Rate page: the fader page's rate bars show the stored steps.
  virtual void ShowRates() = 0;
  virtual void SetStaticEditing(bool on) = 0;
  virtual void SetCrossfade(CrossfadeMode mode) = 0;

 protected:
  ~PageHost() = default;
};

}  // namespace orvi
