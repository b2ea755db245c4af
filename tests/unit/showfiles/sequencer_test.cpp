/*
 * Checks the sequencer rules that work on a raw show image: the stored tempo is clamped and turned
 * into a tick interval and a label, the fade step per channel comes from the interval and the
 * level difference, and advancing moves the current scene and wraps after the last one. The wrap
 * test feeds AdvanceScene's Previous into ComputeAutoStep, so the fade starts from the levels
 * played before the wrap. The clock tests cover counting, labels and the per-second caption texts.
 */
#include <gtest/gtest.h>

#include "show/Sequencer.h"

using namespace orvi;

TEST(Tempo, IntervalLabelAndClampOfALoadedTempo) {
  struct Case { std::uint8_t stored; std::uint8_t kept; int interval; const char* label; };
  // The kept tempo is clamped to 10..170 and the interval is its square in milliseconds: 44 gives
  // 1936 ms, and 60000 / 1936 truncates to the 30 scenes per minute in the label; 0 and 9 read as
  // 10.
  for (Case c : {Case{44, 44, 1936, "30  Сцен/мин "}, Case{10, 10, 100, "600  Сцен/мин "},
                 Case{170, 170, 28900, "2  Сцен/мин "}, Case{0, 10, 100, "600  Сцен/мин "},
                 Case{9, 10, 100, "600  Сцен/мин "}, Case{171, 170, 28900, "2  Сцен/мин "},
                 Case{200, 170, 28900, "2  Сцен/мин "}, Case{255, 170, 28900, "2  Сцен/мин "}}) {
    ShowImage show{};
    show[HdrTempoPos] = c.stored;
    const TempoSetting t = TempStatus(show);
    EXPECT_EQ(t.IntervalMs, c.interval) << int(c.stored);
    EXPECT_EQ(t.Label, c.label) << int(c.stored);
    EXPECT_EQ(show[HdrTempoPos], c.kept) << "the limited tempo is stored back";
  }
}

TEST(AutoStep, StepIsTheDifferenceOverTheTicksOfTheInterval) {
  struct Case { int interval; std::uint8_t from; std::uint8_t to; std::uint8_t step; };
  // The tick count n is the interval over 50, clamped to 1..255, and each step is the level
  // difference over n with a floor of 1: 1936 / 50 = 38 ticks, 255 / 38 = 6.
  for (Case c : {Case{1936, 0, 255, 6},     // n = 38
                 Case{1936, 255, 0, 6},     // falling levels alike
                 Case{1936, 100, 100, 1},   // equal levels
                 Case{1936, 10, 40, 1},     // 30 div 38 = 0 gives 1
                 Case{100, 0, 255, 127},    // n = 2
                 Case{28900, 0, 255, 1},    // n = 578 limited to 255
                 Case{49, 0, 255, 255}}) {  // n = 0 limited to 1
    ShowImage show{};
    show[HdrCurScenePos] = 4;
    SceneLevels previous{};
    previous.fill(c.from);
    for (int ch = 0; ch < SceneSize; ++ch) show[RaschetAdr(4) + ch] = c.to;
    AutoStepTable steps{};
    // 77 marks entries the call must not touch; only channels 1..255 get a step.
    steps.fill(77);
    ComputeAutoStep(previous, show, c.interval, steps);
    for (int ch = 1; ch <= 255; ++ch)
      ASSERT_EQ(steps[ch], c.step) << c.interval << " " << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(steps[0], 77);
    EXPECT_EQ(steps[256], 77);
  }
}

TEST(Advance, StepsThroughTheShowAndWrapsToTheFirstScene) {
  struct Case { std::uint8_t cur; std::uint8_t last; std::uint8_t next; bool wrapped; };
  // Below the last scene the current scene moves up by one; at or beyond it, it goes back to 0 and
  // Wrapped is set.
  for (Case c : {Case{0, 1, 1, false}, Case{1, 1, 0, true}, Case{0, 0, 0, true},  // one scene
                 Case{5, 3, 0, true},                                            // beyond the end
                 Case{254, 255, 255, false}, Case{255, 255, 0, true}}) {
    ShowImage show{};
    show[HdrCurScenePos] = c.cur;
    show[HdrLastScenePos] = c.last;
    // A marker level in the starting scene shows that Previous copies that scene, not the next
    // one.
    show[RaschetAdr(c.cur) + 9] = 123;
    const SceneAdvance step = AdvanceScene(show);
    EXPECT_EQ(show[HdrCurScenePos], c.next) << int(c.cur) << "/" << int(c.last);
    EXPECT_EQ(step.Wrapped, c.wrapped) << int(c.cur) << "/" << int(c.last);
    EXPECT_EQ(step.Previous[9], 123) << "previous = the scene current before the advance";
  }
}

TEST(Advance, WrapFadesFromTheLevelsPlayedBeforeTheShowIsReplaced) {
  ShowImage show{};
  show[HdrCurScenePos] = 2;
  show[HdrLastScenePos] = 2;
  show[RaschetAdr(2) + 1] = 200;
  show[RaschetAdr(0) + 1] = 10;
  const SceneAdvance step = AdvanceScene(show);
  ASSERT_TRUE(step.Wrapped);

  // A conveyor step loads another show whose scene 0 is dark.
  ShowImage next{};
  next[HdrCurScenePos] = 0;
  next[HdrLastScenePos] = 5;
  AutoStepTable steps{};
  ComputeAutoStep(step.Previous, next, 1936, steps);
  // Channel 1 falls from 200 to 0 over 38 ticks, 200 / 38 = 5; channel 2 is 0 on both sides, so it
  // gets the floor of 1.
  EXPECT_EQ(steps[1], 200 / 38);
  EXPECT_EQ(steps[2], 1);

  // Without a conveyor step the fade runs from the last scene into scene 0.
  ComputeAutoStep(step.Previous, show, 1936, steps);
  // Scene 0 holds 10 here, so the difference is 190 and the step again comes to 5.
  EXPECT_EQ(steps[1], 190 / 38);
}

TEST(ShowClock, CountsAndRollsOver) {
  struct Case { ShowClock from; ShowClock to; };
  for (Case c : {Case{{0, 0, 0}, {0, 0, 1}}, Case{{0, 0, 59}, {0, 1, 0}},
                 Case{{0, 59, 59}, {1, 0, 0}}, Case{{23, 59, 59}, {0, 0, 0}},
                 Case{{22, 59, 59}, {23, 0, 0}}}) {
    ShowClock clock = c.from;
    clock.CountSecond();
    EXPECT_EQ(clock.Hours, c.to.Hours);
    EXPECT_EQ(clock.Minutes, c.to.Minutes);
    EXPECT_EQ(clock.Seconds, c.to.Seconds);
  }
}

TEST(ShowClock, LabelsWhilePlayingAndPaused) {
  ShowClock clock{1, 2, 30};
  EXPECT_EQ(ShowClockLabel(clock, true), "Шоу   = 1ч 2м 30с ");
  EXPECT_EQ(ShowClockLabel(clock, false), "Пауз\x61 = 1ч 2м 30с ");  // Latin a
  clock.Reset();
  EXPECT_EQ(ShowClockLabel(clock, true), "Шоу   = 0ч 0м 0с ");
}

TEST(ShowClock, CaptionPrefixAndStatusPanelEverySecond) {
  EXPECT_STREQ(CaptionPrefixAtStart, " Initalization ");
  struct Case { bool demo; bool usb; const char* prefix; const char* panel; };
  // The demo flag alone decides the prefix; without it, the USB state chooses between the version
  // text with an empty panel and the given not-found message.
  for (Case c : {Case{true, true, "DEMO mode: ", "    DEMO MODE "},
                 Case{true, false, "DEMO mode: ", "    DEMO MODE "},
                 Case{false, true, "Orvelina v5.4.1 ", ""},
                 Case{false, false, " DEMO MODE: ", "USB: not found"}}) {
    const ClockSecondTexts t = ShowClockTexts(c.demo, c.usb, "USB: not found");
    EXPECT_EQ(t.CaptionPrefix, c.prefix) << c.demo << c.usb;
    EXPECT_EQ(t.StatusPanel, c.panel) << c.demo << c.usb;
  }
}

TEST(StartScenePreset, StartsAtTheFirstScene) {
  // Labels count from one, so the start position reads as preset 1 and position 255 as 256.
  EXPECT_EQ(ScenHandLabel(ScenHandStartPosition), "Уст 1");
  EXPECT_EQ(ScenHandLabel(255), "Уст 256");
}
