#include "output/TickInputs.h"

#include <algorithm>

#include "show/ConsoleState.h"

namespace orvi {

TickInputs BuildTickInputs(const ConsoleState& st, const std::array<AutomatOutput, 2>& automats) {
  TickInputs in;
  const ShowImage& m = st.ShowMemory();
  const ConsoleControls& c = st.Controls;
  const int adr = RaschetAdr(m[HdrCurScenePos]);
  std::copy_n(m.begin() + adr, ChannelTableSize, in.sceneLevels.begin());
  std::copy_n(m.begin() + FadeStepsOfs, ChannelTableSize, in.fadeSteps.begin());
  std::copy_n(st.AutoStep.begin(), ChannelTableSize, in.autoStep.begin());
  in.playMode = st.data.PlayMode;
  in.crossfade = static_cast<CrossfadeMode>(c.Crossfade);
  std::copy_n(m.begin() + StaticPicturesOfs, in.staticPictures.size(), in.staticPictures.begin());
  in.manual = c.Manual;
  in.stripOffset = st.StripOffset;
  in.stripSelected = c.StripSelected;
  in.faders = c.Faders;
  std::copy_n(m.begin() + SelectFlagsOfs, ChannelTableSize, in.selectFlags.begin());
  in.padPriority = c.Pad.PadPriority;
  in.padX = c.Pad.PadOutputX;
  in.padY = c.Pad.PadOutputY;
  std::copy_n(st.CoderTab.begin(), ChannelTableSize, in.coderTab.begin());
  in.automats = automats;
  in.demo = c.Demo;
  in.pictureOn = c.PictureOn;
  in.blackout = c.BlackOut;
  in.macrosOut = c.Output == OutputMode::Macros;
  return in;
}

}  // namespace orvi
