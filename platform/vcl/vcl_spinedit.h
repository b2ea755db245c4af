// A numeric spin field read within its range: the operator may type any text; a number outside
// the range counts as the nearest bound and a text that is no number as the minimum.
#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <functional>

namespace vcl {

// The value of `text` in a field of range min..max.
int ReadSpinText(const QString& text, int min, int max);

class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  // Range 0..100, text "0".
  explicit SpinEdit(QWidget* parent = nullptr);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  // Changes the range only; the text stays as it is and is read within the new range.
  void SetRange(int min, int max);
  void SetMinValue(int min) { SetRange(min, max_); }
  void SetMaxValue(int max) { SetRange(min_, max); }

  int Value() const;
  // Limits `value` to the range and shows it; the change handler runs when the text changes.
  void SetValue(int value);
  QString Text() const;
  // Any text, as the operator may type it; the change handler runs when it differs.
  void SetText(const QString& text);

  // Runs, inside the error guard, whenever the text really changes, by typing, by the arrows or
  // by code.
  void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
  // For a field whose handler rewrites fields (its own among them): typed text runs the handler
  // only when the entry is finished (Return, the focus leaving, the arrows), so a number of
  // several digits can be typed. Changes by code and by the arrows run it at once as before.
  void SetChangeOnFinish(bool on) { changeOnFinish_ = on; }

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  // The wheel belongs to the window: the event goes on to the parent.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void RunOnChange();
  // The handler owed to typed text since it last ran (only with SetChangeOnFinish).
  void FinishEntry();

  int min_ = 0;
  int max_ = 100;
  bool changeOnFinish_ = false;
  bool settingText_ = false;  // the text is being set by code
  bool typedPending_ = false;
  std::function<void()> onChange_;
};

}  // namespace vcl
