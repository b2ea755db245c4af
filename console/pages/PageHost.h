// What the main window's pages and its secondary windows need of the main window: the status
// line, the undo copy and the refresh. The operator's facts and the image's changes are no calls
// here: a page reads and sets them in the console state, and the views showing them follow their
// change.
#pragma once

#include <QString>

namespace orvi {

class PageHost {
 public:
  // Status line: `text` is appended, and the line clears 5 s after the first text of a burst.
  virtual void Status(const QString& text) = 0;
  // The undo copy of the show, taken before an edit; the restore buttons are enabled.
  virtual void KeepUndoCopy() = 0;
  // The whole window shows the state again (scene bar, labels, colours, the current page).
  virtual void Refresh() = 0;

 protected:
  ~PageHost() = default;
};

}  // namespace orvi
