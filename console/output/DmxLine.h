// Assembly of the DMX line: the crossfade, the automat overlay, the overrides and the recoding.
// Pure functions on fixed buffers; the output tick calls them in order.
#pragma once

#include "output/TickInputs.h"

namespace orvi {

// One fade step of a slot from o toward t by k, never overshooting or wrapping.
constexpr std::uint8_t FadeToward(std::uint8_t o, std::uint8_t t, std::uint8_t k) {
  if (o < t) return (t - o <= k) ? t : static_cast<std::uint8_t>(o + k);
  if (o > t) return (o - t <= k) ? t : static_cast<std::uint8_t>(o - k);
  return o;
}

// Scene to line by the crossfade mode (channels 1..255), then the automat overlay.
void SborDmxStroki(DmxLineArray& line, const TickInputs& in);
void OutJobAvtomats(DmxLineArray& line, const TickInputs& in);

// Pictures, manual faders, pad, blackout and "M" on `line`, which carries over to the next tick.
void ManualDmx(DmxLineArray& line, const TickInputs& in);
void CheckBoxManualScrollBar(DmxLineArray& line, const TickInputs& in);

// The line that is sent: slot k (0..255) takes slot CoderTab[k] of `line` (0 above 255); the
// other slots as they are. `line` itself is not recoded, so fades continue from the unrecoded
// levels and the identity table sends `line` unchanged.
void Recode(const DmxLineArray& line, const TickInputs& in, DmxLineArray& sent);

}  // namespace orvi
