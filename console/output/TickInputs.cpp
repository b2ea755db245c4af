/*
 * Builds the plain value the output tick reads from the console state. The current scene's levels,
 * the fade steps, the static pictures and the select flags are copied out of show memory; the
 * automatic steps and the recoding table come from the state's own arrays, and the rest from the
 * controls. AutomatOutputs gathers the two automat runs into the array that BuildTickInputs stores
 * unchanged.
 */
#include "output/TickInputs.h"

#include <algorithm>

#include "show/ConsoleState.h"

namespace orvi {

TickInputs BuildTickInputs(const ConsoleState& st, const std::array<AutomatOutput, 2>& automats) {
  TickInputs in;
  const ShowImage& m = st.ShowMemory();
  const ConsoleControls& c = st.Controls;
  // copy_n checks no bounds, so the address RaschetAdr gives must leave ChannelTableSize cells of
  // the show image after it.
  const int adr = RaschetAdr(m[HdrCurScenePos]);
  std::copy_n(m.begin() + adr, ChannelTableSize, in.sceneLevels.begin());
  std::copy_n(m.begin() + FadeStepsOfs, ChannelTableSize, in.fadeSteps.begin());
  std::copy_n(st.AutoStep.begin(), ChannelTableSize, in.autoStep.begin());
  in.playMode = st.data.PlayMode;
  // The raw control value is cast directly: 0, 1 and 2 give Faders, Automat and Off.
  in.crossfade = static_cast<CrossfadeMode>(c.Crossfade.Get());
  std::copy_n(m.begin() + StaticPicturesOfs, in.staticPictures.size(), in.staticPictures.begin());
  in.manual = c.Manual;
  in.stripOffset = st.StripOffset;
  in.stripSelected = c.StripSelected.Get();
  in.faders = c.Faders;
  std::copy_n(m.begin() + SelectFlagsOfs, ChannelTableSize, in.selectFlags.begin());
  in.padPriority = c.Pad.PadPriority;
  in.padX = c.Pad.PadOutputX;
  in.padY = c.Pad.PadOutputY;
  std::copy_n(st.CoderTab.begin(), ChannelTableSize, in.coderTab.begin());
  in.automats = automats;
  in.demo = c.Demo;
  in.pictureOn = c.PictureOn;
  in.blackout = c.BlackOut.Get();
  // Only OutputMode::Macros sets the flag; every other output mode leaves it false.
  in.macrosOut = c.Output.Get() == OutputMode::Macros;
  return in;
}

std::array<AutomatOutput, 2> AutomatOutputs(const ConsoleState& st) {
  std::array<AutomatOutput, 2> out{};
  for (std::size_t a = 0; a < out.size(); ++a) {
    const AvtomatRun& run = st.Automats[a];
    out[a].active = run.State.active;
    out[a].levels = run.State.out;
    out[a].position = run.Position;
  }
  return out;
}

}  // namespace orvi
