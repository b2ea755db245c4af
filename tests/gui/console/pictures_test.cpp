// Static pictures: the editing window with its stash, and the keyboard map with the picture
// switches, blackout and the transport keys.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QMenuBar>
#include <chrono>
#include <functional>
#include <map>

#include "window/HandScan.h"
#include "show/ShowFile.h"
#include "window/Static.h"
#include "pages/BlocCopyPage.h"
#include "pages/FaderPage.h"
#include "pages/KonveyrPanel.h"
#include "pages/OptionsPage.h"
#include "pages/SequencerPage.h"
#include "pages/StaticPicturesPage.h"
#include "console_fixture.h"
#include "vcl/vcl_spinedit.h"

using namespace orvi;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

class Pictures : public Console {
 protected:
  static std::uint8_t& At(TBaseForm& f, int index) { return f.State().ShowMemory()[static_cast<std::size_t>(index)]; }
  static std::uint8_t& Level(TBaseForm& f, int scene, int c) { return At(f, RaschetAdr(static_cast<std::uint8_t>(scene)) + c); }
  static std::uint8_t& Member(TBaseForm& f, int k, int c) { return At(f, StaticPicturesOfs + 512 * k + c); }
  // A key-up reaches the map once the auto-repeat gap has passed without the key's press: a
  // timer started now for twice the gap fires after the gap of a release just made.
  static void KeyUpsTaken() {
    QTimer later;
    later.setTimerType(Qt::PreciseTimer);
    later.setSingleShot(true);
    later.start(2 * vcl::KeyReleases::GapMs);
    while (later.isActive()) QTest::qWait(5);
  }
  static bool Box(TBaseForm& f, int picture) { return PictureBoxes(f)[static_cast<std::size_t>(picture)]->isChecked(); }
  // The static-pictures window's read (or write) buttons, by picture.
  static std::array<vcl::SpeedButton*, 16> Keys(TStaticForm& w, bool read) {
    std::array<vcl::SpeedButton*, 16> keys{};
    for (std::size_t k = 0; k < keys.size(); ++k)
      keys[k] = w.findChild<vcl::SpeedButton*>(read ? StaticPictureKeys[k].read : StaticPictureKeys[k].write);
    return keys;
  }
  static std::array<vcl::SpeedButton*, 16> ReadKeys(TStaticForm& w) { return Keys(w, true); }
  static std::array<vcl::SpeedButton*, 16> WriteKeys(TStaticForm& w) { return Keys(w, false); }
  // The static-pictures window's restore button.
  static vcl::SpeedButton* UndoSt(TStaticForm& w) { return w.findChild<vcl::SpeedButton*>("SpeedButtonUndoSt"); }
  static bool SameAsFile(const ShowImage& m, const std::string& file) {
    return file.size() == std::size_t(ShowFileSize) && std::equal(file.begin(), file.end(), m.begin(),
                                                                  [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
  }
  // An operator's show in the regions the window stashes, then the window opened on it and its
  // edit buffer, selection and steps changed; `before` is the show as it was.
  ShowImage OpenOnEditedShow(TBaseForm& f) {
    f.State().Cell(HdrLastScenePos) = 5;
    f.State().Cell(HdrCurScenePos) = 2;
    Level(f, 0, 1) = 5;
    At(f, FadeStepsOfs + 3) = 8;
    At(f, SelectFlagsOfs + 4) = 1;
    f.ReturnPageControlAll();
    const ShowImage before = f.State().ShowMemory();
    f.ChaserItemClick();
    FaderBars(f)[0]->setValue(66);
    StripBoxes(f)[5]->setChecked(true);
    f.State().StoreStripSelection();
    RateBars(f)[0]->setValue(2);
    EXPECT_TRUE(StaticForm(f)->IsOpen());
    EXPECT_FALSE(f.State().ShowMemory() == before);
    return before;
  }
  // A show file as another console wrote it, distinct in every region the window stashes.
  static std::string OtherShowFile() {
    ShowData d;
    ClearShowData(d);
    ShowImage& m = d.ShowMemory;
    m[HdrLastScenePos] = 3;
    m[RaschetAdr(0) + 1] = 11;
    m[RaschetAdr(1) + 1] = 22;
    m[FadeStepsOfs + 5] = 20;
    m[SelectFlagsOfs + 2] = 1;
    m[StaticPicturesOfs + 1] = 1;
    m[StaticPicturesOfs + 256 + 1] = 99;
    return std::string(m.begin(), m.begin() + ShowFileSize);
  }
  void Write(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};

}  // namespace

TEST_F(Pictures, OpeningStashesTheEditStateAndClosingPutsItBack) {
  TBaseForm& f = StartShown(true);
  f.State().Cell(HdrLastScenePos) = 5;
  f.State().Cell(HdrCurScenePos) = 3;
  Level(f, 0, 7) = 70;
  At(f, FadeStepsOfs + 7) = 20;
  At(f, SelectFlagsOfs + 100) = 1;
  StripBoxes(f)[1]->setChecked(true);  // stored into the flags on opening
  f.ModePlay();
  const ShowImage before = [&] { ShowImage m = f.State().ShowMemory(); m[SelectFlagsOfs + 2] = 1; return m; }();

  f.ChaserItemClick();
  TStaticForm& w = *StaticForm(f);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.isModal());
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(SpeedButtonPlay(f)->isHidden());
  EXPECT_TRUE(RadioGroupRate(f)[2]->isChecked());
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);
  EXPECT_EQ(Level(f, 0, 7), 0);
  EXPECT_EQ(At(f, FadeStepsOfs + 7), 255);
  EXPECT_EQ(RateBars(f)[6]->value(), 7);
  EXPECT_EQ(At(f, SelectFlagsOfs + 100), 0);
  EXPECT_FALSE(StripBoxes(f)[1]->isChecked());

  // Editing, then a second open command, which must not take the stash again.
  FaderBars(f)[6]->setValue(33);
  f.ChaserItemClick();
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(f.State().ShowMemory() == before);
  EXPECT_TRUE(StripBoxes(f)[1]->isChecked());
  EXPECT_FALSE(SpeedButtonPlay(f)->isHidden());
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(RadioGroupRate(f)[2]->isChecked());
}

TEST_F(Pictures, EveryWayOfClosingTheWindowPutsTheStashBackOnce) {
  const std::filesystem::path atExit = dir_ / "at-exit.orv";
  const struct Way {
    const char* name;
    std::function<void(TBaseForm&)> close;
  } ways[] = {
      {"Escape", [](TBaseForm& f) { QTest::keyClick(StaticForm(f), Qt::Key_Escape); }},
      {"window manager", [](TBaseForm& f) { StaticForm(f)->windowHandle()->close(); }},
      {"program end", [&](TBaseForm& f) {
         dialogs.AnswerFile(QString::fromStdString(atExit.string()));
         f.close();
       }},
  };
  for (const Way& way : ways) {
    TBaseForm& f = StartShown(true);
    TStaticForm& w = *StaticForm(f);
    const ShowImage before = OpenOnEditedShow(f);
    way.close(f);
    EXPECT_FALSE(w.isVisible()) << way.name;
    EXPECT_FALSE(w.IsOpen()) << way.name;
    EXPECT_TRUE(f.State().ShowMemory() == before) << way.name;
    EXPECT_FALSE(SpeedButtonPlay(f)->isHidden()) << way.name;
    EXPECT_TRUE(StripBoxes(f)[3]->isChecked()) << way.name;
    EXPECT_FALSE(StripBoxes(f)[5]->isChecked()) << way.name;
    // A second close finds nothing to put back.
    Level(f, 0, 1) = 77;
    w.close();
    EXPECT_EQ(Level(f, 0, 1), 77) << way.name;
    if (std::string(way.name) == "program end") {
      EXPECT_TRUE(SameAsFile(before, ReadAll(atExit))) << "the exit's save writes the operator's show";
      continue;
    }
    // The window opens again and takes a fresh stash.
    f.ChaserItemClick();
    EXPECT_TRUE(w.isVisible()) << way.name;
    EXPECT_EQ(Level(f, 0, 1), 0) << way.name;
    w.close();
    EXPECT_EQ(Level(f, 0, 1), 77) << way.name;
  }
}

TEST_F(Pictures, ANewShowReplacingTheOpenWindowsShowIsExactlyItsFile) {
  const std::filesystem::path other = dir_ / "other.orv";
  const std::filesystem::path saved = dir_ / "saved.orv";
  Write(other, OtherShowFile());
  enum class Command { Open, New, ConveyorKey };
  for (Command command : {Command::Open, Command::New, Command::ConveyorKey}) {
    TBaseForm& f = StartShown(true);
    TStaticForm& w = *StaticForm(f);
    const ShowImage before = OpenOnEditedShow(f);
    dialogs.AnswerYesNo(vcl::Answer::Yes);
    w.SpeedButtonDel1Click();
    ASSERT_TRUE(UndoSt(w)->isEnabled());
    std::string expected = OtherShowFile();
    switch (command) {
      case Command::Open:
        dialogs.AnswerFile(QString::fromStdString(other.string()));
        f.OpenItemClick();
        break;
      case Command::New: {
        dialogs.AnswerYesNo(vcl::Answer::Yes);
        dialogs.AnswerFile(QString::fromStdString(saved.string()));  // the save New offers first
        f.NewItemClick();
        EXPECT_TRUE(SameAsFile(before, ReadAll(saved)));
        ShowData empty;
        empty.ShowMemory = before;
        ClearShowData(empty);
        expected.assign(empty.ShowMemory.begin(), empty.ShowMemory.begin() + ShowFileSize);
        break;
      }
      case Command::ConveyorKey:
        f.State().Konveyr.Files[0] = other.string();
        Konveyr(f)->PaintSlot(1, true, "Q=other");
        QTest::keyClick(f.windowHandle(), Qt::Key_Q);
        break;
    }
    const int c = static_cast<int>(command);
    EXPECT_FALSE(w.IsOpen()) << c;
    EXPECT_FALSE(w.isVisible()) << c;
    EXPECT_FALSE(SpeedButtonPlay(f)->isHidden()) << c;
    EXPECT_TRUE(SameAsFile(f.State().ShowMemory(), expected)) << c;
    EXPECT_FALSE(UndoSt(w)->isEnabled()) << c << ": the undo copy is the show before";
    EXPECT_FALSE(UndoButtons(f)[0]->isEnabled()) << c;
  }
}

TEST_F(Pictures, SavesWhileTheWindowIsOpenWriteTheShowAsClosingWillLeaveIt) {
  TBaseForm& f = StartShown(true);
  const ShowImage before = OpenOnEditedShow(f);
  const ShowImage editing = f.State().ShowMemory();
  const std::filesystem::path file = dir_ / "open.orv";
  dialogs.AnswerFile(QString::fromStdString(file.string()));
  f.SaveAsItemClick();
  EXPECT_TRUE(SameAsFile(before, ReadAll(file)));
  std::filesystem::remove(file);
  f.activateWindow();  // the window does not block the main window and its menu
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QTest::keyClick(f.windowHandle(), Qt::Key_S, Qt::ControlModifier);  // Save under the held name
  EXPECT_TRUE(SameAsFile(before, ReadAll(file)));
  f.TimerAvtoSaveTimer();
  EXPECT_TRUE(SameAsFile(before, ReadAll(drive_ / "Dawnex" / "Orvelina" / "Orvi43.orv")));
  EXPECT_TRUE(f.State().ShowMemory() == editing) << "memory keeps the edit state";
  EXPECT_TRUE(StaticForm(f)->IsOpen());
}

TEST_F(Pictures, WriteThenReadGivesTheMembersAndOnlyTheirLevels) {
  TBaseForm& f = StartShown(true);
  f.ChaserItemClick();
  TStaticForm& w = *StaticForm(f);
  StripBoxes(f)[0]->setChecked(true);
  Level(f, 0, 1) = 200;
  Level(f, 0, 2) = 99;  // not a member
  QTest::mouseClick(WriteKeys(w)[3], Qt::LeftButton);
  EXPECT_TRUE(WriteKeys(w)[3]->Down());
  EXPECT_EQ(Member(f, 3, 1), 1);
  EXPECT_EQ(Member(f, 3, 256 + 2), 99);  // every level is stored

  Member(f, 3, 5) = 2;  // a flag other than 1 is no member
  Member(f, 3, 256 + 5) = 50;
  w.findChild<QScrollBar*>("ScrollBar1")->setValue(4);  // import clears the edit buffer's selection
  QTest::mouseClick(ReadKeys(w)[3], Qt::LeftButton);
  EXPECT_TRUE(ReadKeys(w)[3]->Down());
  EXPECT_FALSE(WriteKeys(w)[3]->Down());
  EXPECT_EQ(Level(f, 0, 1), 200);
  EXPECT_EQ(Level(f, 0, 2), 0);
  EXPECT_EQ(Level(f, 0, 5), 0);
  EXPECT_EQ(At(f, SelectFlagsOfs + 5), 2);
  EXPECT_TRUE(StripBoxes(f)[0]->isChecked());
  EXPECT_FALSE(StripBoxes(f)[4]->isChecked());
  EXPECT_EQ(FaderBars(f)[0]->value(), 200);
}

TEST_F(Pictures, SceneImportAndTheErasesWithTheirUndo) {
  TBaseForm& f = StartShown(true);
  Level(f, 1, 9) = 11;
  Level(f, 255, 9) = 12;
  f.ChaserItemClick();
  TStaticForm& w = *StaticForm(f);
  const struct { int position; const char* label; int level; } imports[] = {{0, "1", 11}, {254, "255", 12}, {255, "256", 12}};
  for (const auto& c : imports) {
    w.findChild<QScrollBar*>("ScrollBar1")->setValue(c.position);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), c.label);
    EXPECT_EQ(Level(f, 0, 9), c.level) << c.position;  // 255 imports the edit buffer itself
  }
  Member(f, 6, 256 + 1) = 5;
  w.SpeedButtonDelAllClick();  // No: nothing
  EXPECT_EQ(Member(f, 6, 256 + 1), 5);
  EXPECT_FALSE(UndoSt(w)->isEnabled());
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  w.SpeedButtonDelAllClick();
  EXPECT_EQ(dialogs.Texts(Kind::AskYesNo).back(), "Удалить все Статические картинки?");
  EXPECT_EQ(Member(f, 6, 256 + 1), 0);
  EXPECT_EQ(Level(f, 0, 9), 0);
  EXPECT_TRUE(UndoSt(w)->isEnabled());
  PageControlInput(f)->setCurrentIndex(1);  // the undo reloads the faders from any page
  w.SpeedButtonUndoStClick();
  EXPECT_EQ(Member(f, 6, 256 + 1), 5);
  EXPECT_EQ(Level(f, 0, 9), 12);
  EXPECT_EQ(FaderBars(f)[8]->value(), 12);
  EXPECT_FALSE(UndoSt(w)->isEnabled());
  Level(f, 0, 9) = 33;  // the buffer as it stands just before the erase is what its undo gives back
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  w.SpeedButtonDel1Click();
  EXPECT_EQ(Level(f, 0, 9), 0);
  EXPECT_EQ(Member(f, 6, 256 + 1), 5);  // stored pictures stay
  EXPECT_TRUE(UndoSt(w)->isEnabled());
  w.SpeedButtonUndoStClick();
  EXPECT_EQ(Level(f, 0, 9), 33);
}

TEST_F(Pictures, PictureKeysHoldWhileDownAndLatchWithCtrl) {
  TBaseForm& f = StartShown(true);
  QTest::keyPress(f.windowHandle(), Qt::Key_1);
  EXPECT_TRUE(Box(f, 0));
  EXPECT_EQ(Named<QLabel>(f, "LabelKeySp")->text(), "NomberKey is 49");
  QTest::keyRelease(f.windowHandle(), Qt::Key_1);
  KeyUpsTaken();
  EXPECT_FALSE(Box(f, 0));

  // Ctrl pressed while the key is down latches the picture.
  QTest::keyPress(f.windowHandle(), Qt::Key_M);
  QTest::keyPress(f.windowHandle(), Qt::Key_Control);
  QTest::keyRelease(f.windowHandle(), Qt::Key_M, Qt::ControlModifier);
  QTest::keyRelease(f.windowHandle(), Qt::Key_Control);
  KeyUpsTaken();
  EXPECT_TRUE(Box(f, 15));
  QTest::keyClick(f.windowHandle(), Qt::Key_M);
  KeyUpsTaken();
  EXPECT_FALSE(Box(f, 15));

  // The keypad only updates the label; a menu shortcut goes to the menu alone.
  QTest::keyPress(f.windowHandle(), Qt::Key_1, Qt::KeypadModifier);
  EXPECT_FALSE(Box(f, 0));
  QTest::keyClick(f.windowHandle(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(Box(f, 11));
  EXPECT_EQ(Named<QLabel>(f, "LabelKeySp")->text(), "NomberKey is 17");  // the Ctrl key's own press
  KeyUpsTaken();
  EXPECT_FALSE(CtrlHeld(f));

  // Keys reach the map once whichever control has the focus, also one that passes the key on to
  // its parents; clicking a name box turns the map off.
  ScrolbarVertPos(f)->setFocus();
  QTest::keyPress(f.windowHandle(), Qt::Key_Space);
  EXPECT_TRUE(Box(f, 8));
  QTest::keyClick(f.windowHandle(), Qt::Key_0);
  EXPECT_TRUE(CheckBoxBlackOut(f)->isChecked());
  QTest::keyClick(f.windowHandle(), Qt::Key_0);
  EXPECT_FALSE(CheckBoxBlackOut(f)->isChecked());
  QTest::mouseClick(NameEdits(f)[0], Qt::LeftButton);
  EXPECT_FALSE(Named<QCheckBox>(f, "CheckBoxFlashOn")->isChecked());
  EXPECT_FALSE(CheckBoxKeyKonveyr(f)->isChecked());
  QTest::keyClick(f.windowHandle(), Qt::Key_2);
  EXPECT_FALSE(Box(f, 1));
  EXPECT_EQ(NameEdits(f)[0]->text(), "2");
}

TEST_F(Pictures, TransportKeysAndBlackout) {
  TBaseForm& f = StartShown(true);
  TimerDataDmxToDsp(f).SetEnabled(false);  // the monitor would put Stop down once playback stops
  QTest::keyClick(f.windowHandle(), Qt::Key_Equal);
  EXPECT_TRUE(f.State().data.PlayMode);
  EXPECT_TRUE(SpeedButtonPlay(f)->Down());
  QTest::keyClick(f.windowHandle(), Qt::Key_Minus);
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(SpeedButtonStop(f)->Down());

  f.ModePlay();
  QTest::keyClick(f.windowHandle(), Qt::Key_0);  // blackout on, playback stops without the stop operation
  EXPECT_TRUE(CheckBoxBlackOut(f)->isChecked());
  EXPECT_TRUE(Named<vcl::SpeedButton>(f, "SpeedButtonBlackOut")->Down());
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(SpeedButtonPlay(f)->Down());
  f.TimerSeqveserTimer();
  EXPECT_EQ(Sequencer(f)->Lamp(), QColor(0, 0, 0));

  QTest::mouseClick(Named<vcl::SpeedButton>(f, "SpeedButtonMacrosOut"), Qt::LeftButton);
  EXPECT_TRUE(Named<vcl::SpeedButton>(f, "SpeedButtonMacrosOut")->Down());
  QTest::keyClick(f.windowHandle(), Qt::Key_0);  // from M the key unticks the box and M stays down
  EXPECT_FALSE(CheckBoxBlackOut(f)->isChecked());
  EXPECT_TRUE(Named<vcl::SpeedButton>(f, "SpeedButtonMacrosOut")->Down());
  f.TimerSeqveserTimer();
  EXPECT_EQ(Sequencer(f)->Lamp(), QColor(255, 0, 0));
  QTest::mouseClick(Named<vcl::SpeedButton>(f, "SpeedButtonOnScena"), Qt::LeftButton);
  EXPECT_TRUE(Named<vcl::SpeedButton>(f, "SpeedButtonOnScena")->Down());
  EXPECT_FALSE(CheckBoxBlackOut(f)->isChecked());
}

TEST_F(Pictures, BlackoutAndHeldPicturesReachTheInterfaceAndTheButtonBlinks) {
  Devices("S1\tBox\n");
  TBaseForm& f = StartShown(true);
  ASSERT_TRUE(WaitFor([&] { return !Frames().empty(); }));
  Level(f, 0, 3) = 40;
  Member(f, 15, 9) = 1;
  Member(f, 15, 256 + 9) = 90;
  auto last = [&] { return Frames().back().bytes; };
  ASSERT_TRUE(WaitFor([&] { return last()[2 + 3] == 40; }));
  PictureBoxes(f)[15]->setChecked(true);
  ASSERT_TRUE(WaitFor([&] { return last()[2 + 9] == 90; }));
  QTest::mouseClick(Named<vcl::SpeedButton>(f, "SpeedButtonMacrosOut"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { const auto b = last(); return b[2 + 3] == 0 && b[2 + 9] == 90; }));
  bool hidden = false;
  ASSERT_TRUE(WaitFor([&] { hidden = hidden || Named<vcl::SpeedButton>(f, "SpeedButtonBlackOut")->isHidden(); return hidden; }));
  QTest::mouseClick(Named<vcl::SpeedButton>(f, "SpeedButtonOnScena"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return last()[2 + 3] == 40 && !Named<vcl::SpeedButton>(f, "SpeedButtonBlackOut")->isHidden(); }));
}

TEST_F(Pictures, AHeldKeyKeepsItsPictureInEveryFrameUntilItIsReallyReleased) {
  Devices("S1\tBox\n");
  TBaseForm& f = StartShown(true);
  Member(f, 0, 4) = 1;
  Member(f, 0, 256 + 4) = 90;
  auto slot4 = [](const simd2xx::SimFrame& frame) { return frame.bytes[2 + 4]; };
  ASSERT_TRUE(WaitFor([&] { return !Frames().empty(); }));
  QWindow* window = f.windowHandle();
  QTest::keyPress(window, Qt::Key_1);
  ASSERT_TRUE(WaitFor([&] { return slot4(Frames().back()) == 90; }));
  // The X server repeats a held key as a release and a press sent together, every 40 ms. When
  // the client reads both at once they come marked as a repeat; a release read alone does not.
  for (int i = 0; i < 40; ++i) {
    const bool marked = i % 2 == 1;
    QTest::simulateEvent(window, false, Qt::Key_1, Qt::NoModifier, "1", marked);
    EXPECT_TRUE(Box(f, 0)) << "a release with its press still to come is no key-up";
    QTest::simulateEvent(window, true, Qt::Key_1, Qt::NoModifier, "1", marked);
    QTest::qWait(40);
  }
  const auto released = std::chrono::steady_clock::now().time_since_epoch();
  QTest::keyRelease(window, Qt::Key_1);
  ASSERT_TRUE(WaitFor([&] { return slot4(Frames().back()) == 0; }));
  EXPECT_FALSE(Box(f, 0));
  const auto frames = Frames();
  auto frame = std::find_if(frames.begin(), frames.end(), [&](const auto& fr) { return slot4(fr) == 90; });
  for (; frame != frames.end() && frame->time_ns < std::uint64_t(std::chrono::nanoseconds(released).count()); ++frame)
    ASSERT_EQ(slot4(*frame), 90) << "frame " << (frame - frames.begin()) << " dropped the held picture";
}

TEST_F(Pictures, TheCtrlLatchFollowsTheRealKeyAcrossTheConsolesWindows) {
  TBaseForm& f = StartShown(true);
  QWindow* main = f.windowHandle();
  // Ctrl+A opens the scanner window, which then gets Ctrl's release.
  QTest::keyPress(main, Qt::Key_Control);
  QTest::keyPress(main, Qt::Key_A, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitForWindowActive(HandScanForm(f)));
  QWindow* scan = HandScanForm(f)->windowHandle();
  QTest::keyRelease(scan, Qt::Key_A, Qt::ControlModifier);
  QTest::keyRelease(scan, Qt::Key_Control);
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_FALSE(CtrlHeld(f));
  QTest::keyPress(main, Qt::Key_1);
  EXPECT_TRUE(Box(f, 0)) << "the key holds its picture while it is down";
  QTest::keyRelease(main, Qt::Key_1);
  EXPECT_TRUE(WaitFor([&] { return !Box(f, 0); })) << "a plain press and release latches nothing";

  // Ctrl pressed while another window has the keyboard is held when the main window gets it back.
  HandScanForm(f)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(HandScanForm(f)));
  QTest::keyPress(scan, Qt::Key_Control, Qt::ControlModifier);
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_TRUE(CtrlHeld(f));
  QTest::keyClick(main, Qt::Key_1, Qt::ControlModifier);
  KeyUpsTaken();
  EXPECT_TRUE(Box(f, 0));
}

TEST_F(Pictures, AMenuShortcutRunsItsCommandAloneWhateverHasTheFocus) {
  TBaseForm& f = StartShown(true);
  // The commands are counted, not run: most of them would open a dialog or a window.
  std::map<QString, int> runs;
  for (QAction* a : f.menuBar()->findChildren<QAction*>()) {
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QObject::connect(a, &QAction::triggered, [&runs, a] { ++runs[a->objectName()]; });
  }
  const struct { Qt::Key key; Qt::KeyboardModifiers mods; const char* item; } shortcuts[] = {
      {Qt::Key_N, Qt::ControlModifier, "NewItem"},           {Qt::Key_O, Qt::ControlModifier, "OpenItem"},
      {Qt::Key_W, Qt::ControlModifier, "SaveAsItem"},        {Qt::Key_S, Qt::ControlModifier, "SaveItem"},
      {Qt::Key_Q, Qt::ControlModifier, "ExitItem"},          {Qt::Key_P, Qt::ControlModifier, "CopyPredScenaItem"},
      {Qt::Key_C, Qt::ControlModifier, "CopyToBufferItem"},  {Qt::Key_V, Qt::ControlModifier, "NewPasteFromBufferItem"},
      {Qt::Key_E, Qt::ControlModifier, "ClearScenaItem"},    {Qt::Key_Delete, Qt::ControlModifier, "DeleteScenaItem"},
      {Qt::Key_Insert, Qt::ControlModifier, "InsertScenaItem"}, {Qt::Key_I, Qt::ControlModifier, "ClearNameChannelItem"},
      {Qt::Key_A, Qt::ControlModifier, "AreaItem"},          {Qt::Key_F1, Qt::NoModifier, "HelpItem"},
  };
  // Where the focus sits, and what that control shows (text and selection): a key it took for
  // itself would change it, or the clipboard.
  QLineEdit* name = NameEdits(f)[0];
  vcl::SpinEdit* spin = BlocCopySpin(f, "SpinEditLevelFirst");
  QLineEdit* spinText = spin->findChild<QLineEdit*>();
  const struct { const char* place; int page; QWidget* focus; QLineEdit* edit; } places[] = {
      {"fader bar", 0, ScrolbarVertPos(f), nullptr},
      {"name box", 0, name, name},
      {"spin field", 3, spin, spinText},
  };
  name->setText("ab cd");
  for (const auto& place : places) {
    PageControlInput(f)->setCurrentIndex(place.page);
    place.focus->setFocus();
    ASSERT_TRUE(place.focus->hasFocus()) << place.place;
    for (const auto& s : shortcuts) {
      QAction* action = f.findChild<QAction*>(s.item);
      ASSERT_NE(action, nullptr) << s.item;
      if (place.edit) {
        place.edit->setCursorPosition(0);
        place.edit->setSelection(0, 1);
      }
      QGuiApplication::clipboard()->setText("clip");
      const QString text = place.edit ? place.edit->text() : QString();
      const int value = ScrolbarVertPos(f)->value();
      runs.clear();
      Named<QLabel>(f, "LabelKeySp")->setText("-");
      QTest::keyClick(f.windowHandle(), s.key, s.mods);
      const std::string where = std::string(s.item) + " in the " + place.place;
      EXPECT_EQ(runs[s.item], action->isEnabled() ? 1 : 0) << where;
      EXPECT_EQ(runs.size(), 1u) << where;
      EXPECT_TRUE(place.focus->hasFocus()) << where;
      if (place.edit) {
        EXPECT_EQ(place.edit->text(), text) << where;
        EXPECT_EQ(place.edit->selectionStart(), 0) << where;
        EXPECT_EQ(place.edit->selectedText().size(), 1) << where;
      }
      EXPECT_EQ(QGuiApplication::clipboard()->text(), "clip") << where;
      EXPECT_EQ(ScrolbarVertPos(f)->value(), value) << where;
      // The keyboard map saw Ctrl at most, never the letter.
      const QString label = Named<QLabel>(f, "LabelKeySp")->text();
      EXPECT_TRUE(label == "-" || label == "NomberKey is 17") << where << ": " << label.toStdString();
      for (int k = 0; k < 16; ++k) EXPECT_FALSE(Box(f, k)) << where;
    }
  }
}

TEST_F(Pictures, EachKeyOfTheWindowReadsAsAKeyItsLetterRaisedAndCentred) {
  TBaseForm& f = StartShown(true);
  f.ChaserItemClick();
  TStaticForm& w = *StaticForm(f);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const char* const captions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "--", "Z", "X", "C", "V", "B", "N", "M"};
  std::vector<std::pair<vcl::SpeedButton*, const char*>> keys;
  for (const auto& row : {ReadKeys(w), WriteKeys(w)})
    for (std::size_t k = 0; k < row.size(); ++k) keys.emplace_back(row[k], captions[k]);
  // The erase keys beside them, the undo key enabled by an erase so that its face shows too.
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  w.SpeedButtonDel1Click();
  for (const auto& [name, caption] : {std::pair{"SpeedButtonDel1", "X"}, std::pair{"SpeedButtonDelAll", "XX"},
                                      std::pair{"SpeedButtonUndoSt", "M-"}})
    keys.emplace_back(w.findChild<vcl::SpeedButton*>(name), caption);
  for (const auto& [key, caption] : keys) {
    ASSERT_NE(key, nullptr) << caption;
    const std::string name = key->objectName().toStdString();
    EXPECT_EQ(key->text(), caption) << name;
    EXPECT_FALSE(key->autoRaise()) << name;  // raised also when the mouse is elsewhere
    EXPECT_GE(key->width(), 28) << name;
    EXPECT_GE(key->height(), 28) << name;
    // The letter's ink lies about the key's middle, both ways.
    const QImage face = key->grab().toImage();
    const QColor paper = face.pixelColor(face.width() / 2, 4);
    QRect ink;
    for (int y = 4; y < face.height() - 4; ++y)
      for (int x = 4; x < face.width() - 4; ++x) {
        const QColor c = face.pixelColor(x, y);
        if (std::abs(c.lightness() - paper.lightness()) > 96) ink |= QRect(x, y, 1, 1);
      }
    ASSERT_FALSE(ink.isEmpty()) << name;
    EXPECT_LE(std::abs(ink.center().x() - face.width() / 2), 2) << name;
    EXPECT_LE(std::abs(ink.center().y() - face.height() / 2), 2) << name;
  }
  w.close();
}
