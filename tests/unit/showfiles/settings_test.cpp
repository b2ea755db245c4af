/*
 * Checks how the console's settings file is read into SettingsValues and written back: conveyor
 * slots File01..File20 under [Konveir], the last show and coder paths under [LastFile], and the
 * OLA universe and port. Writing merges into the file already there, keeping unknown lines, the
 * spelling of names and the line ends, and adding missing keys and sections. Other cases cover odd
 * bytes, another encoding, files that are not regular files, the OLA value parser, the plain
 * IniFile reader and the conveyor captions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "show/IniFile.h"
#include "show/Settings.h"
#include "TempDriveC.h"

using namespace orvi;
namespace fs = std::filesystem;

using SettingsTest = TempDriveC;

// A fresh file lists the three sections in this order after blank lines, with every slot key
// present and numbered from one with two digits, so index 0 is File01 and index 19 is File20.
TEST_F(SettingsTest, FirstWriteCreatesEverySectionInOrder) {
  const fs::path folder = MakeConsoleFolder();
  SettingsValues v;
  v.KonveyrFiles[0] = "/home/op/a.orv";
  v.KonveyrFiles[19] = "C:\\Shows\\z.orv";
  v.LastShowPath = "Unit_001";
  v.OlaUniverse = "0";
  v.OlaPort = "9010";
  WriteIniFile(v);

  std::string expected = "[Konveir]\nFile01=/home/op/a.orv\n";
  // Slots left empty in v are still written as empty keys.
  for (int n = 2; n <= 19; ++n) expected += (n < 10 ? "File0" : "File") + std::to_string(n) + "=\n";
  expected += "File20=C:\\Shows\\z.orv\n\n[LastFile]\nPath=Unit_001\nCoder=\n\n[OLA]\nUniverse=0\nPort=9010\n";
  EXPECT_EQ(Get(folder / "Orvi43.ini"), expected);
}

TEST_F(SettingsTest, RoundTripAndMissingValuesReadEmpty) {
  MakeConsoleFolder();
  // A file that does not exist yet reads as empty values instead of failing.
  EXPECT_EQ(ReadIniFile().LastShowPath, "");  // no file yet

  SettingsValues v;
  // Every third slot gets a name with Cyrillic letters and a space, so the round trip covers such
  // values.
  for (int n = 0; n < KonveyrSlotCount; n += 3) v.KonveyrFiles[n] = "/shows/Шоу " + std::to_string(n) + ".orv";
  v.LastShowPath = "C:\\Концерты\\весна.orv";
  v.CoderPath = "/home/op/table.ovc";
  WriteIniFile(v);
  const SettingsValues back = ReadIniFile();
  EXPECT_EQ(back.KonveyrFiles, v.KonveyrFiles);
  EXPECT_EQ(back.LastShowPath, v.LastShowPath);
  EXPECT_EQ(back.CoderPath, v.CoderPath);
}

TEST_F(SettingsTest, UnknownLinesStayAndKeysAreReplacedWhereTheyStand) {
  const fs::path ini = MakeConsoleFolder() / "Orvi43.ini";
  Put(ini,
      "; operator notes\n"
      "[konveir]\n"
      "Extra=keep me\n"
      "file02 = old two\n"
      "\n"
      "[Other]\n"
      "Path=not ours\n"
      "\n"
      "[LASTFILE]\n"
      "Coder=/old.ovc\n");
  // Section and key names match without regard to case, and the spaces around the equals sign are
  // trimmed, so file02 in [konveir] reads as slot index 1.
  EXPECT_EQ(ReadIniFile().KonveyrFiles[1], "old two");

  SettingsValues v;
  v.KonveyrFiles[1] = "/new/two.orv";
  v.LastShowPath = "/new/show.orv";
  v.CoderPath = "/new.ovc";
  WriteIniFile(v);

  // The rewrite keeps the existing spelling of the section and key but drops the spaces around the
  // equals sign; keys the section lacked follow its lines, File01 first, then File03 to File20.
  std::string expected = "; operator notes\n[konveir]\nExtra=keep me\nfile02=/new/two.orv\nFile01=\n";
  for (int n = 3; n <= 20; ++n) expected += (n < 10 ? "File0" : "File") + std::to_string(n) + "=\n";
  // [Other] stays as it was, Coder in [LASTFILE] is replaced in place with Path added after it,
  // and the absent [OLA] section is appended with v's empty values.
  expected += "\n[Other]\nPath=not ours\n\n[LASTFILE]\nCoder=/new.ovc\nPath=/new/show.orv\n\n[OLA]\nUniverse=\nPort=\n";
  EXPECT_EQ(Get(ini), expected);
  EXPECT_EQ(ReadIniFile().LastShowPath, "/new/show.orv");
}

TEST_F(SettingsTest, TheOlaSectionIsReadAsItStandsAndWrittenBack) {
  const fs::path ini = MakeConsoleFolder() / "Orvi43.ini";
  // Port comes before Universe here; the write changes only the value and keeps that order.
  Put(ini, "[OLA]\nPort=9123\nUniverse=12\n");
  const SettingsValues v = ReadIniFile();
  EXPECT_EQ(v.OlaUniverse, "12");
  EXPECT_EQ(v.OlaPort, "9123");
  SettingsValues w = v;
  w.OlaUniverse = "0";
  WriteIniFile(w);
  // rfind at position 0 checks that the file starts with this text.
  EXPECT_EQ(Get(ini).rfind("[OLA]\nPort=9123\nUniverse=0\n", 0), 0u) << Get(ini);
}

// Universe 1..65535 (0 or nothing: off), Port 1..65535 (nothing: olad's default); any other text
// leaves the output off with a message that names the key and the value.
TEST(OlaSettingsTest, ValuesInRangeAreTakenAndAnythingElseLeavesTheOutputOff) {
  // A bad port also turns the universe off, while a bad universe still lets a valid port through,
  // as the case with port 9020 shows; spaces around a value are trimmed.
  struct Case {
    const char* universe;
    const char* port;
    std::uint16_t wantUniverse;
    std::uint16_t wantPort;
    const char* errorNames;  // empty: no error
  } cases[] = {
      {"", "", 0, 9010, ""},
      {"0", "", 0, 9010, ""},
      {"1", "", 1, 9010, ""},
      {" 65535 ", "9011", 65535, 9011, ""},
      {"7", "1", 7, 1, ""},
      {"65536", "", 0, 9010, "Universe=65536"},
      {"-1", "", 0, 9010, "Universe=-1"},
      {"1x", "", 0, 9010, "Universe=1x"},
      {"<b>1</b>", "", 0, 9010, "Universe=<b>1</b>"},
      {"99999999999999999999", "", 0, 9010, "Universe=99999999999999999999"},
      {"1", "0", 0, 9010, "Port=0"},
      {"1", "65536", 0, 9010, "Port=65536"},
      {"1", "olad", 0, 9010, "Port=olad"},
      {"abc", "9020", 0, 9020, "Universe=abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Universe=") + c.universe + " Port=" + c.port);
    const OlaSettings s = ParseOlaSettings(c.universe, c.port);
    EXPECT_EQ(s.universe, c.wantUniverse);
    EXPECT_EQ(s.port, c.wantPort);
    // An empty errorNames means no error may be reported; otherwise the message must hold the
    // key=value text and the note that OLA output is off.
    if (*c.errorNames == 0) {
      EXPECT_EQ(s.error, "");
    } else {
      EXPECT_NE(s.error.find(c.errorNames), std::string::npos) << s.error;
      EXPECT_NE(s.error.find("вывод в OLA выключен"), std::string::npos) << s.error;
    }
  }
}

TEST_F(SettingsTest, Windows1251FileIsReadAndRewrittenInUtf8) {
  const fs::path ini = MakeConsoleFolder() / "Orvi43.ini";
  // "[LastFile]\r\nPath=C:\Шоу\Ёлка.orv\r\n; заметка\r\n" in Windows-1251.
  Put(ini, "[LastFile]\r\nPath=C:\\\xD8\xEE\xF3\\\xA8\xEB\xEA\xE0.orv\r\n; \xE7\xE0\xEC\xE5\xF2\xEA\xE0\r\n");
  // These bytes are not valid UTF-8; the reader takes them as Windows-1251 and returns the path in
  // UTF-8.
  EXPECT_EQ(ReadIniFile().LastShowPath, "C:\\Шоу\\Ёлка.orv");

  SettingsValues v;
  v.LastShowPath = "C:\\Шоу\\Ёлка.orv";
  WriteIniFile(v);
  const std::string text = Get(ini);
  EXPECT_TRUE(IsValidUtf8(text));
  // The rewrite is UTF-8 and keeps the CR LF line ends and the comment line the settings do not
  // use.
  EXPECT_EQ(text.rfind("[LastFile]\r\nPath=C:\\Шоу\\Ёлка.orv\r\n; заметка\r\n", 0), 0u) << text;
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFileAndNamesIt) {
  // No console folder: the write error names the file.
  try {
    // Without MakeConsoleFolder the folder is missing, so the write throws EIniFileException whose
    // text starts with the fixed prefix and names the file.
    WriteIniFile({});
    FAIL() << "the folder is missing";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Unable to write to ", 0), 0u);
    EXPECT_NE(std::string(e.what()).find("Orvi43.ini"), std::string::npos);
  }

  const fs::path ini = MakeConsoleFolder() / "Orvi43.ini";
  Put(ini, "[LastFile]\nPath=/keep.orv\n");
  // A read-only file makes the write throw sysutils::EInOutError rather than EIniFileException,
  // and the old content must stay.
  fs::permissions(ini, fs::perms::owner_read);
  SettingsValues v;
  v.LastShowPath = "/other.orv";
  EXPECT_THROW(WriteIniFile(v), sysutils::EInOutError);  // the common guard catches it
  EXPECT_EQ(Get(ini), "[LastFile]\nPath=/keep.orv\n");
}

TEST_F(SettingsTest, ASettingsFileThatIsNoFileIsNotWrittenAndTheErrorSaysWhy) {
  const fs::path folder = MakeConsoleFolder();
  const fs::path ini = folder / "Orvi43.ini";
  // Each case builds a different non-regular entry at the settings path; the message gives the
  // reason in parentheses after the path.
  const struct {
    const char* what;
    std::function<void()> make;
    std::string why;
  } cases[] = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); }, "is a pipe (FIFO), not a file"},
      {"folder", [&] { fs::create_directories(ini); }, "is a folder, not a file"},
      {"link to a device", [&] { fs::create_symlink("/dev/null", ini); },
       "is a link to \"/dev/null\", which is a device, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(ini);
    c.make();
    try {
      WriteIniFile({});
      ADD_FAILURE() << "written";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.what(), "Unable to write to " + ini.string() + " (" + c.why + ")");
    }
  }
  fs::remove_all(ini);
  // An empty folder after removing the entry shows that the refused writes left no temporary files
  // behind.
  EXPECT_TRUE(fs::is_empty(folder));

  // A link another user planted in the console's folder, which others may write to: the other
  // user's file it points at stays as it was.
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
  const fs::path theirs = drive_ / "theirs.txt";
  Put(theirs, "their own text\n");
  fs::create_symlink(theirs, ini);
  // The link gets another user's id as owner and the folder becomes writable by all; with both,
  // the writer refuses to follow it, so the target keeps its text and the link remains.
  ASSERT_EQ(::lchown(ini.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  try {
    WriteIniFile({});
    ADD_FAILURE() << "written through the link";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.what(), "Unable to write to " + ini.string() +
                            " (is a link of another user in a folder others may write to; not followed)");
  }
  EXPECT_EQ(Get(theirs), "their own text\n");
  EXPECT_TRUE(fs::is_symlink(ini));
}

TEST_F(SettingsTest, AValueWithALineBreakIsNotWrittenAndTheRestIs) {
  // A show name holding a newline must not become lines and sections of its own.
  const fs::path ini = MakeConsoleFolder() / "Orvi43.ini";
  Put(ini, "[LastFile]\nPath=/old.orv\n");
  // Written raw, the first value would add a [Konveir] section with its own File01 line; the
  // second holds a lone CR.
  for (const char* bad : {"/shows/a\n[Konveir]\nFile01=/evil.orv", "/shows/b\r.orv"}) {
    SettingsValues v;
    v.KonveyrFiles[0] = "/shows/one.orv";
    v.LastShowPath = bad;
    v.CoderPath = "/t.ovc";
    try {
      WriteIniFile(v);
      ADD_FAILURE() << "a line break must be reported";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + ini.string(), 0), 0u) << e.what();
    }
    const SettingsValues back = ReadIniFile();
    // The refused Path keeps its old value while slot 1 and Coder are still written.
    EXPECT_EQ(back.LastShowPath, "/old.orv");
    EXPECT_EQ(back.KonveyrFiles[0], "/shows/one.orv");
    EXPECT_EQ(back.CoderPath, "/t.ovc");
    // Neither the added section text nor the CR reaches the file.
    EXPECT_EQ(Get(ini).find("evil"), std::string::npos);
    EXPECT_EQ(Get(ini).find('\r'), std::string::npos);
  }
}

TEST_F(SettingsTest, EveryLineEndEndsAValueAndANulEndsItWithoutBeingWrittenBack) {
  // A value read never holds a line break: CR LF, LF and a lone CR end a line alike. A NUL ends
  // the value. Whatever the file held, the next write goes through and holds neither.
  const fs::path ini = MakeConsoleFolder() / "Orvi43.ini";
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string text;
    std::string file02;
    std::string path;
  };
  // In the first case the lone CR ends the line, so File02 stops at a and b.orv stands on a line
  // of its own; in the last, the NUL cuts both values and junk goes with it.
  const Case cases[] = {
      {"lone CR in a value", "[Konveir]\nFile02=C:\\Shows\\a\rb.orv\n[LastFile]\nPath=/p.orv\n",
       "C:\\Shows\\a", "/p.orv"},
      {"lone CR line ends", "[Konveir]\rFile02=/two.orv\r[LastFile]\rPath=/p.orv\r", "/two.orv", "/p.orv"},
      {"CR LF line ends", "[Konveir]\r\nFile02=/two.orv\r\n[LastFile]\r\nPath=/p.orv\r\n", "/two.orv",
       "/p.orv"},
      {"CR CR LF", "[Konveir]\nFile02=/two.orv\r\r\n[LastFile]\nPath=/p.orv", "/two.orv", "/p.orv"},
      {"NUL in a value", "[Konveir]\nFile02=/two\0.orv\n[LastFile]\nPath=/p.orv\0junk\n"s, "/two", "/p.orv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(ini, c.text);
    SettingsValues v = ReadIniFile();
    EXPECT_EQ(v.KonveyrFiles[1], c.file02);
    EXPECT_EQ(v.LastShowPath, c.path);
    for (const auto& value : v.KonveyrFiles) EXPECT_EQ(value.find_first_of("\r\n"s + '\0'), std::string::npos);
    // The values read hold no break or NUL, so writing them back must succeed; the second write
    // runs on a file already rewritten once.
    ASSERT_NO_THROW(WriteIniFile(v));
    const std::string written = Get(ini);
    EXPECT_EQ(written.find('\0'), std::string::npos);
    EXPECT_EQ(written.find("junk"), std::string::npos);
    EXPECT_EQ(ReadIniFile().KonveyrFiles[1], c.file02);
    ASSERT_NO_THROW(WriteIniFile(v)) << "and at every close after it";
  }
  // A CR LF file keeps its line ends.
  Put(ini, "[LastFile]\r\nPath=/p.orv\r\n");
  // Reading and writing back a CR LF file keeps CR LF instead of switching to LF.
  WriteIniFile(ReadIniFile());
  EXPECT_EQ(Get(ini).rfind("[LastFile]\r\nPath=/p.orv\r\n", 0), 0u);
}

TEST_F(SettingsTest, ASettingsFileThatCannotBeReadReadsEmptyWithAnErrorSayingWhyAndStays) {
  const fs::path folder = MakeConsoleFolder();
  const fs::path ini = folder / "Orvi43.ini";
  // Over the 1 MiB cap by one byte, with a value that would otherwise be read.
  static const std::string large = "[LastFile]\nPath=/big.orv\n" + std::string((1u << 20) - 24, ';');
  // The header text is 25 bytes, so the file is 25 + 1048576 - 24 = 1048577 bytes, one over the
  // cap.
  struct Case { const char* what; const char* message; void (*make)(const fs::path&); };
  const Case cases[] = {
      {"folder", "File access denied: \"%\" is a folder, not a file", [](const fs::path& p) { fs::create_directories(p / "x"); }},
      {"fifo", "File access denied: \"%\" is a pipe (FIFO), not a file",
       [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"too large", "File too large: \"%\" is larger than 1048576 bytes", [](const fs::path& p) { Put(p, large); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(ini);
    c.make(ini);
    const auto type = fs::status(ini).type();
    const SettingsValues v = ReadIniFile();  // returns at once, never waits on a FIFO
    EXPECT_EQ(v.LastShowPath, "") << c.what;
    std::string message = c.message;
    message.replace(message.find('%'), 1, ini.string());
    // Each case reads as empty values and records the reason in ReadError, with the path in
    // quotes.
    EXPECT_EQ(v.ReadError, message) << c.what;
    // A write after a failed read is refused and the entry keeps its type, so a folder or FIFO is
    // never replaced by a file.
    EXPECT_THROW(WriteIniFile(v), EIniFileException) << c.what;
    EXPECT_EQ(fs::status(ini).type(), type) << c.what;
  }
  // The oversized file is neither truncated nor rewritten.
  EXPECT_EQ(Get(ini), large);  // the large file stays as it was
}

TEST(IniFileText, CaseInsensitiveNamesEmptyValuesAndDefaults) {
  const fs::path file = fs::temp_directory_path() / ("showfiles-inifile-" + std::to_string(::getpid()) + ".ini");
  {
    std::ofstream f(file, std::ios::binary);
    // The file starts with a UTF-8 byte order mark, pads the key and value with spaces and repeats
    // [Sec] with a second Key.
    f << "\xEF\xBB\xBF[Sec]\nEmpty=\n  Key  =  spaced value  \n[Sec]\nKey=second\n";
  }
  const IniFile ini(file);
  EXPECT_EQ(ini.ReadString("sec", "KEY", "d"), "spaced value");  // the first occurrence wins
  // A key present with nothing after the equals sign returns empty, not the default; only a
  // missing key or section gives the default.
  EXPECT_EQ(ini.ReadString("Sec", "Empty", "d"), "");
  EXPECT_EQ(ini.ReadString("Sec", "Missing", "d"), "d");
  EXPECT_EQ(ini.ReadString("None", "Key", "d"), "d");
  fs::remove(file);
}

TEST(KonveyrCaptions, StartCaptionsUseEightCharacterShortNames) {
  struct Case { int slot; const char* path; const char* caption; };
  // Start captions prefix slot 1 with Q=, slot 19 with L= and slot 20 with a space, and cut the
  // name to 8 characters; an empty slot shows пусто after the letter.
  for (Case c : {Case{1, "C:\\Shows\\abcdefghij.orv", "Q=abcdefgh"}, Case{1, "/x/show.orv", "Q=show"},
                 Case{19, "/x/concert.orv", "L=concert"}, Case{20, "/x/y.orv", " y"},
                 Case{1, "", "Q пусто"}, Case{19, "", "L пусто"}, Case{20, "", "пусто"}}) {
    EXPECT_EQ(KonveyrStartCaption(c.slot, c.path), c.caption) << c.slot << " " << c.path;
  }
}

TEST(KonveyrCaptions, AssignedAndClearedCaptions) {
  // Assigned captions cut the name to 7 characters, so abcdefghij gives abcdefg and dance2008
  // gives dance20; cleared captions put пусто in parentheses.
  EXPECT_EQ(KonveyrAssignedCaption(1, "C:\\Shows\\abcdefghij.orv"), "Q=abcdefg");
  EXPECT_EQ(KonveyrAssignedCaption(20, "dance2008.orv"), " dance20");
  EXPECT_EQ(KonveyrClearedCaption(19), "L (пусто)");
  EXPECT_EQ(KonveyrClearedCaption(20), "(пусто)");
}
