// A plain-text label whose change repaints only itself. A label is transparent, so a new text
// repaints the page beneath it too; on a page kept by KeepRepaintsOnPages this one covers itself
// with the pane's colour first (the pixels the page would paint there), then draws as a label
// does. Elsewhere it paints as a QLabel does.
#pragma once

#include "vcl/vcl_label.h"

namespace vcl {

class OpaqueLabel : public Label {
 public:
  using Label::Label;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vcl
