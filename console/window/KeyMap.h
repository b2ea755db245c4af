// The main window's keyboard map: what each physical key does. The window carries the action out;
// the map itself needs no window.
#pragma once

#include "vcl/vcl_keys.h"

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

}  // namespace orvi
