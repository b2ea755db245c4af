// The operator's control states that the output tick and the operations read: the strips, the
// picture switches, the output mode and blackout, the crossfade mode, the manual and demo
// switches, auto-add, the pad, the keyboard map switch and the colour change after Save as. Each control's handler writes its state
// here. The states that more than one control or code sets are observable controls: whoever
// changes one sets it here, and the widgets showing it follow its change.
#pragma once

#include <array>
#include <cstdint>

#include "show/Control.h"
#include "show/ScanPad.h"

namespace orvi {

constexpr int StripCount = 27;  // strips on the fader page
constexpr int StripOffsetMax = ChannelCount - StripCount;  // the last strip shows channel 255
constexpr int PictureSwitches = StaticPictureCount;  // one switch per static picture
constexpr int MacrosPicture = PictureSwitches - 1;  // "M" puts out the last picture

// The output mode buttons "On", "M", "BO": exactly one is down.
enum class OutputMode : std::uint8_t { Scene, Macros, BlackOut };

// The ticks of the selection boxes of the visible strips, by strip k - 1.
using StripTicks = std::array<bool, StripCount>;

struct ConsoleControls {
  std::array<std::uint8_t, StripCount> Faders{};      // ScrollBar1..27
  Control<StripTicks> StripSelected;                 // CheckBox1..27
  std::array<bool, PictureSwitches> PictureOn{};     // CheckBoxChs1 .. CheckBoxChsM
  Control<bool> BlackOut;                            // "BlackOut"
  Control<OutputMode> Output{OutputMode::Scene};     // "On", "M", "BO"
  // The item of "Плавность перехода  сцен ": 0 "Фейдера", 1 "Автомат", 2 "Выкл".
  Control<std::uint8_t> Crossfade;
  // The rate bar position whose fade time "Плавность" shows: the last one moved on either page.
  Control<int> RateShown{-1};
  bool Manual = false;   // "Ручное управление"
  bool Demo = false;     // "Работа в DEMO режиме"
  bool AutoAdd = false;  // "Разрешить автодобавление сцен"
  PadState Pad;
  Control<bool> KeyPreview{true};  // "Включить клавиатуру": the keyboard map sees the keys
  bool ColorAuto = false;   // "Менять цвет автоматически" after each Save as
};

}  // namespace orvi
