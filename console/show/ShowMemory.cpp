/*
 * Implements the byte-level helpers of the show image: scene addressing with levels limited to
 * 0..255, the empty show, and the static-pictures stash that is swapped out of and back into the
 * image. ImageAsWritten copies the image and, while the stash is held, puts it back into the copy,
 * so saves store the stashed regions rather than the window's edit buffer. The undo level is a
 * plain whole-image copy in each direction.
 */
#include "show/ShowMemory.h"

#include <algorithm>
#include <cstring>

namespace orvi {
namespace {

// Copies the text without its terminating NUL; the remaining bytes stay zero from the
// value-initialised array.
constexpr std::array<std::uint8_t, ShowHeaderTextSize> MakeHeaderTemplate() {
  constexpr char text[] = "it is DMX512 File Orvelina USB Ver 4.3";
  std::array<std::uint8_t, ShowHeaderTextSize> h{};
  for (std::size_t i = 0; i + 1 < sizeof(text); ++i) h[i] = static_cast<std::uint8_t>(text[i]);
  return h;
}

// Limits the value before narrowing, so 300 stores 255 and -5 stores 0 rather than wrapping.
std::uint8_t Clamp255(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, LevelMax)); }

}  // namespace

const std::array<std::uint8_t, ShowHeaderTextSize> HeaderTemplate = MakeHeaderTemplate();

std::uint8_t DataRead(const ShowImage& show, std::uint8_t scene, std::uint8_t channel) {
  return show[static_cast<std::size_t>(RaschetAdr(scene) + channel)];
}

void DataWrite(ShowImage& show, std::uint8_t scene, std::uint8_t channel, std::int32_t value) {
  show[static_cast<std::size_t>(RaschetAdr(scene) + channel)] = Clamp255(value);
}

void DataWriteXY(ShowImage& show, std::uint8_t scene, int pairPos, std::int32_t x, std::int32_t y) {
  // pairPos is limited to 0..253 so that base + 2 stays inside the scene: scene 1 with pairPos 253
  // writes bytes 16640 + 254 and 16640 + 255, its last channel.
  const int p = std::clamp(pairPos, 0, 253);
  const std::size_t base = static_cast<std::size_t>(RaschetAdr(scene) + p);
  show[base + 1] = Clamp255(x);
  show[base + 2] = Clamp255(y);
}

void ClearShowData(ShowData& data) {
  ShowImage& m = data.ShowMemory;
  data.PasteScene.fill(0);
  // Fade steps become FadeStepJump. The fill from 4608 to the end clears static pictures,
  // selection flags, scenes and the spare byte, while channel names at 512..4607 are left
  // untouched.
  std::fill(m.begin() + FadeStepsOfs, m.begin() + FadeStepsOfs + ChannelTableSize, FadeStepJump);
  std::fill(m.begin() + StaticPicturesOfs, m.end(), std::uint8_t{0});
  std::copy(HeaderTemplate.begin(), HeaderTemplate.end(), m.begin() + ShowHeaderTextOfs);
  data.HasFileName = false;
  m[HdrColorRPos] = EmptyShowColorR;
  m[HdrColorGPos] = EmptyShowColorG;
  m[HdrColorBPos] = EmptyShowColorB;
  m[HdrColorOnPos] = 1;
  data.PlayMode = false;
  m[HdrTempoPos] = EmptyShowTempo;
  m[HdrCurScenePos] = 0;
  m[HdrLastScenePos] = EmptyShowLastScene;
}

namespace {

// The three stashed regions, in the order of StaticSaveArea.
constexpr int StashedRegions[3] = {RaschetAdr(0), FadeStepsOfs, SelectFlagsOfs};

}  // namespace

StaticStash TakeStaticStash(const ShowImage& show) {
  StaticStash stash;
  for (std::size_t r = 0; r < 3; ++r)
    std::copy_n(show.begin() + StashedRegions[r], ChannelTableSize, stash.StaticSaveArea.begin() + ChannelTableSize * r);
  stash.StaticSaveCurScene = show[HdrCurScenePos];
  return stash;
}

void PutStaticStashBack(const StaticStash& stash, ShowImage& show) {
  for (std::size_t r = 0; r < 3; ++r)
    std::copy_n(stash.StaticSaveArea.begin() + ChannelTableSize * r, ChannelTableSize, show.begin() + StashedRegions[r]);
  show[HdrCurScenePos] = stash.StaticSaveCurScene;
}

ShowImage ImageAsWritten(const ShowData& data) {
  ShowImage image = data.ShowMemory;
  if (data.StaticEdit) PutStaticStashBack(*data.StaticEdit, image);
  return image;
}

void TakeUndoCopy(ShowData& data) { data.UndoMemory = data.ShowMemory; }

void RestoreUndoCopy(ShowData& data) { data.ShowMemory = data.UndoMemory; }

}  // namespace orvi
