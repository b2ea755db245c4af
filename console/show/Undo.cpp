/*
 * Keeps the undo copy and its button state together: taking or restoring the copy changes only the
 * caller's button set, and Forget disables both sets.
 */
#include "show/Undo.h"

namespace orvi {

void UndoLevel::Take(ShowData& data, By by) {
  Offers(by).Set(true);
  TakeUndoCopy(data);
}

void UndoLevel::Restore(ShowData& data, By by) {
  Offers(by).Set(false);
  RestoreUndoCopy(data);
}

void UndoLevel::Forget() {
  WindowOffers.Set(false);
  PicturesOffers.Set(false);
}

}  // namespace orvi
