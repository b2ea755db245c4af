/*
 * Checks BuildTickInputs, which copies the console state and the two automat outputs into the
 * TickInputs a tick reads. Differences names each field in which two inputs differ. This lets each
 * case show that one change to the state reaches exactly its own field, and that some states reach
 * none. The second test feeds inputs built from the controls straight into ManualDmx to check how
 * the manual strips, the pad, blackout and the M picture combine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/DmxLine.h"
#include "output/TickInputs.h"
#include "show/ConsoleState.h"

using namespace orvi;

namespace {

// The names of the fields in which a and b differ.
std::vector<std::string> Differences(const TickInputs& a, const TickInputs& b) {
  std::vector<std::string> out;
  // Fields are compared with == only, so arrays compare element by element, and the order of these
  // calls fixes the order of the returned names, which the expected lists follow (padX before
  // padY).
  auto field = [&](const char* name, const auto& x, const auto& y) {
    if (!(x == y)) out.emplace_back(name);
  };
  field("sceneLevels", a.sceneLevels, b.sceneLevels);
  field("fadeSteps", a.fadeSteps, b.fadeSteps);
  field("autoStep", a.autoStep, b.autoStep);
  field("playMode", a.playMode, b.playMode);
  field("crossfade", a.crossfade, b.crossfade);
  // Each automat adds its three names, so a change to both automats would list each name twice;
  // the automats case changes only the second and expects each name once.
  for (std::size_t i = 0; i < a.automats.size(); ++i) {
    field("automats.active", a.automats[i].active, b.automats[i].active);
    field("automats.levels", a.automats[i].levels, b.automats[i].levels);
    field("automats.position", a.automats[i].position, b.automats[i].position);
  }
  field("pictureOn", a.pictureOn, b.pictureOn);
  field("staticPictures", a.staticPictures, b.staticPictures);
  field("manual", a.manual, b.manual);
  field("stripOffset", a.stripOffset, b.stripOffset);
  field("stripSelected", a.stripSelected, b.stripSelected);
  field("faders", a.faders, b.faders);
  field("padPriority", a.padPriority, b.padPriority);
  field("padX", a.padX, b.padX);
  field("padY", a.padY, b.padY);
  field("selectFlags", a.selectFlags, b.selectFlags);
  field("blackout", a.blackout, b.blackout);
  field("macrosOut", a.macrosOut, b.macrosOut);
  field("coderTab", a.coderTab, b.coderTab);
  field("demo", a.demo, b.demo);
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

// Each state lands in its own field and in no other; states the tick does not read change nothing.
TEST(BuildTickInputs, EachStateLandsInItsFieldAlone) {
  // change edits the console state or the automat outputs, fields lists the names Differences must
  // return, and holds, when set, checks the copied values.
  struct Case {
    const char* what;
    std::function<void(ConsoleState&, std::array<AutomatOutput, 2>&)> change;
    Strings fields;
    std::function<bool(const TickInputs&)> holds;
  };
  // Cases with no fields and no check are states the tick must not read: the BO output mode alone,
  // the pad pointer, auto-add with the conveyor, and a scene other than the current one; the
  // static pictures case writes the last of sixteen 512-cell pictures, which must reach
  // staticPictures.back().
  const Case cases[] = {
      {"faders", [](ConsoleState& s, auto&) { s.Controls.Faders[0] = 7; s.Controls.Faders[26] = 255; },
       {"faders"}, [](const TickInputs& in) { return in.faders[0] == 7 && in.faders[26] == 255 && in.faders[1] == 0; }},
      {"strip selection", [](ConsoleState& s, auto&) { StripTicks t{}; t[26] = true; s.Controls.StripSelected.Set(t); },
       {"stripSelected"}, [](const TickInputs& in) { return in.stripSelected[26] && !in.stripSelected[0]; }},
      // The selection flags of the show are their own input: a ticked strip is no flag, and a flag no strip.
      {"selection flag", [](ConsoleState& s, auto&) { s.Cell(SelectFlagsOfs + 1) = 1; },
       {"selectFlags"}, [](const TickInputs& in) { return in.selectFlags[1] == 1 && !in.stripSelected[0]; }},
      {"picture switches", [](ConsoleState& s, auto&) { s.Controls.PictureOn[0] = s.Controls.PictureOn[15] = true; },
       {"pictureOn"}, [](const TickInputs& in) { return in.pictureOn[0] && in.pictureOn[15] && !in.pictureOn[1]; }},
      {"blackout", [](ConsoleState& s, auto&) { s.Controls.BlackOut.Set(true); },
       {"blackout"}, [](const TickInputs& in) { return in.blackout; }},
      {"\"M\"", [](ConsoleState& s, auto&) { s.Controls.Output.Set(OutputMode::Macros); },
       {"macrosOut"}, [](const TickInputs& in) { return in.macrosOut; }},
      {"\"BO\"", [](ConsoleState& s, auto&) { s.Controls.Output.Set(OutputMode::BlackOut); }, {}, nullptr},
      {"crossfade Автомат", [](ConsoleState& s, auto&) { s.Controls.Crossfade.Set(1); },
       {"crossfade"}, [](const TickInputs& in) { return in.crossfade == CrossfadeMode::Automat; }},
      {"crossfade Выкл", [](ConsoleState& s, auto&) { s.Controls.Crossfade.Set(2); },
       {"crossfade"}, [](const TickInputs& in) { return in.crossfade == CrossfadeMode::Off; }},
      {"manual", [](ConsoleState& s, auto&) { s.Controls.Manual = true; },
       {"manual"}, [](const TickInputs& in) { return in.manual; }},
      {"demo", [](ConsoleState& s, auto&) { s.Controls.Demo = true; },
       {"demo"}, [](const TickInputs& in) { return in.demo; }},
      {"pad priority", [](ConsoleState& s, auto&) { s.Controls.Pad.PadPriority = true; },
       {"padPriority"}, [](const TickInputs& in) { return in.padPriority; }},
      {"pad output levels", [](ConsoleState& s, auto&) { s.Controls.Pad.PadOutputX = 12; s.Controls.Pad.PadOutputY = 250; },
       {"padX", "padY"}, [](const TickInputs& in) { return in.padX == 12 && in.padY == 250; }},
      // The pointer and the button reach the tick only through the output levels.
      {"pad pointer", [](ConsoleState& s, auto&) {
         s.Controls.Pad.PadMouseX = 30; s.Controls.Pad.PadMouseY = 40; s.Controls.Pad.PadMouseDown = true; },
       {}, nullptr},
      {"auto-add and conveyor", [](ConsoleState& s, auto&) { s.Controls.AutoAdd = true; s.Konveyr.Pos = 9; }, {}, nullptr},
      {"strip offset", [](ConsoleState& s, auto&) { s.StripOffset = 228; },
       {"stripOffset"}, [](const TickInputs& in) { return in.stripOffset == 228; }},
      {"current scene", [](ConsoleState& s, auto&) {
         // The cell at RaschetAdr(3) + 255 becomes sceneLevels[255] only because HdrCurScenePos is
         // set to 3 as well.
         s.ShowMemory()[static_cast<std::size_t>(RaschetAdr(3) + 255)] = 99;
         s.Cell(HdrCurScenePos) = 3; },
       {"sceneLevels"}, [](const TickInputs& in) { return in.sceneLevels[255] == 99; }},
      {"other scene", [](ConsoleState& s, auto&) { s.ShowMemory()[static_cast<std::size_t>(RaschetAdr(1) + 5)] = 99; }, {}, nullptr},
      {"fade steps", [](ConsoleState& s, auto&) { s.Cell(FadeStepsOfs + 255) = 4; },
       {"fadeSteps"}, [](const TickInputs& in) { return in.fadeSteps[255] == 4; }},
      {"automatic steps", [](ConsoleState& s, auto&) { s.AutoStep[255] = 6; s.AutoStep[256] = 6; },
       {"autoStep"}, [](const TickInputs& in) { return in.autoStep[255] == 6; }},
      {"play", [](ConsoleState& s, auto&) { s.data.PlayMode = true; },
       {"playMode"}, [](const TickInputs& in) { return in.playMode; }},
      {"static pictures", [](ConsoleState& s, auto&) { s.Cell(StaticPicturesOfs + 16 * 512 - 1) = 8; },
       {"staticPictures"}, [](const TickInputs& in) { return in.staticPictures.back() == 8; }},
      {"recoding", [](ConsoleState& s, auto&) { s.CoderTab[255] = 3; s.CoderTab[256] = 3; },
       {"coderTab"}, [](const TickInputs& in) { return in.coderTab[255] == 3; }},
      {"automats", [](ConsoleState&, auto& a) { a[1] = {true, {1, 2, 3, 4}, 250}; },
       {"automats.active", "automats.levels", "automats.position"},
       [](const TickInputs& in) { return in.automats[1].active && in.automats[1].levels[3] == 4 && in.automats[1].position == 250; }},
  };
  // Base comes from a default ConsoleState and two default automats; each case starts again from a
  // fresh state, so only its own change can show up in the differences.
  const TickInputs base = BuildTickInputs(*std::make_unique<ConsoleState>(), {});
  for (const Case& c : cases) {
    const auto st = std::make_unique<ConsoleState>();
    std::array<AutomatOutput, 2> automats{};
    c.change(*st, automats);
    const TickInputs in = BuildTickInputs(*st, automats);
    EXPECT_EQ(Differences(base, in), c.fields) << c.what;
    if (c.holds) {
      EXPECT_TRUE(c.holds(in)) << c.what;
    }
  }
}

// The override stage of a tick on the inputs built from the controls: strips held by the manual
// switch, the pad on the show's selection, blackout, and "M" with its picture over blackout.
TEST(BuildTickInputs, ManualPadBlackoutAndMCombineAsTheTickReadsThem) {
  struct Case { bool manual, priority, blackout; OutputMode mode; std::array<int, 5> slots; };
  // Slots: 11 (strip 1: selected, fader 90), 12 (strip 2: fader 80, not selected), 20 and 21 (the
  // pad's pair from the selection flag of 20), 30 (picture "M": 222). The line stands at 5.
  const Case cases[] = {
      {false, false, false, OutputMode::Scene, {5, 5, 5, 5, 5}},
      {true, false, false, OutputMode::Scene, {90, 5, 5, 5, 5}},
      {false, true, false, OutputMode::Scene, {5, 5, 100, 150, 5}},
      {true, true, false, OutputMode::Scene, {90, 5, 100, 150, 5}},
      {false, false, true, OutputMode::BlackOut, {0, 0, 0, 0, 0}},
      {true, true, true, OutputMode::BlackOut, {0, 0, 0, 0, 0}},
      {true, true, true, OutputMode::Macros, {0, 0, 0, 0, 222}},
      {false, false, false, OutputMode::Macros, {5, 5, 5, 5, 222}},  // "BlackOut" unticked while "M" stays down
      {true, true, false, OutputMode::Macros, {90, 5, 100, 150, 222}},
  };
  // ManualDmx runs alone on a line filled with 5, so a slot that keeps 5 was left alone by every
  // override.
  for (const Case& c : cases) {
    const auto owner = std::make_unique<ConsoleState>();
    ConsoleState& st = *owner;
    st.StripOffset = 10;
    // StripTicks{true} ticks only the first strip, so with StripOffset 10 fader 0 drives channel
    // 11 and fader 1's 80 never reaches channel 12.
    st.Controls.StripSelected.Set(StripTicks{true});
    st.Controls.Faders[0] = 90;
    st.Controls.Faders[1] = 80;
    // The selection flag on channel 20 sends padX to 20 and padY to 21 while pad priority is on.
    st.Cell(SelectFlagsOfs + 20) = 1;
    st.Controls.Pad.PadOutputX = 100;
    st.Controls.Pad.PadOutputY = 150;
    // No PictureOn switch is set, so picture 15's level 222 on slot 30 shows only in Macros mode.
    st.Cell(StaticPicturesOfs + 15 * 512 + 30) = 1;
    st.Cell(StaticPicturesOfs + 15 * 512 + 256 + 30) = 222;
    st.Controls.Manual = c.manual;
    st.Controls.Pad.PadPriority = c.priority;
    st.Controls.BlackOut.Set(c.blackout);
    // Blackout comes from the BlackOut control and macrosOut from the Macros mode: Macros with
    // blackout leaves only 222, while Macros without it lays 222 over strips and pad.
    st.Controls.Output.Set(c.mode);
    DmxLineArray line{};
    line.fill(5);
    ManualDmx(line, BuildTickInputs(st, {}));
    const std::array<int, 5> slots{line[11], line[12], line[20], line[21], line[30]};
    EXPECT_EQ(slots, c.slots) << c.manual << c.priority << c.blackout << int(c.mode);
  }
}
