#include "window/KeyMap.h"

namespace orvi {

KeyCommand KeyCommandOf(vcl::Key key) {
  using vcl::Key;
  constexpr Key pictures[] = {Key::KeySpace, Key::KeyZ, Key::KeyX, Key::KeyC, Key::KeyV, Key::KeyB, Key::KeyN, Key::KeyM};
  constexpr Key slotKeys[] = {Key::KeyQ, Key::KeyW, Key::KeyE, Key::KeyR, Key::KeyT, Key::KeyY, Key::KeyU,
                           Key::KeyI, Key::KeyO, Key::KeyP, Key::KeyA, Key::KeyS, Key::KeyD, Key::KeyF,
                           Key::KeyG, Key::KeyH, Key::KeyJ, Key::KeyK, Key::KeyL};
  const int digit = vcl::DigitOf(key);
  if (digit >= 1 && digit <= 8) return {KeyAction::Picture, digit - 1};
  for (int n = 0; n < 8; ++n)
    if (pictures[n] == key) return {KeyAction::Picture, 8 + n};
  for (int n = 0; n < 19; ++n)
    if (slotKeys[n] == key) return {KeyAction::KonveyrSlot, n + 1};
  switch (key) {
    case Key::KeyCtrl: return {KeyAction::Ctrl, 0};
    case Key::Key0: return {KeyAction::BlackOut, 0};
    case Key::KeyEqual: return {KeyAction::Play, 0};
    case Key::KeyMinus: return {KeyAction::Stop, 0};
    default: return {};
  }
}

}  // namespace orvi
