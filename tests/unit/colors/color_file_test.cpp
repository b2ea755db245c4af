// The colour file and the clears of the display planes, without a window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "show/ColorFile.h"
#include "TempDriveC.h"
#include "sysutils/sysutils.h"

using namespace orvi;
namespace fs = std::filesystem;

namespace {

using Plane = std::array<std::uint8_t, DisplayPlaneSize>;

// Each entry pairs a ConsoleState plane, held as a pointer to member, with its byte offset in the
// colour file. One loop can then fill, check or compare all seven planes.
struct PlaneAt {
  const char* name;
  Plane ConsoleState::*plane;
  std::size_t offset;
};
// Planes sit 512 bytes apart: names at 0, 512 and 1024, strips at 2048, 2560 and 3072, and hints
// at 3584. Bytes 1536 to 2047 and bytes from 4096 up to ColorFileBytes hold no plane.
const PlaneAt Layout[] = {
    {"NameColorR", &ConsoleState::NameColorR, 0},     {"NameColorG", &ConsoleState::NameColorG, 512},
    {"NameColorB", &ConsoleState::NameColorB, 1024},  {"SplitColorR", &ConsoleState::SplitColorR, 2048},
    {"SplitColorG", &ConsoleState::SplitColorG, 2560}, {"SplitColorB", &ConsoleState::SplitColorB, 3072},
    {"HintImage", &ConsoleState::HintImage, 3584},
};

// Every entry of every plane different from its neighbours and from the other planes.
ConsoleState Marked() {
  ConsoleState st;
  int p = 0;
  for (const PlaneAt& l : Layout) {
    // Entries hold c * 7 + 31 * p + 1, truncated to a byte; plane 1, entry 2 gives 14 + 31 + 1 =
    // 46. Neighbours differ by 7, and planes differ by 31 at the same entry, so a read at a wrong
    // offset shows up.
    for (std::size_t c = 0; c < DisplayPlaneSize; ++c) (st.*l.plane)[c] = static_cast<std::uint8_t>(c * 7 + 31 * p + 1);
    ++p;
  }
  return st;
}

void ExpectSamePlanes(const ConsoleState& a, const ConsoleState& b) {
  // Only the seven planes are compared, not the rest of ConsoleState.
  for (const PlaneAt& l : Layout) EXPECT_EQ(a.*l.plane, b.*l.plane) << l.name;
}

}  // namespace

using ColorFileTest = TempDriveC;

TEST_F(ColorFileTest, SavedFileHoldsEachPlaneInItsPlaceAndZerosElsewhere) {
  const fs::path dir = MakeConsoleFolder();
  const ConsoleState st = Marked();
  SaveColorEdit(st, DefaultColorFilePath);
  const std::string bytes = Get(dir / "Orvi43.col");
  ASSERT_EQ(bytes.size(), ColorFileBytes);
  for (const PlaneAt& l : Layout)
    for (std::size_t c = 0; c < DisplayPlaneSize; ++c)
      ASSERT_EQ(static_cast<std::uint8_t>(bytes[l.offset + c]), (st.*l.plane)[c]) << l.name << " entry " << c;
  // A saved file must hold zeros in both ranges that carry no plane.
  for (std::size_t i = 1536; i < 2048; ++i) ASSERT_EQ(bytes[i], '\0') << i;
  for (std::size_t i = 4096; i < ColorFileBytes; ++i) ASSERT_EQ(bytes[i], '\0') << i;

  // A default state is loaded into, so every plane that matches must have come from the file.
  ConsoleState back;
  EXPECT_EQ(LoadColorEdit(back, DefaultColorFilePath), ColorLoadResult::Loaded);
  ExpectSamePlanes(back, st);
}

TEST_F(ColorFileTest, UnusedBytesAreIgnoredAndLongerFilesReadTheirFirstRecords) {
  const fs::path dir = MakeConsoleFolder();
  const ConsoleState st = Marked();
  // BuildColorFileImage gives the bytes a save would write. Filling the gaps with 0xAA and 0x55
  // and appending "tail" shows that the load ignores both.
  ColorFileImage image = BuildColorFileImage(st);
  std::string bytes(reinterpret_cast<const char*>(image.data()), image.size());
  for (std::size_t i = 1536; i < 2048; ++i) bytes[i] = '\xAA';
  for (std::size_t i = 4096; i < ColorFileBytes; ++i) bytes[i] = '\x55';
  Put(dir / "Orvi43.col", bytes + "tail");
  ConsoleState back;
  EXPECT_EQ(LoadColorEdit(back, DefaultColorFilePath), ColorLoadResult::Loaded);
  ExpectSamePlanes(back, st);
}

TEST_F(ColorFileTest, AMissingFileIsCreatedFromTheCurrentPlanes) {
  const fs::path dir = MakeConsoleFolder();
  ConsoleState st = Marked();
  const ConsoleState before = st;
  // The Created result means the file was written from st's own planes, which stay unchanged. A
  // second load then returns Loaded with the same planes.
  EXPECT_EQ(LoadColorEdit(st, DefaultColorFilePath), ColorLoadResult::Created);
  ExpectSamePlanes(st, before);
  EXPECT_EQ(Get(dir / "Orvi43.col").size(), ColorFileBytes);
  ConsoleState back;
  EXPECT_EQ(LoadColorEdit(back, DefaultColorFilePath), ColorLoadResult::Loaded);
  ExpectSamePlanes(back, before);
}

TEST_F(ColorFileTest, FileErrorsThrowAndLeaveThePlanesAsTheyWere) {
  struct Case {
    const char* what;
    void (*prepare)(const fs::path& dir);
    int code;
  };
  const Case cases[] = {
      {"one byte short", [](const fs::path& d) { Put(d / "Orvi43.col", std::string(ColorFileBytes - 1, '\x01')); }, 100},
      {"empty file", [](const fs::path& d) { Put(d / "Orvi43.col", ""); }, 100},
      {"folder missing", [](const fs::path& d) { fs::remove_all(d); }, -1},
      {"a folder in its place", [](const fs::path& d) { fs::create_directories(d / "Orvi43.col"); }, -1},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty drive, since earlier cases remove the folder or leave a
    // directory named Orvi43.col.
    fs::remove_all(drive_);
    const fs::path dir = MakeConsoleFolder();
    c.prepare(dir);
    ConsoleState st = Marked();
    const ConsoleState before = st;
    try {
      LoadColorEdit(st, DefaultColorFilePath);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const sysutils::EInOutError& e) {
      if (c.code >= 0) {
        EXPECT_EQ(e.Code(), c.code) << c.what;
      }
    }
    // Whatever the error, the planes are unchanged, so no readable part of a short file is copied.
    ExpectSamePlanes(st, before);
  }
}

TEST_F(ColorFileTest, AWriteProtectedFileIsRefusedAndKept) {
  const fs::path dir = MakeConsoleFolder();
  const fs::path file = dir / "Orvi43.col";
  Put(file, "old");
  ::chmod(file.c_str(), 0444);
  EXPECT_THROW(SaveColorEdit(Marked(), DefaultColorFilePath), sysutils::EInOutError);
  EXPECT_EQ(Get(file), "old");
}

TEST(DisplayPlanes, ClearsSetEntriesUpTo510AndKeepTheLast) {
  struct Case {
    const char* what;
    void (*clear)(ConsoleState&);
    // Each case lists the planes its clear touches and the value it writes there. Every other
    // plane must keep its marked bytes.
    std::vector<std::pair<Plane ConsoleState::*, std::uint8_t>> set;  // plane and its new value
  };
  const Case cases[] = {
      {"name colours", ClearNameColors,
       {{&ConsoleState::NameColorR, 255}, {&ConsoleState::NameColorG, 255}, {&ConsoleState::NameColorB, 255}}},
      {"hint pictures", ClearHintImages, {{&ConsoleState::HintImage, NoHintImage}}},
      {"strip colours", [](ConsoleState& s) { ClearSplitColors(s, 190, 197, 191); },
       {{&ConsoleState::SplitColorR, 190}, {&ConsoleState::SplitColorG, 197}, {&ConsoleState::SplitColorB, 191}}},
  };
  for (const Case& c : cases) {
    const ConsoleState before = Marked();
    ConsoleState st = before;
    c.clear(st);
    for (const PlaneAt& l : Layout) {
      // The pointers to member are compared to find this plane's expected value, or end() for a
      // plane the clear must leave alone.
      const auto hit = std::find_if(c.set.begin(), c.set.end(), [&](const auto& s) { return s.first == l.plane; });
      for (std::size_t e = 0; e < DisplayPlaneSize; ++e) {
        // Entries 0 to 510 take the new value, while every entry above 510 keeps what it had.
        const bool cleared = hit != c.set.end() && e <= 510;
        ASSERT_EQ((st.*l.plane)[e], cleared ? hit->second : (before.*l.plane)[e]) << c.what << " " << l.name << " " << e;
      }
    }
  }
}
