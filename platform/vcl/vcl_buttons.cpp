/*
 * One event filter, owned by the window, watches its buttons: Return or keypad Enter on the
 * focused, enabled button clicks it and is consumed.
 */
#include "vcl/vcl_buttons.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace vcl {

namespace {

class ReturnClicks : public QObject {
 public:
  explicit ReturnClicks(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("vclReturnClicks"));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Plain Return, or Enter of the keypad; with Ctrl, Alt or Shift the key means something else.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled()) return false;
    // A held key's repeats are consumed too, so they neither click again nor reach the button's
    // own handling.
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
};

}  // namespace

void ReturnClicksFocusedButton(QWidget* window) {
  auto* filter = new ReturnClicks(window);
  // Only buttons existing now are watched; ones added later are not.
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) button->installEventFilter(filter);
}

}  // namespace vcl
