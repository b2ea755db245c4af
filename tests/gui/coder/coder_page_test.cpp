// The page "DMX coder" and the recoding table's start-up, answered through the scripted dialogs.
#include <QTest>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "show/CoderFile.h"
#include "pages/CoderPage.h"
#include "console_fixture.h"

using namespace orvi;
namespace fs = std::filesystem;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

// The identity table as the file holds it: 00 00 01 00 ... FF 00.
std::string IdentityBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += {static_cast<char>(i), '\0'};
  return s;
}

class CoderPageTest : public Console {
 protected:
  fs::path Folder() const { return drive_ / "Dawnex" / "Orvelina"; }
  fs::path DefaultFile() const { return Folder() / "Orvi43.ovc"; }
  static QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

  // A table file in the console's folder: the identity with `changes`, cut to `size` bytes.
  fs::path WriteTable(const std::string& name, const std::map<int, unsigned>& changes = {},
                      std::size_t size = CoderFileBytes) {
    std::string bytes = IdentityBytes();
    for (const auto& [entry, value] : changes) {
      bytes[static_cast<std::size_t>(2 * entry)] = static_cast<char>(value & 0xFF);
      bytes[static_cast<std::size_t>(2 * entry + 1)] = static_cast<char>(value >> 8);
    }
    const fs::path p = Folder() / name;
    std::ofstream(p, std::ios::binary) << bytes.substr(0, size);
    return p;
  }
  void RememberTable(const std::string& coder) {
    std::ofstream(Folder() / "Orvi43.ini") << "[LastFile]\nCoder=" << coder << "\n";
  }
  // The page's controls by their object names: row k (1..30) as Labelcoder`kk` and ScrollBarCoder`kk`.
  static QString Kk(int k) { return QString("%1").arg(k, 2, 10, QChar('0')); }
  static QString Row(const CoderPage& page, int k) { return page.findChild<QLabel*>("Labelcoder" + Kk(k))->text(); }
  static QScrollBar* Bar(const CoderPage& page, int k) { return page.findChild<QScrollBar*>("ScrollBarCoder" + Kk(k)); }
  static std::array<QScrollBar*, CoderPage::RowCount> RowBars(const CoderPage& page) {
    std::array<QScrollBar*, CoderPage::RowCount> bars{};
    for (int k = 1; k <= CoderPage::RowCount; ++k) bars[static_cast<std::size_t>(k - 1)] = Bar(page, k);
    return bars;
  }
  static QScrollBar* Pos(const CoderPage& page) { return page.findChild<QScrollBar*>("ScrollBarCoderPos"); }
  static vcl::SpeedButton* Button(const CoderPage& page, const QString& name) {
    return page.findChild<vcl::SpeedButton*>(name);
  }
  // SpeedButtonCoderCh3, 4, 6, 8, 12, 16.
  static std::array<vcl::SpeedButton*, 6> StepButtons(const CoderPage& page) {
    std::array<vcl::SpeedButton*, 6> buttons{};
    const int steps[] = {3, 4, 6, 8, 12, 16};
    for (std::size_t i = 0; i < buttons.size(); ++i)
      buttons[i] = Button(page, QString("SpeedButtonCoderCh%1").arg(steps[i]));
    return buttons;
  }
  static void Click(vcl::SpeedButton* b) { b->click(); }  // a user click: runs the handler
  static CoderTable IdentityTable() {
    CoderTable t{};
    SetCoderIdentity(t);
    return t;
  }
};

}  // namespace

TEST_F(CoderPageTest, StartUpWithoutTheRememberedFileWritesTheIdentityToTheDefaultFile) {
  // No settings at all, and settings naming a table that is gone.
  for (const char* remembered : {"", "C:\\DAWNEX\\ORVELINA\\gone.ovc"}) {
    fs::remove(DefaultFile());
    if (*remembered) RememberTable(remembered);
    TBaseForm& f = Start();
    EXPECT_FALSE(StatusPanel0(f)->text().startsWith("empty")) << remembered;  // replaced by the first text
    EXPECT_TRUE(StatusPanel0(f)->text().endsWith(NoCoderFileStatus)) << remembered;
    EXPECT_EQ(ReadAll(DefaultFile()), IdentityBytes()) << remembered;
    EXPECT_EQ(CoderOpenName(f), DefaultCoderFilePath);
    EXPECT_EQ(CoderSaveName(f), DefaultCoderFilePath);
    const CoderPage& page = *Coder(f);
    EXPECT_EQ(PageControlInput(f)->widget(6), Coder(f));
    EXPECT_EQ(Coder(f)->objectName(), "TabSheetCoder");
    EXPECT_EQ(PageControlInput(f)->tabText(6), "DMX coder");
    EXPECT_EQ(Named<QLabel>(f, "LabelCoder")->text(), "Orvi43.ovc");
    EXPECT_EQ(Pos(page)->value(), 0);
    for (int k : {1, 9, 30}) {
      EXPECT_EQ(Row(page, k), QString("Канал %1 выводится в канал %1").arg(k));
      EXPECT_EQ(Bar(page, k)->value(), k);
      EXPECT_EQ(Bar(page, k)->pageStep(), 12);
    }
    EXPECT_EQ(f.State().CoderTab, IdentityTable());
    // Both table dialogs offer the table files and add their extension.
    for (vcl::SpeedButton* b : {Button(page, "SpeedButtonOpenCoderTab"), Button(page, "SpeedButtonSaveCoderTab")}) {
      dialogs.AnswerFile(std::nullopt);
      Click(b);
      EXPECT_EQ(dialogs.Calls().back().request.filter, CoderFileFilter);
      EXPECT_EQ(dialogs.Calls().back().request.defaultExt, CoderFileDefaultExt);
    }
    form.reset();
  }
}

TEST_F(CoderPageTest, StartUpLoadsTheRememberedTableAndLimitsOnlyTheRowsThatMove) {
  const fs::path mine = WriteTable("Mine.ovc", {{0, 7}, {3, 40}, {5, 0}, {100, 300}});
  RememberTable("C:\\DAWNEX\\ORVELINA\\mine.ovc");  // names match whatever their case
  TBaseForm& f = Start();
  const CoderTable& t = f.State().CoderTab;
  EXPECT_EQ(t[0], 7);
  EXPECT_EQ(t[3], 40);
  EXPECT_EQ(t[5], 1);      // on view: its bar moved from 5 to 1 and stored that
  EXPECT_EQ(t[100], 300);  // not on view: kept
  for (int k = 256; k <= 512; ++k) ASSERT_EQ(t[static_cast<std::size_t>(k)], k);
  EXPECT_EQ(Row(*Coder(f), 3), "Канал 40 выводится в канал 3");
  EXPECT_EQ(Row(*Coder(f), 5), "Канал 1 выводится в канал 5");
  EXPECT_EQ(Named<QLabel>(f, "LabelCoder")->text(), "mine.ovc");
  EXPECT_EQ(CoderSaveName(f), "C:\\DAWNEX\\ORVELINA\\mine.ovc");
  EXPECT_FALSE(StatusPanel0(f)->text().contains(NoCoderFileStatus));
  EXPECT_FALSE(fs::exists(DefaultFile()));
  EXPECT_EQ(ReadAll(mine).size(), CoderFileBytes);  // loading writes nothing
}

TEST_F(CoderPageTest, AStartUpTableErrorKeepsTheIdentityNamesTheFilesAndTheLaterStepsStillRun) {
  struct Case { const char* what; bool removeFolder; std::vector<const char*> named; const char* label; };
  for (const Case& c : {Case{"short remembered file", false, {"short.ovc"}, "short.ovc"},
                        Case{"no console folder", true, {"Orvi43.col", "Orvi43.ovc"}, "Orvi43.ovc"}}) {
    if (c.removeFolder) {
      fs::remove_all(drive_ / "Dawnex");
    } else {
      WriteTable("short.ovc", {{1, 9}, {2, 9}}, 300);
      RememberTable((Folder() / "short.ovc").string());
    }
    dialogs.Clear();
    TBaseForm& f = Start();
    const auto errors = dialogs.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), c.named.size()) << c.what;
    for (std::size_t i = 0; i < errors.size(); ++i)
      EXPECT_TRUE(errors[i].contains(c.named[i])) << c.what << ": " << errors[i].toStdString();
    EXPECT_EQ(f.State().CoderTab, IdentityTable()) << c.what;  // no half-loaded table
    // The page and its label were still filled after the failing step.
    EXPECT_EQ(Named<QLabel>(f, "LabelCoder")->text(), c.label) << c.what;
    EXPECT_EQ(Row(*Coder(f), 1), "Канал 1 выводится в канал 1") << c.what;
    if (!c.removeFolder) {
      EXPECT_EQ(ReadAll(Folder() / "short.ovc").size(), 300u);
    }
    form.reset();
  }
}

TEST_F(CoderPageTest, TheRefreshStoresALimitedValueOnlyWhenTheRowBarMoves) {
  TBaseForm& f = Start();
  CoderPage& page = *Coder(f);
  CoderTable& t = f.State().CoderTab;

  // Slot 5 holds 0: the bar moves from 5 to 1 and stores 1 ...
  t[5] = 0;
  page.UpDateDmxCoder();
  EXPECT_EQ(t[5], 1);
  // ... unless it already stood at 1: then the entry keeps 0 and the row says so.
  t[5] = 0;
  page.UpDateDmxCoder();
  EXPECT_EQ(t[5], 0);
  EXPECT_EQ(Row(page, 5), "Канал 0 выводится в канал 5");

  // Slot 20 holds 300 while the page shows 101..130: kept until a row shows it.
  Pos(page)->setValue(100);
  t[20] = 300;
  EXPECT_EQ(Bar(page, 20)->value(), 120);
  Pos(page)->setValue(0);
  EXPECT_EQ(t[20], 255);
  EXPECT_EQ(Row(page, 20), "Канал 255 выводится в канал 20");
  // With the bar already at 255 the entry keeps 300.
  t[20] = 300;
  page.UpDateDmxCoder();
  EXPECT_EQ(t[20], 300);
  EXPECT_EQ(Row(page, 20), "Канал 300 выводится в канал 20");
}

TEST_F(CoderPageTest, RowsEditTheEntriesTheWindowOffsetShows) {
  TBaseForm& f = Start();
  CoderPage& page = *Coder(f);
  CoderTable expected = f.State().CoderTab;
  struct Case { int offset, row, value; };
  const Case cases[] = {{0, 1, 200}, {100, 3, 17}, {225, 30, 9}, {225, 1, 255}};
  for (const Case& c : cases) {
    Pos(page)->setValue(c.offset);
    EXPECT_EQ(Row(page, 1).section(' ', -1), QString::number(c.offset + 1));
    EXPECT_EQ(Row(page, 30).section(' ', -1), QString::number(c.offset + 30));
    Bar(page, c.row)->setValue(c.value);
    expected[static_cast<std::size_t>(c.offset + c.row)] = static_cast<std::uint16_t>(c.value);
    EXPECT_EQ(f.State().CoderTab, expected) << c.offset << " " << c.row;
    EXPECT_EQ(Row(page, c.row), QString("Канал %1 выводится в канал %2").arg(c.value).arg(c.offset + c.row));
  }
  EXPECT_EQ(Pos(page)->maximum(), 225);

  // The next tick sends channel 40's level in slot 13; the table outlives clearing the show.
  Pos(page)->setValue(10);
  Bar(page, 3)->setValue(40);
  f.ClearAll();
  DataWrite(f.State().ShowMemory(), 0, 40, 99);
  DataWrite(f.State().ShowMemory(), 0, 13, 55);
  f.Engine().Stop();  // tick by hand from here
  f.PublishTickInputs();
  f.Engine().RunTick();
  const auto line = f.Engine().MonitorLine();
  EXPECT_EQ(line[13], 99);
  EXPECT_EQ(line[40], 99);  // slot 40 still takes channel 40
  EXPECT_EQ(f.State().CoderTab[13], 40);
}

TEST_F(CoderPageTest, ResetRestoresTheIdentityButKeepsTheStartCodeEntry) {
  WriteTable("odd.ovc", {{0, 7}, {1, 77}, {250, 3}, {31, 400}});
  TBaseForm& f = Start();
  CoderPage& page = *Coder(f);
  dialogs.AnswerFile(Q(Folder() / "odd.ovc"));
  Click(Button(page, "SpeedButtonOpenCoderTab"));
  ASSERT_EQ(f.State().CoderTab[1], 77);
  const QString status = StatusPanel0(f)->text();
  Click(Button(page, "SpeedButtonResetCoder"));
  CoderTable expected = IdentityTable();
  expected[0] = 7;
  EXPECT_EQ(f.State().CoderTab, expected);
  for (int k = 1; k <= CoderPage::RowCount; ++k) {
    EXPECT_EQ(Row(page, k), QString("Канал %1 выводится в канал %1").arg(k));
    EXPECT_EQ(Bar(page, k)->value(), k);
  }
  EXPECT_EQ(StatusPanel0(f)->text(), status);
  EXPECT_TRUE(dialogs.Texts(Kind::AskYesNo).empty());

  // Save writes entry 0 back.
  dialogs.AnswerFile(Q(Folder() / "kept.ovc"));
  Click(Button(page, "SpeedButtonSaveCoderTab"));
  std::string bytes = IdentityBytes();
  bytes[0] = 7;
  EXPECT_EQ(ReadAll(Folder() / "kept.ovc"), bytes);
}

TEST_F(CoderPageTest, StepButtonsSetThePageStepOfTheRowBarsOnEveryClick) {
  TBaseForm& f = Start();
  CoderPage& page = *Coder(f);
  auto down = [&] {
    QStringList names;
    for (auto* b : StepButtons(page))
      if (b->Down()) names << b->text();
    return names.join(',');
  };
  EXPECT_EQ(down(), "12");
  struct Case { std::size_t button; const char* downAfter; int step; };
  const Case cases[] = {{0, "3", 3}, {0, "", 3}, {5, "16", 16}, {1, "4", 4}, {1, "", 4}};
  for (const Case& c : cases) {
    Click(StepButtons(page)[c.button]);
    EXPECT_EQ(down(), c.downAfter) << c.button;
    for (QScrollBar* bar : RowBars(page)) ASSERT_EQ(bar->pageStep(), c.step);
    EXPECT_EQ(Pos(page)->pageStep(), 20);
  }
  // One page step on a row moves its value, and its entry, by the step.
  Bar(page, 2)->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(f.State().CoderTab[2], 6);
  EXPECT_EQ(Bar(page, 1)->value(), 1);
}

TEST_F(CoderPageTest, OpenLoadsOnlyTheTableAndSaveIsWhatTheNextStartLoads) {
  const fs::path b = WriteTable("B.ovc", {{7, 70}});
  const fs::path a = WriteTable("A.ovc", {{0, 5}, {2, 22}, {200, 0x1234}});
  RememberTable(b.string());
  TBaseForm& f = Start();
  CoderPage& page = *Coder(f);
  ASSERT_EQ(f.State().CoderTab[7], 70);

  dialogs.AnswerFile(std::nullopt);  // Cancel changes nothing
  Click(Button(page, "SpeedButtonOpenCoderTab"));
  EXPECT_EQ(f.State().CoderTab[7], 70);
  EXPECT_EQ(CoderOpenName(f), Q(b));

  dialogs.AnswerFile(Q(a));
  Click(Button(page, "SpeedButtonOpenCoderTab"));
  EXPECT_EQ(dialogs.Calls().back().request.filter, CoderFileFilter);
  EXPECT_EQ(f.State().CoderTab[0], 5);
  EXPECT_EQ(f.State().CoderTab[7], 7);
  EXPECT_EQ(f.State().CoderTab[200], 0x1234);  // not on view: as the file has it
  EXPECT_EQ(Row(page, 2), "Канал 22 выводится в канал 2");
  EXPECT_EQ(CoderSaveName(f), Q(b));
  EXPECT_EQ(Named<QLabel>(f, "LabelCoder")->text(), "B.ovc");

  // Save offers B's name; Cancel writes nothing.
  dialogs.AnswerFile(std::nullopt);
  Click(Button(page, "SpeedButtonSaveCoderTab"));
  EXPECT_EQ(dialogs.Calls().back().request.fileName, Q(b));
  EXPECT_EQ(ReadAll(b)[14], 70);

  // Closing remembers B, so the next start loads B, not A.
  dialogs.AnswerFile(std::nullopt);  // the show's Save dialog at exit
  ASSERT_TRUE(f.close());
  form.reset();
  TBaseForm& g = Start();
  EXPECT_EQ(g.State().CoderTab[7], 70);
  EXPECT_EQ(g.State().CoderTab[2], 2);

  // A saved table is what the next Open starts at and the next start loads.
  Bar(*Coder(g), 9)->setValue(99);  // slot 9
  const fs::path c = Folder() / "C.ovc";
  dialogs.AnswerFile(Q(c));
  Click(Button(*Coder(g), "SpeedButtonSaveCoderTab"));
  EXPECT_EQ(ReadAll(c).size(), CoderFileBytes);
  EXPECT_EQ(CoderOpenName(g), Q(c));
  EXPECT_EQ(Named<QLabel>(g, "LabelCoder")->text(), "B.ovc");
  dialogs.AnswerFile(std::nullopt);
  ASSERT_TRUE(g.close());
  form.reset();
  TBaseForm& h = Start();
  EXPECT_EQ(h.State().CoderTab[9], 99);
  EXPECT_EQ(Named<QLabel>(h, "LabelCoder")->text(), "C.ovc");
}

TEST_F(CoderPageTest, FailedOpenOrSaveShowsTheIoErrorAndKeepsTableAndNames) {
  TBaseForm& f = Start();
  CoderPage& page = *Coder(f);
  Pos(page)->setValue(50);
  Bar(page, 1)->setValue(12);  // slot 51
  const CoderTable before = f.State().CoderTab;
  const QString rowBefore = Row(page, 1);
  WriteTable("half.ovc", {{51, 3}}, 200);
  const fs::path locked = WriteTable("locked.ovc");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case { bool save; fs::path path; const char* message; };
  const Case cases[] = {
      {false, Folder() / "none.ovc", "File not found"},
      {false, Folder() / "half.ovc", "Read beyond end of file"},
      {true, drive_ / "no" / "t.ovc", "Path not found"},
      {true, locked, "File access denied"},
  };
  for (const Case& c : cases) {
    dialogs.Clear();
    const QString openBefore = CoderOpenName(f);
    dialogs.AnswerFile(Q(c.path));
    Click(c.save ? Button(page, "SpeedButtonSaveCoderTab") : Button(page, "SpeedButtonOpenCoderTab"));
    ASSERT_EQ(dialogs.Texts(Kind::Error).size(), 1u) << c.path;
    EXPECT_EQ(dialogs.Texts(Kind::Error)[0], QString(c.message) + ": \"" + Q(c.path) + "\"") << c.path;
    EXPECT_EQ(f.State().CoderTab, before) << c.path;
    EXPECT_EQ(Row(page, 1), rowBefore) << c.path;
    // A failed save leaves the name the settings file will remember on the last table written.
    EXPECT_EQ(CoderSaveName(f), DefaultCoderFilePath) << c.path;
    EXPECT_EQ(CoderOpenName(f), c.save ? openBefore : Q(c.path)) << c.path;
  }
  EXPECT_EQ(ReadAll(locked), IdentityBytes());
  EXPECT_FALSE(fs::exists(drive_ / "no"));
}
