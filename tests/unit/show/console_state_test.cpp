// The operator's facts in the console state: the observable control, the undo level with the
// restore offers its buttons follow, and the rules of blackout and the output buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "show/ConsoleState.h"
#include "show/Control.h"
#include "show/Undo.h"

using namespace orvi;

TEST(Control, FollowersRunOnceInOrderOnEachRealChangeOnly) {
  Control<int> c{3};
  std::vector<std::string> seen;
  c.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
  c.Subscribe([&](int v) {
    seen.push_back("b" + std::to_string(v));
    c.Set(v);  // a follower setting the value it was given runs nothing more
  });
  c.Set(3);  // unchanged
  c.Set(4);
  c.Set(4);
  c.Set(-1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a4", "b4", "a-1", "b-1"}));
  EXPECT_EQ(c.Get(), -1);

  // A copy carries the value and none of the followers; an assignment is a Set on the target.
  Control<int> copy = c;
  copy.Set(9);
  EXPECT_EQ(seen.size(), 4u);
  c = copy;
  EXPECT_EQ(seen.back(), "b9");
  EXPECT_EQ(c.Get(), 9);
}

TEST(Control, ANoticeRunsEveryFollowerOnEachEmit) {
  Notice n;
  int a = 0, b = 0;
  n.Emit();  // none yet
  n.Subscribe([&] { ++a; });
  n.Subscribe([&] { ++b; });
  n.Emit();
  n.Emit();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
}

// Each command keeps or restores the copy through the one unit, and only its own set of restore
// buttons changes its offer.
TEST(UndoLevel, EachCommandOffersAndWithdrawsOnlyItsOwnRestoreButtons) {
  using By = UndoLevel::By;
  struct Step { const char* what; std::function<void(UndoLevel&, ShowData&)> run; bool window, pictures; std::uint8_t cell; };
  const auto edit = [](ShowData& d, std::uint8_t v) { d.ShowMemory[ShowLastIndex] = v; };
  const Step steps[] = {
      {"window keeps", [&](UndoLevel& u, ShowData& d) { edit(d, 1); u.Take(d, By::Window); edit(d, 2); }, true, false, 2},
      {"pictures keep", [&](UndoLevel& u, ShowData& d) { u.Take(d, By::Pictures); edit(d, 3); }, true, true, 3},
      {"window restores", [](UndoLevel& u, ShowData& d) { u.Restore(d, By::Window); }, false, true, 2},
      {"pictures keep again", [&](UndoLevel& u, ShowData& d) { edit(d, 4); u.Take(d, By::Pictures); edit(d, 5); }, false, true, 5},
      {"pictures restore", [](UndoLevel& u, ShowData& d) { u.Restore(d, By::Pictures); }, false, false, 4},
      {"window keeps, a load forgets", [](UndoLevel& u, ShowData& d) { u.Take(d, By::Window); u.Take(d, By::Pictures); u.Forget(); }, false, false, 4},
  };
  UndoLevel undo;
  std::vector<bool> windowShown, picturesShown;
  undo.WindowOffers.Subscribe([&](bool on) { windowShown.push_back(on); });
  undo.PicturesOffers.Subscribe([&](bool on) { picturesShown.push_back(on); });
  const auto data = std::make_unique<ShowData>();
  for (const Step& s : steps) {
    s.run(undo, *data);
    EXPECT_EQ(undo.WindowOffers.Get(), s.window) << s.what;
    EXPECT_EQ(undo.PicturesOffers.Get(), s.pictures) << s.what;
    EXPECT_EQ(data->ShowMemory[ShowLastIndex], s.cell) << s.what;
  }
  // The buttons heard each real change once (keeping again while offered changes nothing).
  EXPECT_EQ(windowShown, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(picturesShown, (std::vector<bool>{true, false, true, false}));
}

// Blackout and the output buttons as the box, the key and the buttons set them: a change of
// blackout stops playing and moves the output mode unless "M" is down; setting what is there
// does nothing.
TEST(OutputControls, BlackOutAndTheOutputButtonsFollowOneRule) {
  struct Case {
    const char* what;
    OutputMode mode;
    bool blackout;
    std::function<void(ConsoleState&)> act;
    OutputMode modeAfter;
    bool blackoutAfter, stopped;
  };
  const auto box = [](bool on) { return [on](ConsoleState& s) { s.SetBlackOut(on); }; };
  const auto click = [](OutputMode m) { return [m](ConsoleState& s) { s.ChooseOutput(m); }; };
  const Case cases[] = {
      {"box on", OutputMode::Scene, false, box(true), OutputMode::BlackOut, true, true},
      {"box off", OutputMode::BlackOut, true, box(false), OutputMode::Scene, false, true},
      {"box on under M", OutputMode::Macros, false, box(true), OutputMode::Macros, true, true},
      {"box off under M", OutputMode::Macros, true, box(false), OutputMode::Macros, false, true},
      {"box as it is", OutputMode::Scene, false, box(false), OutputMode::Scene, false, false},
      {"BO", OutputMode::Scene, false, click(OutputMode::BlackOut), OutputMode::BlackOut, true, true},
      {"M", OutputMode::Scene, false, click(OutputMode::Macros), OutputMode::Macros, true, true},
      {"M in blackout", OutputMode::BlackOut, true, click(OutputMode::Macros), OutputMode::Macros, true, false},
      {"BO under M", OutputMode::Macros, true, click(OutputMode::BlackOut), OutputMode::BlackOut, true, false},
      {"BO under M unticked", OutputMode::Macros, false, click(OutputMode::BlackOut), OutputMode::BlackOut, true, true},
      {"On from M", OutputMode::Macros, true, click(OutputMode::Scene), OutputMode::Scene, false, true},
      {"On as it is", OutputMode::Scene, false, click(OutputMode::Scene), OutputMode::Scene, false, false},
  };
  for (const Case& c : cases) {
    const auto st = std::make_unique<ConsoleState>();
    st->Controls.Output.Set(c.mode);
    st->Controls.BlackOut.Set(c.blackout);
    st->data.PlayMode = true;
    int modeChanges = 0;
    st->Controls.Output.Subscribe([&](OutputMode) { ++modeChanges; });
    c.act(*st);
    EXPECT_EQ(st->Controls.Output.Get(), c.modeAfter) << c.what;
    EXPECT_EQ(st->Controls.BlackOut.Get(), c.blackoutAfter) << c.what;
    EXPECT_EQ(!st->data.PlayMode, c.stopped) << c.what;
    EXPECT_LE(modeChanges, 1) << c.what;  // the mode is written once per click
  }
}
