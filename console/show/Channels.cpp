/*
 * Handles the channel name records in the show image, maps fade bar positions to steps and labels,
 * and copies blocks of channel names with their colour planes. Records are NameLength bytes at
 * ChannelNameSize strides from ChannelNamesOfs. When stored, blanks are NUL; LoadEdit and SaveEdit
 * work with spaces, and StoreName or SpacesToNul turn them back to NUL. Names cross to the UI
 * through Cp1251 conversion.
 */
#include "show/Channels.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "show/IniFile.h"

namespace orvi {
namespace {

// The steps rise row by row, which the search in RateStepToPosition depends on.
constexpr std::array<RateRow, 8> Rates = {{{1, "15"},
                                           {2, "7"},
                                           {4, "3"},
                                           {8, "2"},
                                           {20, "1"},
                                           {50, "0,5"},
                                           {100, "0,2"},
                                           {255, "no"}}};

std::size_t RecordOfs(int channel) { return static_cast<std::size_t>(ChannelNamesOfs + ChannelNameSize * channel); }

// A record as the name boxes show it: every NUL byte reads as the blank it stands for, trailing
// blanks are dropped.
std::string ShownName(const std::uint8_t* rec) {
  std::string name(rec, rec + NameLength);
  std::replace(name.begin(), name.end(), '\0', ' ');
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace

RateRow TabRate(int position) { return Rates[static_cast<std::size_t>(std::clamp(position, 0, 7))]; }

int RateStepToPosition(std::uint8_t step) {
  // Returns the first row whose step is at least the value, e.g. step 10 gives 4 (step 20), step 0
  // gives 0, and step 200 passes all seven rows and gives 7.
  for (int p = 0; p < 7; ++p)
    if (step <= Rates[static_cast<std::size_t>(p)].step) return p;
  return 7;
}

std::string LoadEdit(ShowImage& show, int channel) {
  const std::size_t ofs = RecordOfs(channel);
  auto* rec = show.data() + ofs;
  // The record is rewritten in place: all NULs become spaces, then trailing spaces go back to NUL.
  // Inner blanks stay as spaces.
  std::replace(rec, rec + NameLength, std::uint8_t{0}, std::uint8_t{' '});
  for (int i = NameLength - 1; i >= 0 && rec[i] == ' '; --i) rec[i] = 0;
  return ShownName(rec);
}

std::optional<std::string> NameRecordText(std::string_view utf8) {
  std::optional<std::string> bytes = Utf8ToCp1251(utf8);
  // Returns nullopt when the conversion fails or the converted bytes exceed NameLength; the limit
  // counts Cp1251 bytes, not UTF-8 bytes.
  if (!bytes || bytes->size() > NameLength) return std::nullopt;
  return bytes;
}

void SaveEdit(ShowImage& show, int channel, std::string_view name) {
  auto* rec = show.data() + RecordOfs(channel);
  // The name is padded with spaces, and a longer name is cut to NameLength bytes.
  std::fill(rec, rec + NameLength, std::uint8_t{' '});
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), NameLength), rec);
}

void StoreName(ShowImage& show, int channel, std::string_view name) {
  SaveEdit(show, channel, name);
  auto* rec = show.data() + RecordOfs(channel);
  // Every space turns into NUL here, inner ones included.
  std::replace(rec, rec + NameLength, std::uint8_t{' '}, std::uint8_t{0});
}

std::string ChannelName(const ShowImage& show, int channel) {
  return Cp1251ToUtf8(ShownName(show.data() + RecordOfs(std::clamp(channel, 0, ChannelCount))));
}

void SpacesToNul(ShowImage& show) {
  // This covers the whole names block, from ChannelNamesOfs up to StaticPicturesOfs.
  std::replace(show.begin() + ChannelNamesOfs, show.begin() + StaticPicturesOfs, std::uint8_t{' '}, std::uint8_t{0});
}

void ClearNames(ShowImage& show) {
  std::fill(show.begin() + ChannelNamesOfs, show.begin() + StaticPicturesOfs, std::uint8_t{0});
}

bool NameBlockCopyOnce(ConsoleState& state, const NameBlock& b, int repetition) {
  // The target's last channel is from + (last - first); if it is beyond ChannelCount, the function
  // returns false before anything is written.
  if (b.last - b.first + b.from > ChannelCount) return false;
  ShowImage& m = state.ShowMemory();
  // The source block is read whole before anything is written, so a target that overlaps it
  // still receives the block as it was.
  const std::size_t bytes = static_cast<std::size_t>(b.last - b.first + 1) * NameLength;
  std::memmove(&m[RecordOfs(b.from)], &m[RecordOfs(b.first)], bytes);
  // Each per-channel plane gets the same shift, with the element size taken from the plane itself.
  const auto plane = [&](auto& p) {
    std::memmove(&p[static_cast<std::size_t>(b.from)], &p[static_cast<std::size_t>(b.first)],
                 static_cast<std::size_t>(b.last - b.first + 1) * sizeof p[0]);
  };
  plane(state.HintImage);
  plane(state.NameColorR);
  plane(state.NameColorG);
  plane(state.NameColorB);
  // Repetitions alternate between grey 170 and 200, so neighbouring copies look different.
  const std::uint8_t grey = repetition % 2 == 1 ? 170 : 200;
  for (int src = b.first; src <= b.last; ++src) {
    const auto d = static_cast<std::size_t>(src + b.from - b.first);
    // With numberName, only the first byte of each target name is overwritten, with the digit's
    // character, e.g. digit 3 writes '3'.
    if (b.numberName) m[RecordOfs(static_cast<int>(d))] = static_cast<std::uint8_t>('0' + b.digit);
    // With markFirst, the target of the first source channel is coloured green (50, 250, 50)
    // instead of grey.
    const bool green = b.markFirst && src == b.first;
    state.SplitColorR[d] = green ? 50 : grey;
    state.SplitColorG[d] = green ? 250 : grey;
    state.SplitColorB[d] = green ? 50 : grey;
  }
  return true;
}

}  // namespace orvi
