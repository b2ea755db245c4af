// The show file commands, the autosave and the settings file as the window runs them, answered
// through the scripted dialogs.
#include <QTest>

#include <cstring>
#include <fstream>
#include <iterator>

#include "show/ShowFile.h"
#include "pages/FaderPage.h"
#include "pages/KonveyrPanel.h"
#include "pages/OptionsPage.h"
#include "console_fixture.h"
#include "vcl/vcl_guard.h"

using namespace orvi;
namespace fs = std::filesystem;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

class FileCommands : public Console {
 protected:
  // A show file of `size` bytes: byte i = (i * 7 + 3) mod 256, with two scenes and tempo `tempo`.
  fs::path WriteShow(const std::string& name, std::size_t size = ShowFileSize, std::uint8_t tempo = 44) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    if (size > HdrTempoPos) {
      bytes[HdrCurScenePos] = 0;
      bytes[HdrLastScenePos] = 1;
      bytes[HdrTempoPos] = static_cast<char>(tempo);
    }
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static bool SameShow(const ShowImage& m, const std::string& file) {
    return file.size() == std::size_t(ShowFileSize) && std::memcmp(m.data(), file.data(), ShowFileSize) == 0;
  }
  static QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }
  fs::path Ini() const { return drive_ / "Dawnex" / "Orvelina" / "Orvi43.ini"; }
};

}  // namespace

TEST_F(FileCommands, OpenLoadsTheShowHoldsItsNameAndAPlainSaveWritesThereWithTheHeader) {
  const fs::path show = WriteShow("a.orv", ShowFileSize, 0);
  TBaseForm& f = Start();
  f.ToMemoryUndo();
  dialogs.AnswerFile(Q(show));
  f.OpenItemClick();
  EXPECT_EQ(f.windowTitle(), QString::fromStdString(f.State().CaptionPrefix) + Q(show));
  EXPECT_EQ(HeldShowName(f), Q(show));
  EXPECT_TRUE(f.State().data.HasFileName);
  EXPECT_EQ(ScrollBarTemp(f)->value(), 10);  // a loaded tempo of 0 runs at 100 ms
  EXPECT_EQ(TimerSeqveser(f).Interval(), 100);
  for (auto* b : UndoButtons(f)) EXPECT_FALSE(b->isEnabled());
  const auto filter = dialogs.Calls().back().request.filter;
  EXPECT_EQ(filter, "Файлы DMX Orvelina  (*.orv)|*.orv");

  dialogs.Clear();
  f.SaveItemClick();
  EXPECT_TRUE(dialogs.Calls().empty());  // no dialog for a show with a name
  const std::string saved = ReadAll(show);
  EXPECT_TRUE(SameShow(f.State().ShowMemory(), saved));
  EXPECT_EQ(saved.substr(0, 38), "it is DMX512 File Orvelina USB Ver 4.3");
  EXPECT_EQ(saved.substr(38, 90), std::string(90, '\0'));
  EXPECT_EQ(saved[HdrTempoPos], 10);
}

TEST_F(FileCommands, AShowOpenedAndSavedAtOnceKeepsItsFadeSteps) {
  // Steps off the table (10 lies between 8 and 20), 0 and table steps on the visible channels,
  // whose bars stand at the empty show's jump position.
  const fs::path show = WriteShow("steps.orv");
  std::string bytes = ReadAll(show);
  const int steps[] = {10, 0, 3, 20, 10, 255, 7};
  for (int c = 1; c <= 27; ++c) bytes[std::size_t(FadeStepsOfs + c)] = static_cast<char>(steps[c % 7]);
  std::ofstream(show, std::ios::binary) << bytes;
  TBaseForm& f = StartShown();
  dialogs.AnswerFile(Q(show));
  f.OpenItemClick();
  f.SaveItemClick();
  const std::string saved = ReadAll(show);
  ASSERT_EQ(saved.size(), bytes.size());
  EXPECT_EQ(saved.substr(FadeStepsOfs, 256), bytes.substr(FadeStepsOfs, 256));
  EXPECT_EQ(RateBars(f)[1]->value(), 2);  // channel 2, step 3, shows its range's position
}

TEST_F(FileCommands, OpenFailuresLeaveTheShowTheNameAndTheCaption) {
  TBaseForm& f = Start();
  const ShowImage before = f.State().ShowMemory();
  const QString caption = f.windowTitle();
  // A missing file only reports; a short one raises the read error.
  dialogs.AnswerFile(Q(dir_ / "missing.orv"));
  f.OpenItemClick();
  EXPECT_TRUE(StatusPanel0(f)->text().endsWith("Файл ШОУ не найден "));
  dialogs.AnswerFile(Q(WriteShow("short.orv", ShowFileSize - 1)));
  vcl::Guard(&f, [&] { f.OpenItemClick(); });
  ASSERT_EQ(dialogs.Texts(Kind::Error).size(), 1u);
  EXPECT_TRUE(f.State().ShowMemory() == before);
  EXPECT_EQ(f.windowTitle(), caption);
  EXPECT_EQ(HeldShowName(f), "Unit_001");
  EXPECT_FALSE(f.State().data.HasFileName);
  // So a plain Save still asks.
  dialogs.Clear();
  f.SaveItemClick();
  EXPECT_EQ(dialogs.Texts(Kind::SaveFile).size(), 1u);
}

TEST_F(FileCommands, SaveAsWritesUnderTheChosenNameAndShiftsTheColourWhenTicked) {
  TBaseForm& f = Start();
  const fs::path target = dir_ / "new";
  dialogs.AnswerFile(Q(target));
  f.SaveAsItemClick();
  const QString written = Q(target) + ".orv";  // the default extension
  EXPECT_EQ(HeldShowName(f), written);
  EXPECT_EQ(f.windowTitle(), QString::fromStdString(f.State().CaptionPrefix) + written);
  EXPECT_TRUE(f.State().data.HasFileName);
  EXPECT_TRUE(SameShow(f.State().ShowMemory(), ReadAll(written.toStdString())));
  EXPECT_EQ(f.State().Cell(HdrColorRPos), 190);  // unticked: no shift

  // Ticked: the shift follows the cancelled dialog too; nothing is written.
  Named<QCheckBox>(f, "CheckBoxColorAvto")->setChecked(true);
  fs::remove(written.toStdString());
  dialogs.AnswerFile(std::nullopt);
  f.SaveAsItemClick();
  EXPECT_FALSE(fs::exists(written.toStdString()));
  EXPECT_EQ(f.State().Cell(HdrColorRPos), 37);
  EXPECT_EQ(f.State().Cell(HdrColorGPos), 240);
  EXPECT_EQ(f.State().Cell(HdrColorBPos), 157);
  // The file written by a confirmed Save as keeps the colour from before the shift.
  dialogs.AnswerFile(Q(target));
  f.SaveAsItemClick();
  EXPECT_EQ(static_cast<std::uint8_t>(ReadAll(written.toStdString())[HdrColorRPos]), 37);
  EXPECT_EQ(f.State().Cell(HdrColorRPos), 140);
}

TEST_F(FileCommands, AFailedSaveAsShowsTheChosenNameAndKeepsTheFlag) {
  TBaseForm& f = Start();
  fs::create_directories(dir_ / "taken.orv");  // a folder stands where the file would go
  dialogs.AnswerFile(Q(dir_ / "taken.orv"));
  EXPECT_FALSE(vcl::Guard(&f, [&] { f.SaveFileAs(); }));
  ASSERT_EQ(dialogs.Texts(Kind::Error).size(), 1u);
  EXPECT_TRUE(dialogs.Texts(Kind::Error)[0].contains("taken.orv"));
  EXPECT_EQ(HeldShowName(f), Q(dir_ / "taken.orv"));
  EXPECT_FALSE(f.State().data.HasFileName);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.orv"));
}

TEST_F(FileCommands, TheShowDialogsRefuseAMissingFolderBeforeAnythingChanges) {
  TBaseForm& f = Start();
  const QString title = f.windowTitle();
  const QString missing = Q(dir_ / "nofolder" / "x.orv");
  // Save as: the path is refused with a warning naming the folder and the dialog comes back;
  // Cancel there leaves the caption, the held name and the flag as they were.
  dialogs.AnswerFile(missing);
  dialogs.AnswerFile(std::nullopt);
  vcl::Guard(&f, [&] { f.SaveAsItemClick(); });
  EXPECT_TRUE(dialogs.Texts(Kind::Error).empty());
  ASSERT_EQ(dialogs.Texts(Kind::Warning).size(), 1u);
  EXPECT_TRUE(dialogs.Texts(Kind::Warning)[0].contains("nofolder"));
  ASSERT_EQ(dialogs.Texts(Kind::SaveFile).size(), 2u);
  EXPECT_EQ(dialogs.Calls().back().request.fileName, missing);  // shown again with the typed name
  EXPECT_EQ(f.windowTitle(), title);
  EXPECT_EQ(HeldShowName(f), "Unit_001");
  EXPECT_FALSE(f.State().data.HasFileName);
  EXPECT_FALSE(fs::exists(dir_ / "nofolder"));
  // A real folder then saves as usual.
  dialogs.Clear();
  dialogs.AnswerFile(missing);
  dialogs.AnswerFile(Q(dir_ / "x.orv"));
  f.SaveAsItemClick();
  EXPECT_EQ(HeldShowName(f), Q(dir_ / "x.orv"));
  EXPECT_TRUE(f.State().data.HasFileName);
  EXPECT_EQ(ReadAll(dir_ / "x.orv").size(), std::size_t(ShowFileSize));
  // Open: the same check; nothing is reported as not found.
  dialogs.Clear();
  dialogs.AnswerFile(missing);
  f.OpenItemClick();
  EXPECT_EQ(dialogs.Texts(Kind::Warning).size(), 1u);
  EXPECT_FALSE(StatusPanel0(f)->text().contains(ShowNotFoundStatus));
  EXPECT_EQ(OpenShowName(f), "");
}

TEST_F(FileCommands, NewAsksOffersTheSaveDialogAndClearsTheShowKeepingTheHeldName) {
  TBaseForm& f = Start();
  f.State().Cell(HdrLastScenePos) = 9;
  f.NewItemClick();  // anything but Yes ends it
  EXPECT_EQ(dialogs.Texts(Kind::AskYesNo), std::vector<QString>{"Создать новое ШОУ?"});
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 9);

  const fs::path show = WriteShow("b.orv");
  dialogs.AnswerFile(Q(show));
  f.OpenItemClick();
  f.State().Cell(HdrLastScenePos) = 9;
  dialogs.Clear();
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  dialogs.AnswerFile(std::nullopt);  // the old show is left unsaved
  f.NewItemClick();
  ASSERT_EQ(dialogs.Texts(Kind::SaveFile).size(), 1u);
  EXPECT_EQ(dialogs.Calls().back().request.fileName, Q(show));  // proposes the held name
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 1);
  EXPECT_FALSE(f.State().data.HasFileName);
  EXPECT_EQ(HeldShowName(f), Q(show));
  EXPECT_EQ(f.windowTitle(), QString::fromStdString(f.State().CaptionPrefix) + Q(show));
  // A plain Save now asks again.
  dialogs.Clear();
  f.SaveItemClick();
  EXPECT_EQ(dialogs.Texts(Kind::SaveFile).size(), 1u);

  // A failing Save as ends New before the show is cleared.
  f.State().Cell(HdrLastScenePos) = 9;
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  fs::create_directories(dir_ / "c.orv");
  dialogs.AnswerFile(Q(dir_ / "c.orv"));
  vcl::Guard(&f, [&] { f.NewItemClick(); });
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 9);
}

TEST_F(FileCommands, AutosaveWritesTheImageAsItStandsAndReportsTheHeldName) {
  TBaseForm& f = Start();
  EXPECT_EQ(TimerAvtoSave(f).Interval(), 180000);
  EXPECT_TRUE(TimerAvtoSave(f).Enabled());
  f.State().ShowMemory()[5] = 'X';  // the header as it stands in memory
  f.TimerAvtoSaveTimer();
  EXPECT_TRUE(StatusPanel0(f)->text().endsWith("Автосохранение файла Unit_001"));
  const fs::path autosave = drive_ / "Dawnex" / "Orvelina" / "Orvi43.orv";
  EXPECT_TRUE(SameShow(f.State().ShowMemory(), ReadAll(autosave)));
  EXPECT_EQ(f.windowTitle(), " Initalization Unit_001");
  EXPECT_FALSE(f.State().data.HasFileName);

  // Without the console's folder the autosave fails at every tick and the timer goes on.
  fs::remove_all(drive_ / "Dawnex");
  for (int tick = 0; tick < 2; ++tick) EXPECT_FALSE(vcl::Guard(&f, [&] { f.TimerAvtoSaveTimer(); }));
  EXPECT_EQ(dialogs.Texts(Kind::Error).size(), 2u);
  EXPECT_TRUE(TimerAvtoSave(f).Enabled());
}

TEST_F(FileCommands, StartUpReadsTheSettingsPaintsTheSlotsAndReopensTheLastShow) {
  const fs::path show = WriteShow("last.orv");
  std::ofstream(drive_ / "Dawnex" / "Orvelina" / "my.ovc", std::ios::binary) << std::string(512, '\0');
  std::ofstream(Ini()) << "[Konveir]\nFile01=C:\\Shows\\abcdefghij.orv\nFile03=show.orv\n"
                       << "[LastFile]\nPath=" << show.string() << "\nCoder=C:\\Dawnex\\Orvelina\\my.ovc\n";
  TBaseForm& f = Start();
  // Loaded whole; the fader-page refresh then brings the visible rate steps and names into their
  // shown forms, so compare the header and everything from the static pictures on.
  const std::string file = ReadAll(show);
  const ShowImage& m = f.State().ShowMemory();
  EXPECT_EQ(std::memcmp(m.data(), file.data(), FadeStepsOfs), 0);
  EXPECT_EQ(std::memcmp(m.data() + StaticPicturesOfs, file.data() + StaticPicturesOfs, ShowFileSize - StaticPicturesOfs), 0);
  EXPECT_EQ(HeldShowName(f), Q(show));
  EXPECT_EQ(f.windowTitle(), " Initalization " + Q(show));
  EXPECT_EQ(CoderOpenName(f), "C:\\Dawnex\\Orvelina\\my.ovc");
  EXPECT_EQ(CoderSaveName(f), "C:\\Dawnex\\Orvelina\\my.ovc");
  EXPECT_EQ(f.State().Konveyr.Files[0], "C:\\Shows\\abcdefghij.orv");
  struct Slot { int n; const char* caption; bool assigned; };
  const Slot cases[] = {{1, "Q=abcdefgh", true}, {2, "W пусто", false}, {3, "E=show", true},
                        {19, "L пусто", false}, {20, "пусто", false}};
  for (const Slot& s : cases) {
    const vcl::SpeedButton* b = KonveyrSlot(f, s.n);
    EXPECT_EQ(b->text(), s.caption) << s.n;
    EXPECT_EQ(Konveyr(f)->Assigned(s.n), s.assigned) << s.n;
    EXPECT_EQ(b->font().bold(), s.assigned) << s.n;
    EXPECT_FALSE(b->Down()) << s.n;
  }
}

TEST_F(FileCommands, ARememberedShowThatIsGoneOnlyReportsAndTheHeldNameStays) {
  std::ofstream(Ini()) << "[LastFile]\nPath=C:\\Shows\\gone.orv\n";
  TBaseForm& f = Start();
  EXPECT_TRUE(StatusPanel0(f)->text().startsWith("Файл ШОУ не найден Файл -Color-"));
  EXPECT_EQ(HeldShowName(f), "Unit_001");
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 1);
}

TEST_F(FileCommands, ShutDownOffersTheSaveDialogThenWritesTheSettings) {
  TBaseForm& f = Start();
  f.State().Konveyr.Files[1] = "C:\\Shows\\two.orv";
  f.State().CoderFiles.save = "C:\\Dawnex\\Orvelina\\Orvi43.ovc";
  dialogs.AnswerFile(std::nullopt);  // Cancel still writes the settings
  EXPECT_TRUE(f.close());
  EXPECT_EQ(dialogs.Texts(Kind::SaveFile).size(), 1u);
  const std::string ini = ReadAll(Ini());
  EXPECT_NE(ini.find("[Konveir]\nFile01=\nFile02=C:\\Shows\\two.orv\nFile03=\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("File20=\n\n[LastFile]\nPath=Unit_001\nCoder=C:\\Dawnex\\Orvelina\\Orvi43.ovc\n"),
            std::string::npos)
      << ini;

  // The next run reopens a show saved at exit.
  form.reset();
  TBaseForm& g = Start();
  dialogs.AnswerFile(Q(dir_ / "exit.orv"));
  g.State().Cell(HdrLastScenePos) = 3;
  EXPECT_TRUE(g.close());
  form.reset();
  TBaseForm& h = Start();
  EXPECT_EQ(HeldShowName(h), Q(dir_ / "exit.orv"));
  EXPECT_EQ(h.State().Cell(HdrLastScenePos), 3);
  EXPECT_EQ(h.State().Konveyr.Files[1], "C:\\Shows\\two.orv");
}
