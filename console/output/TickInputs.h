// Everything the output tick reads, as one plain value. The GUI thread builds it from the console
// state and publishes it whole; the tick works on its own copy.
#pragma once

#include <array>
#include <cstdint>

#include "show/Controls.h"

namespace orvi {

struct ConsoleState;

using DmxLineArray = std::array<std::uint8_t, DmxSlots>;

enum class CrossfadeMode : std::uint8_t { Faders = 0, Automat = 1, Off = 2 };

struct AutomatOutput {
  bool active = false;
  std::array<std::uint8_t, 4> levels{};
  std::uint8_t position = 0;  // channel position 0..250: writes slots position+1 .. position+4
  bool operator==(const AutomatOutput&) const = default;
};

struct TickInputs {
  std::array<std::uint8_t, ChannelTableSize> sceneLevels{};  // levels of the current scene (index = channel)
  std::array<std::uint8_t, ChannelTableSize> fadeSteps{};    // `FadeSteps`
  std::array<std::uint8_t, ChannelTableSize> autoStep{};     // `AutoStep`
  bool playMode = false;
  CrossfadeMode crossfade = CrossfadeMode::Faders;
  std::array<AutomatOutput, 2> automats{};
  std::array<bool, PictureSwitches> pictureOn{};             // CheckBoxChs1 .. CheckBoxChsM
  std::array<std::uint8_t, StaticPictureCount * StaticPictureSize> staticPictures{};
  bool manual = false;                          // "Ручное управление"
  std::uint8_t stripOffset = 0;
  std::array<bool, StripCount> stripSelected{}; // CheckBox1..27
  std::array<std::uint8_t, StripCount> faders{};// ScrollBar1..27
  bool padPriority = false;
  std::uint8_t padX = 0;
  std::uint8_t padY = 0;
  std::array<std::uint8_t, ChannelTableSize> selectFlags{};
  bool blackout = false;
  bool macrosOut = false;                       // "M" down
  std::array<std::uint16_t, ChannelTableSize> coderTab{};    // `CoderTab` entries 0..255
  bool demo = false;                            // "Работа в DEMO режиме"
  // Every member: what the tick reads is the same.
  bool operator==(const TickInputs&) const = default;
};

// The tick's inputs from the console state: the show, the automatic steps, the recoding table, the
// strip offset and the control states; `automats` are the automats' outputs (AutomatOutputs).
TickInputs BuildTickInputs(const ConsoleState& st, const std::array<AutomatOutput, 2>& automats);
// The automats' outputs as their runs in the state hold them.
std::array<AutomatOutput, 2> AutomatOutputs(const ConsoleState& st);

// The identity recoding table for slots 0..255 (entry 0 is 0).
constexpr std::array<std::uint16_t, ChannelTableSize> IdentityCoderTab() {
  std::array<std::uint16_t, ChannelTableSize> tab{};
  for (int k = 1; k < ChannelTableSize; ++k) tab[k] = static_cast<std::uint16_t>(k);
  return tab;
}

}  // namespace orvi
