// Buttons and the Return key: Return and keypad Enter click the button that has the keyboard focus,
// in any window, not only the default button of a dialog. Space keeps Qt's own handling.
#pragma once

class QWidget;

namespace vcl {

// Makes every button inside `window` that exists now answer Return and keypad Enter while it has
// the focus: a press clicks it once (a held key does not repeat the click); a disabled button
// takes no click. Lives as long as `window`.
void ReturnClicksFocusedButton(QWidget* window);

}  // namespace vcl
