/*
 * Edits the show image in place: each scene is a SceneSize-byte block found by RaschetAdr, and the
 * header bytes at HdrCurScenePos and HdrLastScenePos pick the current and the last scene. The
 * block copies take scene numbers from 1, check the target range first and read their source
 * before writing.
 */
#include "show/SceneList.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvi {
namespace {

// The number is cast to a byte, so it addresses scenes 0..255 by index.
std::uint8_t* Scene(ShowImage& show, int scene) { return show.data() + RaschetAdr(static_cast<std::uint8_t>(scene)); }

}  // namespace

void CopyPredScena(ShowImage& show) {
  const int cur = show[HdrCurScenePos];
  if (cur != 0) std::copy_n(Scene(show, cur - 1), SceneSize, Scene(show, cur));
}

void ClearScena(ShowImage& show) { std::fill_n(Scene(show, show[HdrCurScenePos]), SceneSize, std::uint8_t{0}); }

void InsertNewScena(ShowImage& show) {
  const int cur = show[HdrCurScenePos];
  if (cur == SceneMax) return;
  show[HdrCurScenePos] = static_cast<std::uint8_t>(cur + 1);
  // At current 3 the new current is 4: old scene 4 moves to 5, scene 4 gets scene 3's channel
  // bytes, and scene 3 is left unchanged.
  const std::size_t a = static_cast<std::size_t>(RaschetAdr(static_cast<std::uint8_t>(cur + 1)));
  // Upwards by one scene, from the spare byte down; byte 0 of the new scene keeps its value.
  for (std::size_t j = ShowLastIndex; j > a; --j) show[j] = show[j - SceneSize];
  // The last scene grows by one but stays at SceneMax, since the scene shifted past the end is
  // dropped.
  show[HdrLastScenePos] = static_cast<std::uint8_t>(std::min(show[HdrLastScenePos] + 1, SceneMax));
}

void DeleteScena(ShowImage& show) {
  const int cur = show[HdrCurScenePos];
  const int last = show[HdrLastScenePos];
  std::uint8_t* at = Scene(show, cur);
  std::uint8_t* end = show.data() + ShowFileSize;
  std::copy(at + SceneSize, end, at);
  std::fill(end - SceneSize, end + 1, std::uint8_t{0});  // scene 255 and the spare byte
  // The current scene steps back only when it was the last (or past it) and not scene 0; with last
  // = 5 and cur = 5 both become 4.
  if (cur != 0 && cur >= last) show[HdrCurScenePos] = static_cast<std::uint8_t>(cur - 1);
  if (last != 0) show[HdrLastScenePos] = static_cast<std::uint8_t>(last - 1);
}

void SaveToPaste(ShowData& data) {
  std::copy_n(Scene(data.ShowMemory, data.ShowMemory[HdrCurScenePos]), SceneSize, data.PasteScene.begin());
}

void LoadFromPaste(ShowData& data) {
  std::copy_n(data.PasteScene.begin(), SceneSize, Scene(data.ShowMemory, data.ShowMemory[HdrCurScenePos]));
}

bool AutoAddScene(ShowImage& show) {
  const int cur = show[HdrCurScenePos];
  // Adds only when the current scene is past the last one: with last = 5 and cur = 6, scene 6
  // becomes a copy of scene 5 and last becomes 6.
  if (cur <= show[HdrLastScenePos] || cur == 0) return false;
  std::copy_n(Scene(show, cur - 1), SceneSize, Scene(show, cur));
  show[HdrLastScenePos] = static_cast<std::uint8_t>(cur);
  return true;
}

bool ChannelBlockCopy(ShowImage& show, int scene, int first, int last, int target) {
  // Checked before the empty case: first = 10, last = 20, target = 250 would end at 260, past
  // channel 255, and is refused.
  if (target + (last - first) > ChannelCount) return false;
  if (last < first) return true;
  // The whole block is read before it is written, so a target inside it gets the block itself.
  std::uint8_t* s = Scene(show, scene);
  std::memmove(s + target, s + first, static_cast<std::size_t>(last - first + 1));
  return true;
}

bool ChannelBlockCopyAllScenes(ShowImage& show, int first, int last, int target) {
  if (target + (last - first) > ChannelCount) return false;
  // The range was checked once above, so none of these per-scene calls can refuse.
  for (int scene = 0; scene < SceneCount; ++scene) ChannelBlockCopy(show, scene, first, last, target);
  return true;
}

BlockRefusal ChannelsInScenesCopy(ShowImage& show, int first, int last, int target, int sceneFirst,
                                  int sceneLast, int sceneTarget) {
  if (target + (last - first) > ChannelCount) return BlockRefusal::Channels;
  if (sceneTarget + (sceneLast - sceneFirst) > SceneCount) return BlockRefusal::Scenes;
  if (last < first || sceneLast < sceneFirst) return BlockRefusal::None;
  // The source levels are taken first, so overlapping scene ranges copy what was there.
  const int channels = last - first + 1;
  std::vector<std::uint8_t> levels;
  for (int k = sceneFirst; k <= sceneLast; ++k) {
    // Scene k counts from 1, so scene 1 is index 0; the buffer holds the levels scene after scene,
    // `channels` bytes each.
    const std::uint8_t* s = Scene(show, k - 1);
    levels.insert(levels.end(), s + first, s + first + channels);
  }
  for (int k = sceneFirst; k <= sceneLast; ++k)
    std::copy_n(levels.begin() + (k - sceneFirst) * channels, channels,
                Scene(show, sceneTarget + (k - sceneFirst) - 1) + target);
  return BlockRefusal::None;
}

BlockRefusal SceneBlockCopy(ShowImage& show, int sceneFirst, int sceneLast, int sceneTarget) {
  if (sceneTarget + (sceneLast - sceneFirst) > SceneCount) return BlockRefusal::Scenes;
  if (sceneLast < sceneFirst) return BlockRefusal::None;
  const int count = sceneLast - sceneFirst + 1;
  // Buffering the whole source keeps overlapping ranges correct: scenes 1..3 onto 2..4 copy the
  // old 1..3.
  const std::vector<std::uint8_t> scenes(Scene(show, sceneFirst - 1), Scene(show, sceneFirst - 1) + count * SceneSize);
  std::copy(scenes.begin(), scenes.end(), Scene(show, sceneTarget - 1));
  // With sceneTarget 10 and count 3 the written scenes are 10..12, indices 9..11, so lastWritten
  // is 11; HdrLastScenePos only ever grows here.
  const int lastWritten = sceneTarget + count - 2;  // index
  if (lastWritten > show[HdrLastScenePos]) show[HdrLastScenePos] = static_cast<std::uint8_t>(lastWritten);
  return BlockRefusal::None;
}

}  // namespace orvi
