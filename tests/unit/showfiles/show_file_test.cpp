/*
 * Checks the show file layer: BlocOpenFile loads a show image from a path, SaveShowFile and
 * WriteAutosave write it, and a few rules work directly on the image. The helpers fill files and
 * images with different byte patterns, so a load, a save or a kept byte can be told apart, and
 * SameFilePart compares only the ShowFileSize bytes a file holds. Load cases cover the size limit,
 * missing and non-regular names and stored Windows paths; save cases cover the header, the stash
 * used by the pictures window, and failed writes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "show/ShowFile.h"
#include "TempDriveC.h"
#include "sysutils/sysutils.h"

using namespace orvi;
namespace fs = std::filesystem;

namespace {

// A file of `n` bytes whose byte i is (i * 13 + 5) mod 256.
std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 13 + 5);
  return s;
}

ShowData Scrambled() {
  ShowData d;
  // Every byte of the image gets the pattern, including any past the file part, so a load that
  // left memory alone shows as unchanged.
  for (std::size_t i = 0; i < d.ShowMemory.size(); ++i)
    d.ShowMemory[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return d;
}

bool SameFilePart(const ShowImage& a, const std::string& file) {
  // False for any size other than ShowFileSize, so an overlong file never matches.
  return file.size() == std::size_t(ShowFileSize) &&
         std::memcmp(a.data(), file.data(), ShowFileSize) == 0;
}

}  // namespace

using ShowFileTest = TempDriveC;

TEST_F(ShowFileTest, LoaderTakesTheFirst81920BytesAndRefusesShortFiles) {
  struct Case { std::size_t size; bool loads; };
  // 81920 is ShowFileSize: one byte short is refused with code 100 and leaves the image as it was,
  // while longer files load their first 81920 bytes.
  for (Case c : {Case{81919, false}, Case{81920, true}, Case{81921, true}, Case{90000, true}}) {
    const fs::path file = drive_ / "x.orv";
    Put(file, Pattern(c.size));
    ShowData d = Scrambled();
    const ShowImage before = d.ShowMemory;
    if (c.loads) {
      EXPECT_EQ(BlocOpenFile(d, file.string()), LoadResult::Loaded) << c.size;
      EXPECT_TRUE(d.HasFileName);
      EXPECT_TRUE(SameFilePart(d.ShowMemory, Pattern(ShowFileSize))) << c.size;
      EXPECT_EQ(d.ShowMemory[ShowLastIndex], before[ShowLastIndex]) << "spare byte kept";
    } else {
      try {
        BlocOpenFile(d, file.string());
        ADD_FAILURE() << "a short file must be refused";
      } catch (const sysutils::EInOutError& e) {
        EXPECT_EQ(e.Code(), 100);
      }
      EXPECT_EQ(d.ShowMemory, before) << "the image read so far is discarded";
      EXPECT_FALSE(d.HasFileName);
    }
  }
}

TEST_F(ShowFileTest, MissingNameChangesNothing) {
  // A missing file, a Windows path with no matching file, another drive letter and the empty name
  // all give NotFound without touching the image.
  for (const std::string& name : {(drive_ / "none.orv").string(), std::string("C:\\Shows\\none.orv"),
                                 std::string("D:\\other.orv"), std::string()}) {
    ShowData d = Scrambled();
    const ShowImage before = d.ShowMemory;
    EXPECT_EQ(BlocOpenFile(d, name), LoadResult::NotFound) << name;
    EXPECT_EQ(d.ShowMemory, before);
    EXPECT_FALSE(d.HasFileName);
  }
}

TEST_F(ShowFileTest, ANameThatIsNoFileIsRefusedByNameAndWhyWhileADanglingLinkIsNotFound) {
  fs::create_directories(drive_ / "folder.orv");
  ASSERT_EQ(::mkfifo((drive_ / "fifo.orv").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", drive_ / "zero.orv");
  fs::create_symlink(drive_ / "gone", drive_ / "dangling.orv");
  struct Case { const char* name; const char* why; };
  // Non-regular targets fail with code 5 and a message naming the path and what it is; a link to a
  // missing target counts as not found.
  for (Case c : {Case{"folder.orv", "is a folder"}, Case{"fifo.orv", "is a pipe"}, Case{"zero.orv", "is a device"},
                 Case{"dangling.orv", nullptr}}) {
    ShowData d = Scrambled();
    const ShowImage before = d.ShowMemory;
    const std::string name = (drive_ / c.name).string();
    if (!c.why) {
      EXPECT_EQ(BlocOpenFile(d, name), LoadResult::NotFound) << c.name;
    } else {
      try {
        BlocOpenFile(d, name);  // returns at once: a FIFO is never waited on, /dev/zero never read
        ADD_FAILURE() << c.name;
      } catch (const sysutils::EInOutError& e) {
        EXPECT_EQ(e.Code(), 5) << c.name;
        EXPECT_EQ(std::string(e.what()).rfind("File access denied: \"" + name + "\" " + c.why, 0), 0u) << e.what();
      }
    }
    EXPECT_EQ(d.ShowMemory, before) << c.name;
    EXPECT_FALSE(d.HasFileName) << c.name;
  }
}

TEST_F(ShowFileTest, StoredWindowsPathLoadsFromDriveC) {
  fs::create_directories(drive_ / "shows");
  Put(drive_ / "shows" / "Concert.orv", Pattern(ShowFileSize));
  ShowData d;
  // The stored path differs in case from both the folder and the file on disk, and it still
  // resolves under the drive C folder.
  EXPECT_EQ(BlocOpenFile(d, "C:\\Shows\\concert.orv"), LoadResult::Loaded);
  EXPECT_TRUE(SameFilePart(d.ShowMemory, Pattern(ShowFileSize)));
}

TEST_F(ShowFileTest, SaveThenOpenGivesTheShowBackByteForByte) {
  ShowData d = Scrambled();
  const fs::path file = drive_ / "round.orv";
  SaveShowFile(d, file.string());
  EXPECT_TRUE(d.HasFileName);
  const std::string written = Get(file);
  ASSERT_EQ(written.size(), std::size_t(ShowFileSize));
  // The first 38 bytes are the identification text, and the rest of the first 128 bytes are zero.
  EXPECT_EQ(written.compare(0, 38, "it is DMX512 File Orvelina USB Ver 4.3"), 0);
  EXPECT_TRUE(std::all_of(written.begin() + 38, written.begin() + 128, [](char c) { return c == 0; }));

  ShowData back;
  ASSERT_EQ(BlocOpenFile(back, file.string()), LoadResult::Loaded);
  EXPECT_TRUE(std::equal(back.ShowMemory.begin(), back.ShowMemory.begin() + ShowFileSize,
                         d.ShowMemory.begin()));
}

TEST_F(ShowFileTest, SaveWritesTheHeaderAndTheAutosaveKeepsIt) {
  const fs::path folder = MakeConsoleFolder();
  const fs::path file = drive_ / "junk.orv";
  Put(file, Pattern(ShowFileSize));  // bytes 0..127 hold no identification text
  ShowData d;
  ASSERT_EQ(BlocOpenFile(d, file.string()), LoadResult::Loaded);

  // The autosave writes memory as it is, so the pattern header survives there.
  WriteAutosave(d);
  EXPECT_TRUE(SameFilePart(d.ShowMemory, Get(folder / "Orvi43.orv")));
  EXPECT_EQ(Get(folder / "Orvi43.orv").substr(0, 128), Pattern(128));

  SaveShowFile(d, file.string());
  // A save replaces the first 128 bytes with HeaderTemplate and writes the rest unchanged.
  EXPECT_EQ(std::memcmp(Get(file).data(), HeaderTemplate.data(), 128), 0);
  EXPECT_EQ(Get(file).substr(128), Pattern(ShowFileSize).substr(128));
}

TEST_F(ShowFileTest, SavesWhileThePicturesWindowHoldsTheStashWriteTheStashedShow) {
  const fs::path folder = MakeConsoleFolder();
  const fs::path file = drive_ / "open.orv";
  ShowData d = Scrambled();
  std::copy(HeaderTemplate.begin(), HeaderTemplate.end(), d.ShowMemory.begin());
  const ShowImage show = d.ShowMemory;
  // The window's edit state: scene 0 and the selection are the picture, every step jumps.
  d.StaticEdit = TakeStaticStash(d.ShowMemory);
  d.ShowMemory[HdrCurScenePos] = 0;
  std::fill_n(d.ShowMemory.begin() + RaschetAdr(0), 256, std::uint8_t{40});
  std::fill_n(d.ShowMemory.begin() + FadeStepsOfs, 256, FadeStepJump);
  std::fill_n(d.ShowMemory.begin() + SelectFlagsOfs, 256, std::uint8_t{1});
  d.ShowMemory[StaticPicturesOfs + 3] = 1;  // a written picture is part of what is saved
  ShowImage expected = show;
  // What is saved is the stash with the picture area taken from memory, so picture 3, written
  // during editing, is saved and the edit state is not.
  expected[StaticPicturesOfs + 3] = 1;
  const ShowImage editing = d.ShowMemory;

  SaveShowFile(d, file.string());
  WriteAutosave(d);
  EXPECT_TRUE(SameFilePart(expected, Get(file)));
  EXPECT_TRUE(SameFilePart(expected, Get(folder / "Orvi43.orv")));
  EXPECT_TRUE(d.ShowMemory == editing) << "memory keeps the edit state";

  // With the stash gone, the autosave writes memory as it is.
  d.StaticEdit.reset();
  WriteAutosave(d);
  EXPECT_TRUE(SameFilePart(editing, Get(folder / "Orvi43.orv")));
}

TEST_F(ShowFileTest, FailedSaveKeepsTheOldFile) {
  const fs::path file = drive_ / "old.orv";
  const std::string old = Pattern(ShowFileSize);

  // A write that stops part-way (the file-size limit after 4 KiB, as a full quota would).
  Put(file, old);
  ShowData d = Scrambled();
  {
    // SIGXFSZ is ignored so that going past the 4096-byte limit makes the write fail with an error
    // instead of ending the process; the limit and the handler are restored after the call.
    struct sigaction ignore{}, saved{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &saved);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit before = limit;
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_THROW(SaveShowFile(d, file.string()), sysutils::EInOutError);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &saved, nullptr);
  }
  EXPECT_EQ(Get(file), old);
  EXPECT_FALSE(d.HasFileName) << "a failed save keeps the flag";
  // Only old.orv remains in the folder, so the failed save left no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(drive_), fs::directory_iterator()), 1);  // no temporary left

  // A write-protected file is not replaced.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  try {
    SaveShowFile(d, file.string());
    ADD_FAILURE() << "a write-protected file must be refused";
  } catch (const sysutils::EInOutError& e) {
    // A read-only target fails with code 5, and the old bytes stay.
    EXPECT_EQ(e.Code(), 5);
  }
  EXPECT_EQ(Get(file), old);
  EXPECT_FALSE(d.HasFileName);
}

TEST_F(ShowFileTest, AutosaveWithoutTheConsoleFolderFails) {
  ShowData d;
  try {
    WriteAutosave(d);
    FAIL() << "the folder is missing";
  } catch (const sysutils::EInOutError& e) {
    // Without the console folder, the autosave fails with code 3.
    EXPECT_EQ(e.Code(), 3);
  }
}

TEST(ShowFileRules, GraphZoomAfterAnOpen) {
  struct Case { std::uint8_t last; int position; };
  // Last scene 0..85 gives zoom position 3, 86..128 gives 2 and 129..255 gives 1; the cases sit on
  // each boundary.
  for (Case c : {Case{0, 3}, Case{1, 3}, Case{85, 3}, Case{86, 2}, Case{128, 2}, Case{129, 1},
                 Case{255, 1}}) {
    ShowImage show{};
    show[HdrLastScenePos] = c.last;
    EXPECT_EQ(GraphZoomPositionAfterOpen(show), c.position) << int(c.last);
  }
}

TEST(ShowFileRules, AutomaticColourChangeWrapsEachComponent) {
  ShowImage show{};
  show[HdrColorRPos] = 190;
  show[HdrColorGPos] = 197;
  show[HdrColorBPos] = 190;
  AutoColorChange(show);
  // Each component moves by a fixed amount modulo 256: red 190 + 103 = 293 wraps to 37, green 197
  // + 43 = 240, blue 190 - 33 = 157.
  EXPECT_EQ(show[HdrColorRPos], 37);
  EXPECT_EQ(show[HdrColorGPos], 240);
  EXPECT_EQ(show[HdrColorBPos], 157);
  show[HdrColorBPos] = 10;
  AutoColorChange(show);
  // Blue 10 - 33 wraps below zero to 233.
  EXPECT_EQ(show[HdrColorBPos], 233);
}

TEST(ShowFileRules, ShortNamesAndTheAutosaveText) {
  struct Case { const char* path; std::size_t chars; const char* shortName; };
  // The folder part is cut after the last slash, backslash or drive colon, only the last extension
  // goes, and the limit counts characters rather than bytes, as the Cyrillic case shows.
  for (Case c : {Case{"C:\\Shows\\abcdefghij.orv", 8, "abcdefgh"}, Case{"C:\\show.orv", 8, "show"},
                 Case{"concert.orv", 7, "concert"}, Case{"dance2008.orv", 7, "dance20"},
                 Case{"ab.c.orv", 7, "ab.c"}, Case{".orv", 7, ""}, Case{"C:x.orv", 8, "x"},
                 Case{"/home/op/шоу-концерт.orv", 8, "шоу-конц"}}) {
    EXPECT_EQ(ShortFileName(c.path, c.chars), c.shortName) << c.path;
  }
  // The initial name appears as it is, a path as its file name with extension, and an empty name
  // gives no text.
  EXPECT_EQ(AutosaveStatusText(ShowInitialFileName), "Автосохранение файла Unit_001");
  EXPECT_EQ(AutosaveStatusText("/home/op/Shows/a.orv"), "Автосохранение файла a.orv");
  EXPECT_EQ(AutosaveStatusText(""), "");
}
