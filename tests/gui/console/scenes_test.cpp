// The scene list in the window: the scene bar with auto-add, the list commands and their
// refusal while playing, the paste buffer's commands and the block copies of the page
// "Копирование".
#include <QTest>

#include "base/BlocCopyPage.h"
#include "base/SequencerPage.h"
#include "console_fixture.h"

using namespace orvi;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

class Scenes : public Console {
 protected:
  TBaseForm& StartStill() {
    TBaseForm& f = Start();
    f.TimerSeqveser.SetEnabled(false);
    f.show();
    return f;
  }
  static std::uint8_t& Level(TBaseForm& f, int scene, int channel) {
    return f.State().ShowMemory()[static_cast<std::size_t>(RaschetAdr(static_cast<std::uint8_t>(scene)) + channel)];
  }
};

}  // namespace

TEST_F(Scenes, TheSceneBarAppendsACopyPastTheLastSceneOnlyWithAutoAdd) {
  TBaseForm& f = StartStill();
  Level(f, 1, 4) = 44;
  f.ScrollBarStep->setValue(2);  // auto-add off: the empty scene 3 is current, the show keeps two
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 1);
  EXPECT_EQ(Level(f, 2, 4), 0);
  f.ScrollBarStep->setValue(1);

  f.AvtoDobScenaItem->trigger();
  EXPECT_TRUE(f.AvtoDobScenaItem->isChecked());
  EXPECT_TRUE(f.StatusPanel0->text().endsWith(" Автодобавление сцен "));
  f.ScrollBarStep->setValue(2);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 2);
  EXPECT_EQ(Level(f, 2, 4), 44);
  EXPECT_EQ(f.LabelCoda->text(), "3");
  EXPECT_EQ(f.ScrollBarStep->maximum(), 3);
  QTest::mouseClick(f.findChild<vcl::SpeedButton*>("SpeedButtonAVTOPLUS"), Qt::LeftButton);
  EXPECT_FALSE(f.AvtoDobScenaItem->isChecked());
}

TEST_F(Scenes, ListCommandsTakeTheUndoCopyAndAreRefusedWhilePlaying) {
  TBaseForm& f = StartStill();
  Level(f, 0, 1) = 10;
  Level(f, 1, 1) = 20;
  f.State().Cell(HdrCurScenePos) = 1;
  QTest::mouseClick(f.Sequencer->SpeedButtonNewScena, Qt::LeftButton);  // insert after scene 2
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);
  EXPECT_EQ(f.LabelCoda->text(), "3");
  EXPECT_EQ(Level(f, 2, 1), 20);
  EXPECT_TRUE(f.UndoButtons[0]->isEnabled());
  f.ClearScenaItemClick();
  EXPECT_EQ(Level(f, 2, 1), 0);
  f.CopyPredScenaClick();
  EXPECT_EQ(Level(f, 2, 1), 20);
  f.SpeedButtonUndo1Click();  // back to before the copy
  EXPECT_EQ(Level(f, 2, 1), 0);
  f.DeleteScenaItemClick();
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 1);
  EXPECT_EQ(f.LabelStep->text(), "2");
  EXPECT_EQ(f.LabelCoda->text(), "2");

  // Playing: the five buttons and the menu "Сцены" are disabled, the commands do nothing.
  f.ModePlay();
  for (const char* name : {"SpeedButtonNewScena", "SpeedButtonScenaCopy", "SpeedButtonNewScenaPaste",
                           "ButtonScenaPaste", "SpeedButtonScenaDelete"})
    EXPECT_FALSE(f.findChild<vcl::SpeedButton*>(name)->isEnabled()) << name;
  EXPECT_FALSE(f.EditItem->isEnabled());
  const QString status = f.StatusPanel0->text();
  f.InsertScenaItemClick();
  f.CopyToBufferItemClick();
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 1);
  EXPECT_EQ(f.StatusPanel0->text(), status);  // not even the undo copy's text
  f.ModeStop();
  EXPECT_TRUE(f.Sequencer->SpeedButtonNewScena->isEnabled());
  EXPECT_TRUE(f.EditItem->isEnabled());
  EXPECT_FALSE(f.Sequencer->ButtonScenaPaste->isEnabled());  // until the next copy
}

TEST_F(Scenes, ThePasteBufferNamesItsSceneAndInsertAndReplaceUndoesAsOne) {
  TBaseForm& f = StartStill();
  f.State().Cell(HdrLastScenePos) = 9;
  f.ReturnPageControlAll();
  Level(f, 6, 0) = 3;
  Level(f, 6, 200) = 77;
  f.ScrollBarStep->setValue(6);
  EXPECT_FALSE(f.PasteFromBufferItem->isEnabled());
  QTest::mouseClick(f.Sequencer->SpeedButtonScenaCopy, Qt::LeftButton);
  EXPECT_EQ(f.Sequencer->SpeedButtonNewScenaPaste->toolTip(),
            "Создать новую сцену после текущей и скопировать в нее сцену 7 из буфера");
  EXPECT_EQ(f.Sequencer->ButtonScenaPaste->toolTip(), "Заменить текущую сцену Сценой 7 из буфера");
  EXPECT_TRUE(f.PasteFromBufferItem->isEnabled());
  EXPECT_TRUE(f.NewPasteFromBufferItem->isEnabled());
  EXPECT_TRUE(f.StatusPanel0->text().endsWith(" Записать в буфер "));

  f.ScrollBarStep->setValue(1);
  QTest::mouseClick(f.Sequencer->ButtonScenaPaste, Qt::LeftButton);
  EXPECT_EQ(Level(f, 1, 0), 3);
  EXPECT_EQ(Level(f, 1, 200), 77);

  const ShowImage before = f.State().ShowMemory();
  QTest::mouseClick(f.Sequencer->SpeedButtonNewScenaPaste, Qt::LeftButton);
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);
  EXPECT_EQ(Level(f, 2, 200), 77);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 10);
  f.SpeedButtonUndo1Click();
  EXPECT_TRUE(f.State().ShowMemory() == before);
}

TEST_F(Scenes, BlockCopiesRefusePast255AfterTakingTheUndoCopy) {
  TBaseForm& f = StartStill();
  BlocCopyPage& p = *f.BlocCopy;
  for (int c = 1; c <= 11; ++c) Level(f, 0, c) = static_cast<std::uint8_t>(c);
  p.SpinEditLevelFrom->SetValue(246);
  f.ModePlay();  // block copies also work while playing
  p.ButtonLevelBlocCopyClick();
  EXPECT_EQ(Level(f, 0, 246), 1);
  EXPECT_EQ(Level(f, 0, 255), 10);
  p.SpinEditLevelFrom->SetValue(247);
  dialogs.Clear();
  p.ButtonLevelBlocCopyClick();
  EXPECT_EQ(dialogs.Texts(Kind::Warning),
            std::vector<QString>{" Копирование не выполнено:Максимальное число каналов > 256 ! "});
  EXPECT_TRUE(f.UndoButtons[0]->isEnabled());

  Level(f, 40, 1) = 9;  // every scene, also past the last
  p.SpinEditChFin->SetValue(1);
  p.SpinEditChTo->SetValue(100);
  p.SpeedButtonLevelJobScensClick();
  EXPECT_EQ(Level(f, 40, 100), 9);

  p.SpinEditAllScChToSc->SetValue(250);
  p.SpeedButtonScenAllCopyClick();
  EXPECT_EQ(dialogs.Texts(Kind::Warning).back(), " Копирование не выполнено:Максимальное число сцен > 256 ! ");
  p.SpinEditAllScChTo->SetValue(250);
  p.SpeedButtonScenAllCopyClick();
  EXPECT_EQ(dialogs.Texts(Kind::Warning).back(), " Копирование не выполнено:Максимальное число каналов > 256 ! ");

  p.SpinEditScenaLast->SetValue(2);
  p.SpinEditScenaFrom->SetValue(5);
  p.ButtonScenaBlocCopyClick();  // whole scenes 1..2 onto 5..6: the show grows to six scenes
  EXPECT_EQ(Level(f, 4, 246), 1);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 5);
}
