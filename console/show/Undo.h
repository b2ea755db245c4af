// The show's single undo level, in one unit: every command that keeps the undo copy takes it here
// and every restore brings it back here. Two sets of restore buttons offer the copy: the main
// window's pairs and the static-pictures window's own; each set follows its control.
#pragma once

#include "show/Control.h"
#include "show/ShowMemory.h"

namespace orvi {

class UndoLevel {
 public:
  // Whose command keeps or restores the copy, so whose restore buttons offer it.
  enum class By { Window, Pictures };

  // The copy of the whole image; `by`'s restore buttons offer it (the other set stays as it is).
  void Take(ShowData& data, By by);
  // The copy back into the image; `by`'s restore buttons no longer offer it.
  void Restore(ShowData& data, By by);
  // A load or the empty show: the copy belongs to the show before, so no button offers it.
  void Forget();

  Control<bool> WindowOffers;    // SpeedButtonUndo1, 3, 4, 5 enabled
  Control<bool> PicturesOffers;  // SpeedButtonUndoSt enabled

 private:
  Control<bool>& Offers(By by) { return by == By::Window ? WindowOffers : PicturesOffers; }
};

}  // namespace orvi
