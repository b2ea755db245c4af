// The show as one byte image: regions, settings cells, scene addressing, the empty show and the
// single undo level. Plain C++; the windows and the output tick build on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace orvi {

// Last index of the image; every whole-image copy covers 0..ShowLastIndex inclusive.
constexpr int ShowLastIndex = 81920;
// The show file is bytes 0..ShowFileSize-1; byte 81920 is a spare byte outside the file.
constexpr int ShowFileSize = 81920;

using ShowImage = std::array<std::uint8_t, ShowLastIndex + 1>;

// Region offsets.
constexpr int ShowHeaderTextOfs = 0;
constexpr int ShowHeaderTextSize = 128;
constexpr int FadeStepsOfs = 256;
constexpr int ChannelNamesOfs = 512;
constexpr int ChannelNameSize = 16;
constexpr int StaticPicturesOfs = 4608;
constexpr int StaticPictureSize = 512;   // 256 member flags, then 256 levels
constexpr int StaticPictureCount = 16;
constexpr int SelectFlagsOfs = 12800;
constexpr int ScenesOfs = 16384;
constexpr int SceneSize = 256;
constexpr int SceneCount = 256;
constexpr int SceneMax = SceneCount - 1;  // scenes 0..255

// A per-channel table (a scene, the fade steps, the selection flags, a static picture's flags or
// levels) holds one byte per index 0..255; index 0 is no channel, channels are 1..ChannelCount.
constexpr int ChannelTableSize = 256;
constexpr int ChannelCount = ChannelTableSize - 1;
constexpr int LevelMax = 255;  // a channel's level is 0..255

// The DMX line: slot 0 the start code, slots 1..512 the channel levels.
constexpr int DmxChannels = 512;
constexpr int DmxSlots = DmxChannels + 1;

// Settings cells.
constexpr std::uint8_t HdrCurScenePos = 131;
constexpr std::uint8_t HdrLastScenePos = 132;
constexpr std::uint8_t HdrTempoPos = 133;
constexpr std::uint8_t HdrSelRatePos = 136;
constexpr std::uint8_t HdrStartBytePos = 137;
constexpr std::uint8_t HdrColorOnPos = 138;
constexpr std::uint8_t HdrColorRPos = 139;
constexpr std::uint8_t HdrColorGPos = 140;
constexpr std::uint8_t HdrColorBPos = 141;
constexpr std::uint8_t HdrAvt1TempoPos = 145;
constexpr std::uint8_t HdrAvt1ChannelPos = 146;
constexpr std::uint8_t HdrAvt1ModePos = 147;
constexpr std::uint8_t HdrAvt1BrightPos = 148;
constexpr std::uint8_t HdrAvt1DarkPos = 149;
constexpr std::uint8_t HdrAvt2TempoPos = 150;
constexpr std::uint8_t HdrAvt2ChannelPos = 151;
constexpr std::uint8_t HdrAvt2ModePos = 152;
constexpr std::uint8_t HdrAvt2BrightPos = 153;
constexpr std::uint8_t HdrAvt2DarkPos = 154;

// Values the empty show stores.
constexpr std::uint8_t EmptyShowTempo = 44;
constexpr std::uint8_t EmptyShowLastScene = 1;
constexpr std::uint8_t EmptyShowColorR = 190;
constexpr std::uint8_t EmptyShowColorG = 197;
constexpr std::uint8_t EmptyShowColorB = 190;
constexpr std::uint8_t FadeStepJump = 255;

// "it is DMX512 File Orvelina USB Ver 4.3" followed by NUL bytes up to 128.
extern const std::array<std::uint8_t, ShowHeaderTextSize> HeaderTemplate;

// Offset of scene `scene` in the image.
constexpr std::int32_t RaschetAdr(std::uint8_t scene) { return ScenesOfs + SceneSize * scene; }

std::uint8_t DataRead(const ShowImage& show, std::uint8_t scene, std::uint8_t channel);
// Stores `value` limited to 0..255.
void DataWrite(ShowImage& show, std::uint8_t scene, std::uint8_t channel, std::int32_t value);
// Stores x at channel pairPos + 1 and y at channel pairPos + 2 of `scene`, each limited to 0..255;
// pairPos is the beam editor's pair selector position (0..253) at the time of the call.
void DataWriteXY(ShowImage& show, std::uint8_t scene, int pairPos, std::int32_t x, std::int32_t y);

// What the static-pictures window takes over while it is open and puts back when it closes:
// scene 0, the fade steps and the selection flags (256 bytes each, in this order) and the
// current scene number.
struct StaticStash {
  std::array<std::uint8_t, 3 * ChannelTableSize> StaticSaveArea{};
  std::uint8_t StaticSaveCurScene = 0;
};
StaticStash TakeStaticStash(const ShowImage& show);
void PutStaticStashBack(const StaticStash& stash, ShowImage& show);

// The show data the windows share: the image, the undo level and the one-scene paste buffer,
// with the flags the empty show resets.
struct ShowData {
  ShowImage ShowMemory{};
  ShowImage UndoMemory{};
  std::array<std::uint8_t, 513> PasteScene{};
  bool HasFileName = false;
  bool PlayMode = false;
  // Held from the opening of the static-pictures window to its closing.
  std::optional<StaticStash> StaticEdit;
};

// The show as every save writes it (Save, Save as, the autosave, the exit's save): the image with
// the static-pictures window's stash put back while that window is open, so a save never stores
// its edit buffer. Memory stays as it is.
ShowImage ImageAsWritten(const ShowData& data);

// The data steps of the empty show: paste buffer cleared, every fade step 255, bytes 4608..81920
// cleared, the identification text, no file name for a plain save, window colour 190/197/190 on,
// not playing, tempo 44, current scene 0, last scene 1. Channel names and the other settings cells
// stay. (The output line, the buttons and the pages are the caller's part.)
void ClearShowData(ShowData& data);

// The undo level: a full copy of the image, spare byte included, and its restore.
void TakeUndoCopy(ShowData& data);
void RestoreUndoCopy(ShowData& data);

}  // namespace orvi
