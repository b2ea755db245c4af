// The two four-channel running-light automats: their settings cells, tempo, stepping and the four
// bright/dark patterns. Plain C++; the automats page owns the timers and the controls and calls
// these on each timer event and refresh.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "show/ShowMemory.h"

namespace orvi {

constexpr int AvtomatCount = 2;
constexpr int AvtomatChannels = 4;     // channels p+1 .. p+4
constexpr int AvtomatSteps = 8;        // steps 0..7, shown as 1..8
constexpr int AvtomatPatterns = 4;     // patterns 1..4
constexpr int AvtomatTempoMin = 5;     // tempo bar range; one step every t*t ms
constexpr int AvtomatTempoMax = 50;
constexpr int AvtomatTempoBarStart = 10;
constexpr int AvtomatTempoForZero = 20;  // a stored tempo of 0 runs as 20
constexpr int AvtomatChannelMax = 250;   // p: the last position drives channels 251..254
constexpr int AvtomatLevelBarStart = 127;
constexpr int AvtomatStartIntervalMs = 1000;  // until the first tempo status

// Settings cells of one automat and the two limits of its stepping.
struct AvtomatSetup {
  std::uint8_t tempoPos, channelPos, modePos, brightPos, darkPos;
  std::uint8_t passLimit;    // the pass counter returns to 0 above it
  std::uint8_t reverseFrom;  // forward while the pass counter is below it, backward from it on
};

constexpr std::array<AvtomatSetup, AvtomatCount> AvtomatSetups = {{
    {HdrAvt1TempoPos, HdrAvt1ChannelPos, HdrAvt1ModePos, HdrAvt1BrightPos, HdrAvt1DarkPos, 20, 10},
    {HdrAvt2TempoPos, HdrAvt2ChannelPos, HdrAvt2ModePos, HdrAvt2BrightPos, HdrAvt2DarkPos, 24, 12},
}};

using AvtomatLevels = std::array<std::uint8_t, AvtomatChannels>;

// What an automat keeps between steps (not saved; never reset after program start).
struct AvtomatState {
  std::uint8_t step = 0;  // 0..7
  std::uint8_t pass = 0;  // steps started at step 3
  bool active = false;    // the output tick overlays `out` while set
  AvtomatLevels out{};    // levels of channels p+1 .. p+4
};

// One automat as the operator set it, beside its stepping state.
struct AvtomatRun {
  AvtomatState State;
  std::uint8_t Position = 0;  // the channel bar: channels Position+1 .. Position+4
  int Pattern = 1;            // the pattern whose button is down (1..4)
  bool Together = false;      // "С основным": steps while the show plays
  bool Alone = false;         // "Пуск самостоятельно": steps by itself
  bool Steps(bool playing) const { return Alone || (Together && playing); }
};

struct AvtomatTempo {
  int IntervalMs;     // t*t, 25..2500
  std::string Label;  // 60000 div interval + " Flash/мин "
};

// The tempo status of a tempo cell: 0 runs as 20, other values within 5..50. The cell itself is
// not changed.
AvtomatTempo TempAvtomatStatus(std::uint8_t tempoCell);

// The four patterns (shared by both automats): levels of channels p+1..p+4 at `step` (0..7) of
// pattern 1..4, with bright level `bright` and dark level `dark`. A pattern outside 1..4 counts as
// the nearest of them.
AvtomatLevels AvtomatProgram(int pattern, int step, std::uint8_t bright, std::uint8_t dark);

// One step of an automat with pattern `pattern`: sets the active flag, counts the pass, moves the
// step forward or backward and sets the output levels from the bright and dark cells of `show`.
void JobAvtomat(AvtomatState& state, const AvtomatSetup& setup, int pattern, const ShowImage& show);

// "Step = " and the step shown 1..8.
std::string AvtomatStepLabel(const AvtomatState& state);
// " Каналы " and the four channel numbers p+1..p+4, two blanks apart.
std::string AvtomatChannelsLabel(int position);
// " Начиная от - " and the stored name of channel p+1 up to its first NUL byte (all 16 bytes when
// it has none), decoded from Windows-1251.
std::string AvtomatNameLabel(const ShowImage& show, int position);

}  // namespace orvi
