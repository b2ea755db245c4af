// The show conveyor: slot assignment, the manual slot actions, the run modes stepping through the
// selected shows at each wrap, and the clear.
#include <QTest>

#include <fstream>

#include "pages/KonveyrPanel.h"
#include "console_fixture.h"

using namespace orvi;
namespace fs = std::filesystem;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

class Konveyr : public Console {
 protected:
  // A show of `scenes` scenes whose channel 1 carries `mark` + the scene's number; assigned to
  // slot `slot` and selected.
  std::string Show(TBaseForm& f, int slot, std::uint8_t mark, bool select = true, int scenes = 1) {
    std::string bytes(ShowFileSize, '\0');
    bytes[HdrLastScenePos] = static_cast<char>(scenes - 1);
    bytes[HdrTempoPos] = 44;
    for (int s = 0; s < scenes; ++s)
      bytes[static_cast<std::size_t>(RaschetAdr(static_cast<std::uint8_t>(s)) + 1)] = static_cast<char>(mark + s);
    const fs::path p = dir_ / ("show" + std::to_string(slot) + ".orv");
    std::ofstream(p, std::ios::binary) << bytes;
    dialogs.AnswerFile(QString::fromStdString(p.string()));
    QTest::mousePress(Slot(f, slot), Qt::RightButton);
    if (select) Slot(f, slot)->SetDown(true);
    return p.string();
  }
  static vcl::SpeedButton* Slot(TBaseForm& f, int n) { return KonveyrSlot(f, n); }
  static int Mark(TBaseForm& f) { return f.State().ShowMemory()[RaschetAdr(0) + 1]; }
};

}  // namespace

TEST_F(Konveyr, RunFromTheFirstSlotPlaysTheSelectedShowsInTurnAtEachWrap) {
  TBaseForm& f = StartShown(true);
  Show(f, 2, 20);
  Show(f, 5, 50);
  Show(f, 9, 90);
  Show(f, 7, 70, false);  // assigned, not selected
  EXPECT_EQ(Slot(f, 2)->text(), "W=show2");
  QTest::mouseClick(KonveyrButton(f, "SpeedButtonKonvSpisBegin"), Qt::LeftButton);
  EXPECT_TRUE(f.State().data.PlayMode);
  EXPECT_EQ(Mark(f), 20);
  EXPECT_EQ(LabelKonveyr(f)->text(), "2 show2");
  // One-scene shows wrap at every tick: 2, 5, 9, then straight on with 2, 5, 9 again.
  for (int expected : {50, 90, 20, 50, 90, 20}) {
    f.TimerSeqveserTimer();
    EXPECT_EQ(Mark(f), expected);
    EXPECT_EQ(f.State().Cell(HdrCurScenePos), 0);
    EXPECT_EQ(LabelKonveyr(f)->text(), QString("%1 show%1").arg(expected / 10));
  }
  // A single selected show keeps playing.
  for (int n : {2, 9}) Slot(f, n)->SetDown(false);
  for (int round = 0; round < 2; ++round) {
    f.TimerSeqveserTimer();
    EXPECT_EQ(Mark(f), 50);
  }

  // Stop keeps the run mode; the manual button stops.
  QTest::mouseClick(KonveyrButton(f, "SpeedButtonKonvHand"), Qt::LeftButton);
  EXPECT_FALSE(f.State().data.PlayMode);
}

TEST_F(Konveyr, ARunModePlaysEverySceneOfAShowAndLoadsTheNextOnlyAtTheWrap) {
  TBaseForm& f = StartShown(true);
  Show(f, 2, 20, true, 3);
  Show(f, 5, 50, true, 2);
  QTest::mouseClick(KonveyrButton(f, "SpeedButtonKonvSpis"), Qt::LeftButton);
  ASSERT_TRUE(f.State().data.PlayMode);
  // Each step: the show on air (its scene 0 mark), the current scene, and what the scene holds.
  struct Step { int show; int scene; };
  const Step steps[] = {{20, 1}, {20, 2}, {50, 0}, {50, 1}, {20, 0}, {20, 1}, {20, 2}, {50, 0}};
  EXPECT_EQ(Mark(f), 20);
  for (const Step& s : steps) {
    f.TimerSeqveserTimer();
    const int scene = f.State().Cell(HdrCurScenePos);
    EXPECT_EQ(Mark(f), s.show) << "show " << s.show << " scene " << s.scene;
    EXPECT_EQ(scene, s.scene) << "show " << s.show;
    EXPECT_EQ(f.State().ShowMemory()[RaschetAdr(static_cast<std::uint8_t>(scene)) + 1], s.show + s.scene);
    EXPECT_EQ(LabelKonveyr(f)->text(), QString("%1 show%1").arg(s.show / 10));
    EXPECT_EQ(ScrollBarStep(f)->value(), s.scene);
  }
}

TEST_F(Konveyr, ManualModeLoadsTheClickedSlotAloneAndKeysFollowTheMode) {
  TBaseForm& f = StartShown(true);
  Show(f, 1, 11, false);
  Show(f, 3, 33, false);
  QTest::mouseClick(Slot(f, 3), Qt::LeftButton);
  EXPECT_EQ(Mark(f), 33);
  EXPECT_EQ(LabelKonveyr(f)->text(), "show3");
  QTest::mouseClick(Slot(f, 1), Qt::LeftButton);
  EXPECT_TRUE(Slot(f, 1)->Down());
  EXPECT_FALSE(Slot(f, 3)->Down());
  EXPECT_EQ(Mark(f), 11);
  f.State().ShowMemory()[RaschetAdr(0) + 1] = 0;
  QTest::mouseClick(Slot(f, 1), Qt::LeftButton);  // already down: stays the only one and reloads
  EXPECT_TRUE(Slot(f, 1)->Down());
  EXPECT_EQ(Mark(f), 11);

  QTest::keyClick(f.windowHandle(), Qt::Key_W);  // slot 2 is empty: selected alone, nothing loaded
  EXPECT_TRUE(Slot(f, 2)->Down());
  EXPECT_FALSE(Slot(f, 1)->Down());
  EXPECT_EQ(LabelKonveyr(f)->text(), "show1");
  QTest::keyClick(f.windowHandle(), Qt::Key_E);
  EXPECT_EQ(Mark(f), 33);

  // Set-up mode: a click toggles the selection only; the keys do nothing.
  QTest::mouseClick(KonveyrButton(f, "SpeedButtonKonvOff"), Qt::LeftButton);
  QTest::mouseClick(Slot(f, 1), Qt::LeftButton);
  EXPECT_TRUE(Slot(f, 1)->Down());
  EXPECT_TRUE(Slot(f, 3)->Down());
  EXPECT_EQ(Mark(f), 33);
  QTest::keyClick(f.windowHandle(), Qt::Key_Q);
  EXPECT_EQ(Mark(f), 33);
}

TEST_F(Konveyr, ARightPressAssignsWithoutDisturbingPlaybackAndClearAsksFirst) {
  TBaseForm& f = StartShown(true);
  f.ModePlay();
  Slot(f, 4)->SetDown(true);
  const std::string path = Show(f, 4, 44, false);
  EXPECT_TRUE(f.State().data.PlayMode);
  EXPECT_TRUE(Slot(f, 4)->Down());
  EXPECT_TRUE(PageOf<orvi::KonveyrPanel>(f)->Assigned(4));
  EXPECT_EQ(f.State().Konveyr.Files[3], path);
  EXPECT_EQ(Mark(f), 0);  // nothing loaded
  dialogs.AnswerFile(std::nullopt);
  QTest::mousePress(Slot(f, 6), Qt::RightButton);
  EXPECT_FALSE(PageOf<orvi::KonveyrPanel>(f)->Assigned(6));

  f.SpeedButtonKonvNewClick();  // No
  EXPECT_TRUE(PageOf<orvi::KonveyrPanel>(f)->Assigned(4));
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  f.SpeedButtonKonvNewClick();
  EXPECT_EQ(dialogs.Texts(Kind::AskYesNo).back(), "Удалить все файлы конвейра ? ");
  EXPECT_FALSE(PageOf<orvi::KonveyrPanel>(f)->Assigned(4));
  EXPECT_FALSE(Slot(f, 4)->Down());
  EXPECT_EQ(Slot(f, 4)->text(), "R (пусто)");
  EXPECT_EQ(Slot(f, 20)->text(), "(пусто)");
  EXPECT_EQ(f.State().Konveyr.Files[3], "");
  EXPECT_TRUE(f.State().data.PlayMode);
}

TEST_F(Konveyr, AMissingSlotFileOnlyReportsAndTheStepMovesOn) {
  TBaseForm& f = StartShown(true);
  const std::string path = Show(f, 2, 20);
  fs::remove(path);
  QTest::mouseClick(KonveyrButton(f, "SpeedButtonKonvSpis"), Qt::LeftButton);
  EXPECT_TRUE(StatusPanel0(f)->text().endsWith("Файл ШОУ не найден "));
  EXPECT_EQ(LabelKonveyr(f)->text(), "2 show2");
  EXPECT_EQ(f.State().Konveyr.Pos, 3);
  EXPECT_TRUE(f.State().data.PlayMode);
}
