// The keyboard map as a table: every key that does something, and keys that do nothing.
#include <gtest/gtest.h>

#include <array>

#include "window/KeyMap.h"

using namespace orvi;
using vcl::Key;

TEST(KeyMap, EachKeyGivesItsAction) {
  struct Case {
    Key key;
    KeyCommand command;
  };
  const Case cases[] = {
      {Key::Key1, {KeyAction::Picture, 0}},      {Key::Key8, {KeyAction::Picture, 7}},
      {Key::KeySpace, {KeyAction::Picture, 8}},  {Key::KeyZ, {KeyAction::Picture, 9}},
      {Key::KeyM, {KeyAction::Picture, 15}},     {Key::KeyQ, {KeyAction::KonveyrSlot, 1}},
      {Key::KeyP, {KeyAction::KonveyrSlot, 10}}, {Key::KeyA, {KeyAction::KonveyrSlot, 11}},
      {Key::KeyL, {KeyAction::KonveyrSlot, 19}}, {Key::Key0, {KeyAction::BlackOut, 0}},
      {Key::KeyEqual, {KeyAction::Play, 0}},     {Key::KeyMinus, {KeyAction::Stop, 0}},
      {Key::KeyCtrl, {KeyAction::Ctrl, 0}},
      // Nothing: the main-row 9, the keypad digits, and keys outside the map.
      {Key::Key9, {}}, {Key::KeypadDigit, {}}, {Key::Other, {}},
  };
  for (const Case& c : cases) {
    const KeyCommand got = KeyCommandOf(c.key);
    EXPECT_EQ(got, c.command) << static_cast<int>(c.key) << ": action " << static_cast<int>(got.action)
                              << " index " << got.index;
  }
}

TEST(KeyMap, PicturesAndSlotsEachHaveOneKey) {
  std::array<int, 16> pictureKeys{};
  std::array<int, 21> slotKeys{};  // by slot number 0..20
  for (int k = static_cast<int>(Key::Other); k <= static_cast<int>(Key::KeypadDigit); ++k) {
    const KeyCommand c = KeyCommandOf(static_cast<Key>(k));
    if (c.action == KeyAction::Picture) ++pictureKeys[static_cast<std::size_t>(c.index)];
    if (c.action == KeyAction::KonveyrSlot) ++slotKeys[static_cast<std::size_t>(c.index)];
  }
  for (int p = 0; p < 16; ++p) EXPECT_EQ(pictureKeys[static_cast<std::size_t>(p)], 1) << "picture " << p;
  for (int s = 1; s <= 19; ++s) EXPECT_EQ(slotKeys[static_cast<std::size_t>(s)], 1) << "slot " << s;
  EXPECT_EQ(slotKeys[20], 0);  // slot 20 has no key
}
