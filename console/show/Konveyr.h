// The show conveyor: 20 slots that may each hold a show file, the slots the operator selected,
// the mode, the slot keys switch and the position from which a run mode looks for its next show.
// The panel shows this state and its buttons write it; the window loads what it chooses.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "show/Control.h"
#include "show/Settings.h"

namespace orvi {

// The conveyor step's choice: from `position` (1..20) upwards, and on from slot 1 when nothing
// follows, the first slot that is selected and assigned. Slot 0 when there is none; `next` is the
// position after the step (1 after slot 20 and when nothing was found).
struct KonveyrChoice {
  int slot;
  int next;
};
KonveyrChoice KonveyrNextSlot(int position, const std::array<bool, KonveyrSlotCount>& selected,
                              const std::array<bool, KonveyrSlotCount>& assigned);

// "Run from the first slot", "run from the position", manual, set-up: one of them is down.
enum class KonveyrMode : std::uint8_t { RunFromFirst, Run, Hand, Off };

struct KonveyrState {
  // Slot n (1..20) is Files[n - 1]; a slot holds a show when its path is not empty.
  std::array<std::string, KonveyrSlotCount> Files{};
  std::array<bool, KonveyrSlotCount> Selected{};
  KonveyrMode Mode = KonveyrMode::Hand;
  Control<bool> KeysOn{true};  // the slot keys of the keyboard map (CheckBoxKeyKonveyr follows)
  int Pos = 1;         // the next slot a run step tries

  bool Assigned(int slot) const { return !File(slot).empty(); }
  const std::string& File(int slot) const { return Files[static_cast<std::size_t>(slot - 1)]; }
  // A run mode loads the next show when the playing one wraps.
  bool LoadsAtWrap() const { return Mode == KonveyrMode::RunFromFirst || Mode == KonveyrMode::Run; }
  // A slot's button or key: in manual mode the slot becomes the only selected one, and true
  // says it holds a show to load now. The other modes change nothing here.
  bool Pick(int slot);
  // The run step's choice from the position; Take moves the position on once its show loaded.
  KonveyrChoice Next() const;
  void Take(const KonveyrChoice& choice) { Pos = choice.next; }
  // Every slot empty and unselected.
  void Clear();
};

}  // namespace orvi
