/*
 * Flat, unfocusable tool buttons whose user clicks, presses and double clicks run their handlers
 * through Guard; a SpeedButtonGroup makes its buttons checkable and raises the others whenever one
 * goes down, and AllowAllUp decides whether the down one may come up.
 */
#include "vcl/vcl_speedbutton.h"

#include <QMouseEvent>

#include "vcl/vcl_guard.h"

namespace vcl {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  // Bound to clicked, which Qt emits for user clicks only; setChecked() from code emits
  // toggled, which nothing here listens to.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (onClick_) Guard(window(), onClick_);
  });
}

void SpeedButton::SetDown(bool down) {
  if (!group_) return;
  if (down == isChecked()) return;
  // Without AllowAllUp the down button is raised only when another button of its group goes down.
  if (!down && !group_->AllowAllUp()) return;
  setChecked(down);
  if (down) group_->RaiseOthers(this);
}

void SpeedButton::nextCheckState() {
  if (!group_) return;
  // The down button of a radio group stays down; its click handler still runs.
  if (isChecked() && !group_->AllowAllUp()) return;
  SetDown(!isChecked());
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
  if (onMouseDown_) {
    const Qt::MouseButton button = event->button();
    // The handler runs before QToolButton handles the press, so before any click or check change.
    Guard(window(), [&] { onMouseDown_(button); });
  }
  QToolButton::mousePressEvent(event);
}

void SpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
  QToolButton::mouseDoubleClickEvent(event);
  // Fires only for the left button, while the button is down after the base class has handled the
  // event.
  if (event->button() == Qt::LeftButton && Down() && onDoubleClick_) {
    Guard(window(), onDoubleClick_);
  }
}

SpeedButtonGroup::SpeedButtonGroup(QObject* parent, bool allowAllUp)
    : QObject(parent), allowAllUp_(allowAllUp) {}

SpeedButtonGroup* SpeedButtonGroup::MakeToggle(SpeedButton* button) {
  // The button owns the group, so the group goes with it; allowing all up lets a lone toggle come
  // up again.
  auto* group = new SpeedButtonGroup(button, true);
  group->Add(button);
  return group;
}

void SpeedButtonGroup::Add(SpeedButton* button) {
  button->group_ = this;
  button->setCheckable(true);
  buttons_.emplace_back(button);
  if (button->isChecked()) RaiseOthers(button);
}

SpeedButton* SpeedButtonGroup::DownButton() const {
  for (const auto& b : buttons_) {
    if (b && b->isChecked()) return b.data();
  }
  return nullptr;
}

void SpeedButtonGroup::RaiseOthers(SpeedButton* down) {
  for (const auto& b : buttons_) {
    if (b && b != down) b->setChecked(false);
  }
}

}  // namespace vcl
