// The main window's keyboard: the map of what each key does, and the router that takes
// the window's key events to the map and to the menu shortcuts. The window carries each action
// out through KeyHost; neither the map nor the router needs a window.
#pragma once

#include <array>
#include <memory>

#include "vcl/vcl_keys.h"

class QAction;
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace orvi {

enum class KeyAction {
  None,
  Ctrl,        // held: a released picture key leaves its picture on
  Picture,     // index 0..15: on while the key is down
  BlackOut,    // "0": blackout toggles and playback stops
  Play,        // "=": the sequencer plays
  Stop,        // "-": the sequencer stops
  KonveyrSlot  // index 1..19: the conveyor slot, while the conveyor keys are on
};

struct KeyCommand {
  KeyAction action = KeyAction::None;
  int index = 0;
  bool operator==(const KeyCommand&) const = default;
};

// Space, 1..8, Z X C V B N M are pictures 0..15; Q..P, A..L are slots 1..19.
KeyCommand KeyCommandOf(vcl::Key key);

// What the keys do in the window.
class KeyHost {
 public:
  virtual ~KeyHost() = default;
  // The key's code on the options page.
  virtual void ShowKeyCode(int virtualKey) = 0;
  // A picture key: its picture goes on or off.
  virtual void PictureKey(int picture, bool on) = 0;
  // "0": blackout toggles and playback stops.
  virtual void BlackOutKey() = 0;
  // "=" and "-": the sequencer plays or stops.
  virtual void PlayKey() = 0;
  virtual void StopKey() = 0;
  // Whether the slot keys pick conveyor slots now.
  virtual bool KonveyrKeysOn() const = 0;
  // The conveyor slot of a slot key, while they are on.
  virtual void SlotKey(int slot) = 0;
  // "Включить клавиатуру": the map sees the keys.
  virtual bool KeyPreview() const = 0;
  // The menu item whose shortcut the key is, null when it is none's.
  virtual QAction* ShortcutOf(const QKeyEvent& event, const vcl::KeyInfo& key) const = 0;
  // Whether Ctrl is down on the keyboard now.
  virtual bool CtrlKeyDown() const = 0;
};

class KeyRouter {
 public:
  // `errorOwner` owns the error box of an action that fails.
  KeyRouter(KeyHost& host, QWidget* errorOwner);
  ~KeyRouter();

  // Every event of `window` goes through Route before the control with the focus sees it.
  void Watch(QObject* window);
  // A key event of the window, before the control with the focus sees it; true when it is taken
  // from the controls (a menu shortcut's). Other events are none of the router's.
  bool Route(QEvent& event);
  // The window got or lost the keyboard.
  void ActivationChanged(bool active);
  // The map's press and release of a key.
  void KeyDown(const vcl::KeyInfo& key);
  void KeyUp(const vcl::KeyInfo& key);
  // Whether Ctrl is taken as held.
  bool CtrlLatched() const { return ctrlHeld_; }

 private:
  KeyHost& host_;
  QWidget* errorOwner_;
  bool ctrlHeld_ = false;
  std::array<bool, 16> heldPictures_{};  // pictures on while their key is down in this window
  // Key-ups reach the map only once they are no auto-repeat.
  vcl::KeyReleases releases_;
  std::unique_ptr<QObject> filter_;  // Watch's event filter
};

}  // namespace orvi
