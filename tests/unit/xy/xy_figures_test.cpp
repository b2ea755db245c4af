#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "show/XYFigures.h"

using namespace orvi;

namespace {

constexpr XYFigure AllFigures[] = {XYFigure::Line,   XYFigure::Triangle, XYFigure::Rectangle,
                                   XYFigure::Cross,  XYFigure::Snake,    XYFigure::Circle,
                                   XYFigure::Eight,  XYFigure::FourCircles, XYFigure::Spiral};

bool IsDirect(XYFigure f) { return f >= XYFigure::Circle; }

PadPoint At(const ShowImage& m, int pair, int scene1) { return ReadPoint(m, pair, scene1 - 1); }

PadPoint P(int x, int y) { return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; }

}  // namespace

// The start values of the page: scenes 1..32, size 200, option 7.
TEST(XYFigures, StartValuesGiveTheKnownPoints) {
  struct Case { XYFigure figure; int scene; PadPoint point; };
  const Case cases[] = {
      {XYFigure::Line, 1, P(28, 42)},       {XYFigure::Line, 2, P(40, 54)},
      {XYFigure::Line, 16, P(208, 222)},    {XYFigure::Line, 17, P(222, 208)},
      {XYFigure::Line, 32, P(42, 28)},
      {XYFigure::Triangle, 1, P(28, 29)},   {XYFigure::Triangle, 12, P(127, 227)},
      {XYFigure::Triangle, 23, P(226, 29)}, {XYFigure::Triangle, 24, P(201, 29)},
      {XYFigure::Triangle, 32, P(1, 29)},
      {XYFigure::Rectangle, 1, P(32, 32)},  {XYFigure::Rectangle, 9, P(32, 224)},
      {XYFigure::Rectangle, 17, P(224, 224)}, {XYFigure::Rectangle, 25, P(224, 32)},
      {XYFigure::Rectangle, 26, P(193, 32)}, {XYFigure::Rectangle, 32, P(7, 32)},
      {XYFigure::Cross, 13, P(128, 128)},   {XYFigure::Cross, 17, P(224, 32)},
      {XYFigure::Cross, 25, P(224, 224)},   {XYFigure::Cross, 32, P(7, 7)},
      {XYFigure::Snake, 1, P(28, 16)},      {XYFigure::Snake, 5, P(220, 16)},
      {XYFigure::Snake, 6, P(220, 48)},     {XYFigure::Snake, 7, P(172, 48)},
      {XYFigure::Snake, 32, P(76, 208)},
      {XYFigure::Circle, 1, P(127, 227)},   {XYFigure::Circle, 2, P(147, 226)},
      {XYFigure::Eight, 2, P(110, 132)},
      {XYFigure::FourCircles, 2, P(119, 205)},
      {XYFigure::Spiral, 1, P(127, 227)},   {XYFigure::Spiral, 2, P(208, 182)},
  };
  auto m = std::make_unique<ShowImage>();
  for (XYFigure f : AllFigures) {
    MakeXYFigure(*m, {0, 1, 32}, f, 200, 7);
    for (const Case& c : cases) {
      if (c.figure != f) continue;
      const PadPoint p = At(*m, 0, c.scene);
      EXPECT_EQ(p, c.point) << "figure " << int(f) << " scene " << c.scene << " got " << int(p.x) << ","
                            << int(p.y);
    }
  }
}

TEST(XYFigures, StepsWrapAtOneByteAndClampedPointsStopAtTheEdge) {
  auto m = std::make_unique<ShowImage>();
  // Snake over 5 scenes: the step is 400 mod 256 = 144.
  MakeXYFigure(*m, {0, 1, 5}, XYFigure::Snake, 200, 7);
  const PadPoint snake[] = {P(28, 16), P(172, 16), P(172, 48), P(28, 48), P(28, 80)};
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(At(*m, 0, s), snake[s - 1]) << s;
  // Rectangle of size 250 over 10 scenes: its corner lies at -22 and is stored as 0.
  MakeXYFigure(*m, {0, 1, 10}, XYFigure::Rectangle, 250, 7);
  EXPECT_EQ(At(*m, 0, 1), P(0, 0));
  EXPECT_EQ(At(*m, 0, 4), P(0, 255));
}

TEST(XYFigures, OptionZeroCollapsesCircleAndLine) {
  auto m = std::make_unique<ShowImage>();
  MakeXYFigure(*m, {0, 1, 32}, XYFigure::Circle, 200, 0);
  for (int s = 1; s <= 32; ++s) EXPECT_EQ(At(*m, 0, s), P(127, 227)) << s;
  MakeXYFigure(*m, {0, 1, 32}, XYFigure::Line, 200, 0);
  for (int s = 1; s <= 32; ++s) EXPECT_EQ(At(*m, 0, s).x, At(*m, 0, s).y) << s;
  EXPECT_EQ(At(*m, 0, 17), At(*m, 0, 16));  // the turn: the way back starts where the way out ended
}

// Every figure, on short and long ranges and at the highest pair, writes only the pair's two
// channels of the range's scenes; the direct figures stay within 3..252.
TEST(XYFigures, WriteOnlyThePairOfTheRange) {
  struct Range { int from, to; };
  const Range ranges[] = {{1, 1}, {7, 8}, {7, 9}, {10, 15}, {100, 105}, {1, 255}, {250, 255}, {40, 39}};
  const int sizes[] = {20, 200, 250};
  const int options[] = {0, 7, 10};
  for (XYFigure f : AllFigures) {
    for (const Range& r : ranges) {
      for (int size : sizes) {
        for (int option : options) {
          auto m = std::make_unique<ShowImage>();
          m->fill(0xA5);
          const ShowImage before = *m;
          const int pair = 253;
          MakeXYFigure(*m, {pair, r.from, r.to}, f, size, option);
          const auto row = [](const ShowImage& img, int scene) { return img.begin() + RaschetAdr(static_cast<std::uint8_t>(scene)); };
          ASSERT_TRUE(std::equal(m->begin(), m->begin() + ScenesOfs, before.begin()));
          for (int s = 0; s < SceneCount; ++s) {
            const bool inRange = s + 1 >= r.from && s + 1 <= r.to;
            const int kept = inRange ? pair + 1 : SceneSize;  // channels 0..pair stay, or the whole scene
            ASSERT_TRUE(std::equal(row(*m, s), row(*m, s) + kept, row(before, s)))
                << "figure " << int(f) << " range " << r.from << ".." << r.to << " scene " << s + 1;
            if (!inRange || !IsDirect(f) || r.to == r.from) continue;
            const PadPoint p = ReadPoint(*m, pair, s);
            ASSERT_TRUE(p.x >= 3 && p.x <= 252 && p.y >= 3 && p.y <= 252)
                << "figure " << int(f) << " size " << size << " option " << option << " scene " << s + 1;
          }
          ASSERT_EQ((*m)[ShowLastIndex], before[ShowLastIndex]);
        }
      }
    }
  }
}

TEST(XYFigures, ShortRangesCutSidedFiguresAndSkipSpreadFigures) {
  auto m = std::make_unique<ShowImage>();
  // One scene: the sided figures write their first point, the others nothing.
  for (XYFigure f : AllFigures) {
    m->fill(0);
    MakeXYFigure(*m, {0, 3, 3}, f, 200, 7);
    const PadPoint p = At(*m, 0, 3);
    EXPECT_EQ(p != P(0, 0), !IsDirect(f) && f != XYFigure::Snake) << int(f);
  }
  // Six scenes are one short of the rectangle's three sides: its right side is cut at the range.
  m->fill(0);
  MakeXYFigure(*m, {0, 1, 6}, XYFigure::Rectangle, 200, 7);
  // Side 132, corner at -4: the top right corner (260, 260) and the next point (260, 128) clamped.
  EXPECT_EQ(At(*m, 0, 3), P(0, 255));
  EXPECT_EQ(At(*m, 0, 5), P(255, 255));
  EXPECT_EQ(At(*m, 0, 6), P(255, 128));
  EXPECT_EQ(At(*m, 0, 7), P(0, 0));
}
