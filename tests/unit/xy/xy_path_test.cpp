/*
 * Tests the pad-point helpers of the show image: Sinus maps an angle and size to a point, RotateXY
 * turns a point, and ButtonRepeat, RotateArea, CopyPairs and SearchScena act on one pair's points
 * over a scene range. Each case writes points with WritePoint or DataWrite, applies one operation
 * to a {pair, from, to} range and reads back with ReadPoint or DataRead. The range counts scenes
 * from 1, while ReadPoint and WritePoint take a 0-based scene index. So range 11..15 covers
 * indices 10..14.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "show/Channels.h"
#include "show/XYPath.h"

using namespace orvi;

namespace {

// Collects the points at 0-based indices first..last inclusive, so one vector comparison checks a
// whole stretch of scenes.
std::vector<PadPoint> Points(const ShowImage& m, int pair, int first, int last) {
  std::vector<PadPoint> v;
  for (int s = first; s <= last; ++s) v.push_back(ReadPoint(m, pair, s));
  return v;
}

}  // namespace

// -324 and 396 are both 36 modulo 360, so the last two cases must land on the same point.
TEST(XYSinus, MapsWholeDegreesOntoThePadCircle) {
  struct Case { int angle, size, x, y; };
  const Case cases[] = {
      {0, 200, 127, 227},   // the top
      {11, 200, 147, 226},
      {56, 194, 208, 182},
      {202, 100, 110, 82},  // the lower half counts from 128
      {135, 128, 173, 83},
      {161, 87, 142, 87},
      {-324, 200, 186, 208},  // angles outside 0..359 wrap
      {396, 200, 186, 208},
  };
  for (const Case& c : cases) {
    const PadPoint p = Sinus(c.angle, static_cast<std::uint8_t>(c.size));
    EXPECT_EQ(p, (PadPoint{static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y)}))
        << c.angle << " " << c.size << " -> " << int(p.x) << "," << int(p.y);
  }
}

// Sweeps two full turns each way for every size. Sizes up to 250 must stay within 3..252, and
// larger sizes only within 1..255. ASSERT stops at the first point off the pad.
TEST(XYSinus, StaysOnThePadForEveryAngleAndSize) {
  for (int size : {0, 20, 127, 250, 255}) {
    for (int angle = -720; angle <= 720; ++angle) {
      const PadPoint p = Sinus(angle, static_cast<std::uint8_t>(size));
      const int lo = size <= 250 ? 3 : 1;
      const int hi = size <= 250 ? 252 : 255;
      ASSERT_TRUE(p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi) << angle << " " << size;
    }
  }
}

// (191, 128) turned by 45 gives (173, 83), the same point that Sinus(135, 128) gives above, so
// both helpers agree on the pad's circle.
TEST(XYRotate, TurnsPointsClockwiseAboutThePadCentre) {
  struct Case { int x, y, angle, x2, y2; };
  const Case cases[] = {
      {191, 128, 45, 173, 83},
      {160, 100, 30, 142, 87},
      {142, 87, 330, 161, 101},  // not back to the start: whole degrees and the radius mapping
      // Corners lie outside the inscribed circle: they land on it in their own direction.
      {255, 255, 360, 218, 218},
      {0, 0, 360, 38, 38},
      {255, 0, 90, 38, 38},
  };
  for (const Case& c : cases) {
    const PadPoint p = RotateXY(static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y), c.angle);
    EXPECT_EQ(p, (PadPoint{static_cast<std::uint8_t>(c.x2), static_cast<std::uint8_t>(c.y2)}))
        << c.x << "," << c.y << " by " << c.angle << " -> " << int(p.x) << "," << int(p.y);
  }
}

// Every operation starts from the same five points, which include the extremes 0 and 255 and the
// values beside the centre. Op codes 0 and 9 must leave all five unchanged.
TEST(XYPathOps, PointOperationsMoveEveryPointOfTheRangeWithinTheLevels) {
  const std::vector<PadPoint> start = {{0, 255}, {127, 128}, {255, 0}, {126, 254}, {1, 129}};
  struct Case { int op; std::vector<PadPoint> expected; };
  const Case cases[] = {
      {XYRight, {{1, 255}, {128, 128}, {255, 0}, {127, 254}, {2, 129}}},
      {XYLeft, {{0, 255}, {126, 128}, {254, 0}, {125, 254}, {0, 129}}},
      {XYUp, {{0, 255}, {127, 129}, {255, 1}, {126, 255}, {1, 130}}},
      {XYDown, {{0, 254}, {127, 127}, {255, 0}, {126, 253}, {1, 128}}},
      {XYMirrorX, {{255, 255}, {128, 128}, {0, 0}, {129, 254}, {254, 129}}},
      {XYMirrorY, {{0, 0}, {127, 127}, {255, 255}, {126, 1}, {1, 126}}},
      // Toward 127; the extreme levels move in as well.
      {XYShrink, {{1, 254}, {127, 127}, {254, 1}, {127, 253}, {2, 128}}},
      // Away from the centre; 127 goes down, 0 and 255 stay.
      {XYGrow, {{0, 255}, {126, 129}, {255, 0}, {125, 255}, {0, 130}}},
      {0, start},
      {9, start},
  };
  for (const Case& c : cases) {
    auto m = std::make_unique<ShowImage>();
    const int pair = 253;  // the highest pair: channels 254 and 255
    for (int s = 0; s < 5; ++s) WritePoint(*m, pair, 10 + s, start[s]);
    // Indices 9 and 15 sit just outside the range and show that its edges are not crossed.
    WritePoint(*m, pair, 9, {0, 0});   // outside the range
    WritePoint(*m, pair, 15, {0, 0});
    ButtonRepeat(*m, {pair, 11, 15}, c.op);
    EXPECT_EQ(Points(*m, pair, 10, 14), c.expected) << "op " << c.op;
    EXPECT_EQ(ReadPoint(*m, pair, 9), (PadPoint{0, 0}));
    EXPECT_EQ(ReadPoint(*m, pair, 15), (PadPoint{0, 0}));
    // Channel 253 sits just below the pair's X channel at 254, and it must stay untouched.
    EXPECT_EQ(DataRead(*m, 10, 253), 0);
  }
}

// Each mirror applied twice must restore the whole image byte for byte. The first application must
// change something, so a no-op cannot pass.
TEST(XYPathOps, MirrorTwiceRestoresAndOnlyShiftAndSizeRepeat) {
  auto m = std::make_unique<ShowImage>();
  for (int s = 0; s < 40; ++s) WritePoint(*m, 7, s, {static_cast<std::uint8_t>(s * 6), static_cast<std::uint8_t>(250 - s)});
  const ShowImage before = *m;
  for (int op : {XYMirrorX, XYMirrorY}) {
    ButtonRepeat(*m, {7, 1, 40}, op);
    EXPECT_NE(*m, before);
    ButtonRepeat(*m, {7, 1, 40}, op);
    EXPECT_EQ(*m, before);
  }
  for (int op = 0; op <= 9; ++op)
    EXPECT_EQ(IsRepeatingOp(op), op == 1 || op == 2 || op == 3 || op == 4 || op == 7 || op == 8) << op;
}

TEST(XYPathOps, RangeEdgesOneSceneAndAnEmptyRange) {
  auto m = std::make_unique<ShowImage>();
  ButtonRepeat(*m, {0, 5, 5}, XYUp);  // one scene
  EXPECT_EQ(ReadPoint(*m, 0, 4), (PadPoint{0, 1}));
  EXPECT_EQ(ReadPoint(*m, 0, 5), (PadPoint{0, 0}));
  ButtonRepeat(*m, {0, 9, 8}, XYUp);  // from past to: nothing
  EXPECT_EQ(ReadPoint(*m, 0, 7), (PadPoint{0, 0}));
  ButtonRepeat(*m, {0, 250, 400}, XYUp);  // never past the last scene of the show
  EXPECT_EQ(ReadPoint(*m, 0, 255), (PadPoint{0, 1}));
  EXPECT_EQ((*m)[ShowLastIndex], 0);
}

// Range 1..2 covers indices 0 and 1, so the point at index 2 stays put. Angle 0 must leave the
// points unchanged.
TEST(XYPathOps, RotateAreaTurnsTheRangeAndAngleZeroLeavesIt) {
  auto m = std::make_unique<ShowImage>();
  WritePoint(*m, 0, 0, {191, 128});
  WritePoint(*m, 0, 1, {160, 100});
  WritePoint(*m, 0, 2, {10, 20});
  RotateArea(*m, {0, 1, 2}, 0);
  EXPECT_EQ(ReadPoint(*m, 0, 0), (PadPoint{191, 128}));
  RotateArea(*m, {0, 1, 2}, 45);
  EXPECT_EQ(ReadPoint(*m, 0, 0), (PadPoint{173, 83}));
  EXPECT_EQ(ReadPoint(*m, 0, 1), RotateXY(160, 100, 45));
  EXPECT_EQ(ReadPoint(*m, 0, 2), (PadPoint{10, 20}));
}

// Pair p keeps X in channel p+1 and Y in p+2. Target 11 writes channels 12 and 13, then target 12
// writes channels 13 and 14, so channel 13 ends with X. Range 1..2 covers indices 0 and 1 only.
TEST(XYPathOps, PairCopyWritesTickedTargetsInOrderSceneByScene) {
  auto m = std::make_unique<ShowImage>();
  for (int s = 0; s < 3; ++s) {
    DataWrite(*m, static_cast<std::uint8_t>(s), 11, 100 + s);  // X of pair 10
    DataWrite(*m, static_cast<std::uint8_t>(s), 12, 200 + s);  // Y of pair 10
    DataWrite(*m, static_cast<std::uint8_t>(s), 51, 7);        // an unticked target
  }
  // Pair 11 overlaps the source's Y channel, pair 12 overlaps pair 11; pair 50 is off.
  CopyPairs(*m, {10, 1, 2}, {11, 12, 50}, {true, true, false});
  for (int s = 0; s < 2; ++s) {
    const auto sc = static_cast<std::uint8_t>(s);
    EXPECT_EQ(DataRead(*m, sc, 11), 100 + s);
    EXPECT_EQ(DataRead(*m, sc, 12), 100 + s);  // the source Y, read before the writes
    EXPECT_EQ(DataRead(*m, sc, 13), 100 + s);  // pair 12's X overwrites pair 11's Y
    EXPECT_EQ(DataRead(*m, sc, 14), 200 + s);
    EXPECT_EQ(DataRead(*m, sc, 51), 7);
  }
  EXPECT_EQ(DataRead(*m, 2, 12), 202);  // outside the range
  EXPECT_EQ(DataRead(*m, 2, 13), 0);
}

// (101, 100) is within 3 of both (100, 100) and (102, 101), and the lower index 4 wins. (96, 100)
// is 4 off, so nothing is found. The point at index 40 lies outside range 1..32.
TEST(XYSearch, FindsTheLowestSceneWithinThreeLevels) {
  auto m = std::make_unique<ShowImage>();
  WritePoint(*m, 0, 4, {100, 100});
  WritePoint(*m, 0, 8, {102, 101});
  WritePoint(*m, 0, 40, {200, 50});  // outside the range
  struct Case { int x, y; std::optional<int> scene; };
  const Case cases[] = {
      {101, 100, 4}, {105, 104, 8}, {97, 97, 4}, {96, 100, std::nullopt}, {106, 101, std::nullopt},
      {200, 50, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchScena(*m, {0, 1, 32}, c.x, c.y), c.scene) << c.x << "," << c.y;
}

// Each channel's name is a 16-byte record at ChannelNamesOfs + 16 * channel. A full record without
// a terminator comes back whole, a NUL inside reads as a blank, and an all-zero record gives the
// empty string.
TEST(XYNames, TheRecordWithItsStoredBlanks) {
  auto m = std::make_unique<ShowImage>();
  const char full[] = "Scan1-pan-ABCDEF";  // 16 bytes, no NUL
  std::copy(full, full + 16, m->begin() + ChannelNamesOfs + 16 * 255);
  const char part[] = "\xCF\xE0\xED\0tail";  // "Пан tail" in Windows-1251, the blank stored as NUL
  std::copy(part, part + 8, m->begin() + ChannelNamesOfs + 16 * 3);
  EXPECT_EQ(ChannelName(*m, 255), "Scan1-pan-ABCDEF");
  EXPECT_EQ(ChannelName(*m, 3), "Пан tail");
  EXPECT_EQ(ChannelName(*m, 4), "");
}
