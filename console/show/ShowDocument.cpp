/*
 * Ties the show file operations to the document's names and saved image. A successful load or save
 * records the written image as saved and drops a kept-show mark. Recovery at start-up reloads the
 * autosave copy named by that mark.
 */
#include "show/ShowDocument.h"

#include <utility>

namespace orvi {

LoadResult ShowDocument::Open(ShowData& data, std::string name) {
  openName_ = std::move(name);
  // The open name is stored first, so it stays even when the load returns NotFound or throws.
  const LoadResult result = BlocOpenFile(data, openName_);
  if (result == LoadResult::Loaded) {
    heldName_ = openName_;
    MarkSaved(data);
  }
  return result;
}

void ShowDocument::SaveAs(ShowData& data, std::string name) {
  heldName_ = std::move(name);
  Save(data);
}

void ShowDocument::Save(ShowData& data) {
  SaveShowFile(data, heldName_);
  MarkSaved(data);
}

void ShowDocument::MarkSaved(const ShowData& data) {
  saved_ = ImageAsWritten(data);
  DropKept();
}

void ShowDocument::DropKept() {
  if (kept_) RemoveKeptShowMark();
  kept_ = false;
}

bool ShowDocument::RecoverKept(ShowData& data) {
  const std::optional<KeptShow> kept = ReadKeptShowMark();
  if (!kept) return false;
  LoadResult result = LoadResult::NotFound;
  try {
    result = LoadKeptShow(data, *kept);
  } catch (...) {
    // A failed load removes the mark before rethrowing, so the next start does not try the same
    // autosave again.
    RemoveKeptShowMark();
    throw;
  }
  if (result == LoadResult::NotFound) {
    RemoveKeptShowMark();
    return false;
  }
  heldName_ = kept->fileName;
  kept_ = true;
  return true;
}

void ShowDocument::KeepForNextStart(const ShowData& data) const {
  WriteAutosave(data);
  if (HasUnsavedChanges(data))
    WriteKeptShowMark({heldName_, data.HasFileName});
  else
    RemoveKeptShowMark();
}

}  // namespace orvi
