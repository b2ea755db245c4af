// The arithmetic of playback: the tempo and its label, the scene advance with its wrap, the steps of
// the automatic crossfade, the show clock and the texts it writes every second. No timers here:
// the windows own them and call these on each tick.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "show/ShowMemory.h"

namespace orvi {

// Tempo T of the tempo bar; the sequencer interval is T*T ms.
constexpr int TempoMin = 10;
constexpr int TempoMax = 170;
// The sequencer timer's interval before the first TempStatus.
constexpr int SequencerStartIntervalMs = 1000;

struct TempoSetting {
  int IntervalMs;     // T*T, 100..28,900
  std::string Label;  // 60000 div interval + "  Сцен/мин "
};

// `TempStatus`: takes HdrTempo limited to 10..170, stores the limited value back and gives the
// interval and the tempo label. The window sets the timer interval only when it differs.
TempoSetting TempStatus(ShowImage& show);

// `AutoStep`: 513 entries indexed by channel; 1..255 are used. All 0 until the first advance.
using AutoStepTable = std::array<std::uint8_t, DmxSlots>;
using SceneLevels = std::array<std::uint8_t, SceneSize>;

// The 256 bytes of scene `scene` (index = channel; byte 0 is not a channel).
SceneLevels SceneLevelsOf(const ShowImage& show, std::uint8_t scene);

struct SceneAdvance {
  SceneLevels Previous;  // the levels of the scene that was current before the advance
  bool Wrapped;          // HdrCurScene went back to 0: run the conveyor step when a run button is down
};

// Step of the sequencer while playing: HdrCurScene + 1 while it is below HdrLastScene, else 0
// (also when it stands beyond the last scene). The previous levels are taken here, before a
// conveyor step may replace the show, and are the fade's starting point in both cases.
SceneAdvance AdvanceScene(ShowImage& show);

// The output tick's period: a fade of n ticks spans n * OutputTickMs.
constexpr int OutputTickMs = 50;

// n = intervalMs div OutputTickMs, limited to 1..255.
int AutoStepDivisor(int intervalMs);

// Entries 1..255: |current level - previous level| div n, at least 1, where the current levels are
// those of HdrCurScene in `show` (after the advance and any conveyor step). Entry 0 and 256..512
// are not touched.
void ComputeAutoStep(const SceneLevels& previous, const ShowImage& show, int intervalMs,
                     AutoStepTable& autoStep);

// The show clock, counting from program start and from every play and stop.
struct ShowClock {
  std::int32_t Hours = 0;    // 0..23
  std::int32_t Minutes = 0;  // 0..59
  std::int32_t Seconds = 0;  // 0..59

  void CountSecond();  // one second on; 23:59:59 rolls over to 0:0:0
  void Reset() { Hours = Minutes = Seconds = 0; }
};

// The clock's label: "Шоу   = 1ч 2м 3с " for LabelTimeShou while playing, else
// "Паузa = 1ч 2м 3с " for LabelTimePause (the other label keeps its text).
std::string ShowClockLabel(const ShowClock& clock, bool playing);

// `CaptionPrefix` until the show clock's first second.
inline constexpr char CaptionPrefixAtStart[] = " Initalization ";

struct ClockSecondTexts {
  std::string CaptionPrefix;  // the new `CaptionPrefix`
  std::string StatusPanel;    // the new text of status panel 0
};

// What the show clock writes every second: DEMO ticked gives "DEMO mode: " and "    DEMO MODE ";
// else an open interface gives "Orvelina v5.4.1 " and an empty panel; else " DEMO MODE: " and
// the USB link's status text.
ClockSecondTexts ShowClockTexts(bool demoTicked, bool usbOpened,
                                std::string_view interfaceStatusText);

// Start-scene preset: the bar starts at position 0 and position p presets scene p + 1.
constexpr int ScenHandStartPosition = 0;
std::string ScenHandLabel(int position);  // "Уст " + (position + 1)

// Transport hints naming the keyboard map's keys ("=" / "+" plays, "-" stops).
inline constexpr char PlayHint[] = "Запустить Шоу - горячая кнопка /+/ ";
inline constexpr char StopHint[] = "Остановить Шоу - горячая кнопка /-/ ";

}  // namespace orvi
