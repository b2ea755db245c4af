/*
 * Tests the show image's scene addressing, its clamped byte access, the empty show and the undo
 * copy. Scrambled fills the image with non-zero, index-dependent bytes. A copy taken before
 * ClearShowData then shows exactly which regions were cleared and which kept. The undo test edits
 * header and scene bytes and empties the show. It then expects RestoreUndoCopy to give back the
 * image remembered at TakeUndoCopy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "show/ShowMemory.h"

using namespace orvi;

namespace {

// An image with every byte set from its index, so a cleared or moved byte shows.
ShowData Scrambled() {
  ShowData d;
  // Each byte is i * 7 + 3 cut to 8 bits: byte 0 holds 3, byte 1 holds 10, byte 37 holds 262 - 256
  // = 6. Neighbouring bytes always differ, so a shifted region shows.
  for (std::size_t i = 0; i < d.ShowMemory.size(); ++i)
    d.ShowMemory[i] = static_cast<std::uint8_t>(i * 7 + 3);
  d.PasteScene.fill(9);
  d.HasFileName = true;
  d.PlayMode = true;
  return d;
}

}  // namespace

TEST(SceneAccess, AddressesCoverTheSceneRegionExactly) {
  // Scenes start at 16384 and take 256 bytes each. Scene 255 starts at 16384 + 65280 = 81664, and
  // its byte 255 is 81919, so the image is 81920 bytes long.
  EXPECT_EQ(RaschetAdr(0), 16384);
  EXPECT_EQ(RaschetAdr(1), 16384 + 256);
  EXPECT_EQ(RaschetAdr(255), 16384 + 256 * 255);
  EXPECT_EQ(RaschetAdr(255) + 255, ShowFileSize - 1);  // last byte of scene 255 ends the file
}

TEST(SceneAccess, DataWriteClampsAndDataReadReadsBack) {
  struct Case { std::int32_t value; std::uint8_t stored; };
  // Values above 255 are stored as 255 and negative ones as 0; 0, 128 and 255 are stored
  // unchanged.
  for (Case c : {Case{300, 255}, Case{-5, 0}, Case{0, 0}, Case{255, 255}, Case{128, 128}}) {
    ShowImage show{};
    DataWrite(show, 7, 200, c.value);
    EXPECT_EQ(DataRead(show, 7, 200), c.stored) << c.value;
    EXPECT_EQ(show[RaschetAdr(7) + 200], c.stored);
  }
}

TEST(SceneAccess, DataWriteXYWritesThePairAfterThePosition) {
  ShowImage show{};
  // At position 253 the pair lands on channels 254 and 255, the last two of the scene. 400 is
  // clamped to 255 and -1 to 0.
  DataWriteXY(show, 3, 253, 400, -1);
  EXPECT_EQ(DataRead(show, 3, 254), 255);
  EXPECT_EQ(DataRead(show, 3, 255), 0);
  DataWriteXY(show, 3, 0, 10, 20);
  EXPECT_EQ(DataRead(show, 3, 1), 10);
  EXPECT_EQ(DataRead(show, 3, 2), 20);
  EXPECT_EQ(DataRead(show, 4, 0), 0);  // nothing spills into the next scene
}

TEST(EmptyShow, ClearsWhatItOwnsAndKeepsNamesAndAutomatCells) {
  ShowData d = Scrambled();
  const ShowImage before = d.ShowMemory;
  ClearShowData(d);
  const ShowImage& m = d.ShowMemory;

  // The first 38 bytes get the file's signature text, and the rest of the first 128 bytes are
  // zeroed apart from the header cells checked next.
  EXPECT_EQ(std::memcmp(m.data(), "it is DMX512 File Orvelina USB Ver 4.3", 38), 0);
  EXPECT_TRUE(std::all_of(m.begin() + 38, m.begin() + 128, [](auto b) { return b == 0; }));
  EXPECT_EQ(m[HdrCurScenePos], 0);
  EXPECT_EQ(m[HdrLastScenePos], 1);
  EXPECT_EQ(m[HdrTempoPos], 44);
  EXPECT_EQ(m[HdrColorOnPos], 1);
  EXPECT_EQ(m[HdrColorRPos], 190);
  EXPECT_EQ(m[HdrColorGPos], 197);
  EXPECT_EQ(m[HdrColorBPos], 190);
  // Bytes 256 to 511 are set to 255, while everything from 4608 to the end is zeroed.
  EXPECT_TRUE(std::all_of(m.begin() + 256, m.begin() + 512, [](auto b) { return b == 255; }));
  EXPECT_TRUE(std::all_of(m.begin() + 4608, m.end(), [](auto b) { return b == 0; }));  // spare byte too
  // Channel names and every other settings cell stay as they were.
  EXPECT_TRUE(std::equal(m.begin() + 512, m.begin() + 4608, before.begin() + 512));
  for (int cell : {128, 129, 130, 134, 135, 136, 137, 142, 143, 144, 145, 146, 147, 148, 149, 150,
                   151, 152, 153, 154, 155, 200, 255})
    EXPECT_EQ(m[cell], before[cell]) << "cell " << cell;
  EXPECT_TRUE(std::all_of(d.PasteScene.begin(), d.PasteScene.begin() + 256, [](auto b) { return b == 0; }));
  EXPECT_FALSE(d.HasFileName);
  EXPECT_FALSE(d.PlayMode);
}

TEST(Undo, RestoreBringsBackTheWholeImageBitForBit) {
  ShowData d = Scrambled();
  TakeUndoCopy(d);
  const ShowImage remembered = d.ShowMemory;
  d.ShowMemory[ShowLastIndex] = 0xAA;                // spare byte
  d.ShowMemory[HdrCurScenePos] = 99;                 // current scene, last scene, tempo
  d.ShowMemory[HdrLastScenePos] = 100;
  d.ShowMemory[HdrTempoPos] = 10;
  DataWrite(d.ShowMemory, 5, 5, 1);
  // ClearShowData leaves the undo copy alone, so the restore still has something to bring back.
  ClearShowData(d);                                  // the undo level survives the empty show
  RestoreUndoCopy(d);
  EXPECT_EQ(d.ShowMemory, remembered);
}
