// The window flash (FlashWindow). The desktop has no inverted caption to flip; its attention hint
// (QApplication::alert: the urgency hint of the window manager, a blinking task-bar entry) stands
// in for the inverted look. The inverted/normal state is kept per top-level window.
#pragma once

#include <QWidget>

namespace vcl {

// invert = true flips the window (the top-level window of `widget`) from one look to the other;
// invert = false returns it to the normal look. Entering the inverted look raises the attention
// hint, which the desktop clears when the window is activated. Returns whether the window showed
// the inverted look before the call. A null widget does nothing.
bool FlashWindow(QWidget* widget, bool invert);

// Whether the window of `widget` shows the inverted look now.
bool FlashInverted(const QWidget* widget);

}  // namespace vcl
