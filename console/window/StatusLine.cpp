#include "window/StatusLine.h"

#include "vcl/vcl_label.h"

namespace orvi {
namespace {

// What the status panel reads before its first text; no status text, so the first one replaces it.
constexpr const char* StatusPlaceholder = "empty";

// The status panel's text with one more text after it, a blank between the two unless one of
// them already has one there.
QString AppendStatus(const QString& shown, const QString& text) {
  if (text.isEmpty()) return shown;
  if (shown == QLatin1String(StatusPlaceholder)) return text;
  if (shown.isEmpty() || shown.back().isSpace() || text.front().isSpace()) return shown + text;
  return shown + ' ' + text;
}

}  // namespace

StatusLine::StatusLine(QStatusBar& bar, vcl::VclTimer& clearTimer)
    : panel_(new vcl::Label(StatusPlaceholder, &bar)), clearTimer_(clearTimer) {
  // At least 200 pixels, taking the rest of the bar so that a long text reads whole; a text
  // longer than the window is cut rather than widening it.
  panel_->setObjectName("StatusPanel0");
  panel_->setMinimumWidth(200);
  bar.setObjectName("StatusBar");
  bar.addWidget(panel_, 1);
}

void StatusLine::Append(const QString& text, bool keep) {
  clearTimer_.SetEnabled(true);  // a running timer is not restarted: 5 s from the burst's first text
  panel_->setText(AppendStatus(panel_->text(), text));
  if (keep) kept_ = AppendStatus(kept_, text);
}

void StatusLine::ShowClock(const QString& text) { panel_->setText(kept_.isEmpty() ? text : AppendStatus(text, kept_)); }

void StatusLine::Clear() {
  kept_.clear();
  panel_->setText(QString());
  clearTimer_.SetEnabled(false);
}

}  // namespace orvi
