// The remember / restore button pairs of the input sheets: any "M+" takes the undo copy and
// enables every "M-"; any "M-" brings the copy back and disables them all.
#pragma once

#include <QHBoxLayout>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "vcl/vcl_speedbutton.h"

namespace orvi {

class RestorePairs {
 public:
  // The row of pair `pair` for the top of `sheet`: SpeedButtonMem<pair>, SpeedButtonUndo<pair>,
  // then space. Raised buttons carrying their texts on their faces.
  QHBoxLayout* MakeRow(QWidget* sheet, int pair);
  // A pair a page placed itself.
  void Add(vcl::SpeedButton* remember, vcl::SpeedButton* restore);
  // Every pair's clicks run these; the restore buttons start disabled.
  void Connect(const std::function<void()>& remember, const std::function<void()>& restore);
  void EnableRestore(bool on);

 private:
  std::vector<std::pair<vcl::SpeedButton*, vcl::SpeedButton*>> pairs_;  // remember, restore
};

}  // namespace orvi
