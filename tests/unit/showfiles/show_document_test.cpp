/*
 * Checks ShowDocument, which tracks the show's held and open names, whether the image has edits
 * since it was taken as saved, and the kept-show mark used to bring an autosaved show back at the
 * next start. The fixture makes a console folder and a show file a.orv of ShowFileSize bytes with
 * last scene 4; the autosave is Orvi43.orv in the console folder. Each table case runs on a fresh
 * document and ShowData, and the first table removes the autosave and the mark after each case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "show/ShowDocument.h"
#include "TempDriveC.h"
#include "sysutils/sysutils.h"

using namespace orvi;
namespace fs = std::filesystem;

namespace {

class ShowDocumentTest : public TempDriveC {
 protected:
  void SetUp() override {
    TempDriveC::SetUp();
    folder_ = MakeConsoleFolder();
    // A file of exactly ShowFileSize bytes is long enough to load.
    std::string bytes(ShowFileSize, '\0');
    bytes[HdrLastScenePos] = 4;
    Put(Show(), bytes);
  }
  std::string Show() const { return (drive_ / "a.orv").string(); }
  fs::path Autosave() const { return folder_ / "Orvi43.orv"; }
  fs::path folder_;
};

}  // namespace

// Which names the document holds after each file operation, and what it takes as saved.
TEST_F(ShowDocumentTest, NamesAfterOpenSaveAndRecovery) {
  struct Case {
    const char* what;
    std::function<void(ShowDocument&, ShowData&)> act;
    std::string held, open;  // "a" stands for the show file
    bool throws, unsaved;
  };
  const std::string a = Show();
  // At first the held name is Unit_001 and the show counts as unsaved. A failed open keeps the
  // held name but records the attempted path as the open name; a save-as takes the new name as
  // held even when the write fails, and only a successful one clears the unsaved state.
  const Case cases[] = {
      {"nothing yet", [](ShowDocument&, ShowData&) {}, "Unit_001", "", false, true},
      {"open", [&](ShowDocument& doc, ShowData& d) { EXPECT_EQ(doc.Open(d, a), LoadResult::Loaded); },
       a, a, false, false},
      {"open, not found",
       [&](ShowDocument& doc, ShowData& d) {
         EXPECT_EQ(doc.Open(d, (drive_ / "none.orv").string()), LoadResult::NotFound);
       },
       "Unit_001", (drive_ / "none.orv").string(), false, true},
      {"open, short file",
       [&](ShowDocument& doc, ShowData& d) {
         Put(drive_ / "short.orv", std::string(100, 'x'));
         doc.Open(d, (drive_ / "short.orv").string());
       },
       "Unit_001", (drive_ / "short.orv").string(), true, true},
      {"save as", [&](ShowDocument& doc, ShowData& d) { doc.SaveAs(d, (drive_ / "b.orv").string()); },
       (drive_ / "b.orv").string(), "", false, false},
      {"save as, fails: the name is held all the same",
       [&](ShowDocument& doc, ShowData& d) {
         fs::create_directories(drive_ / "dir.orv");
         doc.SaveAs(d, (drive_ / "dir.orv").string());
       },
       (drive_ / "dir.orv").string(), "", true, true},
      {"recovery",
       [&](ShowDocument& doc, ShowData& d) {
         // Recovery needs both a full-size autosave and the mark; it takes the marked name as
         // held, sets HasFileName and leaves the show unsaved.
         Put(Autosave(), std::string(ShowFileSize, '\0'));
         WriteKeptShowMark({"C:\\Shows\\kept.orv", true});
         EXPECT_TRUE(doc.RecoverKept(d));
         EXPECT_TRUE(d.HasFileName);
       },
       "C:\\Shows\\kept.orv", "", false, true},
      {"recovery without a mark", [](ShowDocument& doc, ShowData& d) { EXPECT_FALSE(doc.RecoverKept(d)); },
       "Unit_001", "", false, true},
      {"recovery without the autosave file",
       [](ShowDocument& doc, ShowData& d) {
         WriteKeptShowMark({"C:\\Shows\\kept.orv", true});
         EXPECT_FALSE(doc.RecoverKept(d));
       },
       "Unit_001", "", false, true},
  };
  for (const Case& c : cases) {
    ShowDocument doc;
    ShowData d;
    bool threw = false;
    try {
      c.act(doc, d);
    } catch (const sysutils::EInOutError&) {
      threw = true;
    }
    EXPECT_EQ(threw, c.throws) << c.what;
    EXPECT_EQ(doc.HeldName(), c.held) << c.what;
    EXPECT_EQ(doc.OpenName(), c.open) << c.what;
    EXPECT_EQ(doc.HasUnsavedChanges(d), c.unsaved) << c.what;
    // CaptionName is the held name, falling back to the open name only when none is held.
    EXPECT_EQ(doc.CaptionName(), c.held.empty() ? c.open : c.held) << c.what;
    fs::remove(Autosave());
    RemoveKeptShowMark();
  }
}

// Only what a save would write counts as a change: the current scene moves while playing.
TEST_F(ShowDocumentTest, UnsavedChangesAreEditsSinceTheShowWasTakenAsSaved) {
  struct Case {
    const char* what;
    std::function<void(ShowDocument&, ShowData&)> after;
    bool unsaved;
  };
  // The current scene byte, which moves during playback, does not count as an edit; the case for
  // the last byte of scene 256 shows that the comparison reaches the end of the file part.
  const Case cases[] = {
      {"as saved", [](ShowDocument&, ShowData&) {}, false},
      {"a scene level", [](ShowDocument&, ShowData& d) { d.ShowMemory[RaschetAdr(0) + 1] = 9; }, true},
      {"the current scene", [](ShowDocument&, ShowData& d) { d.ShowMemory[HdrCurScenePos] = 3; }, false},
      {"the file's last byte (scene 256, channel 255)",
       [](ShowDocument&, ShowData& d) { d.ShowMemory[RaschetAdr(255) + 255] = 9; }, true},
      {"taken as unsaved", [](ShowDocument& doc, ShowData&) { doc.MarkUnsaved(); }, true},
  };
  for (const Case& c : cases) {
    ShowDocument doc;
    ShowData d;
    // MarkSaved records the present image as the saved state that later edits are compared with.
    doc.MarkSaved(d);
    c.after(doc, d);
    EXPECT_EQ(doc.HasUnsavedChanges(d), c.unsaved) << c.what;
  }
}

// The signal path writes the autosave always and leaves the mark only for a show with changes.
TEST_F(ShowDocumentTest, KeepForNextStartMarksOnlyAShowWithChanges) {
  for (const bool changed : {false, true}) {
    ShowDocument doc;
    ShowData d;
    ASSERT_EQ(doc.Open(d, Show()), LoadResult::Loaded);
    if (changed) d.ShowMemory[RaschetAdr(1) + 2] = 77;
    // The stale mark must go when the show has no changes and be replaced when it has.
    WriteKeptShowMark({"old", false});  // a mark from before goes when there is nothing to keep
    doc.KeepForNextStart(d);
    const std::string written = Get(Autosave());
    ASSERT_EQ(written.size(), std::size_t(ShowFileSize)) << changed;
    // The autosave holds the image as it is, edited or not.
    EXPECT_EQ(static_cast<std::uint8_t>(written[RaschetAdr(1) + 2]), changed ? 77 : 0) << changed;
    const std::optional<KeptShow> mark = ReadKeptShowMark();
    RemoveKeptShowMark();
    ASSERT_EQ(mark.has_value(), changed);
    if (changed) {
      EXPECT_EQ(mark->fileName, Show());
      EXPECT_TRUE(mark->hasFileName);
    }
  }
}

// The mark of a kept show stands from the signal until the session that brought the show back
// saves it, replaces it or closes normally; a mark whose show cannot come back goes at once.
TEST_F(ShowDocumentTest, TheKeptShowMarkStaysUntilTheShowIsSavedReplacedOrDropped) {
  const auto mark = [] { return ReadKeptShowMark().has_value(); };
  struct Case {
    const char* what;
    std::function<void(ShowDocument&, ShowData&)> after;
    bool stays;
  };
  // The mark stays through actions that leave the recovered show unsaved (failed opens or saves,
  // another autosave) and goes with any that save, replace or drop it.
  const Case cases[] = {
      {"nothing done", [](ShowDocument&, ShowData&) {}, true},
      {"the autosave written again", [](ShowDocument&, ShowData& d) { ShowDocument::WriteAutosave(d); }, true},
      {"an open of a missing show",
       [&](ShowDocument& doc, ShowData& d) { doc.Open(d, (drive_ / "none.orv").string()); }, true},
      {"an open of a short show",
       [&](ShowDocument& doc, ShowData& d) {
         Put(drive_ / "short.orv", std::string(100, 'x'));
         EXPECT_THROW(doc.Open(d, (drive_ / "short.orv").string()), sysutils::EInOutError);
       },
       true},
      {"a save", [](ShowDocument& doc, ShowData& d) { doc.Save(d); }, false},
      {"a save that fails",
       [&](ShowDocument& doc, ShowData& d) {
         fs::create_directories(drive_ / "dir.orv");
         EXPECT_THROW(doc.SaveAs(d, (drive_ / "dir.orv").string()), sysutils::EInOutError);
       },
       true},
      {"an open of another show", [&](ShowDocument& doc, ShowData& d) { doc.Open(d, Show()); }, false},
      {"the empty show taken as saved", [](ShowDocument& doc, ShowData& d) { doc.MarkSaved(d); }, false},
      {"the normal close", [](ShowDocument& doc, ShowData&) { doc.DropKept(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(Autosave(), std::string(ShowFileSize, '\0'));
    WriteKeptShowMark({(drive_ / "kept.orv").string(), true});
    ShowDocument doc;
    ShowData d;
    // Each case starts from a recovery, which leaves the mark in place.
    ASSERT_TRUE(doc.RecoverKept(d));
    EXPECT_TRUE(mark()) << "brought back, still marked";
    c.after(doc, d);
    EXPECT_EQ(mark(), c.stays);
    RemoveKeptShowMark();
  }

  // A document that brought nothing back removes no mark; one whose show cannot come back goes.
  WriteKeptShowMark({"x", true});
  ShowDocument other;
  ShowData d;
  // A document that recovered nothing does not remove the mark, so MarkSaved and DropKept leave
  // it.
  other.MarkSaved(d);
  other.DropKept();
  EXPECT_TRUE(mark());
  fs::remove(Autosave());
  // A recovery that cannot load the autosave removes the mark: a missing file returns false, a
  // short one throws.
  EXPECT_FALSE(other.RecoverKept(d));
  EXPECT_FALSE(mark()) << "no autosave file";
  WriteKeptShowMark({"x", true});
  Put(Autosave(), std::string(100, 'x'));
  EXPECT_THROW(other.RecoverKept(d), sysutils::EInOutError);
  EXPECT_FALSE(mark()) << "a short autosave file";
}
