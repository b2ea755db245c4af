#include "window/KeyMap.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <utility>

#include "vcl/vcl_filter.h"
#include "vcl/vcl_guard.h"
#include "window/MainMenu.h"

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

KeyRouter::KeyRouter(KeyHost& host, QWidget* errorOwner)
    : host_(host),
      errorOwner_(errorOwner),
      releases_([this](const vcl::KeyInfo& k) { vcl::Guard(errorOwner_, [&] { KeyUp(k); }); }) {}

KeyRouter::~KeyRouter() = default;

void KeyRouter::Watch(QObject* window) {
  filter_ = vcl::FilterEvents(window, [this](QEvent& event) { return Route(event); });
}

bool KeyRouter::Route(QEvent& event) {
  const QEvent::Type type = event.type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  const auto& e = static_cast<const QKeyEvent&>(event);
  const vcl::KeyInfo k = vcl::ReadKey(e);
  // A menu shortcut goes to the menu alone, whatever has the focus: no control may claim it as
  // its own key, and a press the menu did not take (its item disabled) reaches no control either.
  QAction* const shortcut = type != QEvent::KeyRelease && k.key != vcl::Key::KeyCtrl ? host_.ShortcutOf(e, k) : nullptr;
  if (type == QEvent::ShortcutOverride) {
    if (!shortcut) return false;
    // Taken from Qt's own shortcuts, which go by the layout's letter: the press runs the item here,
    // once, on every layout.
    event.accept();
    return true;
  }
  // Key preview: the map acts, then the control with the focus gets the key as usual.
  if (host_.KeyPreview()) {
    if (type == QEvent::KeyPress) {
      releases_.Press(k);
      if (!shortcut) vcl::Guard(errorOwner_, [&] { KeyDown(k); });
    } else if (!k.autoRepeat) {
      releases_.Release(k);  // taken as the key going up once no repeat follows
    }
  }
  if (shortcut && (!k.autoRepeat || shortcut->autoRepeat()) && Runnable(shortcut))
    vcl::Guard(errorOwner_, [&] { shortcut->trigger(); });
  return shortcut != nullptr;
}

void KeyRouter::ActivationChanged(bool active) {
  // Keys go to another window from here on, or came back: the Ctrl latch follows the real key.
  releases_.Flush();
  // The keys still down go up where the keyboard is now: their pictures go off here, as their
  // releases would (with Ctrl held they stay latched). A key still down when the keyboard comes
  // back acts again with its next press.
  if (!active) {
    for (std::size_t p = 0; p < heldPictures_.size(); ++p)
      if (std::exchange(heldPictures_[p], false) && !ctrlHeld_) host_.PictureKey(static_cast<int>(p), false);
  }
  ctrlHeld_ = active && host_.CtrlKeyDown();
}

void KeyRouter::KeyDown(const vcl::KeyInfo& k) {
  host_.ShowKeyCode(k.virtualKey);
  const KeyCommand command = KeyCommandOf(k.key);
  switch (command.action) {
    case KeyAction::Ctrl:
      ctrlHeld_ = true;
      break;
    case KeyAction::Picture:
      host_.PictureKey(command.index, true);
      heldPictures_[static_cast<std::size_t>(command.index)] = true;
      break;
    case KeyAction::BlackOut:
      host_.BlackOutKey();
      break;
    case KeyAction::Play:
      host_.PlayKey();
      break;
    case KeyAction::Stop:
      host_.StopKey();
      break;
    case KeyAction::KonveyrSlot:
      if (host_.KonveyrKeysOn()) host_.SlotKey(command.index);
      break;
    case KeyAction::None:
      break;
  }
}

void KeyRouter::KeyUp(const vcl::KeyInfo& k) {
  const KeyCommand command = KeyCommandOf(k.key);
  if (command.action == KeyAction::Ctrl) {
    ctrlHeld_ = false;
  } else if (command.action == KeyAction::Picture) {
    heldPictures_[static_cast<std::size_t>(command.index)] = false;
    if (!ctrlHeld_) host_.PictureKey(command.index, false);
  }
}

}  // namespace orvi
