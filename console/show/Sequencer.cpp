/*
 * Playback arithmetic for the windows' timer ticks: the tempo interval and its label, the scene
 * advance, the per-channel fade steps, and the show clock with its per-second texts.
 */
#include "show/Sequencer.h"

#include <algorithm>
#include <cstdlib>

namespace orvi {

TempoSetting TempStatus(ShowImage& show) {
  const int tempo = std::clamp<int>(show[HdrTempoPos], TempoMin, TempoMax);
  // The limited tempo is written back, so an out-of-range header byte is corrected in the show; T
  // = 10 gives 100 ms and "600  Сцен/мин ", T = 170 gives 28,900 ms and 2.
  show[HdrTempoPos] = static_cast<std::uint8_t>(tempo);
  const int interval = tempo * tempo;
  return {interval, std::to_string(60000 / interval) + "  Сцен/мин "};
}

SceneLevels SceneLevelsOf(const ShowImage& show, std::uint8_t scene) {
  SceneLevels levels;
  const auto begin = show.begin() + RaschetAdr(scene);
  std::copy(begin, begin + SceneSize, levels.begin());
  return levels;
}

SceneAdvance AdvanceScene(ShowImage& show) {
  const std::uint8_t current = show[HdrCurScenePos];
  SceneAdvance step{SceneLevelsOf(show, current), false};
  if (current < show[HdrLastScenePos]) {
    show[HdrCurScenePos] = static_cast<std::uint8_t>(current + 1);
  } else {
    show[HdrCurScenePos] = 0;
    step.Wrapped = true;
  }
  return step;
}

// For example 28,900 ms gives 578 ticks, held to 255; 100 ms gives 2.
int AutoStepDivisor(int intervalMs) { return std::clamp(intervalMs / OutputTickMs, 1, 255); }

void ComputeAutoStep(const SceneLevels& previous, const ShowImage& show, int intervalMs,
                     AutoStepTable& autoStep) {
  const int n = AutoStepDivisor(intervalMs);
  const int base = RaschetAdr(show[HdrCurScenePos]);
  for (int c = 1; c <= ChannelCount; ++c) {
    const int d = std::abs(show[static_cast<std::size_t>(base + c)] - previous[c]);
    // The max keeps every step at least 1, so an unchanged channel (d = 0) still gets step 1; d =
    // 100 with n = 2 gives 50.
    autoStep[c] = static_cast<std::uint8_t>(std::max(d / n, 1));
  }
}

void ShowClock::CountSecond() {
  if (++Seconds < 60) return;
  Seconds = 0;
  if (++Minutes < 60) return;
  Minutes = 0;
  if (++Hours >= 24) Hours = 0;
}

std::string ShowClockLabel(const ShowClock& clock, bool playing) {
  // "Паузa": the fourth letter is a Latin a.
  return std::string(playing ? "Шоу   = " : "Паузa = ") + std::to_string(clock.Hours) + "ч " +
         std::to_string(clock.Minutes) + "м " + std::to_string(clock.Seconds) + "с ";
}

ClockSecondTexts ShowClockTexts(bool demoTicked, bool usbOpened,
                                std::string_view interfaceStatusText) {
  // The checks run in this order, so a ticked DEMO box wins even when the interface is open.
  if (demoTicked) return {"DEMO mode: ", "    DEMO MODE "};
  if (usbOpened) return {"Orvelina v5.4.1 ", ""};
  return {" DEMO MODE: ", std::string(interfaceStatusText)};
}

std::string ScenHandLabel(int position) { return "Уст " + std::to_string(position + 1); }

}  // namespace orvi
