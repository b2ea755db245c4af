// The keyboard map as a table: every key that does something, and keys that do nothing. The key
// router without a window: what reaches the map and the menu, the Ctrl latch and the held pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <array>
#include <string>
#include <vector>

#include "window/KeyMap.h"

using namespace orvi;
using vcl::Key;

// Each case pairs a key with the command KeyCommandOf must give for it; the default command `{}`
// stands for a key that does nothing, so mapped and unmapped keys go through the same comparison.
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
    // KeyCommand is compared as a whole, so the message prints the key's enum number and both
    // fields actually got, to show which part differed.
    EXPECT_EQ(got, c.command) << static_cast<int>(c.key) << ": action " << static_cast<int>(got.action)
                              << " index " << got.index;
  }
}

// Counts, for each picture index and each slot number, how many keys give it; a key mapped twice
// to one target shows as a count of 2, and a target no key reaches as 0.
TEST(KeyMap, PicturesAndSlotsEachHaveOneKey) {
  std::array<int, 16> pictureKeys{};
  std::array<int, 21> slotKeys{};  // by slot number 0..20
  // Steps through the Key values as integers from Key::Other up to Key::KeypadDigit, casting each
  // back to Key.
  for (int k = static_cast<int>(Key::Other); k <= static_cast<int>(Key::KeypadDigit); ++k) {
    const KeyCommand c = KeyCommandOf(static_cast<Key>(k));
    if (c.action == KeyAction::Picture) ++pictureKeys[static_cast<std::size_t>(c.index)];
    if (c.action == KeyAction::KonveyrSlot) ++slotKeys[static_cast<std::size_t>(c.index)];
  }
  for (int p = 0; p < 16; ++p) EXPECT_EQ(pictureKeys[static_cast<std::size_t>(p)], 1) << "picture " << p;
  // Slot numbers run from 1, so index 0 of slotKeys is left unchecked here.
  for (int s = 1; s <= 19; ++s) EXPECT_EQ(slotKeys[static_cast<std::size_t>(s)], 1) << "slot " << s;
  EXPECT_EQ(slotKeys[20], 0);  // slot 20 has no key
}

namespace {

// Notes what the router asks of the window, in order.
class NotingHost : public KeyHost {
 public:
  // Mutable because Note is also called from const overrides such as ShortcutOf; the tests compare
  // the whole string, so the order of the router's calls matters.
  mutable std::string log;
  // Turned off by tests that check only pictures, so "code N" entries stay out of their expected
  // logs.
  bool codes = true;  // note the key codes shown
  bool konveyrKeys = true;
  bool preview = true;
  bool ctrlDown = false;
  // Returned by ShortcutOf only for Ctrl+S with no other modifier; left null, no key has a menu
  // item.
  QAction* shortcut = nullptr;  // the item of S with Ctrl, when there is one

  void ShowKeyCode(int virtualKey) override {
    if (codes) Note("code " + std::to_string(virtualKey));
  }
  void PictureKey(int picture, bool on) override { Note((on ? "on " : "off ") + std::to_string(picture)); }
  void BlackOutKey() override { Note("blackout"); }
  void PlayKey() override { Note("play"); }
  void StopKey() override { Note("stop"); }
  bool KonveyrKeysOn() const override { return konveyrKeys; }
  void SlotKey(int slot) override { Note("slot " + std::to_string(slot)); }
  bool KeyPreview() const override { return preview; }
  // Every call is noted as "asked", which lets a test see whether the router consulted the menu at
  // all; the modifiers are compared with ==, so Ctrl+Shift+S finds no item.
  QAction* ShortcutOf(const QKeyEvent& event, const vcl::KeyInfo&) const override {
    Note("asked");
    return event.key() == Qt::Key_S && event.modifiers() == Qt::ControlModifier ? shortcut : nullptr;
  }
  // Stands in for the physical Ctrl key, which the router may query instead of waiting for a key
  // event.
  bool CtrlKeyDown() const override { return ctrlDown; }

 private:
  // Entries are joined with ", ", giving logs such as "asked, code 49, on 0".
  void Note(const std::string& text) const { log += (log.empty() ? "" : ", ") + text; }
};

// Only the key matters to these tests; the other two fields of KeyInfo are left 0 and false.
vcl::KeyInfo Info(Key key) { return {key, 0, false}; }

}  // namespace

// A fresh router replays each case's steps; the log and CtrlLatched afterwards must match. In
// "Ctrl pressed while the key is down", M's release logs nothing, so picture 15 stays on; in the
// latched case the next press of 1 logs "on 0" again and only its release logs "off 0".
TEST(KeyRouter, PicturesHoldWhileTheirKeyIsDownAndCtrlLatchesThem) {
  enum Kind { Down, Up, Activate, Deactivate };
  struct Step {
    Kind kind;
    Key key = Key::Other;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string log;
    // The expected value of CtrlLatched once every step has run.
    bool latched = false;
    // Copied into host.ctrlDown, the Ctrl state the router can read from the keyboard.
    bool ctrlOnKeyboard = false;
    // Copied into host.konveyrKeys; when false, slot keys log nothing, as the "slot keys off" case
    // shows.
    bool konveyrKeys = true;
  };
  const Case cases[] = {
      {"held, then released", {{Down, Key::Key1}, {Up, Key::Key1}}, "on 0, off 0"},
      {"Ctrl pressed while the key is down", {{Down, Key::KeyM}, {Down, Key::KeyCtrl}, {Up, Key::KeyM}, {Up, Key::KeyCtrl}},
       "on 15"},
      {"a latched picture goes off with its next release",
       {{Down, Key::KeyCtrl}, {Down, Key::Key1}, {Up, Key::Key1}, {Up, Key::KeyCtrl}, {Down, Key::Key1}, {Up, Key::Key1}},
       "on 0, on 0, off 0"},
      {"Ctrl still down", {{Down, Key::KeyCtrl}, {Down, Key::Key2}, {Up, Key::Key2}}, "on 1", true},
      {"the keyboard goes elsewhere with keys down", {{Down, Key::Key1}, {Down, Key::KeyZ}, {Deactivate}},
       "on 0, on 9, off 0, off 9"},
      {"the keyboard goes elsewhere after the release", {{Down, Key::Key1}, {Up, Key::Key1}, {Deactivate}}, "on 0, off 0"},
      {"the keyboard goes elsewhere with Ctrl held", {{Down, Key::KeyCtrl}, {Down, Key::Key1}, {Deactivate}}, "on 0"},
      {"the keyboard comes back with Ctrl down",
       {{Deactivate}, {Activate}, {Down, Key::Key1}, {Up, Key::Key1}}, "on 0", true, true},
      {"the keyboard comes back with Ctrl up",
       {{Down, Key::KeyCtrl}, {Deactivate}, {Activate}, {Down, Key::Key1}, {Up, Key::Key1}}, "on 0, off 0"},
      {"the keyboard goes elsewhere with Ctrl down", {{Down, Key::KeyCtrl}, {Deactivate}}, "", false, true},
      {"transport and blackout", {{Down, Key::Key0}, {Down, Key::KeyEqual}, {Down, Key::KeyMinus}, {Up, Key::Key0}},
       "blackout, play, stop"},
      {"slot keys on", {{Down, Key::KeyQ}, {Down, Key::KeyL}, {Up, Key::KeyQ}}, "slot 1, slot 19"},
      {"slot keys off", {{Down, Key::KeyQ}}, "", false, false, false},
      {"keys outside the map", {{Down, Key::Key9}, {Down, Key::KeypadDigit}, {Up, Key::Key9}, {Down, Key::Other}}, ""},
  };
  for (const Case& c : cases) {
    NotingHost host;
    // Key codes are left out so that each log holds only the commands.
    host.codes = false;
    host.ctrlDown = c.ctrlOnKeyboard;
    host.konveyrKeys = c.konveyrKeys;
    KeyRouter router(host, nullptr);
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Down: router.KeyDown(Info(step.key)); break;
        case Up: router.KeyUp(Info(step.key)); break;
        // Activation stands for the window gaining or losing the keyboard; per the cases, losing
        // it turns off every held picture not latched by Ctrl, in the order they were pressed
        // ("off 0, off 9").
        case Activate: router.ActivationChanged(true); break;
        case Deactivate: router.ActivationChanged(false); break;
      }
    }
    EXPECT_EQ(host.log, c.log) << c.name;
    EXPECT_EQ(router.CtrlLatched(), c.latched) << c.name;
  }
}

// One QKeyEvent per case goes through Route. A press of 1 asks the menu, finds nothing, then shows
// code 49 and turns picture 0 on; with the preview off it stops after "asked". Ctrl's own press
// skips the menu question, and a release asks nothing.
TEST(KeyRouter, AKeyEventGoesToTheMapOrToTheMenuAlone) {
  enum class Item { None, Enabled, Disabled, Repeating };
  struct Case {
    const char* name;
    QEvent::Type type;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    bool preview;
    Item item;
    bool taken;  // from the controls; for an override, also accepted
    // How many times the item's triggered signal fires during Route.
    int runs;
    std::string log;
  };
  const auto Override = QEvent::ShortcutOverride;
  const auto Press = QEvent::KeyPress;
  const auto Release = QEvent::KeyRelease;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Case cases[] = {
      {"override of a shortcut", Override, Qt::Key_S, ctrl, false, true, Item::Enabled, true, 0, "asked"},
      {"override of a disabled item's shortcut", Override, Qt::Key_S, ctrl, false, true, Item::Disabled, true, 0, "asked"},
      {"override of another key", Override, Qt::Key_1, none, false, true, Item::Enabled, false, 0, "asked"},
      {"override of Ctrl", Override, Qt::Key_Control, ctrl, false, true, Item::Enabled, false, 0, ""},
      {"a shortcut's press", Press, Qt::Key_S, ctrl, false, true, Item::Enabled, true, 1, "asked"},
      {"a shortcut's press with the preview off", Press, Qt::Key_S, ctrl, false, false, Item::Enabled, true, 1, "asked"},
      {"a disabled item's press", Press, Qt::Key_S, ctrl, false, true, Item::Disabled, true, 0, "asked"},
      {"a repeat of an item that does not repeat", Press, Qt::Key_S, ctrl, true, true, Item::Enabled, true, 0, "asked"},
      {"a repeat of an item that repeats", Press, Qt::Key_S, ctrl, true, true, Item::Repeating, true, 1, "asked"},
      {"a map key", Press, Qt::Key_1, none, false, true, Item::Enabled, false, 0, "asked, code 49, on 0"},
      {"a map key with the preview off", Press, Qt::Key_1, none, false, false, Item::Enabled, false, 0, "asked"},
      {"the letter of a shortcut without Ctrl", Press, Qt::Key_S, none, false, true, Item::Enabled, false, 0,
       "asked, code 83, slot 12"},
      {"Ctrl's own press", Press, Qt::Key_Control, ctrl, false, true, Item::Enabled, false, 0, "code 17"},
      {"a shortcut's release", Release, Qt::Key_S, ctrl, false, true, Item::Enabled, false, 0, ""},
  };
  for (const Case& c : cases) {
    NotingHost host;
    host.preview = c.preview;
    QAction item;
    // The item's enabled and auto-repeat flags follow the case, so a disabled item or a repeated
    // press of a non-repeating item is still taken but fires nothing.
    item.setEnabled(c.item != Item::Disabled);
    item.setAutoRepeat(c.item == Item::Repeating);
    int runs = 0;
    QObject::connect(&item, &QAction::triggered, [&runs] { ++runs; });
    // Item::None leaves host.shortcut null, so ShortcutOf finds no item.
    if (c.item != Item::None) host.shortcut = &item;
    KeyRouter router(host, nullptr);
    QKeyEvent event(c.type, c.key, c.modifiers, QString(), c.autoRepeat);
    // Cleared first so that, for an override, isAccepted afterwards shows only what Route did.
    event.ignore();
    const bool taken = router.Route(event);
    EXPECT_EQ(taken, c.taken) << c.name;
    // For a ShortcutOverride, accepting the event is how it is claimed, so acceptance must agree
    // with Route's result; for presses it is not checked.
    if (c.type == Override) {
      EXPECT_EQ(event.isAccepted(), c.taken) << c.name;
    }
    EXPECT_EQ(runs, c.runs) << c.name;
    EXPECT_EQ(host.log, c.log) << c.name;
  }
}

// A press and then a release of 1, both without modifiers, go through Route; the release carries
// the case's auto-repeat mark, and a release so marked never reaches the map, so picture 0 stays
// on.
TEST(KeyRouter, AReleaseReachesTheMapOnlyWhenItIsNoRepeat) {
  struct Case {
    const char* name;
    bool autoRepeat;
    bool preview;
    std::string log;
  };
  const Case cases[] = {
      {"a real release", false, true, "asked, on 0, off 0"},
      {"a release marked as a repeat", true, true, "asked, on 0"},
      {"a release with the preview off", false, false, "asked"},
  };
  for (const Case& c : cases) {
    NotingHost host;
    host.codes = false;
    host.preview = c.preview;
    KeyRouter router(host, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QString(), c.autoRepeat);
    // Neither event is a menu shortcut, so Route takes neither and both return false.
    EXPECT_FALSE(router.Route(press)) << c.name;
    EXPECT_FALSE(router.Route(release)) << c.name;
    router.ActivationChanged(true);  // a held-back release goes through at once
    EXPECT_EQ(host.log, c.log) << c.name;
  }
}
