#include "vcl/vcl_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <array>

namespace vcl {

namespace {

constexpr Key Plus(Key base, int n) { return static_cast<Key>(static_cast<int>(base) + n); }

struct EvdevKey {
  quint16 evdev;
  Key key;
  quint8 vk;
};

// Linux input codes of the PC keyboard's main block and the Windows virtual-key codes of the same
// keys. Keypad digits are handled apart.
constexpr EvdevKey kEvdevKeys[] = {
    {1, Key::Other, 27},     // Esc
    {2, Key::Key1, 49},      {3, Key::Key2, 50},      {4, Key::Key3, 51},
    {5, Key::Key4, 52},      {6, Key::Key5, 53},      {7, Key::Key6, 54},
    {8, Key::Key7, 55},      {9, Key::Key8, 56},      {10, Key::Key9, 57},
    {11, Key::Key0, 48},     {12, Key::KeyMinus, 189}, {13, Key::KeyEqual, 187},
    {14, Key::Other, 8},     {15, Key::Other, 9},     // Backspace, Tab
    {16, Key::KeyQ, 81},     {17, Key::KeyW, 87},     {18, Key::KeyE, 69},
    {19, Key::KeyR, 82},     {20, Key::KeyT, 84},     {21, Key::KeyY, 89},
    {22, Key::KeyU, 85},     {23, Key::KeyI, 73},     {24, Key::KeyO, 79},
    {25, Key::KeyP, 80},     {26, Key::Other, 219},   {27, Key::Other, 221},
    {28, Key::Other, 13},    {29, Key::KeyCtrl, 17},  // Enter, left Ctrl
    {30, Key::KeyA, 65},     {31, Key::KeyS, 83},     {32, Key::KeyD, 68},
    {33, Key::KeyF, 70},     {34, Key::KeyG, 71},     {35, Key::KeyH, 72},
    {36, Key::KeyJ, 74},     {37, Key::KeyK, 75},     {38, Key::KeyL, 76},
    {39, Key::Other, 186},   {40, Key::Other, 222},   {41, Key::Other, 192},
    {42, Key::Other, 16},    {43, Key::Other, 220},   // left Shift, backslash
    {44, Key::KeyZ, 90},     {45, Key::KeyX, 88},     {46, Key::KeyC, 67},
    {47, Key::KeyV, 86},     {48, Key::KeyB, 66},     {49, Key::KeyN, 78},
    {50, Key::KeyM, 77},     {51, Key::Other, 188},   {52, Key::Other, 190},
    {53, Key::Other, 191},   {54, Key::Other, 16},    {55, Key::Other, 106},
    {56, Key::Other, 18},    {57, Key::KeySpace, 32}, {58, Key::Other, 20},
    {59, Key::Other, 112},   {60, Key::Other, 113},   {61, Key::Other, 114},
    {62, Key::Other, 115},   {63, Key::Other, 116},   {64, Key::Other, 117},
    {65, Key::Other, 118},   {66, Key::Other, 119},   {67, Key::Other, 120},
    {68, Key::Other, 121},   {69, Key::Other, 144},   {70, Key::Other, 145},
    {74, Key::Other, 109},   {78, Key::Other, 107},   {87, Key::Other, 122},
    {88, Key::Other, 123},   {96, Key::Other, 13},    {97, Key::KeyCtrl, 17},
    {98, Key::Other, 111},   {100, Key::Other, 18},   {102, Key::Other, 36},
    {103, Key::Other, 38},   {104, Key::Other, 33},   {105, Key::Other, 37},
    {106, Key::Other, 39},   {107, Key::Other, 35},   {108, Key::Other, 40},
    {109, Key::Other, 34},   {110, Key::Other, 45},   {111, Key::Other, 46},
    {119, Key::Other, 19},   {125, Key::Other, 91},   {126, Key::Other, 92},
    {127, Key::Other, 93},
};

// Keypad digit keys: evdev code -> digit.
constexpr std::array<std::pair<quint16, int>, 10> kKeypadDigits{{
    {82, 0}, {79, 1}, {80, 2}, {81, 3}, {75, 4}, {76, 5}, {77, 6}, {71, 7}, {72, 8}, {73, 9}}};

bool IsKeypadDigitEvdev(quint32 evdev) {
  for (const auto& [code, digit] : kKeypadDigits) {
    if (code == evdev) return true;
  }
  return false;
}

// The virtual-key code of a Qt key that is not layout-bound (modifiers, function and navigation
// keys), 0 for the others.
int VirtualKeyOfQtKey(int k) {
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Control: return 17;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Clear: return 12;
    default: return 0;
  }
}

// From key() alone: Latin letters, digits (also shifted on a US layout), Space, "=" and "-".
KeyInfo FromQtKey(const QKeyEvent& e) {
  const int k = e.key();
  KeyInfo info;
  if (e.modifiers() & Qt::KeypadModifier) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
      info.key = Key::KeypadDigit;
      info.virtualKey = 96 + (k - Qt::Key_0);
    } else if (k == Qt::Key_Plus) {
      info.virtualKey = 107;
    } else if (k == Qt::Key_Minus) {
      info.virtualKey = 109;
    } else {
      info.virtualKey = VirtualKeyOfQtKey(k);
    }
    return info;
  }
  static constexpr int kShiftedDigits[10] = {Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At,
                                             Qt::Key_NumberSign, Qt::Key_Dollar, Qt::Key_Percent,
                                             Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                             Qt::Key_Asterisk, Qt::Key_ParenLeft};
  int digit = (k >= Qt::Key_0 && k <= Qt::Key_9) ? k - Qt::Key_0 : -1;
  for (int d = 0; d < 10 && digit < 0; ++d) {
    if (k == kShiftedDigits[d]) digit = d;
  }
  if (digit >= 0) {
    info.key = Plus(Key::Key0, digit);
    info.virtualKey = 48 + digit;
  } else if (k >= Qt::Key_A && k <= Qt::Key_Z) {
    info.key = Plus(Key::KeyA, k - Qt::Key_A);
    info.virtualKey = 65 + (k - Qt::Key_A);
  } else if (k == Qt::Key_Space) {
    info = {Key::KeySpace, 32, false};
  } else if (k == Qt::Key_Equal || k == Qt::Key_Plus) {
    info = {Key::KeyEqual, 187, false};
  } else if (k == Qt::Key_Minus || k == Qt::Key_Underscore) {
    info = {Key::KeyMinus, 189, false};
  } else if (k == Qt::Key_Control) {
    info = {Key::KeyCtrl, 17, false};
  } else {
    info.virtualKey = VirtualKeyOfQtKey(k);
  }
  return info;
}

bool PlatformGivesX11Keycodes() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("xcb") || p.startsWith(QLatin1String("wayland"));
}

}  // namespace

KeyInfo KeyFromX11Keycode(quint32 keycode) {
  KeyInfo info;
  if (keycode < 8) return info;
  const quint32 evdev = keycode - 8;
  if (IsKeypadDigitEvdev(evdev)) {
    info.key = Key::KeypadDigit;
    return info;
  }
  for (const EvdevKey& k : kEvdevKeys) {
    if (k.evdev == evdev) {
      info.key = k.key;
      info.virtualKey = k.vk;
      break;
    }
  }
  return info;
}

namespace {

bool IsLetter(Key key) { return key >= Key::KeyA && key <= Key::KeyZ; }

// A keysym of a Latin character: ASCII, Latin-1 and the other Latin keysym sets, and the Unicode
// keysyms of the Latin blocks.
bool IsLatinKeysym(quint32 sym) {
  if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff)) return true;
  if ((sym >= 0x1a1 && sym <= 0x3fe) || (sym >= 0x12a1 && sym <= 0x12fe) || (sym >= 0x13bc && sym <= 0x13be))
    return true;
  if (sym < 0x1000000) return false;
  const quint32 cp = sym - 0x1000000;
  return (cp >= 0x20 && cp < 0x250) || (cp >= 0x1e00 && cp <= 0x1eff) || (cp >= 0x2c60 && cp <= 0x2c7f) ||
         (cp >= 0xa720 && cp <= 0xa7ff);
}

// A keysym of a letter of another script: Kana, Arabic, Cyrillic, Greek, Hebrew, Thai, Korean,
// Armenian, Georgian, and the Unicode keysyms past the Latin blocks but for signs and symbols.
bool IsOtherScriptKeysym(quint32 sym) {
  if ((sym >= 0x4a1 && sym <= 0x7ff) || (sym >= 0xcdf && sym <= 0xefa) || (sym >= 0x14a1 && sym <= 0x15ff))
    return true;
  if (sym < 0x1000000 || IsLatinKeysym(sym)) return false;
  const quint32 cp = sym - 0x1000000;
  return cp >= 0x370 && !(cp >= 0x2000 && cp <= 0x2bff) && cp <= 0x10ffff;
}

// The virtual key of a sign that a US keyboard has on a key of its own, 0 for the others.
int SignVirtualKey(quint32 sym) {
  constexpr std::pair<char, int> signs[] = {{';', 186}, {'=', 187}, {',', 188}, {'-', 189}, {'.', 190}, {'/', 191},
                                            {'`', 192}, {'[', 219}, {'\\', 220}, {']', 221}, {'\'', 222}};
  for (const auto& [c, vk] : signs)
    if (sym == static_cast<quint32>(c)) return vk;
  return 0;
}

// The keys pressed now, by X keycode: what each press meant.
std::array<std::optional<KeyInfo>, 256>& PressedKeys() {
  static std::array<std::optional<KeyInfo>, 256> pressed;
  return pressed;
}

}  // namespace

KeyInfo KeyByLayout(quint32 keycode, const LayoutKey& layout) {
  const KeyInfo position = KeyFromX11Keycode(keycode);
  if (position.key != Key::Other && !IsLetter(position.key)) return position;
  const auto& groups = layout.groups;
  quint32 sym = layout.active >= 0 && static_cast<std::size_t>(layout.active) < groups.size()
                    ? groups[static_cast<std::size_t>(layout.active)]
                    : 0;
  if (IsOtherScriptKeysym(sym)) {
    const auto latin = std::find_if(groups.begin(), groups.end(), IsLatinKeysym);
    sym = latin != groups.end() ? *latin : 0;
  }
  if (sym == 0) return position;  // the layout gives the key nothing: its US place
  const quint32 upper = sym >= 'a' && sym <= 'z' ? sym - ('a' - 'A') : sym;
  if (upper >= 'A' && upper <= 'Z') {
    const int n = static_cast<int>(upper - 'A');
    return {Plus(Key::KeyA, n), 65 + n, false};
  }
  if (IsLetter(position.key)) return {Key::Other, SignVirtualKey(sym), false};
  return position;
}

KeyInfo ReadKey(const QKeyEvent& event) {
  KeyInfo info;
  const quint32 keycode = event.nativeScanCode();
  if (PlatformGivesX11Keycodes() && keycode >= 8 && keycode < PressedKeys().size()) {
    std::optional<KeyInfo>& pressed = PressedKeys()[keycode];
    if (event.type() == QEvent::KeyRelease && pressed) {
      info = *pressed;
      if (!event.isAutoRepeat()) pressed.reset();
    } else {
      // Without the server's layout (wayland), the keysym of the event stands for its group.
      const std::optional<LayoutKey> layout = X11LayoutKey(keycode, event.nativeModifiers());
      info = KeyByLayout(keycode, layout ? *layout : LayoutKey{{event.nativeVirtualKey()}, 0});
      // The keypad's virtual key follows Num Lock, which key() knows; so does the code of a key the
      // table has none for, where key() names no letter or digit.
      if (info.key == Key::KeypadDigit || info.virtualKey == 0) {
        const KeyInfo own = FromQtKey(event);
        if (info.key == Key::KeypadDigit || own.key == Key::Other) info.virtualKey = own.virtualKey;
      }
      if (event.type() == QEvent::KeyPress) pressed = info;
    }
  } else {
    info = FromQtKey(event);
  }
  info.autoRepeat = event.isAutoRepeat();
  return info;
}

int QtKeyOf(Key key) {
  const int n = static_cast<int>(key);
  if (key >= Key::KeyA && key <= Key::KeyZ) return Qt::Key_A + (n - static_cast<int>(Key::KeyA));
  if (const int d = DigitOf(key); d >= 0) return Qt::Key_0 + d;
  switch (key) {
    case Key::KeySpace: return Qt::Key_Space;
    case Key::KeyEqual: return Qt::Key_Equal;
    case Key::KeyMinus: return Qt::Key_Minus;
    default: return 0;
  }
}

int DigitOf(Key key) {
  const int d = static_cast<int>(key) - static_cast<int>(Key::Key0);
  return d >= 0 && d <= 9 ? d : -1;
}

KeyReleases::KeyReleases(std::function<void(const KeyInfo&)> onRelease) : onRelease_(std::move(onRelease)) {
  gap_.setSingleShot(true);
  gap_.setInterval(GapMs);
  QObject::connect(&gap_, &QTimer::timeout, [this] { Flush(); });
}

namespace {

bool SameKey(const KeyInfo& a, const KeyInfo& b) { return a.key == b.key && a.virtualKey == b.virtualKey; }

}  // namespace

void KeyReleases::Press(const KeyInfo& key) {
  if (pending_ && SameKey(*pending_, key)) {  // the second half of a repeat pair
    pending_.reset();
    gap_.stop();
    return;
  }
  Flush();
}

void KeyReleases::Release(const KeyInfo& key) {
  Flush();
  pending_ = key;
  gap_.start();
}

void KeyReleases::Flush() {
  gap_.stop();
  if (!pending_) return;
  const KeyInfo key = *pending_;
  pending_.reset();
  onRelease_(key);
}

}  // namespace vcl
