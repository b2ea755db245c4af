// The main window's status line, panel 0 of its status bar: texts are appended, and the line
// clears 5 s after the first text of a burst. The start-up's texts stay after each clock second's
// text until then, so the operator reads them.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QString>

#include "vcl/vcl_timer.h"

namespace orvi {

class StatusLine {
 public:
  // The panel joins `bar`; `clearTimer` is the window's 5 s timer, whose handler runs Clear.
  StatusLine(QStatusBar& bar, vcl::VclTimer& clearTimer);

  // `text` appended; `keep`: a start-up text, shown again after each clock text.
  void Append(const QString& text, bool keep);
  // The clock second's text, with the kept start-up texts after it.
  void ShowClock(const QString& text);
  void Clear();

 private:
  QLabel* panel_;
  vcl::VclTimer& clearTimer_;
  QString kept_;
};

}  // namespace orvi
