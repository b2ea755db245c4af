// Keys as the keyboard map sees them: the physical key whatever the keyboard layout (a Russian
// layout still gives Q), the main-row digits told from the keypad, and the auto-repeat flag.
#pragma once

#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <optional>

class QKeyEvent;

namespace vcl {

enum class Key {
  Other,
  Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9,  // main row
  KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
  KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
  KeySpace,
  KeyEqual,     // the main keyboard's "=" / "+" key
  KeyMinus,     // the main keyboard's "-" key
  KeyCtrl,      // either Ctrl key
  KeypadDigit,  // 0..9 of the numeric keypad, whatever Num Lock says
};

struct KeyInfo {
  Key key = Key::Other;
  // The Windows virtual-key code of the physical key (49 for the key 1, 97 for keypad 1,
  // 187 for "=", 17 for Ctrl), 0 where none is known.
  int virtualKey = 0;
  // A repeat of a held key; the keyboard map ignores repeated releases.
  bool autoRepeat = false;
};

// From the scan code where the platform gives X keycodes (xcb, wayland); otherwise, as under the
// offscreen platform, from the Latin key, the digits, Space, "=" and "-" of key().
KeyInfo ReadKey(const QKeyEvent& event);

// The key of an X keycode (Linux evdev code + 8). Keypad keys give virtualKey 0 here: the code
// alone cannot tell a digit from its Num Lock-off meaning.
KeyInfo KeyFromX11Keycode(quint32 keycode);

// The Qt key of a letter, main-row digit, Space, "=" or "-" key (Qt::Key_S for KeyS), 0 for the
// others.
int QtKeyOf(Key key);

// The main-row digit key of a Key (Key0..Key9), -1 for the others.
int DigitOf(Key key);

// Tells a key's real release from auto-repeat. The X server repeats a held key as release/press
// pairs sent together; a release read before its press is not marked as a repeat and would look
// like the key going up. So a release is held back for the auto-repeat gap and dropped when a
// press of the same key follows within it. Any other key event lets a held-back release through
// first, so releases and presses keep the order they were typed in.
class KeyReleases {
 public:
  static constexpr int GapMs = 30;

  explicit KeyReleases(std::function<void(const KeyInfo&)> onRelease);
  // A press: continues a held key when it follows that key's release within the gap.
  void Press(const KeyInfo& key);
  // A release not marked as a repeat; reaches onRelease after the gap unless its press follows.
  void Release(const KeyInfo& key);
  // Lets a held-back release through at once (the window loses the keyboard, say).
  void Flush();

 private:
  std::function<void(const KeyInfo&)> onRelease_;
  std::optional<KeyInfo> pending_;
  QTimer gap_;
};

}  // namespace vcl
