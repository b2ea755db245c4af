#include "show/Konveyr.h"

#include <algorithm>

namespace orvi {

KonveyrChoice KonveyrNextSlot(int position, const std::array<bool, KonveyrSlotCount>& selected,
                              const std::array<bool, KonveyrSlotCount>& assigned) {
  // From the position up to slot 20, then on from slot 1 within the same step, so the last
  // selected show is followed by the first one and not played twice.
  const int start = std::clamp(position, 1, KonveyrSlotCount);
  for (int i = 0; i < KonveyrSlotCount; ++i) {
    const int p = (start - 1 + i) % KonveyrSlotCount + 1;
    if (selected[static_cast<std::size_t>(p - 1)] && assigned[static_cast<std::size_t>(p - 1)])
      return {p, p == KonveyrSlotCount ? 1 : p + 1};
  }
  return {0, 1};
}

bool KonveyrState::Pick(int slot) {
  if (Mode != KonveyrMode::Hand) return false;
  Selected.fill(false);
  Selected[static_cast<std::size_t>(slot - 1)] = true;
  return Assigned(slot);
}

KonveyrChoice KonveyrState::Next() const {
  std::array<bool, KonveyrSlotCount> assigned{};
  for (int n = 1; n <= KonveyrSlotCount; ++n) assigned[static_cast<std::size_t>(n - 1)] = Assigned(n);
  return KonveyrNextSlot(Pos, Selected, assigned);
}

void KonveyrState::Clear() {
  for (std::string& f : Files) f.clear();
  Selected.fill(false);
}

}  // namespace orvi
