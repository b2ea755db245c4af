// The show conveyor's rules: which slot a run step loads, how a slot's button or key acts in each
// mode, which modes load at a wrap, and the clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "show/Konveyr.h"

using namespace orvi;

namespace {

// Slots 2, 5 and 9 hold a show and are selected; slot 4 is selected but empty; 7 holds one unselected.
KonveyrState Filled() {
  KonveyrState k;
  for (int n : {2, 5, 7, 9}) k.Files[static_cast<std::size_t>(n - 1)] = "/shows/s" + std::to_string(n) + ".orv";
  for (int n : {2, 4, 5, 9}) k.Selected[static_cast<std::size_t>(n - 1)] = true;
  return k;
}

std::vector<int> SelectedSlots(const KonveyrState& k) {
  std::vector<int> out;
  for (int n = 1; n <= KonveyrSlotCount; ++n)
    if (k.Selected[static_cast<std::size_t>(n - 1)]) out.push_back(n);
  return out;
}

}  // namespace

TEST(KonveyrStep, FirstSelectedAndAssignedSlotFromThePositionThenFromTheStart) {
  std::array<bool, KonveyrSlotCount> selected{}, assigned{};
  for (int n : {2, 5, 9, 20}) selected[n - 1] = assigned[n - 1] = true;
  selected[3] = true;  // slot 4 selected but empty
  assigned[6] = true;  // slot 7 assigned but not selected
  const struct { int position; int slot; int next; } cases[] = {{1, 2, 3}, {3, 5, 6}, {6, 9, 10}, {10, 20, 1}};
  for (const auto& c : cases) {
    const KonveyrChoice choice = KonveyrNextSlot(c.position, selected, assigned);
    EXPECT_EQ(choice.slot, c.slot) << c.position;
    EXPECT_EQ(choice.next, c.next) << c.position;
  }
  // Nothing after the position: the same step goes on from slot 1.
  selected[19] = false;
  EXPECT_EQ(KonveyrNextSlot(10, selected, assigned).slot, 2);
  EXPECT_EQ(KonveyrNextSlot(10, selected, assigned).next, 3);
  // One show alone keeps playing; none at all loads nothing and starts again at 1.
  for (int n : {2, 5}) selected[n - 1] = false;
  for (int position : {1, 9, 10}) {
    EXPECT_EQ(KonveyrNextSlot(position, selected, assigned).slot, 9) << position;
    EXPECT_EQ(KonveyrNextSlot(position, selected, assigned).next, 10) << position;
  }
  selected[8] = false;
  EXPECT_EQ(KonveyrNextSlot(10, selected, assigned).slot, 0);
  EXPECT_EQ(KonveyrNextSlot(10, selected, assigned).next, 1);
}

TEST(KonveyrState, ASlotHoldsAShowWhenItsPathIsNotEmpty) {
  KonveyrState k = Filled();
  EXPECT_TRUE(k.Assigned(2));
  EXPECT_FALSE(k.Assigned(4));
  k.Files[1].clear();
  EXPECT_FALSE(k.Assigned(2));
  // The run step goes by the paths: slot 2, now empty, is passed over though it is selected.
  k.Pos = 1;
  EXPECT_EQ(k.Next().slot, 5);
}

TEST(KonveyrState, APickSelectsTheSlotAloneOnlyInManualMode) {
  struct Case {
    KonveyrMode mode;
    int slot;
    bool load;
    std::vector<int> selected;
  };
  const Case cases[] = {
      {KonveyrMode::Hand, 5, true, {5}},
      {KonveyrMode::Hand, 4, false, {4}},   // selected alone, nothing to load
      {KonveyrMode::Hand, 12, false, {12}},
      {KonveyrMode::Run, 5, false, {2, 4, 5, 9}},
      {KonveyrMode::RunFromFirst, 7, false, {2, 4, 5, 9}},
      {KonveyrMode::Off, 7, false, {2, 4, 5, 9}},
  };
  for (const Case& c : cases) {
    KonveyrState k = Filled();
    k.Mode = c.mode;
    EXPECT_EQ(k.Pick(c.slot), c.load) << static_cast<int>(c.mode) << " slot " << c.slot;
    EXPECT_EQ(SelectedSlots(k), c.selected) << static_cast<int>(c.mode) << " slot " << c.slot;
    EXPECT_EQ(k.Pos, 1);
  }
}

TEST(KonveyrState, OnlyTheRunModesLoadAtAWrap) {
  const std::pair<KonveyrMode, bool> cases[] = {{KonveyrMode::RunFromFirst, true}, {KonveyrMode::Run, true},
                                                {KonveyrMode::Hand, false}, {KonveyrMode::Off, false}};
  for (const auto& [mode, loads] : cases) {
    KonveyrState k;
    k.Mode = mode;
    EXPECT_EQ(k.LoadsAtWrap(), loads) << static_cast<int>(mode);
  }
}

TEST(KonveyrState, StepsGoRoundTheSelectedShowsAndThePositionMovesOnlyWhenTaken) {
  KonveyrState k = Filled();
  const KonveyrChoice first = k.Next();
  EXPECT_EQ(first.slot, 2);
  EXPECT_EQ(k.Next().slot, 2);  // a step whose show failed to load leaves the position
  std::vector<int> played;
  for (int step = 0; step < 7; ++step) {
    const KonveyrChoice c = k.Next();
    played.push_back(c.slot);
    k.Take(c);
  }
  EXPECT_EQ(played, (std::vector<int>{2, 5, 9, 2, 5, 9, 2}));
  EXPECT_EQ(k.Pos, 3);
}

TEST(KonveyrState, ClearEmptiesAndDeselectsEverySlotAndKeepsModeKeysAndPosition) {
  KonveyrState k = Filled();
  k.Mode = KonveyrMode::Run;
  k.KeysOn.Set(false);
  k.Pos = 6;
  k.Clear();
  for (int n = 1; n <= KonveyrSlotCount; ++n) EXPECT_FALSE(k.Assigned(n)) << n;
  EXPECT_TRUE(SelectedSlots(k).empty());
  EXPECT_EQ(k.Mode, KonveyrMode::Run);
  EXPECT_FALSE(k.KeysOn.Get());
  EXPECT_EQ(k.Pos, 6);
  EXPECT_EQ(k.Next().slot, 0);
}
