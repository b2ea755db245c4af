/*
 * Tests the channel rate table and its inverse, the 16-byte channel name records, the UTF-8 and
 * code page 1251 conversion, and the name block copy. Record and Name read and write a raw record,
 * bypassing SaveEdit and LoadEdit. Each test can then set or check exact bytes, embedded NULs
 * included. The block copy tests prepare name records and per-channel colours in a ConsoleState.
 * They then check what NameBlockCopyOnce writes onto the target channels.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "show/Channels.h"
#include "show/IniFile.h"

using namespace orvi;

namespace {

// Channel n's record starts at ChannelNamesOfs + 16 * n; channel 7's record starts 112 bytes in.
std::string Record(const ShowImage& m, int channel) {
  return std::string(reinterpret_cast<const char*>(m.data()) + ChannelNamesOfs + 16 * channel, 16);
}

void Name(ShowImage& m, int channel, const std::string& bytes16) {
  std::memcpy(m.data() + ChannelNamesOfs + 16 * channel, bytes16.data(), 16);
}

}  // namespace

TEST(Rates, TableAndInverse) {
  // Position 9 lies past the table and gives the same step and label as position 7.
  const struct { int pos; int step; const char* label; } rows[] = {
      {0, 1, "15"}, {1, 2, "7"}, {2, 4, "3"}, {3, 8, "2"}, {4, 20, "1"},
      {5, 50, "0,5"}, {6, 100, "0,2"}, {7, 255, "no"}, {9, 255, "no"}};
  for (const auto& r : rows) {
    EXPECT_EQ(TabRate(r.pos).step, r.step) << r.pos;
    EXPECT_STREQ(TabRate(r.pos).label, r.label) << r.pos;
  }
  // Each step maps to the first position whose step is at least that large. Step 3 gives 2 (step
  // 4), 9 gives 4 (step 20), and 101 gives 7.
  const struct { int step; int pos; } inverse[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {8, 3}, {9, 4}, {20, 4},
                                                  {21, 5}, {100, 6}, {101, 7}, {255, 7}};
  for (const auto& r : inverse) EXPECT_EQ(RateStepToPosition(static_cast<std::uint8_t>(r.step)), r.pos) << r.step;
}

TEST(Names, StoredWithNulBlanksAndShownWithoutTrailingOnes) {
  ShowImage m{};
  SaveEdit(m, 7, "Pan 1");
  SpacesToNul(m);
  // The literal is split so that the NUL and the digit 1 do not form one octal escape. SpacesToNul
  // has turned the inner blank into a NUL.
  EXPECT_EQ(Record(m, 7), std::string("Pan\0" "1", 5) + std::string(11, '\0'));
  EXPECT_EQ(LoadEdit(m, 7), "Pan 1");
  EXPECT_EQ(Record(m, 7), "Pan 1" + std::string(11, '\0'));  // shown form: inner blank back

  Name(m, 8, "  lead  trail   ");
  // Trailing blanks are dropped, while leading and inner ones are kept.
  EXPECT_EQ(LoadEdit(m, 8), "  lead  trail");
  Name(m, 9, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(LoadEdit(m, 9), "ABCDEFGHIJKLMNOP");
  SaveEdit(m, 10, "ABCDEFGHIJKLMNOPQRS");  // a record holds 16 bytes, never more
  EXPECT_EQ(Record(m, 10), "ABCDEFGHIJKLMNOP");
  // Channel 11's record begins right after channel 10's and is still 0, so the cut text did not
  // spill over.
  EXPECT_EQ(m[ChannelNamesOfs + 16 * 11], 0);
  ClearNames(m);
  EXPECT_EQ(LoadEdit(m, 9), "");
}

TEST(Names, LabelsReadTheStoredRecordAsTheBoxesShowItAndLeaveItAlone) {
  // A record as typed and stored: every blank a NUL; as loaded from a file: blanks or NULs.
  const struct { const char* bytes; const char* shown; } cases[] = {
      {"Pan\0" "1\0\0\0\0\0\0\0\0\0\0\0", "Pan 1"},
      {"\0\0Spot\0\0" "30\0\0\0\0\0\0", "  Spot  30"},  // leading and inner blanks stay
      {"Dim 2   \0\0\0\0\0\0\0\0", "Dim 2"},              // trailing ones go
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"\0\0\0  \0\0\0\0\0\0\0\0\0\0\0", ""},
  };
  for (const auto& c : cases) {
    ShowImage m{};
    // The record is built with an explicit length of 16 so that embedded NULs reach the image.
    Name(m, 30, std::string(c.bytes, 16));
    EXPECT_EQ(ChannelName(m, 30), c.shown) << c.shown;
    // ChannelName only reads; the record keeps its NULs and trailing blanks.
    EXPECT_EQ(Record(m, 30), std::string(c.bytes, 16)) << c.shown;  // the stored bytes stay
    EXPECT_EQ(Cp1251ToUtf8(LoadEdit(m, 30)), c.shown) << c.shown;   // the same as the name box
  }
}

TEST(Names, RussianNamesKeepOneBytePerCharacterAndOthersAreRefusedWhole) {
  // The text has 15 characters, and each takes one byte in code page 1251.
  const std::string utf8 = "Прожектор №1 ё?";
  const std::optional<std::string> cp = NameRecordText(utf8);
  ASSERT_TRUE(cp);
  EXPECT_EQ(cp->size(), 15u);
  EXPECT_EQ(Cp1251ToUtf8(*cp), utf8);
  EXPECT_EQ(NameRecordText("Spot €"), "Spot \x88");
  EXPECT_EQ(NameRecordText("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(NameRecordText(""), "");
  // Nothing is stored in place of a character the record cannot hold: the text is refused.
  for (const char* refused : {"Äöü€", "a\xF0\x9F\x98\x80" "b", "a\xC3", "ABCDEFGHIJKLMNOPQ",
                              "Прожектор ПрожекторX"}) {
    EXPECT_EQ(NameRecordText(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(Utf8ToCp1251("Äöü€"), std::nullopt);
  EXPECT_EQ(Utf8ToCp1251("Ё€"), "\xA8\x88");
}

TEST(NameBlock, CopiesNumbersAndMarksOneRepetition) {
  ConsoleState st;
  for (int c = 1; c <= 4; ++c) {
    Name(st.ShowMemory(), c, "1Spot" + std::string(11, '\0'));
    st.HintImage[c] = static_cast<std::uint8_t>(c);
    st.NameColorR[c] = static_cast<std::uint8_t>(10 + c);
  }
  NameBlock b;
  // Channels 1 to 4 are copied onto 5 to 8 with digit 2. Each name's leading '1' becomes '2'.
  b.first = 1, b.last = 4, b.from = 5, b.digit = 2;
  ASSERT_TRUE(NameBlockCopyOnce(st, b, 1));
  for (int d = 5; d <= 8; ++d) {
    EXPECT_EQ(Record(st.ShowMemory(), d), "2Spot" + std::string(11, '\0')) << d;
    EXPECT_EQ(st.HintImage[d], d - 4);
    EXPECT_EQ(st.NameColorR[d], 10 + d - 4);
    // The first target channel gets strip colour 50, 250 and the others 170, 170. With markFirst
    // off, channel 9 gets 200.
    EXPECT_EQ(st.SplitColorR[d], d == 5 ? 50 : 170);
    EXPECT_EQ(st.SplitColorG[d], d == 5 ? 250 : 170);
  }
  EXPECT_EQ(st.SplitColorR[1], 0);  // the source keeps its strip colour
  b.from = 9, b.numberName = false, b.markFirst = false;
  ASSERT_TRUE(NameBlockCopyOnce(st, b, 2));
  EXPECT_EQ(Record(st.ShowMemory(), 9)[0], '1');
  EXPECT_EQ(st.SplitColorR[9], 200);
}

TEST(NameBlock, AnOverlappingTargetGetsTheBlockAsItWasAndTheEndOfTheChannelsRefuses) {
  // Targets after and before the source, both overlapping it.
  for (const int from : {3, 1}) {
    ConsoleState st;
    // With from 3, the source 1 to 4 overlaps the target 3 to 6 from below; with from 1, the
    // source 3 to 6 overlaps 1 to 4 from above.
    const int first = from == 3 ? 1 : 3;
    for (int c = first; c <= first + 3; ++c) {
      Name(st.ShowMemory(), c, std::string(1, char('a' + c - first)) + std::string(15, '\0'));
      st.HintImage[c] = static_cast<std::uint8_t>(c - first + 1);
      st.NameColorB[c] = static_cast<std::uint8_t>(100 + c - first);
    }
    NameBlock b;
    b.first = first, b.last = first + 3, b.from = from, b.numberName = false;
    ASSERT_TRUE(NameBlockCopyOnce(st, b, 1));
    // Targets get a to d in order, so the copy reads every source record as it was before any
    // write.
    for (int d = from, i = 0; d <= from + 3; ++d, ++i) {
      EXPECT_EQ(Record(st.ShowMemory(), d)[0], "abcd"[i]) << from << " " << d;
      EXPECT_EQ(st.HintImage[d], i + 1) << from << " " << d;
      EXPECT_EQ(st.NameColorB[d], 100 + i) << from << " " << d;
    }
  }

  ConsoleState st;
  NameBlock b;

  const ShowImage before = st.ShowMemory();
  // A block of 100 channels from 157 ends at 256, past channel 255. It is refused and the image
  // stays unchanged.
  b.first = 1, b.last = 100, b.from = 157;  // would end at 256
  EXPECT_FALSE(NameBlockCopyOnce(st, b, 1));
  EXPECT_TRUE(st.ShowMemory() == before);
  b.from = 156;  // ends at 255 exactly
  EXPECT_TRUE(NameBlockCopyOnce(st, b, 1));
  // The copy ending on channel 255 writes nothing at StaticPicturesOfs.
  EXPECT_EQ(st.ShowMemory()[StaticPicturesOfs], 0);
}
