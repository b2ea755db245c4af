// The scene list in the window: the scene bar with auto-add, the list commands and their
// refusal while playing, the paste buffer's commands and the block copies of the page
// "Копирование".
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <memory>

#include "pages/BlocCopyPage.h"
#include "pages/GraphPage.h"
#include "pages/KonveyrPanel.h"
#include "pages/SequencerPage.h"
#include "console_fixture.h"

using namespace orvi;
using Kind = vcl::ScriptedDialogs::Kind;
namespace fs = std::filesystem;

namespace {

// Fixture for the scene-list tests, built on the Console fixture. It adds a start with the
// sequencer timer stopped, a real mouse click on the scene bar's end arrows, and a writable
// reference to one level in the show image.
class Scenes : public Console {
 protected:
  // Disables TimerSeqveser right after Start, so no timer tick runs between the test's steps. The
  // window is shown before any click is sent.
  TBaseForm& StartStill() {
    TBaseForm& f = Start();
    TimerSeqveser(f).SetEnabled(false);
    f.show();
    return f;
  }
  // A mouse click on the scene bar's arrow at its right (add) or left end.
  static void ClickArrow(TBaseForm& f, bool add) {
    // Builds a QStyleOptionSlider from the bar's current orientation, range, value and steps, so
    // the style computes the arrow rectangle as the bar is drawn now. Clicking at its centre goes
    // through the bar's mouse handling. The tests use this for an operator's move, as distinct
    // from setValue called from code.
    QScrollBar* bar = ScrollBarStep(f);
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.subControls = QStyle::SC_All;
    const QRect arrow = bar->style()->subControlRect(
        QStyle::CC_ScrollBar, &opt, add ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
  }
  // Returns a reference, so a test can both set a level and check it. The address is the scene's
  // base from RaschetAdr plus the channel. Channel 0 is used too, as the cell at the base itself.
  static std::uint8_t& Level(TBaseForm& f, int scene, int channel) {
    return f.State().ShowMemory()[static_cast<std::size_t>(RaschetAdr(static_cast<std::uint8_t>(scene)) + channel)];
  }
};

}  // namespace

namespace {

// Each value selects one branch of the switch below, and so one way the stored show or its scene
// count is replaced.
enum class Change { New, Open, Restore, ConveyorLoad, Refresh, GraphLastScene };

// A show image with `cur` / `last` stored, levels in every scene (so a stray copy shows) and fade
// steps the rate bars keep.
std::unique_ptr<ShowImage> Stored(int cur, int last) {
  auto m = std::make_unique<ShowImage>();
  // Sets all 256 fade-step bytes from FadeStepsOfs to 255.
  std::fill_n(m->begin() + FadeStepsOfs, 256, std::uint8_t{255});
  (*m)[HdrTempoPos] = 44;
  (*m)[HdrCurScenePos] = static_cast<std::uint8_t>(cur);
  (*m)[HdrLastScenePos] = static_cast<std::uint8_t>(last);
  // Channel 0 of each scene is left at zero. The stored level is s * 7 + c kept to 8 bits: scene
  // 2, channel 3 holds 17, and scene 40, channel 1 holds 281 - 256 = 25. Every scene thus differs
  // from its neighbours.
  for (int s = 0; s < 256; ++s)
    for (int c = 1; c <= 255; ++c) (*m)[RaschetAdr(static_cast<std::uint8_t>(s)) + c] = static_cast<std::uint8_t>(s * 7 + c);
  return m;
}

}  // namespace

// For each case: store the old current and last scene, bring the window to them, apply the change,
// then check the stored cells, the whole image, the scene bar and both labels.
TEST_F(Scenes, RefreshesAndLoadsKeepTheStoredScenesAndAddNone) {
  TBaseForm& f = StartStill();
  ConsoleState& st = f.State();
  struct Case { Change change; int oldCur, oldLast, newCur, newLast; bool autoAdd; };
  // The cases include a current scene one past the last (4/3, 2/1, 25/24) and the top value
  // 255/255, besides plain in-range pairs.
  const Case cases[] = {
      {Change::New, 31, 40, 0, 1, false},            {Change::New, 31, 40, 0, 1, true},
      {Change::Open, 7, 10, 3, 5, false},            {Change::Open, 7, 10, 3, 5, true},
      {Change::Open, 10, 12, 0, 3, true},            {Change::Open, 0, 1, 4, 3, true},  // one past the last
      {Change::Open, 2, 3, 200, 230, true},          {Change::Open, 200, 230, 255, 255, true},
      {Change::Restore, 40, 50, 6, 8, true},         {Change::Restore, 1, 1, 30, 40, false},
      {Change::ConveyorLoad, 20, 30, 9, 12, true},   {Change::ConveyorLoad, 2, 2, 9, 0, false},
      {Change::Refresh, 10, 20, 2, 1, true},         {Change::Refresh, 10, 20, 0, 0, true},
      {Change::Refresh, 10, 20, 255, 255, false},    {Change::Refresh, 3, 4, 25, 24, true},
      {Change::GraphLastScene, 8, 10, 6, 5, true},   // the current scene follows the shorter show
  };
  const fs::path file = dir_ / "s.orv";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.change) << ": " << c.oldCur << "/" << c.oldLast << " -> " << c.newCur
                                    << "/" << c.newLast << " auto-add " << c.autoAdd);
    // Each case starts from a fresh image, so no case depends on the one before.
    // ReturnPageControlAll brings the window to it, which the ASSERT checks.
    st.ShowMemory() = *Stored(c.oldCur, c.oldLast);
    f.ReturnPageControlAll();
    ASSERT_EQ(ScrollBarStep(f)->value(), c.oldCur);
    AvtoDobScenaItem(f)->setChecked(c.autoAdd);
    auto expected = Stored(c.newCur, c.newLast);
    switch (c.change) {
      case Change::New: {
        // The expected image is whatever ClearShowData makes of a copy of the current data, so the
        // test does not spell the cleared show out.
        ShowData cleared = st.data;
        ClearShowData(cleared);
        *expected = cleared.ShowMemory;
        dialogs.AnswerYesNo(vcl::Answer::Yes);
        dialogs.AnswerFile(std::nullopt);  // the save offered first is cancelled
        f.NewItemClick();
        break;
      }
      case Change::Open:
      case Change::ConveyorLoad: {
        // The file holds exactly the expected image, ShowFileSize bytes of it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(expected->data()), ShowFileSize);
        dialogs.AnswerFile(QString::fromStdString(file.string()));
        if (c.change == Change::Open) {
          f.OpenItemClick();
        } else {
          QTest::mousePress(KonveyrSlot(f, 1), Qt::RightButton);  // assign, then load in manual mode
          QTest::mouseRelease(KonveyrSlot(f, 1), Qt::RightButton);
          QTest::mouseClick(KonveyrSlot(f, 1), Qt::LeftButton);
          (*expected)[HdrCurScenePos] = 0;  // a conveyor load plays from scene 0
        }
        break;
      }
      case Change::Restore: {
        // Puts the expected image into memory and takes the undo copy of it. It then restores the
        // earlier show and resyncs the window, so only the undo button can bring the expected
        // image back.
        const ShowImage now = st.ShowMemory();
        st.ShowMemory() = *expected;
        f.ToMemoryUndo();
        st.ShowMemory() = now;
        f.ReturnPageControlAll();
        f.SpeedButtonUndo1Click();
        break;
      }
      case Change::Refresh:
        st.ShowMemory() = *expected;
        f.ReturnPageControlAll();
        break;
      // The expected image is the current one with only its two header cells changed. The graph's
      // last-scene bar lives on page 1, so the test switches there to set it and returns to page
      // 0, where the scene bar is.
      case Change::GraphLastScene:
        *expected = st.ShowMemory();
        (*expected)[HdrLastScenePos] = static_cast<std::uint8_t>(c.newLast);
        (*expected)[HdrCurScenePos] = static_cast<std::uint8_t>(c.newCur);
        PageControlInput(f)->setCurrentIndex(1);
        Named<QScrollBar>(f, "ScrollBarMaxScenaGrafic")->setValue(c.newLast);
        PageControlInput(f)->setCurrentIndex(0);
        break;
    }
    EXPECT_EQ(st.Cell(HdrCurScenePos), c.change == Change::ConveyorLoad ? 0 : c.newCur);
    EXPECT_EQ(st.Cell(HdrLastScenePos), c.newLast);
    EXPECT_TRUE(st.ShowMemory() == *expected);
    // The window shows what is stored.
    EXPECT_EQ(ScrollBarStep(f)->value(), st.Cell(HdrCurScenePos));
    // The bar reaches one past the last scene, capped at 255. newLast 40 gives a maximum of 41;
    // newLast 255 gives 255.
    EXPECT_EQ(ScrollBarStep(f)->maximum(), std::min(c.newLast + 1, 255));
    // Both labels count from one: a stored current scene of 3 shows as "4".
    EXPECT_EQ(LabelStep(f)->text(), QString::number(st.Cell(HdrCurScenePos) + 1));
    EXPECT_EQ(LabelCoda(f)->text(), QString::number(c.newLast + 1));
  }
  // Every scripted answer, the Yes and the file answers, was consumed by the cases.
  EXPECT_EQ(dialogs.Unanswered(), 0);
}

TEST_F(Scenes, TheOperatorsOwnSceneBarMovePastTheLastSceneAddsACopyOnlyWithAutoAdd) {
  TBaseForm& f = StartStill();
  // Level 44 on channel 4 of scene index 1, the last scene, so a copy of it shows at index 2 or 3.
  Level(f, 1, 4) = 44;
  ClickArrow(f, true);  // auto-add off: scene 2 as shown is current
  ClickArrow(f, true);  // the empty scene 3 is current, the show keeps two
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 1);
  // Level 0 proves that nothing was copied with auto-add off.
  EXPECT_EQ(Level(f, 2, 4), 0);
  ClickArrow(f, false);

  AvtoDobScenaItem(f)->trigger();
  EXPECT_TRUE(AvtoDobScenaItem(f)->isChecked());
  EXPECT_TRUE(StatusPanel0(f)->text().endsWith(" Автодобавление сцен "));
  ScrollBarStep(f)->setValue(2);  // a move made by code adds nothing
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 1);
  // Starting from the last scene, one arrow click moves past it. With auto-add on, this copies
  // scene index 1 to index 2: the last scene becomes 2, the count label reads "3", and the bar
  // maximum becomes last + 1 = 3.
  ScrollBarStep(f)->setValue(1);
  ClickArrow(f, true);
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 2);
  EXPECT_EQ(Level(f, 2, 4), 44);
  EXPECT_EQ(LabelCoda(f)->text(), "3");
  EXPECT_EQ(ScrollBarStep(f)->maximum(), 3);
  // Going to the maximum, 3, is again one past the last scene, so one more copy is added.
  ScrollBarStep(f)->triggerAction(QAbstractSlider::SliderToMaximum);  // as a drag to the end
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 3);
  EXPECT_EQ(Level(f, 3, 4), 44);
  // The speed button toggles the same menu item off.
  QTest::mouseClick(f.findChild<vcl::SpeedButton*>("SpeedButtonAVTOPLUS"), Qt::LeftButton);
  EXPECT_FALSE(AvtoDobScenaItem(f)->isChecked());
}

TEST_F(Scenes, ListCommandsTakeTheUndoCopyAndAreRefusedWhilePlaying) {
  TBaseForm& f = StartStill();
  // Scene indexes 0 and 1 hold 10 and 20 on channel 1, and index 1 is current, so each edit below
  // shows in one cell.
  Level(f, 0, 1) = 10;
  Level(f, 1, 1) = 20;
  f.State().Cell(HdrCurScenePos) = 1;
  // The inserted scene at index 2 holds the current scene's 20. The enabled undo button shows that
  // the undo copy was taken.
  QTest::mouseClick(Named<vcl::SpeedButton>(f, "SpeedButtonNewScena"), Qt::LeftButton);  // insert after scene 2
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);
  EXPECT_EQ(LabelCoda(f)->text(), "3");
  EXPECT_EQ(Level(f, 2, 1), 20);
  EXPECT_TRUE(UndoButtons(f)[0]->isEnabled());
  f.ClearScenaItemClick();
  EXPECT_EQ(Level(f, 2, 1), 0);
  f.CopyPredScenaClick();
  EXPECT_EQ(Level(f, 2, 1), 20);
  // One undo reverts only the last edit, the copy previous, leaving the cleared scene.
  f.SpeedButtonUndo1Click();  // back to before the copy
  EXPECT_EQ(Level(f, 2, 1), 0);
  // Deleting index 2 makes index 1 current, so both labels read "2".
  f.DeleteScenaItemClick();
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 1);
  EXPECT_EQ(LabelStep(f)->text(), "2");
  EXPECT_EQ(LabelCoda(f)->text(), "2");

  // Playing: the five buttons and the menu "Сцены" are disabled, the commands do nothing.
  f.ModePlay();
  for (const char* name : {"SpeedButtonNewScena", "SpeedButtonScenaCopy", "SpeedButtonNewScenaPaste",
                           "ButtonScenaPaste", "SpeedButtonScenaDelete"})
    EXPECT_FALSE(f.findChild<vcl::SpeedButton*>(name)->isEnabled()) << name;
  EXPECT_FALSE(EditItem(f)->isEnabled());
  // The status text is kept to prove that the refused commands write nothing there.
  const QString status = StatusPanel0(f)->text();
  f.InsertScenaItemClick();
  f.CopyToBufferItemClick();
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 1);
  EXPECT_EQ(StatusPanel0(f)->text(), status);  // not even the undo copy's text
  f.ModeStop();
  EXPECT_TRUE(Named<vcl::SpeedButton>(f, "SpeedButtonNewScena")->isEnabled());
  EXPECT_TRUE(EditItem(f)->isEnabled());
  EXPECT_FALSE(Named<vcl::SpeedButton>(f, "ButtonScenaPaste")->isEnabled());  // until the next copy
}

TEST_F(Scenes, ThePasteBufferNamesItsSceneAndInsertAndReplaceUndoesAsOne) {
  TBaseForm& f = StartStill();
  // Nine is stored as the last scene and the window synced, so index 6 is reachable on the bar.
  // Channels 0 and 200 are set to show that the whole scene is copied.
  f.State().Cell(HdrLastScenePos) = 9;
  f.ReturnPageControlAll();
  Level(f, 6, 0) = 3;
  Level(f, 6, 200) = 77;
  ScrollBarStep(f)->setValue(6);
  EXPECT_FALSE(PasteFromBufferItem(f)->isEnabled());
  QTest::mouseClick(Named<vcl::SpeedButton>(f, "SpeedButtonScenaCopy"), Qt::LeftButton);
  // The tooltips name the buffered scene counting from one: index 6 shows as scene 7.
  EXPECT_EQ(Named<vcl::SpeedButton>(f, "SpeedButtonNewScenaPaste")->toolTip(),
            "Создать новую сцену после текущей и скопировать в нее сцену 7 из буфера");
  EXPECT_EQ(Named<vcl::SpeedButton>(f, "ButtonScenaPaste")->toolTip(), "Заменить текущую сцену Сценой 7 из буфера");
  EXPECT_TRUE(PasteFromBufferItem(f)->isEnabled());
  EXPECT_TRUE(NewPasteFromBufferItem(f)->isEnabled());
  EXPECT_TRUE(StatusPanel0(f)->text().endsWith(" Записать в буфер "));

  ScrollBarStep(f)->setValue(1);
  QTest::mouseClick(Named<vcl::SpeedButton>(f, "ButtonScenaPaste"), Qt::LeftButton);
  // The replace copies channel 0 as well as the channel levels.
  EXPECT_EQ(Level(f, 1, 0), 3);
  EXPECT_EQ(Level(f, 1, 200), 77);

  // Insert and paste grows the show from 9 to 10 and moves to index 2. One undo restores the whole
  // image taken here, so both steps form one undo copy.
  const ShowImage before = f.State().ShowMemory();
  QTest::mouseClick(Named<vcl::SpeedButton>(f, "SpeedButtonNewScenaPaste"), Qt::LeftButton);
  EXPECT_EQ(f.State().Cell(HdrCurScenePos), 2);
  EXPECT_EQ(Level(f, 2, 200), 77);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 10);
  f.SpeedButtonUndo1Click();
  EXPECT_TRUE(f.State().ShowMemory() == before);
}

TEST_F(Scenes, BlockCopiesRefusePast255AfterTakingTheUndoCopy) {
  TBaseForm& f = StartStill();
  BlocCopyPage& p = *BlocCopy(f);
  // Channels 1..11 of scene 0 hold their own numbers, so a copied value tells which channel it
  // came from.
  for (int c = 1; c <= 11; ++c) Level(f, 0, c) = static_cast<std::uint8_t>(c);
  BlocCopySpin(f, "SpinEditLevelFrom")->SetValue(246);
  // Start 246 puts the last target on channel 255, holding channel 10's value. Start 247 would
  // pass 255, so it is refused with a warning, but only after the undo button was enabled.
  f.ModePlay();  // block copies also work while playing
  p.ButtonLevelBlocCopyClick();
  EXPECT_EQ(Level(f, 0, 246), 1);
  EXPECT_EQ(Level(f, 0, 255), 10);
  BlocCopySpin(f, "SpinEditLevelFrom")->SetValue(247);
  dialogs.Clear();
  p.ButtonLevelBlocCopyClick();
  EXPECT_EQ(dialogs.Texts(Kind::Warning),
            std::vector<QString>{" Копирование не выполнено:Максимальное число каналов > 256 ! "});
  EXPECT_TRUE(UndoButtons(f)[0]->isEnabled());

  // Scene 40 lies beyond the last scene, yet the copy of channel 1 to channel 100 still reaches
  // it.
  Level(f, 40, 1) = 9;  // every scene, also past the last
  BlocCopySpin(f, "SpinEditChFin")->SetValue(1);
  BlocCopySpin(f, "SpinEditChTo")->SetValue(100);
  p.SpeedButtonLevelJobScensClick();
  EXPECT_EQ(Level(f, 40, 100), 9);

  BlocCopySpin(f, "SpinEditAllScChToSc")->SetValue(250);
  p.SpeedButtonScenAllCopyClick();
  EXPECT_EQ(dialogs.Texts(Kind::Warning).back(), " Копирование не выполнено:Максимальное число сцен > 256 ! ");
  BlocCopySpin(f, "SpinEditAllScChTo")->SetValue(250);
  p.SpeedButtonScenAllCopyClick();
  EXPECT_EQ(dialogs.Texts(Kind::Warning).back(), " Копирование не выполнено:Максимальное число каналов > 256 ! ");

  BlocCopySpin(f, "SpinEditScenaLast")->SetValue(2);
  BlocCopySpin(f, "SpinEditScenaFrom")->SetValue(5);
  p.ButtonScenaBlocCopyClick();  // whole scenes 1..2 onto 5..6: the show grows to six scenes
  // Scene index 4 (shown as 5) now holds scene index 0's channel 246, which the first block copy
  // set to 1.
  EXPECT_EQ(Level(f, 4, 246), 1);
  EXPECT_EQ(f.State().Cell(HdrLastScenePos), 5);
  EXPECT_EQ(LabelCoda(f)->text(), "6");  // and the scene display follows at once
  EXPECT_EQ(ScrollBarStep(f)->maximum(), 6);
}
