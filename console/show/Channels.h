// Per-channel operations of the fader bank: the fade-rate table, the channel names region and the
// name-block copy that repeats one fixture's names onto the following fixtures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "show/ConsoleState.h"

namespace orvi {

// ---- fade rates ---------------------------------------------------------------------------

struct RateRow {
  std::uint8_t step;  // levels per output tick
  const char* label;  // fade time in seconds, decimal comma; "no" for the jump
};

// The row of a rate bar position; 7 and above give the jump (255, "no").
RateRow TabRate(int position);
// The position of a stored step: a step between two table steps takes the next larger one.
int RateStepToPosition(std::uint8_t step);

// ---- channel names --------------------------------------------------------------------------

constexpr int NameLength = 16;

// Brings record `channel` into its shown form (NUL bytes become spaces, trailing spaces become
// NUL) and gives the name as shown: the bytes up to the first NUL, Windows-1251.
std::string LoadEdit(ShowImage& show, int channel);
// A name as typed (UTF-8) in the record's code page, when a record holds it: at most 16
// characters, each one that Windows-1251 has. Nothing otherwise.
std::optional<std::string> NameRecordText(std::string_view utf8);
// Stores a typed name (Windows-1251, first 16 bytes) into record `channel`, padded with spaces.
void SaveEdit(ShowImage& show, int channel, std::string_view name);
// A typed name stored as leaving its box stores it: each space as NUL, NUL bytes up to 16.
void StoreName(ShowImage& show, int channel, std::string_view name);
// The name of `channel` (limited to 0..255) as the name boxes show it, in UTF-8, without changing
// the record: an inner NUL reads as a blank, trailing NULs and blanks are dropped.
std::string ChannelName(const ShowImage& show, int channel);
// Every space of the whole names region becomes NUL.
void SpacesToNul(ShowImage& show);
// Every byte of the names region becomes NUL.
void ClearNames(ShowImage& show);

// One repetition of the name-block copy: records first..last onto from.., numbered with `digit`
// when numberName, the hint pictures and name colours copied, the strip colours grey (170 for odd
// repetitions, 200 for even) and the first copy green when markFirst. Returns false, writing
// nothing, when the block would pass channel 255.
struct NameBlock {
  int first = 1, last = 10, from = 11, digit = 2;
  bool numberName = true, markFirst = true;
};
bool NameBlockCopyOnce(ConsoleState& state, const NameBlock& block, int repetition);

}  // namespace orvi
