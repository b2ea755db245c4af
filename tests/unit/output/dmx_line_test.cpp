/*
 * Checks the assembly of one DMX output tick. SborDmxStroki builds the line from scene levels,
 * fades and automats. ManualDmx lays pictures, fader strips, the pad, blackout and the M picture
 * over it, and Recode copies it through the coder table into the array that is sent. The line
 * array carries over between calls, so fades advance one step per tick, while the sent array is
 * built anew each tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "output/DmxLine.h"

using namespace orvi;

namespace {

// Fade steps of 255 make every channel land on its target in one tick (from 0 toward 77 by 255
// gives 77), so tests that ignore fades see the levels at once.
TickInputs Inputs() {
  TickInputs in;
  in.coderTab = IdentityCoderTab();
  in.fadeSteps.fill(255);
  return in;
}

// Runs the whole assembly of one tick on `line` and returns the sent (recoded) copy.
DmxLineArray Tick(DmxLineArray& line, const TickInputs& in) {
  SborDmxStroki(line, in);
  ManualDmx(line, in);
  DmxLineArray sent{};
  Recode(line, in, sent);
  return sent;
}

// Picture k spans 512 cells: cell 512k+s switches slot s on and cell 512k+256+s holds its level,
// so picture 5, slot 30 uses cells 2590 and 2846.
void SetPicture(TickInputs& in, int k, int slot, std::uint8_t level) {
  in.staticPictures[512 * k + slot] = 1;
  in.staticPictures[512 * k + 256 + slot] = level;
}

}  // namespace

TEST(FadeRule, StepsTowardTheTargetWithoutOvershootOrWrap) {
  struct Case { std::uint8_t from, to, step; std::vector<int> expected; };
  const Case cases[] = {
      {0, 200, 50, {50, 100, 150, 200, 200}},
      {10, 200, 50, {60, 110, 160, 200, 200}},
      {250, 0, 20, {230, 210, 190, 170, 150, 130, 110, 90, 70, 50, 30, 10, 0, 0}},
      {250, 255, 10, {255}},             // o + k beyond 255 lands on the target
      {3, 0, 10, {0}},                   // o - k below 0 lands on the target
      {0, 77, 255, {77}},
      {200, 1, 255, {1}},
      {40, 90, 0, {40, 40, 40}},         // step 0 holds the slot
      {90, 90, 7, {90}},
  };
  // v carries over, so each expected entry is the level after one more tick; from 250 toward 0 by
  // 20, twelve steps reach 10 and the thirteenth lands on 0 rather than wrapping.
  for (const Case& c : cases) {
    std::uint8_t v = c.from;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      v = FadeToward(v, c.to, c.step);
      EXPECT_EQ(v, c.expected[i]) << int(c.from) << "->" << int(c.to) << " step " << int(c.step)
                                  << " tick " << i;
    }
  }
}

TEST(Crossfade, ModesChooseFadeStepsAutoStepsOrJump) {
  struct Case { CrossfadeMode mode; bool playing; std::uint8_t expected; };
  // Line at 0, target 200, FadeSteps 50, AutoStep 30.
  const Case cases[] = {
      {CrossfadeMode::Faders, false, 50}, {CrossfadeMode::Faders, true, 50},
      {CrossfadeMode::Automat, false, 200}, {CrossfadeMode::Automat, true, 30},
      {CrossfadeMode::Off, false, 200}, {CrossfadeMode::Off, true, 200},
  };
  // Faders always steps by FadeSteps; Automat steps by AutoStep only while playing and otherwise
  // jumps to the scene level, as Off does in both cases; slot 0 is never set by the assembly.
  for (const Case& c : cases) {
    TickInputs in = Inputs();
    in.crossfade = c.mode;
    in.playMode = c.playing;
    in.sceneLevels[10] = 200;
    in.fadeSteps[10] = 50;
    in.autoStep[10] = 30;
    DmxLineArray line{};
    SborDmxStroki(line, in);
    EXPECT_EQ(line[10], c.expected) << int(c.mode) << " playing " << c.playing;
    EXPECT_EQ(line[0], 0);
  }
}

TEST(Automats, OverlayFourSlotsAndTheSecondWins) {
  TickInputs in = Inputs();
  in.sceneLevels.fill(9);
  // An active automat writes its four levels to the four slots after its position, so 20 fills 21
  // to 24 and 22 fills 23 to 26; slots 23 and 24 take the second automat's levels, and 20 and 27
  // keep 9.
  in.automats[0] = {true, {1, 2, 3, 4}, 20};
  in.automats[1] = {true, {5, 6, 7, 8}, 22};
  DmxLineArray line{};
  SborDmxStroki(line, in);
  const std::vector<int> got(line.begin() + 20, line.begin() + 28);
  EXPECT_EQ(got, (std::vector<int>{9, 1, 2, 5, 6, 7, 8, 9}));

  in.automats[1].active = false;
  in.automats[0].position = 250;           // the last position reaches slot 254
  SborDmxStroki(line, in);
  EXPECT_EQ(line[254], 4);
  EXPECT_EQ(line[255], 9);
}

TEST(Overrides, PicturesFadersPadBlackoutAndMInThatOrder) {
  TickInputs in = Inputs();
  in.sceneLevels.fill(50);
  SetPicture(in, 0, 0, 7);       // a picture may set the start code
  SetPicture(in, 0, 30, 100);
  SetPicture(in, 5, 30, 111);    // a later picture overwrites an earlier one
  in.pictureOn[0] = in.pictureOn[5] = true;
  in.manual = true;
  in.stripOffset = 100;
  in.stripSelected[0] = true;    // strip 1 = channel 101
  in.faders[0] = 222;
  in.faders[1] = 99;             // strip 2 not selected: no effect
  DmxLineArray line{};
  DmxLineArray sent = Tick(line, in);
  EXPECT_EQ(sent[0], 7);
  EXPECT_EQ(sent[30], 111);
  EXPECT_EQ(sent[101], 222);
  EXPECT_EQ(sent[102], 50);

  // The pad replaces the strip's 222 on channel 101, so it comes after the faders; each flagged
  // channel c gets padX and c+1 gets padY, so 102 first takes 20 from 101's pair, then 10 as its
  // own X.
  in.padPriority = true;         // pad on channels 101 and 102 (adjacent: the later write wins)
  in.selectFlags[101] = in.selectFlags[102] = 1;
  in.padX = 10;
  in.padY = 20;
  sent = Tick(line, in);
  EXPECT_EQ(sent[101], 10);
  EXPECT_EQ(sent[102], 10);
  EXPECT_EQ(sent[103], 20);
}

TEST(Overrides, PadOnChannel255ReachesSlot256OnlyWhileItWrites) {
  TickInputs in = Inputs();
  in.padPriority = true;
  in.selectFlags[255] = 1;
  in.padX = 1;
  in.padY = 200;
  DmxLineArray line{};
  EXPECT_EQ(Tick(line, in)[256], 200);
  in.padPriority = false;
  EXPECT_EQ(Tick(line, in)[256], 0);
  in.padPriority = true;
  in.blackout = true;             // blackout leaves no channel lit, slot 256 included
  EXPECT_EQ(Tick(line, in)[256], 0);
}

TEST(Overrides, TheStartCodeIsZeroInEveryTickWhereNoPictureSetsIt) {
  TickInputs in = Inputs();
  SetPicture(in, 0, 0, 0x55);
  SetPicture(in, 15, 0, 0xFF);
  SetPicture(in, 15, 9, 0xFF);
  DmxLineArray line{};
  struct Step { bool picture0, pictureM, macrosOut; int startCode; };
  // Picture 15 sets the start code both by its own switch and through macrosOut; each tick in
  // between must send 0 again even though the line carries over.
  const Step steps[] = {{true, false, false, 0x55}, {false, false, false, 0}, {false, true, false, 0xFF},
                        {false, false, false, 0},   {false, false, true, 0xFF}, {false, false, false, 0}};
  for (const Step& s : steps) {
    in.pictureOn[0] = s.picture0;
    in.pictureOn[15] = s.pictureM;
    in.macrosOut = s.macrosOut;
    EXPECT_EQ(Tick(line, in)[0], s.startCode) << s.picture0 << s.pictureM << s.macrosOut;
  }
}

TEST(Overrides, BlackoutDarkensEverythingButTheMPicture) {
  TickInputs in = Inputs();
  in.sceneLevels.fill(200);
  SetPicture(in, 3, 0, 5);
  SetPicture(in, 3, 40, 90);
  SetPicture(in, 15, 60, 33);
  in.pictureOn[3] = true;
  in.blackout = true;
  DmxLineArray line{};
  DmxLineArray sent = Tick(line, in);
  // Blackout zeros every slot, start code included, even with picture 3 on; with macrosOut,
  // picture 15 is laid over the dark line without its own switch.
  EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [](auto v) { return v == 0; }));

  in.pictureOn[3] = false;
  in.macrosOut = true;
  sent = Tick(line, in);
  for (int i = 0; i < DmxSlots; ++i) EXPECT_EQ(sent[i], i == 60 ? 33 : 0) << "slot " << i;
}

TEST(Recoding, TableTakesOtherSlotsAndOutOfRangeGivesZero) {
  TickInputs in = Inputs();
  for (int c = 1; c < 256; ++c) in.sceneLevels[c] = static_cast<std::uint8_t>(c);
  in.coderTab[5] = 300;
  in.coderTab[6] = 9;
  DmxLineArray line{};
  // Sent slot i takes line[coderTab[i]]: coderTab[5] = 300 is out of range and gives 0,
  // coderTab[6] = 9 gives channel 9's level 9, and slot 7 keeps the identity mapping.
  DmxLineArray sent = Tick(line, in);
  EXPECT_EQ(sent[5], 0);
  EXPECT_EQ(sent[6], 9);
  EXPECT_EQ(sent[7], 7);
  EXPECT_EQ(line[5], 5);   // the carried line is not recoded
}

TEST(Recoding, FadesContinueFromTheUnrecodedLine) {
  // Channels 1 and 2 swapped; channel 1 fades up by 10 a tick, channel 2 stays dark.
  TickInputs in = Inputs();
  in.coderTab[1] = 2;
  in.coderTab[2] = 1;
  in.sceneLevels[1] = 255;
  in.fadeSteps[1] = in.fadeSteps[2] = 10;
  DmxLineArray line{};
  std::vector<int> slot2;
  for (int t = 0; t < 27; ++t) {
    // Slot 1 sends the dark channel 2, and slot 2 sends channel 1, which rises by 10 from 10 to
    // 250 over 25 ticks and reaches 255 on the 26th, because the fade reads the carried line, not
    // the swapped copy.
    DmxLineArray sent = Tick(line, in);
    EXPECT_EQ(sent[1], 0) << "tick " << t;
    slot2.push_back(sent[2]);
  }
  std::vector<int> expected;
  for (int v = 10; v <= 250; v += 10) expected.push_back(v);
  expected.push_back(255);
  expected.push_back(255);
  EXPECT_EQ(slot2, expected);
}
