// The show as a document: the file names the console holds for it, the image its own file holds,
// and the show file operations that keep these in step with the show. Plain C++; the window runs
// the dialogs, the caption, the status texts and the refresh around them.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "show/ShowFile.h"
#include "show/ShowMemory.h"

namespace orvi {

class ShowDocument {
 public:
  // The name held for saving: what Save writes to, Save as proposes and the settings file
  // remembers. "Unit_001" until a show is loaded or saved.
  const std::string& HeldName() const { return heldName_; }
  // The loader's input, and what the Open dialog proposes.
  const std::string& OpenName() const { return openName_; }
  void SetOpenName(std::string name) { openName_ = std::move(name); }
  // The name the caption shows after a refresh: the held name, else the open name; empty for none.
  const std::string& CaptionName() const { return heldName_.empty() ? openName_ : heldName_; }

  // Loads the show file `name`, which becomes the open name. Loaded: `name` is held and the
  // show is taken as saved. NotFound changes nothing else; a file that cannot be read throws
  // sysutils::EInOutError with the show unchanged and no name held.
  LoadResult Open(ShowData& data, std::string name);
  // Save as: `name` is held, then the show is written there and taken as saved. A failed write
  // throws sysutils::EInOutError with the name held all the same.
  void SaveAs(ShowData& data, std::string name);
  // Save: the show to the held name, then taken as saved.
  void Save(ShowData& data);

  // The show as it stands is what its own file holds (after a load, a save or the empty show,
  // each with the refresh that follows). A show brought back from the autosave file is then
  // saved or replaced, so its kept-show mark goes.
  void MarkSaved(const ShowData& data);
  // Its own file lacks what the show holds (a show brought back from the autosave file).
  void MarkUnsaved() { saved_.reset(); }
  bool HasUnsavedChanges(const ShowData& data) const { return orvi::HasUnsavedChanges(data, saved_); }

  // The autosave's status text for the held name (empty: nothing to report), and its write.
  std::string AutosaveStatus() const { return AutosaveStatusText(heldName_); }
  static void WriteAutosave(const ShowData& data) { orvi::WriteAutosave(data); }

  // Start-up: brings back the show a signal kept in the autosave file, with its held name; the
  // mark stays, so a crash of this session brings it back again. False, with nothing changed,
  // when no show was kept; a mark whose show cannot come back (the autosave file gone, or one
  // that cannot be read: the error is thrown) is removed, as this session's autosaves will
  // overwrite that file with another show.
  bool RecoverKept(ShowData& data);
  // The normal close: a show brought back is not brought back again.
  void DropKept();
  // The signal path: the show as it stands to the autosave file, and the kept-show mark when it
  // has changes its own file lacks (else any old mark goes).
  void KeepForNextStart(const ShowData& data) const;

 private:
  std::string heldName_ = ShowInitialFileName;
  std::string openName_;
  std::optional<ShowImage> saved_;
  // The show came back from the autosave file and its mark stands.
  bool kept_ = false;
};

}  // namespace orvi
