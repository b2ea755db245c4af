// Keys as the keyboard map and the menu shortcuts see them: virtual keys, as a Windows keyboard
// gives them. A letter key means the Latin letter its layout gives it (Z is the key labelled Z on a
// German keyboard too, and a Russian layout still gives Q); the main-row digits are told from the
// keypad whatever the layout; and the auto-repeat flag.
#pragma once

#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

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
  // The Windows virtual-key code of the key (49 for the key 1, 97 for keypad 1, 65 for A,
  // 187 for "=", 17 for Ctrl), 0 where none is known.
  int virtualKey = 0;
  // A repeat of a held key; the keyboard map ignores repeated releases.
  bool autoRepeat = false;
};

// From the X keycode and the keyboard layout where the platform gives X keycodes (xcb, wayland),
// by KeyByLayout; otherwise, as under the offscreen platform, from the Latin key, the digits, Space,
// "=" and "-" of key(). A release means the key its press meant, even when the layout group
// changed while the key was down.
KeyInfo ReadKey(const QKeyEvent& event);

// The key at an X keycode (Linux evdev code + 8) on a US keyboard. Keypad keys give virtualKey 0
// here: the code alone cannot tell a digit from its Num Lock-off meaning.
KeyInfo KeyFromX11Keycode(quint32 keycode);

// What a keyboard layout gives one key: the keysym of the key's first (unshifted) level in each
// group of the layout, in group order (0 where a group gives none), and the group it is typed in.
struct LayoutKey {
  std::vector<quint32> groups;
  int active = 0;
};

// The key of an X keycode as a virtual-key keyboard has it. The main-row digits, the keypad
// digits, Space, "=", "-" and Ctrl go by position whatever the layout. Any other key means the
// Latin letter the active group gives it (the French layout's A on the US Q, its M on the US ";").
// Where that group gives a character of another script (Cyrillic), the key means what the first
// group that gives it a Latin character gives; where no group does (a Russian-only layout), it is
// the key at that place on a US keyboard. A US letter key that its layout makes a sign (the French
// ",") is no letter.
KeyInfo KeyByLayout(quint32 keycode, const LayoutKey& layout);

// What the X server's current keyboard layout gives an X keycode, in the group that an event's
// state (QKeyEvent::nativeModifiers) names; none without an X connection.
std::optional<LayoutKey> X11LayoutKey(quint32 keycode, quint32 state);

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
