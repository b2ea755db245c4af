#include "output/DmxLine.h"

namespace orvi {

void SborDmxStroki(DmxLineArray& line, const TickInputs& in) {
  const bool fade = in.crossfade == CrossfadeMode::Faders ||
                    (in.crossfade == CrossfadeMode::Automat && in.playMode);
  if (fade) {
    const auto& steps = in.crossfade == CrossfadeMode::Faders ? in.fadeSteps : in.autoStep;
    for (int c = 1; c <= ChannelCount; ++c) line[c] = FadeToward(line[c], in.sceneLevels[c], steps[c]);
  } else {
    for (int c = 1; c <= ChannelCount; ++c) line[c] = in.sceneLevels[c];
  }
  OutJobAvtomats(line, in);
}

void OutJobAvtomats(DmxLineArray& line, const TickInputs& in) {
  for (const AutomatOutput& a : in.automats) {
    if (!a.active) continue;
    const int p = a.position > 250 ? 250 : a.position;
    for (int i = 0; i < 4; ++i) line[p + 1 + i] = a.levels[i];
  }
}

namespace {

void ApplyPicture(DmxLineArray& line, const TickInputs& in, int k) {
  const std::uint8_t* pic = in.staticPictures.data() + StaticPictureSize * k;
  for (int i = 0; i < ChannelTableSize; ++i)
    if (pic[i] == 1) line[i] = pic[ChannelTableSize + i];
}

}  // namespace

void CheckBoxManualScrollBar(DmxLineArray& line, const TickInputs& in) {
  for (int k = 1; k <= StripCount; ++k)
    if (in.stripSelected[k - 1]) line[in.stripOffset + k] = in.faders[k - 1];
}

void ManualDmx(DmxLineArray& line, const TickInputs& in) {
  // Slot 0, the start code, is 0 unless a picture sets it in this tick: receivers drop every frame
  // with another start code, so a released picture must not leave its level there.
  line[0] = 0;
  for (int k = 0; k < PictureSwitches; ++k)
    if (in.pictureOn[k]) ApplyPicture(line, in, k);
  if (in.manual) CheckBoxManualScrollBar(line, in);
  // Slot 256 carries only the pad's Y level for channel 255, in the ticks where the pad writes it.
  line[ChannelTableSize] = 0;
  if (in.padPriority) {
    for (int i = 0; i < ChannelTableSize; ++i) {
      if (in.selectFlags[i] != 1) continue;
      line[i] = in.padX;
      line[i + 1] = in.padY;
    }
  }
  if (in.blackout)
    for (int i = 0; i <= ChannelTableSize; ++i) line[i] = 0;
  if (in.macrosOut) ApplyPicture(line, in, MacrosPicture);
}

void Recode(const DmxLineArray& line, const TickInputs& in, DmxLineArray& sent) {
  for (int k = 0; k < ChannelTableSize; ++k) {
    const std::uint16_t v = in.coderTab[k];
    sent[k] = v <= ChannelCount ? line[v] : 0;
  }
  for (int k = ChannelTableSize; k < DmxSlots; ++k) sent[k] = line[k];
}

}  // namespace orvi
