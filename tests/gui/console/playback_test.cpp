// The sequencer page in the window: tempo, transport, the advance with its fade steps, the beat
// lamp, the show clock and the start-scene preset. Timer handlers are called directly; the
// window's own sequencer and clock timers are stopped so they cannot tick in between.
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "pages/OptionsPage.h"
#include "pages/SequencerPage.h"
#include "console_fixture.h"

using namespace orvi;

namespace {

class Playback : public Console {
 protected:
  TBaseForm& StartStill() {
    TBaseForm& f = Start();
    TimerSeqveser(f).SetEnabled(false);
    TimerShouClock(f).SetEnabled(false);
    f.show();  // so the buttons take mouse clicks
    return f;
  }
  // Scene s, channel c := level.
  static void Level(TBaseForm& f, int s, int c, std::uint8_t level) {
    f.State().ShowMemory()[static_cast<std::size_t>(RaschetAdr(static_cast<std::uint8_t>(s)) + c)] = level;
  }
};

}  // namespace

TEST_F(Playback, TempoSetsTheSequencerIntervalAndLabelAndLimitsALoadedTempo) {
  TBaseForm& f = StartStill();
  EXPECT_EQ(TimerSeqveser(f).Interval(), 1936);  // the empty show at start-up
  EXPECT_EQ(LabelTemp(f)->text(), "30  Сцен/мин ");
  struct Case { int stored; int bar; int interval; const char* label; };
  const Case cases[] = {{10, 10, 100, "600  Сцен/мин "}, {170, 170, 28900, "2  Сцен/мин "},
                        {0, 10, 100, "600  Сцен/мин "}, {200, 170, 28900, "2  Сцен/мин "},
                        {44, 44, 1936, "30  Сцен/мин "}};
  for (const Case& c : cases) {
    f.State().Cell(HdrTempoPos) = static_cast<std::uint8_t>(c.stored);
    f.ReturnPageControlAll();  // as after an open
    EXPECT_EQ(ScrollBarTemp(f)->value(), c.bar) << c.stored;
    EXPECT_EQ(f.State().Cell(HdrTempoPos), c.bar) << c.stored;
    EXPECT_EQ(TimerSeqveser(f).Interval(), c.interval) << c.stored;
    EXPECT_EQ(LabelTemp(f)->text(), c.label) << c.stored;
  }
  ScrollBarTemp(f)->setValue(12);
  EXPECT_EQ(f.State().Cell(HdrTempoPos), 12);
  EXPECT_EQ(TimerSeqveser(f).Interval(), 144);
}

TEST_F(Playback, TheSameTempoDoesNotRestartTheSequencerPeriod) {
  TBaseForm& f = Start();
  QTest::qWait(400);
  const int before = TimerSeqveser(f).RemainingMs();
  f.TempStatus();
  EXPECT_LE(TimerSeqveser(f).RemainingMs(), before);
}

TEST_F(Playback, PlayAdvancesWithTheFadeStepsAndWrapsToTheFirstScene) {
  TBaseForm& f = StartStill();
  Level(f, 1, 1, 255);  // the empty show has two scenes
  Level(f, 0, 2, 100);
  Level(f, 1, 2, 100);
  EXPECT_EQ(f.State().AutoStep[1], 0);  // before the first advance
  f.TimerSeqveserTimer();               // stopped: the lamp beats, nothing advances
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);

  QTest::mouseClick(SpeedButtonPlay(f), Qt::LeftButton);
  EXPECT_TRUE(f.State().data.PlayMode);
  EXPECT_TRUE(SpeedButtonPlay(f)->Down());
  EXPECT_FALSE(SpeedButtonStop(f)->Down());
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);  // Play itself does not advance
  f.TimerSeqveserTimer();
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 1);
  EXPECT_EQ(LabelStep(f)->text(), "2");
  EXPECT_EQ(ScrollBarStep(f)->value(), 1);
  EXPECT_EQ(f.State().AutoStep[1], 6);  // 255 over 1936 div 50 = 38 ticks
  EXPECT_EQ(f.State().AutoStep[2], 1);  // equal levels
  EXPECT_EQ(f.State().AutoStep[3], 1);
  f.TimerSeqveserTimer();  // the wrap fades from the scene played before it
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);
  EXPECT_EQ(f.State().AutoStep[1], 6);

  // A show of one scene stays on it at every tick.
  f.State().Cell(HdrLastScenePos) = 0;
  for (int i = 0; i < 3; ++i) {
    f.TimerSeqveserTimer();
    EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);
  }
  // A current scene beyond the last wraps at the first tick.
  f.State().Cell(HdrLastScenePos) = 1;
  f.State().Cell(HdrCurScenePos) = 7;
  f.TimerSeqveserTimer();
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);
}

TEST_F(Playback, StopKeepsTheSceneAndDoubleClickPlaysFromTheFirst) {
  TBaseForm& f = StartStill();
  f.State().Cell(HdrLastScenePos) = 5;
  f.ModePlay();
  f.TimerSeqveserTimer();
  f.TimerSeqveserTimer();
  f.TimerShouClockTimer();
  EXPECT_EQ(Clock(f).Seconds, 1);
  QTest::mouseClick(SpeedButtonStop(f), Qt::LeftButton);
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(SpeedButtonStop(f)->Down());
  EXPECT_EQ(Clock(f).Seconds, 0);
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);  // stays where playback stopped
  f.TimerSeqveserTimer();
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);

  f.TimerShouClockTimer();
  // A double click: the first click plays, the second press comes as a double click.
  QTest::mouseClick(SpeedButtonPlay(f), Qt::LeftButton);
  QTest::mouseDClick(SpeedButtonPlay(f), Qt::LeftButton);
  EXPECT_TRUE(f.State().data.PlayMode);
  EXPECT_EQ(Clock(f).Seconds, 0);
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);  // scene 1 plays until the next tick
  f.TimerSeqveserTimer();
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 1);
}

TEST_F(Playback, TheEmptyShowStopsPlaybackWithoutTouchingTheButtonsUntilTheMonitor) {
  TBaseForm& f = StartStill();
  f.ModePlay();
  f.ClearAll();
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(SpeedButtonPlay(f)->Down());
  f.TimerDataDmxToDspTimer();
  EXPECT_TRUE(SpeedButtonStop(f)->Down());
}

TEST_F(Playback, BeatLampLightsForOneLampTickAtEverySequencerTick) {
  TBaseForm& f = StartStill();
  const QColor face = Sequencer(f)->Lamp();
  TimerColorLentaTempa(f).SetEnabled(false);
  f.TimerSeqveserTimer();
  EXPECT_EQ(Sequencer(f)->Lamp(), QColor(0, 255, 0));
  EXPECT_TRUE(TimerColorLentaTempa(f).Enabled());
  EXPECT_EQ(TimerColorLentaTempa(f).Interval(), 100);
  f.TimerColorLentaTempaTimer();
  EXPECT_EQ(Sequencer(f)->Lamp(), face);
  EXPECT_FALSE(TimerColorLentaTempa(f).Enabled());
}

TEST_F(Playback, ClockSecondWritesCaptionPrefixStatusPanelAndOneClockLabel) {
  TBaseForm& f = StartStill();
  f.TimerStatusTimer();  // the start-up's texts are over
  const QString pauseLayout = Named<QLabel>(f, "LabelTimePause")->text();
  f.TimerShouClockTimer();  // no interface, DEMO not ticked
  EXPECT_EQ(f.State().CaptionPrefix, " DEMO MODE: ");
  EXPECT_EQ(StatusPanel0(f)->text(), QString::fromStdString(f.Link().InterfaceStatusText()));
  EXPECT_EQ(Named<QLabel>(f, "LabelTimePause")->text(), "Паузa = 0ч 0м 1с ");
  EXPECT_NE(pauseLayout, Named<QLabel>(f, "LabelTimePause")->text());
  EXPECT_EQ(Named<QLabel>(f, "LabelTimeShou")->text(), "Время в Шоу ?");

  Named<QCheckBox>(f, "CheckBoxNoUSBconnect")->setChecked(true);
  f.ModePlay();
  f.TimerShouClockTimer();
  EXPECT_EQ(f.State().CaptionPrefix, "DEMO mode: ");
  EXPECT_EQ(StatusPanel0(f)->text(), "    DEMO MODE ");
  EXPECT_EQ(Named<QLabel>(f, "LabelTimeShou")->text(), "Шоу   = 0ч 0м 1с ");
  EXPECT_EQ(Named<QLabel>(f, "LabelTimePause")->text(), "Паузa = 0ч 0м 1с ");  // keeps its last text
  // The caption takes the new prefix at once, with the name it showed.
  EXPECT_EQ(f.windowTitle(), "DEMO mode: Unit_001");
  f.ReturnPageControlAll();
  EXPECT_EQ(f.windowTitle(), "DEMO mode: Unit_001");
}

TEST_F(Playback, AnOpenInterfaceGivesTheVersionPrefixAndAnEmptyPanel) {
  Devices("S1\tBox\n");
  TBaseForm& f = StartStill();
  ASSERT_TRUE(WaitFor([&] { return f.Link().Opened(); }));
  f.TimerStatusTimer();  // the start-up's texts are over
  f.TimerShouClockTimer();
  EXPECT_EQ(f.State().CaptionPrefix, "Orvelina v5.4.1 ");
  EXPECT_EQ(StatusPanel0(f)->text(), "");
}

TEST_F(Playback, StartScenePresetJumpsToItsSceneUnlessPlaying) {
  TBaseForm& f = StartStill();
  EXPECT_EQ(Named<QLabel>(f, "LabelScenHand")->text(), "Уст 1");
  EXPECT_EQ(Named<QScrollBar>(f, "ScrollBarScenHand")->value(), 0);
  f.State().Cell(HdrLastScenePos) = 9;
  f.ReturnPageControlAll();
  Named<QScrollBar>(f, "ScrollBarScenHand")->setValue(4);
  EXPECT_EQ(Named<QLabel>(f, "LabelScenHand")->text(), "Уст 5");
  QTest::mouseClick(Named<vcl::SpeedButton>(f, "SpeedButtonScenHand"), Qt::LeftButton);
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 4);
  EXPECT_EQ(LabelStep(f)->text(), "5");

  f.ModePlay();
  Named<QScrollBar>(f, "ScrollBarScenHand")->setValue(7);
  f.SpeedButtonScenHandClick();
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 4);  // refused while playing
  EXPECT_EQ(ScrollBarStep(f)->value(), 4);        // and the bar is back on the playing scene
}

TEST_F(Playback, APlayingShowFadesOnTheInterfaceInStepsOfTheTempoAndTurnsAtTheWrap) {
  // Real timers, tick and simulated interface: "Автомат" at tempo 44 (1936 ms, 38 ticks) moves
  // 0 -> 113 in steps of 2 (room for 56 ticks, so a late sequencer does not reach the top); the
  // wrap fades back down in steps of 2.
  Devices("S1\tBox\n");
  TBaseForm& f = Start();
  Level(f, 1, 1, 113);
  RadioGroupRate(f)[1]->setChecked(true);
  ASSERT_TRUE(WaitFor([&] { return !Frames().empty(); }));
  // When each advance of the sequencer happened, on the clock of the frames' times.
  std::vector<std::pair<std::uint64_t, int>> advances;
  QObject::connect(&TimerSeqveser(f), &vcl::VclTimer::OnTimer, &f, [&] {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    advances.emplace_back(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), f.State().Cell(HdrCurScenePos));
  });
  f.ModePlay();
  // Until the advance to scene 1, the wrap after it, and four frames after the wrap.
  auto toScene1 = advances.end();
  std::vector<simd2xx::SimFrame> frames;
  ASSERT_TRUE(WaitFor(
      [&] {
        toScene1 = std::find_if(advances.begin(), advances.end(), [](const auto& a) { return a.second == 1; });
        if (toScene1 == advances.end() || toScene1 + 1 == advances.end()) return false;
        frames = Frames();
        return std::count_if(frames.begin(), frames.end(), [&](const auto& fr) { return fr.time_ns > (toScene1 + 1)->first; }) >= 4;
      },
      9000));
  const std::uint64_t from = toScene1->first, to = (toScene1 + 1)->first;
  EXPECT_EQ((toScene1 + 1)->second, 0);
  std::vector<int> levels;
  for (const auto& frame : frames) levels.push_back(frame.bytes[2 + 1]);
  const auto first = std::find_if(levels.begin(), levels.end(), [](int v) { return v > 0; });
  const auto top = std::max_element(levels.begin(), levels.end());
  ASSERT_TRUE(first != levels.end() && levels.end() - top > 3) << ::testing::PrintToString(levels);
  EXPECT_EQ(*first, 2);
  for (auto it = first + 1; it <= top; ++it) EXPECT_EQ(*it - *(it - 1), 2) << ::testing::PrintToString(levels);
  for (auto it = top + 1; it != top + 4; ++it) EXPECT_EQ(*(it - 1) - *it, 2) << ::testing::PrintToString(levels);
  // The ramp lasts from the advance to scene 1 to the wrap, as long as they really were apart:
  // the frames sent between the two, give or take the one in flight at each end (so up to two in
  // all, when the tick takes up both changes a frame late or both early). The two advances are one
  // period of the sequencer's timer apart on its schedule, which is the tempo's interval; their
  // measured gap proves nothing either way, since a late timer shortens the next gap.
  const long between = std::count_if(frames.begin(), frames.end(), [&](const auto& fr) { return fr.time_ns > from && fr.time_ns <= to; });
  const long rampTicks = top - first + 1;
  EXPECT_LE(std::abs(rampTicks - between), 2) << rampTicks << " rising frames, " << between << " frames between the advances";
  EXPECT_EQ(TimerSeqveser(f).Interval(), 1936);
  // Those frames come no more often than every 50 ms, one late frame from before the advance
  // aside (a loaded machine can only make them fewer).
  EXPECT_LE(between, static_cast<long>((to - from) / 50'000'000) + 2) << between << " frames in " << (to - from) / 1'000'000 << " ms";
}
