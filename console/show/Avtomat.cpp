/*
 * Computes the running-light automats as plain functions: tempo from a stored cell, four channel
 * levels from a pattern table row, one step with a pass counter that turns the direction, and the
 * page's labels. JobAvtomat ties them together: it moves the step in AvtomatState, then reads the
 * bright and dark cells of the show image to fill `out`.
 */
#include "show/Avtomat.h"

#include <algorithm>
#include <string_view>

#include "show/Channels.h"

namespace orvi {
namespace {

// Pattern rows, one per step: 'B' bright, 'D' dark for channels p+1..p+4.
constexpr std::array<std::array<std::string_view, AvtomatSteps>, AvtomatPatterns> PatternTable = {{
    {"BDDD", "DBDD", "DDBD", "DDDB", "BDDD", "DBDD", "DDBD", "DDDB"},  // one running light
    {"BBDD", "DBBD", "DDBB", "BDDB", "BBDD", "DBBD", "DDBB", "BDDB"},  // two running lights
    {"BBDD", "DDBB", "BBDD", "DDBB", "DBBD", "BDDB", "DBBD", "BDDB"},  // running shadow
    {"BDDD", "BBDD", "BBBD", "BBBB", "DBBB", "DDBB", "DDDB", "DDDD"},  // fill
}};

}  // namespace

AvtomatTempo TempAvtomatStatus(std::uint8_t tempoCell) {
  const int t = tempoCell == 0 ? AvtomatTempoForZero
                               : std::clamp(static_cast<int>(tempoCell), AvtomatTempoMin, AvtomatTempoMax);
  // Cell 10 gives 100 ms and "600 Flash/мин ", and cell 0 runs as 20, giving 400 ms and 150. The
  // clamp keeps t at 5 or more, so the division never sees 0.
  const int interval = t * t;
  return {interval, std::to_string(60000 / interval) + " Flash/мин "};
}

AvtomatLevels AvtomatProgram(int pattern, int step, std::uint8_t bright, std::uint8_t dark) {
  const std::string_view row =
      PatternTable[static_cast<std::size_t>(std::clamp(pattern, 1, AvtomatPatterns) - 1)]
                  [static_cast<std::size_t>(step & (AvtomatSteps - 1))];
  AvtomatLevels levels{};
  // Character i of the row sets channel p+1+i: 'B' gives bright, anything else gives dark.
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = row[i] == 'B' ? bright : dark;
  return levels;
}

void JobAvtomat(AvtomatState& state, const AvtomatSetup& setup, int pattern, const ShowImage& show) {
  state.active = true;
  // The pass is counted when leaving step 3, before the move. For automat 1 (limits 20, 10),
  // passes 0..9 run forward, 10..20 run backward, and 21 resets to 0 and forward again.
  if (state.step == 3) ++state.pass;
  if (state.pass > setup.passLimit) state.pass = 0;
  if (state.pass < setup.reverseFrom) state.step = static_cast<std::uint8_t>((state.step + 1) % AvtomatSteps);
  else state.step = static_cast<std::uint8_t>((state.step + AvtomatSteps - 1) % AvtomatSteps);
  // The levels are read at every step, so a level bar's change shows from the next step.
  state.out = AvtomatProgram(pattern, state.step, show[setup.brightPos], show[setup.darkPos]);
}

std::string AvtomatStepLabel(const AvtomatState& state) {
  // The step is stored as 0..7 and shown as 1..8.
  return "Step = " + std::to_string(state.step + 1);
}

std::string AvtomatChannelsLabel(int position) {
  std::string label = " Каналы ";
  for (int i = 1; i <= AvtomatChannels; ++i) {
    if (i > 1) label += "  ";
    label += std::to_string(position + i);
  }
  return label;
}

std::string AvtomatNameLabel(const ShowImage& show, int position) {
  // Position + 1 is clamped to 1..ChannelCount before the name is read.
  return " Начиная от - " + ChannelName(show, std::clamp(position + 1, 1, ChannelCount));
}

}  // namespace orvi
