#include <gtest/gtest.h>

#include <vector>

#include "show/SceneList.h"

using namespace orvi;

namespace {

// A show of `scenes` scenes whose scene s holds s + 1 in every channel (byte 0 included).
ShowImage Numbered(int scenes, int current) {
  ShowImage m{};
  for (int s = 0; s < 256; ++s)
    for (int c = 0; c < 256; ++c) m[RaschetAdr(static_cast<std::uint8_t>(s)) + c] = s < scenes ? static_cast<std::uint8_t>(s + 1) : 0;
  m[HdrLastScenePos] = static_cast<std::uint8_t>(scenes - 1);
  m[HdrCurScenePos] = static_cast<std::uint8_t>(current);
  return m;
}

int Level(const ShowImage& m, int scene, int channel) { return m[RaschetAdr(static_cast<std::uint8_t>(scene)) + channel]; }

}  // namespace

TEST(SceneList, InsertAndDeleteMoveTheLaterScenes) {
  ShowImage m = Numbered(5, 1);  // scene 2 as shown is current
  InsertNewScena(m);
  EXPECT_EQ(m[HdrCurScenePos], 2);
  EXPECT_EQ(m[HdrLastScenePos], 5);
  const int expected[] = {1, 2, 2, 3, 4, 5, 0};
  for (int s = 0; s < 7; ++s) EXPECT_EQ(Level(m, s, 7), expected[s]) << s;

  DeleteScena(m);  // a middle scene: the index stays and shows the following scene
  EXPECT_EQ(m[HdrCurScenePos], 2);
  EXPECT_EQ(m[HdrLastScenePos], 4);
  EXPECT_EQ(Level(m, 2, 7), 3);
  m[HdrCurScenePos] = 4;  // the last scene: the one before it becomes current
  DeleteScena(m);
  EXPECT_EQ(m[HdrCurScenePos], 3);
  EXPECT_EQ(m[HdrLastScenePos], 3);

  ShowImage one = Numbered(1, 0);
  DeleteScena(one);
  EXPECT_EQ(one[HdrCurScenePos], 0);
  EXPECT_EQ(one[HdrLastScenePos], 0);

  ShowImage full = Numbered(256, 255);
  full[ShowLastIndex] = 9;
  InsertNewScena(full);  // at scene 255 nothing happens
  EXPECT_EQ(full[HdrCurScenePos], 255);
  full[HdrCurScenePos] = 254;
  InsertNewScena(full);
  EXPECT_EQ(full[HdrLastScenePos], 255);
  EXPECT_EQ(Level(full, 255, 3), 255);  // the old scene 255 is lost
  full[HdrCurScenePos] = 0;
  DeleteScena(full);
  EXPECT_EQ(Level(full, 255, 3), 0);  // the freed last scene is empty
  EXPECT_EQ(full[ShowLastIndex], 0);
}

TEST(SceneList, PreviousCopyClearPasteAndAutoAdd) {
  ShowData d;
  d.ShowMemory = Numbered(8, 6);
  SaveToPaste(d);
  d.ShowMemory[HdrCurScenePos] = 1;
  LoadFromPaste(d);
  EXPECT_EQ(Level(d.ShowMemory, 1, 0), 7);  // byte 0 included
  CopyPredScena(d.ShowMemory);
  EXPECT_EQ(Level(d.ShowMemory, 1, 100), 1);
  ClearScena(d.ShowMemory);
  EXPECT_EQ(Level(d.ShowMemory, 1, 0), 0);
  d.ShowMemory[HdrCurScenePos] = 0;
  CopyPredScena(d.ShowMemory);  // nothing before scene 0
  EXPECT_EQ(Level(d.ShowMemory, 0, 5), 1);

  ShowImage m = Numbered(2, 2);
  EXPECT_TRUE(AutoAddScene(m));
  EXPECT_EQ(m[HdrLastScenePos], 2);
  EXPECT_EQ(Level(m, 2, 9), 2);
  EXPECT_FALSE(AutoAddScene(m));
}

TEST(SceneList, ChannelBlockCopiesTheNamedChannelsAsTheyWereAndRefusesPast255) {
  struct Case { int first, last, target; bool done; std::vector<int> from; };
  // from[i]: the source channel whose level lands on channel target + i (levels = channel numbers).
  const Case cases[] = {
      {1, 10, 245, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1, 10, 246, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1, 10, 247, false, {}},
      {1, 10, 5, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},    // a target inside the block, above it
      {5, 14, 1, true, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},  // and below it
      {5, 4, 9, true, {}},
  };
  // Both copies: in one scene, and in every scene (also past the last scene of the show).
  for (bool allScenes : {false, true}) {
    for (const Case& c : cases) {
      ShowImage m{};
      for (int scene : {3, 200})
        for (int ch = 1; ch <= 255; ++ch) m[RaschetAdr(static_cast<std::uint8_t>(scene)) + ch] = static_cast<std::uint8_t>(ch);
      const ShowImage before = m;
      const bool done = allScenes ? ChannelBlockCopyAllScenes(m, c.first, c.last, c.target)
                                  : ChannelBlockCopy(m, 3, c.first, c.last, c.target);
      EXPECT_EQ(done, c.done) << c.target;
      for (int scene : allScenes ? std::vector<int>{3, 200} : std::vector<int>{3}) {
        SCOPED_TRACE(testing::Message() << "all " << allScenes << " scene " << scene << " target " << c.target);
        for (std::size_t i = 0; i < c.from.size(); ++i)
          EXPECT_EQ(Level(m, scene, c.target + static_cast<int>(i)), c.from[i]) << "+" << i;
        // The channels around the target block keep their levels.
        const int past = c.target + static_cast<int>(c.from.size());
        if (c.done && past <= 255) {
          EXPECT_EQ(Level(m, scene, past), past);
        }
        if (c.done && c.target > 1) {
          EXPECT_EQ(Level(m, scene, c.target - 1), c.target - 1);
        }
      }
      if (c.from.empty()) {
        EXPECT_TRUE(m == before);
      }
      if (!allScenes) {
        EXPECT_EQ(Level(m, 200, c.target), c.target);  // one scene only
      }
    }
  }
}

TEST(SceneList, BlocksAcrossScenes) {
  ShowImage m = Numbered(20, 0);
  // Channels 1..3 of scenes 1..2 (as shown) onto channels 100.. of scenes 5..6.
  EXPECT_EQ(ChannelsInScenesCopy(m, 1, 3, 100, 1, 2, 5), BlockRefusal::None);
  EXPECT_EQ(Level(m, 4, 100), 1);
  EXPECT_EQ(Level(m, 5, 102), 2);
  EXPECT_EQ(Level(m, 5, 103), 6);
  EXPECT_EQ(ChannelsInScenesCopy(m, 1, 3, 254, 1, 2, 5), BlockRefusal::Channels);
  EXPECT_EQ(ChannelsInScenesCopy(m, 1, 3, 100, 1, 10, 250), BlockRefusal::Scenes);

  // Whole scenes 1..3 onto 19..21: overlapping reads see the old scenes; the show grows to 21.
  EXPECT_EQ(SceneBlockCopy(m, 1, 3, 19), BlockRefusal::None);
  EXPECT_EQ(Level(m, 18, 0), 1);
  EXPECT_EQ(Level(m, 20, 4), 3);
  EXPECT_EQ(m[HdrLastScenePos], 20);
  EXPECT_EQ(SceneBlockCopy(m, 1, 10, 250), BlockRefusal::Scenes);
  EXPECT_EQ(SceneBlockCopy(m, 1, 10, 247), BlockRefusal::None);
  EXPECT_EQ(m[HdrLastScenePos], 255);
}

// A block that ends on scene 256 is copied; one scene further is refused and changes nothing: no
// byte past the show, and no wrap onto scene 1.
TEST(SceneList, BlocksEndOnTheLastSceneAndNoFurther) {
  struct Case {
    const char* what;
    BlockRefusal (*copy)(ShowImage&, int last, int target);
  };
  const Case cases[] = {
      {"scenes", [](ShowImage& m, int last, int target) { return SceneBlockCopy(m, 1, last, target); }},
      {"channels in scenes",
       [](ShowImage& m, int last, int target) { return ChannelsInScenesCopy(m, 1, 255, 1, 1, last, target); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowImage m = Numbered(20, 0);
    const ShowImage before = m;
    EXPECT_EQ(c.copy(m, 10, 248), BlockRefusal::Scenes);  // 248..257
    EXPECT_TRUE(m == before);
    EXPECT_EQ(c.copy(m, 10, 247), BlockRefusal::None);  // 247..256
    EXPECT_EQ(Level(m, 255, 7), 10);
    EXPECT_EQ(Level(m, 246, 7), 1);
    EXPECT_EQ(Level(m, 0, 7), 1);
    EXPECT_EQ(m[ShowLastIndex], before[ShowLastIndex]);
  }
}
