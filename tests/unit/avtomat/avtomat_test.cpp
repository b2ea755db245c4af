// The automats' arithmetic: tempo status, the four patterns, the stepping with its direction
// changes, and the page's label texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "show/Avtomat.h"

using namespace orvi;

namespace {

constexpr std::uint8_t B = 200;
constexpr std::uint8_t D = 7;

// The pattern as 'B' / 'D' letters for channels p+1..p+4.
std::string Letters(const AvtomatLevels& levels, std::uint8_t bright = B, std::uint8_t dark = D) {
  std::string s;
  for (std::uint8_t v : levels) s += v == bright ? 'B' : v == dark ? 'D' : '?';
  return s;
}

ShowImage WithLevels(const AvtomatSetup& setup, std::uint8_t bright, std::uint8_t dark) {
  ShowImage show{};
  show[setup.brightPos] = bright;
  show[setup.darkPos] = dark;
  return show;
}

}  // namespace

TEST(AvtomatTempo, IntervalIsTheSquareOfTheLimitedTempoAndZeroRunsAsTwenty) {
  struct Case { std::uint8_t cell; int interval; const char* label; };
  const Case cases[] = {{0, 400, "150 Flash/мин "},  {1, 25, "2400 Flash/мин "}, {5, 25, "2400 Flash/мин "},
                        {10, 100, "600 Flash/мин "}, {50, 2500, "24 Flash/мин "}, {51, 2500, "24 Flash/мин "},
                        {255, 2500, "24 Flash/мин "}, {7, 49, "1224 Flash/мин "}};
  for (const Case& c : cases) {
    const AvtomatTempo t = TempAvtomatStatus(c.cell);
    EXPECT_EQ(t.IntervalMs, c.interval) << int(c.cell);
    EXPECT_EQ(t.Label, c.label) << int(c.cell);
  }
}

TEST(AvtomatPatterns, EachPatternHasItsShapeOverTheEightSteps) {
  // Bright channels per step, checked by shape rather than by table row.
  for (int step = 0; step < AvtomatSteps; ++step) {
    const std::string one = Letters(AvtomatProgram(1, step, B, D));
    EXPECT_EQ(one, std::string("DDDD").replace(static_cast<std::size_t>(step % 4), 1, "B")) << step;
    const std::string two = Letters(AvtomatProgram(2, step, B, D));
    // Two neighbours, wrapping from p+4 round to p+1.
    EXPECT_EQ(two[static_cast<std::size_t>(step % 4)], 'B') << step;
    EXPECT_EQ(two[static_cast<std::size_t>((step + 1) % 4)], 'B') << step;
    EXPECT_EQ(std::count(two.begin(), two.end(), 'B'), 2) << step;
  }
  const char* shadow[] = {"BBDD", "DDBB", "BBDD", "DDBB", "DBBD", "BDDB", "DBBD", "BDDB"};
  const char* fill[] = {"BDDD", "BBDD", "BBBD", "BBBB", "DBBB", "DDBB", "DDDB", "DDDD"};
  for (int step = 0; step < AvtomatSteps; ++step) {
    EXPECT_EQ(Letters(AvtomatProgram(3, step, B, D)), shadow[step]) << step;
    EXPECT_EQ(Letters(AvtomatProgram(4, step, B, D)), fill[step]) << step;
  }
}

TEST(AvtomatPatterns, BrightBelowDarkInvertsAndEqualLevelsAreFlat) {
  EXPECT_EQ(Letters(AvtomatProgram(1, 2, 10, 250), 10, 250), "DDBD");
  const AvtomatLevels inverted = AvtomatProgram(1, 2, 10, 250);
  EXPECT_EQ(inverted, (AvtomatLevels{250, 250, 10, 250}));
  EXPECT_EQ(AvtomatProgram(4, 3, 99, 99), (AvtomatLevels{99, 99, 99, 99}));
}

TEST(AvtomatStepping, FirstStepMovesToStepOneAndLightsTheSecondChannel) {
  AvtomatState s;
  const ShowImage show = WithLevels(AvtomatSetups[0], B, D);
  JobAvtomat(s, AvtomatSetups[0], 1, show);
  EXPECT_TRUE(s.active);
  EXPECT_EQ(s.step, 1);
  EXPECT_EQ(AvtomatStepLabel(s), "Step = 2");
  EXPECT_EQ(Letters(s.out), "DBDD");
}

TEST(AvtomatStepping, DirectionRunsFollowEachAutomatsLimits) {
  // Length of each run of forward (+1) or backward (-1) steps from program start.
  struct Case { int automat; std::vector<int> runs; };
  const Case cases[] = {{0, {75, -88, 80, -88, 80, -88}}, {1, {91, -104, 96, -104, 96, -104}}};
  for (const Case& c : cases) {
    const AvtomatSetup& setup = AvtomatSetups[static_cast<std::size_t>(c.automat)];
    const ShowImage show = WithLevels(setup, B, D);
    AvtomatState s;
    std::vector<int> runs;
    int total = 0;
    for (int r : c.runs) total += r < 0 ? -r : r;
    for (int i = 0; i < total + 1; ++i) {
      const int before = s.step;
      JobAvtomat(s, setup, 1, show);
      const int dir = (before + 1) % AvtomatSteps == s.step ? 1 : -1;
      ASSERT_EQ((before + AvtomatSteps + dir) % AvtomatSteps, s.step);
      if (!runs.empty() && (runs.back() > 0) == (dir > 0)) runs.back() += dir;
      else runs.push_back(dir);
    }
    runs.pop_back();  // the one extra step only closes the last run
    EXPECT_EQ(runs, c.runs) << "automat " << c.automat + 1;
    EXPECT_LE(s.pass, setup.passLimit);
  }
}

TEST(AvtomatStepping, LevelsComeFromTheCellsAtEachStepAndThePatternFromTheCaller) {
  const AvtomatSetup& setup = AvtomatSetups[1];
  ShowImage show = WithLevels(setup, B, D);
  AvtomatState s;
  JobAvtomat(s, setup, 4, show);  // step 1 of the fill
  EXPECT_EQ(s.out, (AvtomatLevels{B, B, D, D}));
  show[setup.brightPos] = 60;
  show[setup.darkPos] = 5;
  EXPECT_EQ(s.out, (AvtomatLevels{B, B, D, D}));  // nothing changes between steps
  JobAvtomat(s, setup, 2, show);                  // step 2, now two running lights
  EXPECT_EQ(s.out, (AvtomatLevels{5, 5, 60, 60}));
  // Automat 2's cells are its own: automat 1's cells do not reach it.
  show[AvtomatSetups[0].brightPos] = 1;
  JobAvtomat(s, setup, 4, show);
  EXPECT_EQ(s.out, (AvtomatLevels{60, 60, 60, 60}));  // step 3 of the fill: all bright
}

TEST(AvtomatLabels, ChannelsAndFirstChannelName) {
  EXPECT_EQ(AvtomatChannelsLabel(0), " Каналы 1  2  3  4");
  EXPECT_EQ(AvtomatChannelsLabel(250), " Каналы 251  252  253  254");

  ShowImage show{};
  auto name = [&show](int channel, const char* bytes, std::size_t n) {
    std::memcpy(show.data() + ChannelNamesOfs + ChannelNameSize * channel, bytes, n);
  };
  name(1, "Spot\0left", 9);              // an inner NUL is the blank it stands for
  name(11, "ABCDEFGHIJKLMNOP", 16);      // no NUL: all 16 bytes, not the next record
  name(12, "next", 4);
  name(251, "\xCF\xF3\xF8\xEA\xE0", 5);  // "Пушка" in Windows-1251
  EXPECT_EQ(AvtomatNameLabel(show, 0), " Начиная от - Spot left");
  EXPECT_EQ(AvtomatNameLabel(show, 10), " Начиная от - ABCDEFGHIJKLMNOP");
  EXPECT_EQ(AvtomatNameLabel(show, 250), " Начиная от - Пушка");
  EXPECT_EQ(AvtomatNameLabel(show, 5), " Начиная от - ");
}
