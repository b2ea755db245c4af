// Static pictures: the editing window with its stash, and the keyboard map with the picture
// switches, blackout and the transport keys.
#include <QTest>
#include <QWindow>
#include <functional>

#include "ShowFile.h"
#include "Static.h"
#include "base/FaderPage.h"
#include "base/KonveyrPanel.h"
#include "base/OptionsPage.h"
#include "base/SequencerPage.h"
#include "base/StaticPicturesPage.h"
#include "console_fixture.h"

using namespace orvi;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

class Pictures : public Console {
 protected:
  static std::uint8_t& At(TBaseForm& f, int index) { return f.State().ShowMemory()[static_cast<std::size_t>(index)]; }
  static std::uint8_t& Level(TBaseForm& f, int scene, int c) { return At(f, RaschetAdr(static_cast<std::uint8_t>(scene)) + c); }
  static std::uint8_t& Member(TBaseForm& f, int k, int c) { return At(f, StaticPicturesOfs + 512 * k + c); }
  static bool Box(TBaseForm& f, int picture) { return f.StaticPage->Pictures[static_cast<std::size_t>(picture)]->isChecked(); }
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
    f.Faders->Faders[0]->setValue(66);
    f.Faders->CheckBoxes[5]->setChecked(true);
    f.Faders->CheckBoxToMemory();
    f.Faders->RateBars[0]->setValue(2);
    EXPECT_TRUE(f.StaticForm->IsOpen());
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
  f.Faders->CheckBoxes[1]->setChecked(true);  // stored into the flags on opening
  f.ModePlay();
  const ShowImage before = [&] { ShowImage m = f.State().ShowMemory(); m[SelectFlagsOfs + 2] = 1; return m; }();

  f.ChaserItemClick();
  TStaticForm& w = *f.StaticForm;
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.isModal());
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(f.SpeedButtonPlay->isHidden());
  EXPECT_TRUE(f.RadioGroupRate[2]->isChecked());
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);
  EXPECT_EQ(Level(f, 0, 7), 0);
  EXPECT_EQ(At(f, FadeStepsOfs + 7), 255);
  EXPECT_EQ(f.Faders->RateBars[6]->value(), 7);
  EXPECT_EQ(At(f, SelectFlagsOfs + 100), 0);
  EXPECT_FALSE(f.Faders->CheckBoxes[1]->isChecked());

  // Editing, then a second open command, which must not take the stash again.
  f.Faders->Faders[6]->setValue(33);
  f.ChaserItemClick();
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(f.State().ShowMemory() == before);
  EXPECT_TRUE(f.Faders->CheckBoxes[1]->isChecked());
  EXPECT_FALSE(f.SpeedButtonPlay->isHidden());
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(f.RadioGroupRate[2]->isChecked());
}

TEST_F(Pictures, EveryWayOfClosingTheWindowPutsTheStashBackOnce) {
  const std::filesystem::path atExit = dir_ / "at-exit.orv";
  const struct Way {
    const char* name;
    std::function<void(TBaseForm&)> close;
  } ways[] = {
      {"Escape", [](TBaseForm& f) { QTest::keyClick(f.StaticForm.get(), Qt::Key_Escape); }},
      {"window manager", [](TBaseForm& f) { f.StaticForm->windowHandle()->close(); }},
      {"program end", [&](TBaseForm& f) {
         dialogs.AnswerFile(QString::fromStdString(atExit.string()));
         f.close();
       }},
  };
  for (const Way& way : ways) {
    TBaseForm& f = StartShown(true);
    TStaticForm& w = *f.StaticForm;
    const ShowImage before = OpenOnEditedShow(f);
    way.close(f);
    EXPECT_FALSE(w.isVisible()) << way.name;
    EXPECT_FALSE(w.IsOpen()) << way.name;
    EXPECT_TRUE(f.State().ShowMemory() == before) << way.name;
    EXPECT_FALSE(f.SpeedButtonPlay->isHidden()) << way.name;
    EXPECT_TRUE(f.Faders->CheckBoxes[3]->isChecked()) << way.name;
    EXPECT_FALSE(f.Faders->CheckBoxes[5]->isChecked()) << way.name;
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
    TStaticForm& w = *f.StaticForm;
    const ShowImage before = OpenOnEditedShow(f);
    dialogs.AnswerYesNo(vcl::Answer::Yes);
    w.SpeedButtonDel1Click();
    ASSERT_TRUE(w.SpeedButtonUndoSt->isEnabled());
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
        f.State().KonveyrFiles[0] = other.string();
        f.Konveyr->PaintSlot(1, true, "Q=other");
        QTest::keyClick(f.windowHandle(), Qt::Key_Q);
        break;
    }
    const int c = static_cast<int>(command);
    EXPECT_FALSE(w.IsOpen()) << c;
    EXPECT_FALSE(w.isVisible()) << c;
    EXPECT_FALSE(f.SpeedButtonPlay->isHidden()) << c;
    EXPECT_TRUE(SameAsFile(f.State().ShowMemory(), expected)) << c;
    EXPECT_FALSE(w.SpeedButtonUndoSt->isEnabled()) << c << ": the undo copy is the show before";
    EXPECT_FALSE(f.UndoButtons[0]->isEnabled()) << c;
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
  EXPECT_TRUE(f.StaticForm->IsOpen());
}

TEST_F(Pictures, WriteThenReadGivesTheMembersAndOnlyTheirLevels) {
  TBaseForm& f = StartShown(true);
  f.ChaserItemClick();
  TStaticForm& w = *f.StaticForm;
  f.Faders->CheckBoxes[0]->setChecked(true);
  Level(f, 0, 1) = 200;
  Level(f, 0, 2) = 99;  // not a member
  QTest::mouseClick(w.WriteButtons[3], Qt::LeftButton);
  EXPECT_TRUE(w.WriteButtons[3]->Down());
  EXPECT_EQ(Member(f, 3, 1), 1);
  EXPECT_EQ(Member(f, 3, 256 + 2), 99);  // every level is stored

  Member(f, 3, 5) = 2;  // a flag other than 1 is no member
  Member(f, 3, 256 + 5) = 50;
  w.ScrollBar1->setValue(4);  // import clears the edit buffer's selection
  QTest::mouseClick(w.ReadButtons[3], Qt::LeftButton);
  EXPECT_TRUE(w.ReadButtons[3]->Down());
  EXPECT_FALSE(w.WriteButtons[3]->Down());
  EXPECT_EQ(Level(f, 0, 1), 200);
  EXPECT_EQ(Level(f, 0, 2), 0);
  EXPECT_EQ(Level(f, 0, 5), 0);
  EXPECT_EQ(At(f, SelectFlagsOfs + 5), 2);
  EXPECT_TRUE(f.Faders->CheckBoxes[0]->isChecked());
  EXPECT_FALSE(f.Faders->CheckBoxes[4]->isChecked());
  EXPECT_EQ(f.Faders->Faders[0]->value(), 200);
}

TEST_F(Pictures, SceneImportAndTheErasesWithTheirUndo) {
  TBaseForm& f = StartShown(true);
  Level(f, 1, 9) = 11;
  Level(f, 255, 9) = 12;
  f.ChaserItemClick();
  TStaticForm& w = *f.StaticForm;
  const struct { int position; const char* label; int level; } imports[] = {{0, "1", 11}, {254, "255", 12}, {255, "256", 12}};
  for (const auto& c : imports) {
    w.ScrollBar1->setValue(c.position);
    EXPECT_EQ(w.Label1->text(), c.label);
    EXPECT_EQ(Level(f, 0, 9), c.level) << c.position;  // 255 imports the edit buffer itself
  }
  Member(f, 6, 256 + 1) = 5;
  w.SpeedButtonDelAllClick();  // No: nothing
  EXPECT_EQ(Member(f, 6, 256 + 1), 5);
  EXPECT_FALSE(w.SpeedButtonUndoSt->isEnabled());
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  w.SpeedButtonDelAllClick();
  EXPECT_EQ(dialogs.Texts(Kind::AskYesNo).back(), "Удалить все Статические картинки?");
  EXPECT_EQ(Member(f, 6, 256 + 1), 0);
  EXPECT_EQ(Level(f, 0, 9), 0);
  EXPECT_TRUE(w.SpeedButtonUndoSt->isEnabled());
  f.PageControlInput->setCurrentIndex(1);  // the undo reloads the faders from any page
  w.SpeedButtonUndoStClick();
  EXPECT_EQ(Member(f, 6, 256 + 1), 5);
  EXPECT_EQ(Level(f, 0, 9), 12);
  EXPECT_EQ(f.Faders->Faders[8]->value(), 12);
  EXPECT_FALSE(w.SpeedButtonUndoSt->isEnabled());
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  w.SpeedButtonDel1Click();
  EXPECT_EQ(Level(f, 0, 9), 0);
  EXPECT_EQ(Member(f, 6, 256 + 1), 5);  // stored pictures stay
}

TEST_F(Pictures, PictureKeysHoldWhileDownAndLatchWithCtrl) {
  TBaseForm& f = StartShown(true);
  QTest::keyPress(f.windowHandle(), Qt::Key_1);
  EXPECT_TRUE(Box(f, 0));
  EXPECT_EQ(f.Options->LabelKeySp->text(), "NomberKey is 49");
  QTest::keyRelease(f.windowHandle(), Qt::Key_1);
  EXPECT_FALSE(Box(f, 0));

  // Ctrl pressed while the key is down latches the picture.
  QTest::keyPress(f.windowHandle(), Qt::Key_M);
  QTest::keyPress(f.windowHandle(), Qt::Key_Control);
  QTest::keyRelease(f.windowHandle(), Qt::Key_M, Qt::ControlModifier);
  QTest::keyRelease(f.windowHandle(), Qt::Key_Control);
  EXPECT_TRUE(Box(f, 15));
  QTest::keyClick(f.windowHandle(), Qt::Key_M);
  EXPECT_FALSE(Box(f, 15));

  // The keypad only updates the label; a menu shortcut goes to the menu alone.
  QTest::keyPress(f.windowHandle(), Qt::Key_1, Qt::KeypadModifier);
  EXPECT_FALSE(Box(f, 0));
  QTest::keyClick(f.windowHandle(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(Box(f, 11));
  EXPECT_EQ(f.Options->LabelKeySp->text(), "NomberKey is 17");  // the Ctrl key's own press
  EXPECT_FALSE(f.CtrlHeld);

  // Keys reach the map once whichever control has the focus, also one that passes the key on to
  // its parents; clicking a name box turns the map off.
  f.Faders->ScrolbarVertPos->setFocus();
  QTest::keyPress(f.windowHandle(), Qt::Key_Space);
  EXPECT_TRUE(Box(f, 8));
  QTest::keyClick(f.windowHandle(), Qt::Key_0);
  EXPECT_TRUE(f.CheckBoxBlackOut->isChecked());
  QTest::keyClick(f.windowHandle(), Qt::Key_0);
  EXPECT_FALSE(f.CheckBoxBlackOut->isChecked());
  QTest::mouseClick(f.Faders->NameEdits[0], Qt::LeftButton);
  EXPECT_FALSE(f.StaticPage->CheckBoxFlashOn->isChecked());
  EXPECT_FALSE(f.Konveyr->CheckBoxKeyKonveyr->isChecked());
  QTest::keyClick(f.windowHandle(), Qt::Key_2);
  EXPECT_FALSE(Box(f, 1));
  EXPECT_EQ(f.Faders->NameEdits[0]->text(), "2");
}

TEST_F(Pictures, TransportKeysAndBlackout) {
  TBaseForm& f = StartShown(true);
  f.TimerDataDmxToDsp.SetEnabled(false);  // the monitor would put Stop down once playback stops
  QTest::keyClick(f.windowHandle(), Qt::Key_Equal);
  EXPECT_TRUE(f.State().data.PlayMode);
  EXPECT_TRUE(f.SpeedButtonPlay->Down());
  QTest::keyClick(f.windowHandle(), Qt::Key_Minus);
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(f.SpeedButtonStop->Down());

  f.ModePlay();
  QTest::keyClick(f.windowHandle(), Qt::Key_0);  // blackout on, playback stops without the stop operation
  EXPECT_TRUE(f.CheckBoxBlackOut->isChecked());
  EXPECT_TRUE(f.Faders->SpeedButtonBlackOut->Down());
  EXPECT_FALSE(f.State().data.PlayMode);
  EXPECT_TRUE(f.SpeedButtonPlay->Down());
  f.TimerSeqveserTimer();
  EXPECT_EQ(f.Sequencer->Lamp(), QColor(0, 0, 0));

  QTest::mouseClick(f.Faders->SpeedButtonMacrosOut, Qt::LeftButton);
  EXPECT_TRUE(f.Faders->SpeedButtonMacrosOut->Down());
  QTest::keyClick(f.windowHandle(), Qt::Key_0);  // from M the key unticks the box and M stays down
  EXPECT_FALSE(f.CheckBoxBlackOut->isChecked());
  EXPECT_TRUE(f.Faders->SpeedButtonMacrosOut->Down());
  f.TimerSeqveserTimer();
  EXPECT_EQ(f.Sequencer->Lamp(), QColor(255, 0, 0));
  QTest::mouseClick(f.Faders->SpeedButtonOnScena, Qt::LeftButton);
  EXPECT_TRUE(f.Faders->SpeedButtonOnScena->Down());
  EXPECT_FALSE(f.CheckBoxBlackOut->isChecked());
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
  f.StaticPage->Pictures[15]->setChecked(true);
  ASSERT_TRUE(WaitFor([&] { return last()[2 + 9] == 90; }));
  QTest::mouseClick(f.Faders->SpeedButtonMacrosOut, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { const auto b = last(); return b[2 + 3] == 0 && b[2 + 9] == 90; }));
  bool hidden = false;
  ASSERT_TRUE(WaitFor([&] { hidden = hidden || f.Faders->SpeedButtonBlackOut->isHidden(); return hidden; }));
  QTest::mouseClick(f.Faders->SpeedButtonOnScena, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return last()[2 + 3] == 40 && !f.Faders->SpeedButtonBlackOut->isHidden(); }));
}
