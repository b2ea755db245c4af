/*
 * Opens one X connection behind a pimpl and sends XTEST key events and XKB group locks through it
 * by keycode. Each sending call ends with XSync, so the server has handled the event before the
 * call returns. A failed open leaves the display null, which Connected reports.
 */
#include "x_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <utility>
#include <vector>

struct XKeyboard::Impl {
  Display* display = nullptr;
};

XKeyboard::XKeyboard(const std::string& display) : impl_(std::make_unique<Impl>()) {
  impl_->display = XOpenDisplay(display.c_str());
}

XKeyboard::~XKeyboard() {
  if (impl_->display) XCloseDisplay(impl_->display);
}

bool XKeyboard::Connected() const { return impl_->display != nullptr; }

void XKeyboard::LockGroup(int group) {
  XkbLockGroup(impl_->display, XkbUseCoreKbd, static_cast<unsigned>(group));
  XSync(impl_->display, False);
}

int XKeyboard::Group() const {
  XkbStateRec state{};
  XkbGetState(impl_->display, XkbUseCoreKbd, &state);
  return state.group;
}

void XKeyboard::Down(unsigned keycode) {
  XTestFakeKeyEvent(impl_->display, keycode, True, CurrentTime);
  XSync(impl_->display, False);
}

void XKeyboard::Up(unsigned keycode) {
  XTestFakeKeyEvent(impl_->display, keycode, False, CurrentTime);
  XSync(impl_->display, False);
}

void XKeyboard::Chord(std::initializer_list<unsigned> keycodes) {
  for (unsigned k : keycodes) Down(k);
  const std::vector<unsigned> keys(keycodes);
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) Up(*k);
}

unsigned XKeyboard::UsLetter(char letter) {
  const std::pair<const char*, unsigned> rows[] = {{"QWERTYUIOP", 24}, {"ASDFGHJKL", 38}, {"ZXCVBNM", 52}};
  for (const auto& [row, first] : rows) {
    // A null letter is kept from strchr, which would match the row's terminator and give a keycode
    // past the row.
    const char* at = letter != '\0' ? std::strchr(row, letter) : nullptr;
    // The match is case-sensitive. For 'E', at offset 2 of the first row, the result is 24 + 2 =
    // 26, and a lowercase letter falls through to 0.
    if (at) return first + static_cast<unsigned>(at - row);
  }
  return 0;
}
