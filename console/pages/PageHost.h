// What the main window's pages and its secondary windows need of the main window: the status
// line, the undo copy, the refresh, and one call for each thing a page shows
// on another page. The operator's facts are no calls here: a page reads and sets them in the
// console state, and the pages showing them follow their change.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace orvi {

class PageHost {
 public:
  // Status line: `text` is appended, and the line clears 5 s after the first text of a burst.
  virtual void Status(const QString& text) = 0;
  // The undo copy of the show, taken before an edit; the restore buttons are enabled.
  virtual void KeepUndoCopy() = 0;
  // The whole window shows the state again (scene bar, labels, colours, the current page).
  virtual void Refresh() = 0;

  // Name box k (1..27) double-clicked: the colour bars edit that channel's name colour.
  virtual void EditNameColour(int k) = 0;

  // Colour page: name box k (1..27) of the fader page takes `colour`.
  virtual void ShowNameColour(int k, const QColor& colour) = 0;

  // Scene editor: the sequencer's labels show the current and the last scene.
  virtual void ShowSceneNumbers() = 0;
  // Block copy: the fader page's name boxes show the names again.
  virtual void RefreshChannelNames() = 0;

  // Static-pictures window: the play button hidden while static pictures are edited.
  virtual void SetStaticEditing(bool on) = 0;

 protected:
  ~PageHost() = default;
};

}  // namespace orvi
