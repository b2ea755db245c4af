/*
 * Exercises the scan pad's arithmetic: the mapping of a pointer position to an x/y level pair
 * under the three axis switches, the clamping of raw coordinates, and how marked channels are
 * written in pairs into the current scene. The Show helper builds a cleared ShowData with a chosen
 * current scene and gives by-reference access to flag bytes and level bytes. Tests compare the
 * whole ShowMemory image against a snapshot, so a byte written anywhere else fails.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "show/ScanPad.h"

using namespace orvi;

namespace {

// Owns a heap ShowData, cleared, whose current-scene header byte is set (3 by default); Flag and
// Level return references, so one call both sets and reads the byte at SelectFlagsOfs + c or at
// RaschetAdr(scene) + c.
struct Show {
  std::unique_ptr<ShowData> data = std::make_unique<ShowData>();
  explicit Show(std::uint8_t scene = 3) {
    ClearShowData(*data);
    data->ShowMemory[HdrCurScenePos] = scene;
  }
  std::uint8_t& Flag(int c) { return data->ShowMemory[static_cast<std::size_t>(SelectFlagsOfs + c)]; }
  std::uint8_t& Level(int scene, int c) { return data->ShowMemory[static_cast<std::size_t>(RaschetAdr(static_cast<std::uint8_t>(scene)) + c)]; }
};

}  // namespace

TEST(ScanPad, PointerMapsToLevelsWithInversionsBeforeTheExchange) {
  // The three PadAxes flags act as X inversion, Y inversion and exchange, in that order; e.g.
  // {true, true, true} at (10, 200): x becomes 255 - 10 = 245, y is 255 - 200 = 55 inverted back
  // to 200, and the exchange gives (200, 245).
  struct Case { int mx, my; PadAxes axes; int x, y; };
  const Case cases[] = {
      {0, 0, {}, 0, 255},                       // top-left
      {255, 255, {}, 255, 0},                   // bottom-right
      {10, 200, {}, 10, 55},
      {0, 0, {true, false, false}, 255, 255},   // "X=255": 255 at the left edge
      {255, 0, {true, false, false}, 0, 255},
      {10, 0, {false, true, false}, 10, 0},     // "Y=255": 0 at the top
      {10, 255, {false, true, false}, 10, 255},
      {10, 200, {false, false, true}, 55, 10},  // exchange after the inversions
      {10, 200, {true, true, true}, 200, 245},
  };
  for (const Case& c : cases) {
    const PadLevels l = PadLevelsAt(static_cast<std::uint8_t>(c.mx), static_cast<std::uint8_t>(c.my), c.axes);
    EXPECT_EQ(l.x, c.x) << c.mx << "," << c.my;
    EXPECT_EQ(l.y, c.y) << c.mx << "," << c.my;
  }
}

TEST(ScanPad, CoordinatesOutsideThePadAreHeldAtItsEdges) {
  // Out-of-range input is clamped to 0..255: -40 gives 0, and both 256 and 100000 give 255.
  const std::pair<int, int> cases[] = {{-40, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {100000, 255}};
  for (auto [in, out] : cases) EXPECT_EQ(PadCoordinate(in), out) << in;
}

// Each channel with flag 1 takes x and the channel after it takes y; a marked partner is unmarked
// and counted by the callback. For {10, 11, 12}: 10 pairs with 11 (one unmark), 12 pairs with
// unmarked 13, so 12 stays marked.
TEST(ScanPad, MarkedRunsSplitIntoPairsAndWriteTheCurrentSceneOnly) {
  struct Case {
    std::vector<int> marks;
    std::vector<int> marksAfter;
    std::map<int, int> written;  // channel -> level in the current scene
    int unmarks;
  };
  const Case cases[] = {
      {{10, 11, 12}, {10, 12}, {{10, 100}, {11, 50}, {12, 100}, {13, 50}}, 1},
      {{1, 2, 3, 4}, {1, 3}, {{1, 100}, {2, 50}, {3, 100}, {4, 50}}, 2},
      {{254, 255}, {254}, {{254, 100}, {255, 50}}, 1},
      {{255}, {255}, {{255, 100}}, 0},  // no partner: nothing past the scene's last channel
      {{}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    Show s;
    for (int m : c.marks) s.Flag(m) = 1;
    s.Level(4, 0) = 7;  // byte 0 of the next scene, just past channel 255
    // The full snapshot lets the expected image be built from it, so any byte not named below must
    // stay as it was.
    const ShowImage before = s.data->ShowMemory;
    int unmarks = 0;
    PadWriteSelection(*s.data, {100, 50}, [&] { ++unmarks; });
    EXPECT_EQ(unmarks, c.unmarks);
    // Expected state: every listed mark cleared, then the surviving marks set again, then the
    // written levels placed in scene 3.
    ShowImage expected = before;
    for (int m : c.marks) expected[static_cast<std::size_t>(SelectFlagsOfs + m)] = 0;
    for (int m : c.marksAfter) expected[static_cast<std::size_t>(SelectFlagsOfs + m)] = 1;
    for (auto [ch, level] : c.written) expected[static_cast<std::size_t>(RaschetAdr(3) + ch)] = static_cast<std::uint8_t>(level);
    EXPECT_TRUE(s.data->ShowMemory == expected) << "first mark " << (c.marks.empty() ? 0 : c.marks.front());
  }
}

// In play mode the partner's flag is still cleared, but no level is written; setting flag 11 back
// must restore an image identical to the snapshot, and a null callback is accepted.
TEST(ScanPad, WhilePlayingOnlyTheFlagsChange) {
  Show s;
  s.data->PlayMode = true;
  for (int m : {10, 11, 12}) s.Flag(m) = 1;
  const ShowImage before = s.data->ShowMemory;
  PadWriteSelection(*s.data, {100, 50}, nullptr);
  EXPECT_EQ(s.Flag(11), 0);
  s.Flag(11) = 1;
  EXPECT_TRUE(s.data->ShowMemory == before);
}

TEST(ScanPad, OnlyFlagOneMarksAChannel) {
  // A loaded show may carry other values in the flag bytes: they neither start a pair nor get unmarked.
  Show s;
  // Flag 20 holds 2, so channels 20 and 21 stay 0; flag 31 holding 2 is not unmarked, yet channel
  // 31 still takes y as 30's partner.
  s.Flag(20) = 2;
  s.Flag(30) = 1;
  s.Flag(31) = 2;
  PadWriteSelection(*s.data, {100, 50}, nullptr);
  EXPECT_EQ(s.Level(3, 20), 0);
  EXPECT_EQ(s.Level(3, 21), 0);
  EXPECT_EQ(s.Flag(31), 2);
  EXPECT_EQ(s.Level(3, 30), 100);
  EXPECT_EQ(s.Level(3, 31), 50);
}

// With the button up, CalcPad only returns levels from the mouse, 40 and 255 - 60 = 195; once it
// is held, the X inversion gives 255 - 40 = 215, and both outputs and the levels of channels 5 and
// 6 follow.
TEST(ScanPad, OutputsAndWritesFollowThePointerOnlyWhileTheButtonIsHeld) {
  Show s;
  s.Flag(5) = 1;
  PadState pad;
  pad.PadOutputX = 1;
  pad.PadOutputY = 2;
  pad.PadMouseX = 40;
  pad.PadMouseY = 60;
  const ShowImage before = s.data->ShowMemory;
  PadLevels l = CalcPad(pad, *s.data, {}, nullptr);
  EXPECT_EQ(l.x, 40);
  EXPECT_EQ(l.y, 195);
  EXPECT_EQ(pad.PadOutputX, 1);
  EXPECT_EQ(pad.PadOutputY, 2);
  EXPECT_TRUE(s.data->ShowMemory == before);

  pad.PadMouseDown = true;
  l = CalcPad(pad, *s.data, {true, false, false}, nullptr);
  EXPECT_EQ(l.x, 215);
  EXPECT_EQ(pad.PadOutputX, 215);
  EXPECT_EQ(pad.PadOutputY, 195);
  EXPECT_EQ(s.Level(3, 5), 215);
  EXPECT_EQ(s.Level(3, 6), 195);
}
