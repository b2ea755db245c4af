// The channel graph's arithmetic: zoom table, mouse mapping, the three tools and the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "show/Channels.h"
#include "show/Graph.h"

using namespace orvi;

namespace {

constexpr std::uint8_t Ch = 7;

std::uint8_t At(const ShowImage& m, int scene, std::uint8_t channel = Ch) {
  return DataRead(m, static_cast<std::uint8_t>(scene), channel);
}
void Set(ShowImage& m, int scene, int level, std::uint8_t channel = Ch) {
  DataWrite(m, static_cast<std::uint8_t>(scene), channel, level);
}

// Every scene of channel Ch at 9 and its neighbours at 77, so stray writes show.
std::unique_ptr<ShowImage> Show() {
  auto m = std::make_unique<ShowImage>();
  for (int s = 0; s < SceneCount; ++s) {
    Set(*m, s, 9);
    Set(*m, s, 77, Ch - 1);
    Set(*m, s, 77, Ch + 1);
  }
  return m;
}

void ExpectNeighboursUntouched(const ShowImage& m) {
  for (int s = 0; s < SceneCount; ++s) {
    ASSERT_EQ(At(m, s, Ch - 1), 77) << s;
    ASSERT_EQ(At(m, s, Ch + 1), 77) << s;
  }
}

}  // namespace

TEST(GraphZoom, TableAndItsBounds) {
  struct Case { int position; int a; int n; };
  for (Case c : {Case{0, 1, 256}, Case{1, 2, 128}, Case{2, 4, 64}, Case{3, 8, 32}, Case{-1, 1, 256},
                 Case{4, 8, 32}}) {
    const GraphZoom z = GraphZoomFor(c.position);
    EXPECT_EQ(z.HalfWidth, c.a) << c.position;
    EXPECT_EQ(z.ScenesPerScreen, c.n) << c.position;
  }
}

TEST(GraphLevels, PercentIsTheCeilingOfTheExactShare) {
  const std::pair<int, int> known[] = {{0, 0}, {1, 1}, {51, 20}, {128, 51}, {254, 100}, {255, 100}};
  for (auto [level, percent] : known) EXPECT_EQ(LevelToPercent(static_cast<std::uint8_t>(level)), percent) << level;
  for (int level = 0; level <= 255; ++level) {
    const int p = LevelToPercent(static_cast<std::uint8_t>(level));
    EXPECT_GE(p * 255, 100 * level) << level;
    EXPECT_LT((p - 1) * 255, 100 * level) << level;
  }
}

TEST(GraphMouse, PositionGivesSceneAndLevelWithinTheDrawingAndTheBlock) {
  struct Case { int zoom, block, x, y, scene, level; };
  for (Case c : {Case{3, 0, 0, 0, 0, 255},        // top row: 255
                 Case{3, 0, 15, 255, 0, 0},       // bottom row: 0; 16-pixel columns
                 Case{3, 0, 16, 100, 1, 155},
                 Case{3, 7, 511, 0, 255, 255},    // block 7 ends at scene index 255
                 Case{3, 2, -40, 300, 64, 0},     // left of the drawing: the block's first column
                 Case{3, 2, 900, -9, 95, 255},    // right of it: the block's last column
                 Case{0, 0, 511, 10, 255, 245},   // 2-pixel columns
                 Case{1, 1, 4, 10, 129, 245},   // 4-pixel columns
                 Case{0, 5, 0, 0, 0, 255}}) {     // a block above a - 1 counts as its bound
    const GraphPoint p = GraphPointAt(GraphZoomFor(c.zoom), c.block, c.x, c.y);
    EXPECT_EQ(p.Scene, c.scene) << c.zoom << " " << c.block << " " << c.x;
    EXPECT_EQ(p.Level, c.level) << c.y;
  }
}

TEST(GraphTools, ArrowAndLineWriteOneSceneThePenEveryLaterScene) {
  struct Case { GraphTool tool; int scene; int first; int last; };
  for (Case c : {Case{GraphTool::Arrow, 40, 40, 40}, Case{GraphTool::Line, 255, 255, 255},
                 Case{GraphTool::Pen, 250, 250, 255}, Case{GraphTool::Pen, 0, 0, 255},
                 Case{GraphTool::Pen, 255, 255, 255},  // the last scene of the drawing too
                 Case{GraphTool::Arrow, 256, 1, 0}, Case{GraphTool::Pen, -1, 1, 0}}) {
    auto m = Show();
    GraphToolWrite(*m, c.tool, Ch, c.scene, 200);
    for (int s = 0; s < SceneCount; ++s)
      ASSERT_EQ(At(*m, s), s >= c.first && s <= c.last ? 200 : 9) << int(c.tool) << " " << c.scene << " " << s;
    ExpectNeighboursUntouched(*m);
  }
}

TEST(GraphTools, RampKeepsBothEndsAndRoundsTheLineBetweenThem) {
  struct Case {
    int anchor, anchorLevel, scene, sceneLevel;
    std::vector<int> expected;  // levels of min(anchor, scene) .. max(anchor, scene)
  };
  const Case cases[] = {
      {1, 0, 11, 200, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
      {1, 0, 11, 205, {0, 21, 41, 62, 82, 103, 123, 144, 164, 185, 205}},  // 20.5 a scene, rounded
      {1, 0, 11, 5, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},                     // less than one a scene
      {1, 200, 11, 0, {200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0}},  // falling
      {4, 200, 1, 10, {10, 73, 137, 200}},  // left of the anchor: both clicked levels stay
      {2, 90, 5, 0, {90, 60, 30, 0}},
      {3, 50, 6, 50, {50, 50, 50, 50}},     // equal levels
      {0, 0, 255, 255, [] { std::vector<int> v; for (int i = 0; i < 256; ++i) v.push_back(i); return v; }()},
  };
  for (const Case& c : cases) {
    auto m = Show();
    Set(*m, c.anchor, c.anchorLevel);
    Set(*m, c.scene, c.sceneLevel);
    GraphRamp(*m, Ch, c.anchor, c.scene);
    const int lo = std::min(c.anchor, c.scene);
    for (int s = 0; s < SceneCount; ++s) {
      const int i = s - lo;
      const int want = i >= 0 && i < int(c.expected.size()) ? c.expected[std::size_t(i)] : 9;
      ASSERT_EQ(At(*m, s), want) << c.anchor << "->" << c.scene << " scene " << s;
    }
    ExpectNeighboursUntouched(*m);
  }
}

TEST(GraphTools, RampWithoutADistanceOrOutsideTheShowWritesNothing) {
  const std::pair<int, int> cases[] = {{5, 5}, {-1, 5}, {5, 256}};
  for (std::pair<int, int> ends : cases) {
    auto m = Show();
    Set(*m, 5, 100);
    const ShowImage before = *m;
    GraphRamp(*m, Ch, ends.first, ends.second);
    EXPECT_EQ(*m, before) << ends.first << " " << ends.second;
  }
}

TEST(GraphDrawing, ColumnsBarsAndMarks) {
  auto m = std::make_unique<ShowImage>();
  Set(*m, 32, 100);   // block 1, column 0 at zoom 3
  Set(*m, 33, 255);
  GraphView v;
  v.Zoom = GraphZoomFor(3);
  v.Block = 1;
  v.Channel = Ch;
  v.LastScene = 33;     // end mark on scene 34 = column 2
  v.CurrentScene = 35;  // column 3
  v.Anchor = 32;
  auto canvas = std::make_unique<GraphCanvas>();
  canvas->fill(0x12345678);
  RenderGraph(*m, v, *canvas);
  auto px = [&](int x, int y) { return (*canvas)[std::size_t(y * GraphWidth + x)]; };

  EXPECT_EQ(px(0, 0), GraphEmptyColor);
  EXPECT_EQ(px(15, 154), GraphEmptyColor);
  EXPECT_EQ(px(0, 155), GraphBarColor);  // the bar is 100 pixels high: rows 155..254
  EXPECT_EQ(px(15, 254), GraphBarColor);
  // The anchor's 6 x 6 square sits on the top of its bar, around the column's middle.
  EXPECT_EQ(px(5, 152), GraphAnchorColor);
  EXPECT_EQ(px(10, 157), GraphAnchorColor);
  EXPECT_EQ(px(4, 152), GraphEmptyColor);
  EXPECT_EQ(px(11, 157), GraphBarColor);
  EXPECT_EQ(px(16, 0), GraphBarColor);  // level 255 fills the column
  // End of the show: a 2-pixel blue line at the left of column 2.
  EXPECT_EQ(px(32, 0), GraphEndColor);
  EXPECT_EQ(px(33, 254), GraphEndColor);
  EXPECT_EQ(px(34, 0), GraphEmptyColor);
  // The current scene: a one-pixel line in the middle of column 3 (x + a - 1).
  EXPECT_EQ(px(48 + 7, 0), GraphCurrentColor);
  EXPECT_EQ(px(48 + 7, 254), GraphCurrentColor);
  EXPECT_EQ(px(48 + 8, 0), GraphEmptyColor);
  for (int x = 0; x < GraphWidth; ++x) ASSERT_EQ(px(x, 255), 0x12345678u) << x;  // row 255 is not drawn
}

TEST(GraphDrawing, AnchorSquareAtTheCornersIsClipped) {
  // At zoom 0 the square is wider than a column and reaches past the drawing's edges.
  for (int anchor : {0, 255}) {
    auto m = std::make_unique<ShowImage>();
    Set(*m, anchor, 255);
    GraphView v;
    v.Zoom = GraphZoomFor(0);
    v.Channel = Ch;
    v.LastScene = 255;
    v.CurrentScene = 100;
    v.Anchor = anchor;
    auto canvas = std::make_unique<GraphCanvas>();
    RenderGraph(*m, v, *canvas);
    const int mid = 2 * anchor + 1;  // x + a
    EXPECT_EQ((*canvas)[std::size_t(mid - 1)], GraphAnchorColor) << anchor;
    EXPECT_EQ((*canvas)[std::size_t(2 * GraphWidth + mid)], GraphAnchorColor) << anchor;
  }
}

TEST(GraphNames, NameWithItsStoredBlanksInUtf8) {
  ShowImage m{};
  const char cp1251[] = "\xCF\xE0\xF0\0" "1";  // "Пар 1" with its blank stored as NUL
  std::copy_n(cp1251, sizeof cp1251, m.begin() + ChannelNamesOfs + ChannelNameSize * 5);
  std::fill_n(m.begin() + ChannelNamesOfs + ChannelNameSize * 255, ChannelNameSize, 'A');
  EXPECT_EQ(ChannelName(m, 5), "Пар 1");
  EXPECT_EQ(ChannelName(m, 6), "");
  EXPECT_EQ(ChannelName(m, 255), std::string(16, 'A'));  // a full record has no NUL
}
