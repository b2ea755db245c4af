#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/vcl_keys.h"

namespace {

using vcl::Key;

struct QtKeyCase {
  int qtKey;
  Qt::KeyboardModifiers mods;
  Key key;
  int vk;
};

// Under the offscreen platform there is no scan code: the Latin key() decides.
TEST(Keys, OffscreenEventsMapByKey) {
  const QtKeyCase cases[] = {
      {Qt::Key_1, Qt::NoModifier, Key::Key1, 49},
      {Qt::Key_8, Qt::NoModifier, Key::Key8, 56},
      {Qt::Key_0, Qt::NoModifier, Key::Key0, 48},
      {Qt::Key_1, Qt::KeypadModifier, Key::KeypadDigit, 97},
      {Qt::Key_0, Qt::KeypadModifier, Key::KeypadDigit, 96},
      {Qt::Key_Exclam, Qt::ShiftModifier, Key::Key1, 49},
      {Qt::Key_Q, Qt::NoModifier, Key::KeyQ, 81},
      {Qt::Key_M, Qt::ControlModifier, Key::KeyM, 77},
      {Qt::Key_Space, Qt::NoModifier, Key::KeySpace, 32},
      {Qt::Key_Equal, Qt::NoModifier, Key::KeyEqual, 187},
      {Qt::Key_Plus, Qt::ShiftModifier, Key::KeyEqual, 187},
      {Qt::Key_Plus, Qt::KeypadModifier, Key::Other, 107},
      {Qt::Key_Minus, Qt::NoModifier, Key::KeyMinus, 189},
      {Qt::Key_Minus, Qt::KeypadModifier, Key::Other, 109},
      {Qt::Key_Control, Qt::ControlModifier, Key::KeyCtrl, 17},
      {Qt::Key_Shift, Qt::ShiftModifier, Key::Other, 16},
      {Qt::Key_F1, Qt::NoModifier, Key::Other, 112},
  };
  for (const auto& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods);
    const vcl::KeyInfo info = vcl::ReadKey(e);
    EXPECT_EQ(info.key, c.key) << "Qt key " << c.qtKey;
    EXPECT_EQ(info.virtualKey, c.vk) << "Qt key " << c.qtKey;
    EXPECT_FALSE(info.autoRepeat);
  }
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QString("5"), true);
  EXPECT_TRUE(vcl::ReadKey(repeat).autoRepeat);
  EXPECT_EQ(vcl::DigitOf(vcl::ReadKey(repeat).key), 5);
}

// X keycodes at their US places (24 is Q).
TEST(Keys, X11KeycodesMapByPosition) {
  const std::tuple<quint32, Key, int> cases[] = {
      {10, Key::Key1, 49}, {17, Key::Key8, 56}, {19, Key::Key0, 48}, {20, Key::KeyMinus, 189},
      {21, Key::KeyEqual, 187}, {24, Key::KeyQ, 81}, {38, Key::KeyA, 65}, {46, Key::KeyL, 76},
      {52, Key::KeyZ, 90}, {58, Key::KeyM, 77}, {65, Key::KeySpace, 32}, {37, Key::KeyCtrl, 17},
      {105, Key::KeyCtrl, 17}, {87, Key::KeypadDigit, 0}, {90, Key::KeypadDigit, 0},
      {0, Key::Other, 0},
  };
  for (const auto& [code, key, vk] : cases) {
    const vcl::KeyInfo info = vcl::KeyFromX11Keycode(code);
    EXPECT_EQ(info.key, key) << "keycode " << code;
    EXPECT_EQ(info.virtualKey, vk) << "keycode " << code;
  }
}

// The virtual-key rule, from what a layout gives a key: the keysym of each group's first level and
// the group typed in. Keysyms: Latin letters are their ASCII codes, 0x6ca Cyrillic й, 0x6ee н,
// 0x6d6 ж, 0x6d8 ь, 0x7e1 Greek alpha, 0x1000439 the Unicode keysym of й, 0xfc ü, 0xf6 ö, 0xfe52 a
// dead circumflex, 0xfe51 a dead acute, 0xffbe F1, 0xffe3 Ctrl.
TEST(Keys, X11KeycodesMeanTheLayoutsLatinLetter) {
  const struct {
    const char* what;
    quint32 keycode;
    vcl::LayoutKey layout;
    Key key;
    int vk;
  } cases[] = {
      {"de: the key labelled Z", 29, {{'z'}, 0}, Key::KeyZ, 90},
      {"de: the key labelled Y", 52, {{'y'}, 0}, Key::KeyY, 89},
      {"de: U umlaut is no letter and keeps its code", 34, {{0xfc}, 0}, Key::Other, 219},
      {"de: O umlaut", 47, {{0xf6}, 0}, Key::Other, 186},
      {"de: the = place goes by position", 21, {{0xfe51}, 0}, Key::KeyEqual, 187},
      {"fr: A on the US Q", 24, {{'a'}, 0}, Key::KeyA, 65},
      {"fr: Q on the US A", 38, {{'q'}, 0}, Key::KeyQ, 81},
      {"fr: M right of L", 47, {{'m'}, 0}, Key::KeyM, 77},
      {"fr: the comma on the US M is no letter", 58, {{','}, 0}, Key::Other, 188},
      {"fr: the main-row 1 gives & unshifted", 10, {{'&'}, 0}, Key::Key1, 49},
      {"fr: keypad 1", 87, {{0xffb1}, 0}, Key::KeypadDigit, 0},
      {"a shifted letter (an event's own keysym)", 24, {{'A'}, 0}, Key::KeyA, 65},
      {"ru alone: the US place", 24, {{0x6ca}, 0}, Key::KeyQ, 81},
      {"ru alone: the US ; place", 47, {{0x6d6}, 0}, Key::Other, 186},
      {"us,ru in group 1", 24, {{'q', 0x6ca}, 0}, Key::KeyQ, 81},
      {"us,ru in group 2: the US group's letter", 52, {{'z', 0x6d1}, 1}, Key::KeyZ, 90},
      {"de,ru in group 2: the German letter", 29, {{'z', 0x6ee}, 1}, Key::KeyZ, 90},
      {"ru,fr in group 1: the Latin group comes second", 24, {{0x6ca, 'a'}, 0}, Key::KeyA, 65},
      {"ru,fr in group 1: the Latin group's sign", 58, {{0x6d8, ','}, 0}, Key::Other, 188},
      {"a Unicode Cyrillic keysym", 24, {{0x1000439, 'q'}, 0}, Key::KeyQ, 81},
      {"Greek alone: the US place", 38, {{0x7e1}, 0}, Key::KeyA, 65},
      {"a dead key on a letter place is no letter", 24, {{0xfe52}, 0}, Key::Other, 0},
      {"the layout gives the key nothing: the US place", 24, {{0}, 0}, Key::KeyQ, 81},
      {"no groups at all", 24, {{}, 0}, Key::KeyQ, 81},
      {"F1 keeps its code", 67, {{0xffbe}, 0}, Key::Other, 112},
      {"Ctrl by position", 37, {{0xffe3}, 0}, Key::KeyCtrl, 17},
      {"Space by position", 65, {{' '}, 0}, Key::KeySpace, 32},
  };
  for (const auto& c : cases) {
    const vcl::KeyInfo info = vcl::KeyByLayout(c.keycode, c.layout);
    EXPECT_EQ(info.key, c.key) << c.what;
    EXPECT_EQ(info.virtualKey, c.vk) << c.what;
  }
}

// Releases held back for the auto-repeat gap: a press of the same key within it makes the pair a
// repeat; any other key event lets the held-back release through first, in typing order.
TEST(KeyReleases, ARepeatPairIsNoKeyUpAndOtherKeysKeepTheOrder) {
  const vcl::KeyInfo one{Key::Key1, 49, false}, two{Key::Key2, 50, false}, ctrl{Key::KeyCtrl, 17, false};
  struct Event { bool press; vcl::KeyInfo key; };
  const struct Case {
    const char* name;
    std::vector<Event> events;
    std::string atOnce, afterTheGap;  // the keys whose release was taken, by virtual key
  } cases[] = {
      {"repeat pair", {{false, one}, {true, one}}, "", ""},
      {"real release", {{false, one}}, "", "49 "},
      {"another key's press", {{false, one}, {true, two}}, "49 ", "49 "},
      {"two releases", {{false, one}, {false, ctrl}}, "49 ", "49 17 "},
      {"repeat, then release", {{false, one}, {true, one}, {false, one}}, "", "49 "},
  };
  for (const Case& c : cases) {
    std::string taken;
    vcl::KeyReleases releases([&](const vcl::KeyInfo& k) { taken += std::to_string(k.virtualKey) + " "; });
    for (const Event& e : c.events) e.press ? releases.Press(e.key) : releases.Release(e.key);
    EXPECT_EQ(taken, c.atOnce) << c.name;
    // A timer started now for twice the gap fires after the gap of the last release.
    QTimer later;
    later.setTimerType(Qt::PreciseTimer);
    later.setSingleShot(true);
    later.start(2 * vcl::KeyReleases::GapMs);
    while (later.isActive()) QTest::qWait(5);
    EXPECT_EQ(taken, c.afterTheGap) << c.name;
    releases.Flush();
    EXPECT_EQ(taken, c.afterTheGap) << c.name << ": each release is taken once";
  }
}

}  // namespace
