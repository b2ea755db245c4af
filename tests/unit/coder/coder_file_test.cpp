// The recoding-table file and the table edits, without a window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "show/CoderFile.h"
#include "TempDriveC.h"
#include "sysutils/sysutils.h"

using namespace orvi;
namespace fs = std::filesystem;

namespace {

// 512 bytes: entry i as the word `word(i)`, little-endian.
template <class F>
std::string Words(F word) {
  // Entry i fills bytes 2i (low byte) and 2i+1 (high byte). For example, w = 300 (0x012C) gives
  // 0x2C and then 0x01. Only the low 16 bits of w reach the string, because each half is cast to a
  // char.
  std::string s(CoderFileBytes, '\0');
  for (std::size_t i = 0; i < 256; ++i) {
    const unsigned w = word(i);
    s[2 * i] = static_cast<char>(w & 0xFF);
    s[2 * i + 1] = static_cast<char>(w >> 8);
  }
  return s;
}

// The table starts zeroed and the reset leaves slot 0 alone, so t[0] stays 0. That is the word the
// identity save is expected to write at offset 0.
CoderTable Identity() {
  CoderTable t{};
  SetCoderIdentity(t);
  return t;
}

// A table no file or reset would produce: entry k = 1000 + k.
CoderTable Marked() {
  // Entry k becomes 1000 + k for k up to 512, a value no index or identity entry has. Any entry
  // that a load or reset overwrites therefore shows at once.
  CoderTable t{};
  for (std::size_t k = 0; k < t.size(); ++k) t[k] = static_cast<std::uint16_t>(1000 + k);
  return t;
}

}  // namespace

using CoderFileTest = TempDriveC;

TEST(CoderTable, ResetSetsTheIdentityAboveTheStartCodeSlot) {
  CoderTable t = Marked();
  // Slot 0 is given 7 after marking, so the check can see that the reset leaves this slot as it
  // was.
  t[0] = 7;
  SetCoderIdentity(t);
  EXPECT_EQ(t[0], 7);
  // ASSERT stops at the first wrong entry instead of reporting each of up to 512 misses.
  for (std::size_t k = 1; k <= 512; ++k) ASSERT_EQ(t[k], k);
}

TEST(CoderTable, RowLabelNamesTheSourceThenTheSlotWithoutPadding) {
  struct Case { int value, slot; const char* text; };
  const Case cases[] = {
      {40, 13, "Канал 40 выводится в канал 13"},
      {0, 5, "Канал 0 выводится в канал 5"},
      {300, 20, "Канал 300 выводится в канал 20"},
      {65535, 255, "Канал 65535 выводится в канал 255"},
  };
  // The numbers are printed in plain decimal with no fixed width, so 0 takes one digit and 65535
  // takes five.
  for (const Case& c : cases) EXPECT_EQ(CoderRowLabel(c.value, c.slot), c.text);
}

TEST_F(CoderFileTest, SaveWritesEntries0To255AsLittleEndianWords) {
  const fs::path dir = MakeConsoleFolder();
  CoderTable t = Identity();
  SaveCoderFile(t, DefaultCoderFilePath);  // "C:\DAWNEX\ORVELINA" finds Dawnex/Orvelina
  // With the identity table, word i is written at entry i for i from 0 to 255.
  EXPECT_EQ(Get(dir / "Orvi43.ovc"), Words([](std::size_t i) { return unsigned(i); }));

  // Any 16-bit value is kept, entry 0 included; entries above 255 are not in the file.
  t[0] = 7;
  // Entry k sits at byte 2k, so entry 5 is at byte 10, entry 20 at byte 40 and entry 255 at byte
  // 510. 300 is 0x012C, stored as 2C 01; 0xABCD is stored as CD AB.
  t[5] = 0;
  t[20] = 300;
  t[255] = 0xABCD;
  // Entry 256 is set only to show that it never reaches the file, whose size stays CoderFileBytes.
  t[256] = 0x1111;
  const fs::path other = drive_ / "table.ovc";
  SaveCoderFile(t, other.string());
  const std::string bytes = Get(other);
  ASSERT_EQ(bytes.size(), CoderFileBytes);
  // The explicit length is needed because a literal that holds a NUL would otherwise end at it.
  // The 510 check has no NUL and can compare against a plain literal.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x07\x00", 2));
  EXPECT_EQ(bytes.substr(10, 2), std::string("\x00\x00", 2));
  EXPECT_EQ(bytes.substr(40, 2), std::string("\x2C\x01", 2));
  EXPECT_EQ(bytes.substr(510, 2), "\xCD\xAB");

  // Loading into a marked table shows that only entries 0 to 255 are written. Entries 256 to 512
  // keep 1000 + i.
  CoderTable back = Marked();
  LoadCoderFile(back, other.string());
  for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(back[i], t[i]) << i;
  for (std::size_t i = 256; i <= 512; ++i) ASSERT_EQ(back[i], 1000 + i) << i;  // not in the file
}

TEST_F(CoderFileTest, LoadTakesTheFirst512BytesAndRefusesAnyOtherFileWhole) {
  // The high byte cycles through 0, 1 and 2 (for example, i = 4 gives 0x0104), so a byte swap or a
  // wrong word size would be seen.
  const std::string table = Words([](std::size_t i) { return unsigned(0x0100 * (i % 3) + i); });
  // Code 100 is the error expected for each file under 512 bytes, a single missing byte included.
  // A longer file loads only its first 512 bytes.
  struct Case { const char* name; std::string bytes; int code; };  // code 0: loads
  const Case cases[] = {
      {"exact.ovc", table, 0},
      {"long.ovc", table + std::string(100, '\x55'), 0},
      {"odd.ovc", table.substr(0, 511), 100},
      {"short.ovc", table.substr(0, 128), 100},
      {"empty.ovc", "", 100},
  };
  for (const Case& c : cases) {
    Put(drive_ / c.name, c.bytes);
    CoderTable t = Marked();
    if (c.code == 0) {
      LoadCoderFile(t, (drive_ / c.name).string());
      for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(t[i], 0x0100 * (i % 3) + i) << c.name << " " << i;
      EXPECT_EQ(t[256], 1256) << c.name;
    } else {
      try {
        LoadCoderFile(t, (drive_ / c.name).string());
        ADD_FAILURE() << c.name << " loaded";
      } catch (const sysutils::EInOutError& e) {
        EXPECT_EQ(e.Code(), c.code) << c.name;
      }
      // A refused file changes no entry, not even the early entries that could have been read.
      EXPECT_EQ(t, Marked()) << c.name;  // no half table
    }
  }
}

TEST_F(CoderFileTest, FilesThatCannotBeReadOrWrittenRaiseTheIoErrorAndChangeNothing) {
  const fs::path dir = MakeConsoleFolder();
  const fs::path locked = dir / "locked.ovc";
  Put(locked, "old");
  ::chmod(locked.c_str(), 0444);
  struct Case { const char* what; std::string name; bool save; int code; };
  const Case cases[] = {
      {"missing file", (dir / "none.ovc").string(), false, 2},
      {"missing folder", (drive_ / "no" / "t.ovc").string(), false, 3},
      {"a folder", dir.string(), false, 5},
      {"another drive", "D:\\t.ovc", false, 3},
      {"save into a missing folder", (drive_ / "no" / "t.ovc").string(), true, 3},
      {"save over a write-protected file", locked.string(), true, 5},
      {"save to another drive", "D:\\t.ovc", true, 3},
  };
  // The expected codes are 2 for a missing file, 3 for a missing folder or the unmapped drive D:,
  // and 5 for a folder or a read-only file.
  for (const Case& c : cases) {
    CoderTable t = Marked();
    try {
      if (c.save) SaveCoderFile(t, c.name);
      else LoadCoderFile(t, c.name);
      ADD_FAILURE() << c.what << " succeeded";
    } catch (const sysutils::EInOutError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.what;
      // The platform's message, naming the file the operator chose or the console keeps.
      EXPECT_EQ(std::string(e.what()).rfind(sysutils::InOutErrorMessage(c.code) + ": \"", 0), 0u) << e.what();
      // Only the file name is searched for, so the check holds whether the message shows the
      // console path or the host path.
      EXPECT_NE(std::string(e.what()).find(fs::path(c.name).filename().string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(t, Marked()) << c.what;
  }
  // Failed saves must keep the read-only file's text and must not create the missing folder.
  EXPECT_EQ(Get(locked), "old");
  EXPECT_FALSE(fs::exists(drive_ / "no"));
}

TEST_F(CoderFileTest, ExistenceAcceptsStoredAndHostNames) {
  const fs::path dir = MakeConsoleFolder();
  Put(dir / "Orvi43.ovc", Words([](std::size_t i) { return unsigned(i); }));
  struct Case { std::string name; bool exists; };
  const Case cases[] = {
      {DefaultCoderFilePath, true},
      {(dir / "Orvi43.ovc").string(), true},
      {"C:\\DAWNEX\\ORVELINA\\Other.ovc", false},
      {dir.string(), false},  // a folder is no table file
      {"", false},
  };
  // The stored C:\DAWNEX\ORVELINA name and the host path both find the file. Another name in that
  // folder, a folder, and an empty name all report false.
  for (const Case& c : cases) EXPECT_EQ(CoderFileExists(c.name), c.exists) << c.name;
}
