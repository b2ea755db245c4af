/*
 * The value lives only in the line edit's text and is read through ReadSpinText each time. A text
 * change runs the handler at once, or, for typed text under change-on-finish, marks it owed until
 * editingFinished or stepBy.
 */
#include "vcl/vcl_spinedit.h"

#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "vcl/vcl_guard.h"

namespace vcl {

int ReadSpinText(const QString& text, int min, int max) {
  const QString t = text.trimmed();
  // A leading sign is skipped; a sign alone, as in "-", has no digit after it and reads as min.
  qsizetype digits = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
  const bool isNumber = t.size() > digits &&
      std::all_of(t.begin() + digits, t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (!isNumber) return min;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok);
  // Too many digits for 64 bits is still a number beyond the range on its side.
  if (!ok) return t.startsWith(u'-') ? min : max;
  // In 0..100, "250" gives 100 and "-7" gives 0.
  return static_cast<int>(std::clamp<qlonglong>(v, min, max));
}

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  lineEdit()->setText(QStringLiteral("0"));
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
    if (changeOnFinish_ && !settingText_) {
      typedPending_ = true;
      return;
    }
    RunOnChange();
  });
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] { FinishEntry(); });
}

void SpinEdit::RunOnChange() {
  typedPending_ = false;
  if (onChange_) Guard(window(), onChange_);
}

void SpinEdit::FinishEntry() {
  if (typedPending_) RunOnChange();
}

void SpinEdit::SetRange(int min, int max) {
  min_ = min;
  // A max below min collapses the range to one value: SetRange(5, 2) gives 5..5.
  max_ = std::max(min, max);
  update();
}

int SpinEdit::Value() const { return ReadSpinText(lineEdit()->text(), min_, max_); }

void SpinEdit::SetValue(int value) {
  // QLineEdit emits textChanged only when the text differs.
  SetText(QString::number(std::clamp(value, min_, max_)));
}

QString SpinEdit::Text() const { return lineEdit()->text(); }

void SpinEdit::SetText(const QString& text) {
  // Restoring the previous flag rather than false keeps a nested SetText, run from a handler, from
  // ending the outer call's marking early.
  const bool outer = std::exchange(settingText_, true);
  lineEdit()->setText(text);
  settingText_ = outer;
}

void SpinEdit::stepBy(int steps) {
  // The sum is taken in 64 bits, so a value at INT_MAX plus one step does not overflow before the
  // clamp.
  const qlonglong next = static_cast<qlonglong>(Value()) + steps;
  SetValue(static_cast<int>(std::clamp<qlonglong>(next, min_, max_)));
  FinishEntry();  // an arrow at a bound changes no text but still ends the entry
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  const int v = Value();
  StepEnabled e = StepNone;
  if (v < max_) e |= StepUpEnabled;
  if (v > min_) e |= StepDownEnabled;
  return e;
}

void SpinEdit::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace vcl
