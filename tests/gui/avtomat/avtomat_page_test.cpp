// The automats page in the window: its controls and cells, the refresh when the page is shown,
// the timer events with their run switches, and the overlay that reaches the output line. Timer
// handlers are called directly; the page's own timers are stopped so they cannot tick in between.
#include <QApplication>
#include <QTest>

#include <cstring>

#include "pages/AvtomatPage.h"
#include "console_fixture.h"

using namespace orvi;

namespace {

constexpr int AutomatsPageIndex = 4;

class Avtomats : public Console {
 protected:
  TBaseForm& StartStill() {
    TBaseForm& f = Start();
    for (int a = 0; a < AvtomatCount; ++a) Avtomat(f)->Timer(a).SetEnabled(false);
    return f;
  }
  // The controls of automat a (0 or 1), found on the page by their object names.
  static AvtomatControls Ctl(TBaseForm& f, int a) {
    const AvtomatPage* page = Avtomat(f);
    const int n = a + 1;
    const auto find = [page]<class T>(T*& control, const QString& name) {
      control = page->findChild<T*>(name);
      EXPECT_TRUE(control) << name.toStdString();
    };
    AvtomatControls c;
    find(c.LabelSeqCh, QString("LabelSeq%1Ch").arg(n));
    find(c.LabelSeqChName, QString("LabelSeq%1ChName").arg(n));
    find(c.ScrollBarChannel, QString("ScrollBarChannelAvtomat%1").arg(n));
    find(c.LabelTemp, QString("LabelTempAvtomat%1").arg(n));
    find(c.ShapeTempo, QString("ShapeAvtomat%1").arg(n));
    find(c.ScrollBarTemp, QString("ScrollBarTempAvtomat%1").arg(n));
    for (std::size_t i = 0; i < c.Lamps.size(); ++i) find(c.Lamps[i], QString("ShapeAvt%1Seq%2").arg(n).arg(i + 1));
    for (std::size_t m = 0; m < c.ModeButtons.size(); ++m)
      find(c.ModeButtons[m], QString("SpeedButtonAvto%1Mode%2").arg(n).arg(m + 1));
    find(c.LabelStep, QString("LabelStepAvtomat%1").arg(n));
    find(c.CheckBoxTogethe, QString("CheckBoxTogethe%1").arg(n));
    find(c.CheckBoxAvtomat, QString("CheckBoxAvtomat%1").arg(n));
    find(c.ScrollBarDark, QString("ScrollBarDarkAvtomat%1").arg(n));
    find(c.ScrollBarBright, QString("ScrollBarBrightAvtomat%1").arg(n));
    return c;
  }
  static std::uint8_t& Cell(TBaseForm& f, int a, std::uint8_t AvtomatSetup::*pos) {
    return f.State().Cell(AvtomatSetups[static_cast<std::size_t>(a)].*pos);
  }
  static void Level(TBaseForm& f, int channel, std::uint8_t level) {
    f.State().ShowMemory()[static_cast<std::size_t>(RaschetAdr(f.State().Cell(HdrCurScenePos)) + channel)] = level;
  }
  // Publishes the inputs and runs one tick by hand; the engine's own timer is stopped first.
  static DmxLineArray Tick(TBaseForm& f) {
    f.Engine().Stop();
    f.PublishTickInputs();
    f.Engine().RunTick();
    return f.Engine().MonitorLine();
  }
  static QColor GreyOf(int v) { return QColor(v, v, v); }
};

}  // namespace

TEST_F(Avtomats, PageStartsWithItsControlsAndTimersAndLeavesTheCellsAlone) {
  TBaseForm& f = Start();
  AvtomatPage* page = PageControlInput(f)->widget(AutomatsPageIndex)->findChild<AvtomatPage*>();
  ASSERT_EQ(page, Avtomat(f));
  EXPECT_EQ(PageControlInput(f)->tabText(AutomatsPageIndex), "Автоматы");
  for (int a = 0; a < AvtomatCount; ++a) {
    const QString n = QString::number(a + 1);
    const AvtomatControls c = Ctl(f, a);
    EXPECT_EQ(page->findChild<QLabel*>("LabelSeq" + n + "Ch"), c.LabelSeqCh);
    EXPECT_EQ(page->findChild<vcl::SpeedButton*>("SpeedButtonAvto" + n + "Mode4"), c.ModeButtons[3]);
    EXPECT_EQ(page->findChild<AvtomatLamp*>("ShapeAvt" + n + "Seq1"), c.Lamps[0]);
    EXPECT_EQ(c.LabelSeqCh->text(), "Каналы  1+2+3+4");
    EXPECT_EQ(c.LabelSeqChName->text(), "Каналы  1+2+3+4");
    EXPECT_EQ(c.LabelTemp->text(), "Скорость переключения");
    EXPECT_EQ(c.LabelStep->text(), "Step = 1");
    EXPECT_EQ(c.ScrollBarChannel->value(), 0);
    EXPECT_EQ(c.ScrollBarTemp->value(), 10);
    EXPECT_EQ(c.ScrollBarDark->value(), 127);
    EXPECT_EQ(c.ScrollBarBright->value(), 127);
    EXPECT_TRUE(c.ModeButtons[0]->Down());
    EXPECT_EQ(c.ModeButtons[2]->toolTip(), "Выбор эффекта бегущая тень");
    EXPECT_FALSE(c.CheckBoxTogethe->isChecked());
    EXPECT_FALSE(c.CheckBoxAvtomat->isChecked());
    EXPECT_EQ(c.Lamps[0]->Brush(), QColor(128, 128, 128));
    EXPECT_EQ(c.Lamps[3]->Brush(), QColor(0, 0, 255));
    EXPECT_TRUE(page->Timer(a).Enabled());
    EXPECT_EQ(page->Timer(a).Interval(), 1000);  // until the page is first refreshed
    EXPECT_FALSE(page->Automat(a).active);
  }
  // Start-up gives both tempi 50; building the page wrote none of the other cells.
  const std::uint8_t cells[] = {50, 0, 0, 0, 0, 50, 0, 0, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(f.State().Cell(HdrAvt1TempoPos + i), cells[i]) << i;
}

TEST_F(Avtomats, TheLevelBarsStandBesideTheSwitchesAndTheirScaleIsBrightAtTheTop) {
  TBaseForm& f = StartShown();
  PageControlInput(f)->setCurrentIndex(AutomatsPageIndex);
  QApplication::processEvents();
  for (int a = 0; a < AvtomatCount; ++a) {
    const AvtomatControls c = Ctl(f, a);
    auto top = [&](const QWidget* w) { return w->mapTo(Avtomat(f), QPoint(0, 0)).y(); };
    // No gap: the bars begin no lower than the run switches beside them.
    EXPECT_LE(top(c.ScrollBarDark), top(c.CheckBoxAvtomat)) << a;
    EXPECT_EQ(top(c.ScrollBarDark), top(c.ScrollBarBright)) << a;
    // The scale beside the bars: the top end (level 255) bright, the bottom end (level 0) dark.
    auto* scale = Avtomat(f)->findChild<QLabel*>(QString("LevelScaleAvtomat%1").arg(a + 1));
    ASSERT_NE(scale, nullptr) << a;
    EXPECT_EQ(scale->geometry().height(), c.ScrollBarDark->height()) << a;
    const QImage shown = scale->grab().toImage();
    const int x = shown.width() / 2;
    EXPECT_GT(qGray(shown.pixel(x, 2)), 200) << a;
    EXPECT_LT(qGray(shown.pixel(x, shown.height() - 3)), 55) << a;
  }
}

TEST_F(Avtomats, EachPatternButtonShowsItsDigitBesideAPictureOfItsEffect) {
  TBaseForm& f = StartShown();
  PageControlInput(f)->setCurrentIndex(AutomatsPageIndex);
  QApplication::processEvents();
  for (int a = 0; a < AvtomatCount; ++a) {
    const AvtomatControls c = Ctl(f, a);
    for (int m = 1; m <= AvtomatPatterns; ++m) {
      vcl::SpeedButton* b = c.ModeButtons[static_cast<std::size_t>(m - 1)];
      const std::string name = b->objectName().toStdString();
      EXPECT_EQ(b->text(), QString::number(m)) << name;
      EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << name;
      EXPECT_FALSE(b->autoRaise()) << name;
      EXPECT_GE(b->width(), b->sizeHint().width()) << name;  // the digit is not cut
      // The picture, drawn for 1x and 2x: lamp i of step s bright exactly where the pattern lights it.
      for (int ratio : {1, 2}) {
        const QImage picture = b->icon().pixmap(b->iconSize(), ratio).toImage();
        ASSERT_EQ(picture.size(), PatternPictureSize * ratio) << name;
        for (int step = 0; step < 8; ++step) {
          const AvtomatLevels levels = AvtomatProgram(m, step, 255, 0);
          for (int i = 0; i < AvtomatChannels; ++i) {
            const QPoint middle((step * PatternCell.width() + 1) * ratio, (i * PatternCell.height() + 1) * ratio);
            const bool bright = qGray(picture.pixel(middle)) > 128;
            EXPECT_EQ(bright, levels[static_cast<std::size_t>(i)] != 0)
                << name << " at " << ratio << "x, step " << step << ", lamp " << i + 1;
          }
        }
      }
    }
  }
}

TEST_F(Avtomats, ShowingThePagePutsTheCellsOnTheControlsAndStoresOutOfRangeCellsAsTheBarsBounds) {
  TBaseForm& f = StartStill();
  // A loaded show: automat 1 within range, automat 2 with cells only a file can hold.
  Cell(f, 0, &AvtomatSetup::channelPos) = 20;
  Cell(f, 0, &AvtomatSetup::tempoPos) = 12;
  Cell(f, 0, &AvtomatSetup::modePos) = 3;
  Cell(f, 0, &AvtomatSetup::brightPos) = 200;
  Cell(f, 0, &AvtomatSetup::darkPos) = 10;
  Cell(f, 1, &AvtomatSetup::channelPos) = 253;
  Cell(f, 1, &AvtomatSetup::tempoPos) = 0;
  Cell(f, 1, &AvtomatSetup::modePos) = 9;  // leaves automat 2's buttons as they are
  std::memcpy(f.State().ShowMemory().data() + ChannelNamesOfs + ChannelNameSize * 21, "Par 64", 6);
  Ctl(f, 1).ModeButtons[1]->SetDown(true);

  PageControlInput(f)->setCurrentIndex(AutomatsPageIndex);

  const AvtomatControls c1 = Ctl(f, 0);
  EXPECT_EQ(c1.ScrollBarChannel->value(), 20);
  EXPECT_EQ(c1.ScrollBarBright->value(), 55);
  EXPECT_EQ(c1.ScrollBarDark->value(), 245);
  EXPECT_EQ(c1.ScrollBarTemp->value(), 12);
  EXPECT_EQ(c1.LabelSeqCh->text(), " Каналы 21  22  23  24");
  EXPECT_EQ(c1.LabelSeqChName->text(), " Начиная от - Par 64");
  EXPECT_EQ(Avtomat(f)->Timer(0).Interval(), 144);
  EXPECT_EQ(c1.LabelTemp->text(), "416 Flash/мин ");
  EXPECT_EQ(Avtomat(f)->Pattern(0), 3);
  EXPECT_EQ(c1.Lamps[3]->Brush(), GreyOf(0));  // painted from the output levels, all 0 yet

  const AvtomatControls c2 = Ctl(f, 1);
  EXPECT_EQ(c2.ScrollBarChannel->value(), 250);
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::channelPos), 250);
  EXPECT_EQ(c2.LabelSeqCh->text(), " Каналы 251  252  253  254");
  // Tempo 0 ran as 20 first; then the bar went from 10 to its minimum and stored 5.
  EXPECT_EQ(c2.ScrollBarTemp->value(), 5);
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::tempoPos), 5);
  EXPECT_EQ(Avtomat(f)->Timer(1).Interval(), 25);
  EXPECT_EQ(c2.LabelTemp->text(), "2400 Flash/мин ");
  EXPECT_EQ(Avtomat(f)->Pattern(1), 2);
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::brightPos), 0);  // bars at 255: cells stay 0

  // The next show holds 253 too: the bar already stands at its bound, so nothing is stored, and
  // the labels still name the channels the automat drives.
  Cell(f, 1, &AvtomatSetup::channelPos) = 253;
  f.ReturnPageControlAll();
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::channelPos), 253);
  EXPECT_EQ(c2.LabelSeqCh->text(), " Каналы 251  252  253  254");
  const std::array<AutomatOutput, 2> out = AutomatOutputs(f.State());
  EXPECT_EQ(out[1].position, 250);
  EXPECT_EQ(out[0].position, 20);
}

TEST_F(Avtomats, TheRefreshStoresATempoOnlyWhenItMovesTheBar) {
  TBaseForm& f = StartStill();
  const AvtomatControls c = Ctl(f, 0);
  struct Case { int barBefore; std::uint8_t cell; int bar; std::uint8_t cellAfter; int interval; const char* label; };
  const Case cases[] = {
      {10, 0, 5, 5, 25, "2400 Flash/мин "},    {5, 0, 5, 0, 400, "150 Flash/мин "},
      {10, 80, 50, 50, 2500, "24 Flash/мин "}, {50, 80, 50, 80, 2500, "24 Flash/мин "},
      {10, 33, 33, 33, 1089, "55 Flash/мин "},
  };
  for (const Case& k : cases) {
    c.ScrollBarTemp->setValue(k.barBefore);
    Cell(f, 0, &AvtomatSetup::tempoPos) = k.cell;
    Avtomat(f)->ReturnAvtomat();
    EXPECT_EQ(c.ScrollBarTemp->value(), k.bar) << int(k.cell);
    EXPECT_EQ(Cell(f, 0, &AvtomatSetup::tempoPos), k.cellAfter) << int(k.cell);
    EXPECT_EQ(Avtomat(f)->Timer(0).Interval(), k.interval) << int(k.cell);
    EXPECT_EQ(c.LabelTemp->text(), k.label) << int(k.cell);
  }
  // The operator's bar: cell and interval at once; the other automat is untouched.
  c.ScrollBarTemp->setValue(7);
  EXPECT_EQ(Cell(f, 0, &AvtomatSetup::tempoPos), 7);
  EXPECT_EQ(Avtomat(f)->Timer(0).Interval(), 49);
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::tempoPos), 50);
}

TEST_F(Avtomats, ControlsStoreTheirCellsAndTheStepUsesTheButtonThatIsDown) {
  TBaseForm& f = StartStill();
  f.show();  // so the buttons take mouse clicks
  PageControlInput(f)->setCurrentIndex(AutomatsPageIndex);
  const AvtomatControls c = Ctl(f, 1);
  QTest::mouseClick(c.ModeButtons[3], Qt::LeftButton);
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::modePos), 4);
  EXPECT_EQ(Cell(f, 0, &AvtomatSetup::modePos), 0);
  c.ScrollBarBright->setValue(15);  // the top of a bar is level 255
  c.ScrollBarDark->setValue(215);
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::brightPos), 240);
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::darkPos), 40);
  c.ScrollBarChannel->setValue(100);
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::channelPos), 100);
  EXPECT_EQ(c.LabelSeqCh->text(), " Каналы 101  102  103  104");

  c.CheckBoxAvtomat->setChecked(true);
  Avtomat(f)->TimerTempAvtomat2Timer();  // step 1 of the fill
  EXPECT_EQ(Avtomat(f)->Automat(1).out, (AvtomatLevels{240, 240, 40, 40}));
  EXPECT_EQ(c.LabelStep->text(), "Step = 2");
  EXPECT_EQ(c.Lamps[0]->Brush(), GreyOf(240));
  EXPECT_EQ(c.Lamps[3]->Brush(), GreyOf(40));
  // A pattern button put down from code is the pattern of the next step, whatever the cell says.
  c.ModeButtons[0]->SetDown(true);
  Avtomat(f)->TimerTempAvtomat2Timer();
  EXPECT_EQ(Avtomat(f)->Automat(1).out, (AvtomatLevels{40, 40, 240, 40}));
  EXPECT_EQ(Cell(f, 1, &AvtomatSetup::modePos), 4);
  // The refresh restores each automat's buttons from its own cell.
  f.ReturnPageControlAll();
  EXPECT_EQ(Avtomat(f)->Pattern(1), 4);
  EXPECT_EQ(Avtomat(f)->Pattern(0), 1);
  EXPECT_EQ(Ctl(f, 0).LabelStep->text(), "Step = 1");  // automat 1 never stepped
}

TEST_F(Avtomats, TimerEventsStepOnlyWhileTheRunSwitchesAllowAndBlackOutHoldsBoth) {
  TBaseForm& f = StartStill();
  const AvtomatControls c = Ctl(f, 0);
  struct Case { bool alone, together, play, blackout, steps; };
  const Case cases[] = {
      {false, false, false, false, false}, {true, false, false, false, true},  {false, true, false, false, false},
      {false, true, true, false, true},    {false, false, true, false, false}, {true, true, true, true, false},
      {true, false, false, false, true},  // after the blackout: continues from where it stood
  };
  int expectedStep = 0;
  QColor lamp = c.ShapeTempo->Brush();
  for (const Case& k : cases) {
    c.CheckBoxAvtomat->setChecked(k.alone);
    c.CheckBoxTogethe->setChecked(k.together);
    f.State().data.PlayMode = k.play;
    f.State().Controls.BlackOut.Set(k.blackout);  // the box's state, without its handler's stop
    Avtomat(f)->TimerTempAvtomat1Timer();
    if (k.steps) ++expectedStep;
    const char* what = k.alone ? "alone" : k.together ? "together" : "off";
    EXPECT_EQ(Avtomat(f)->Automat(0).active, k.steps) << what << k.play << k.blackout;
    EXPECT_EQ(Avtomat(f)->Automat(0).step, expectedStep) << what << k.play << k.blackout;
    // The tempo lamp blinks on every event: red, then lime, in turn.
    EXPECT_NE(c.ShapeTempo->Brush(), lamp);
    EXPECT_TRUE(c.ShapeTempo->Brush() == QColor(255, 0, 0) || c.ShapeTempo->Brush() == QColor(0, 255, 0));
    lamp = c.ShapeTempo->Brush();
  }
  EXPECT_FALSE(Avtomat(f)->Automat(1).active);  // automat 2's switches stayed off
  EXPECT_EQ(Avtomat(f)->Automat(1).step, 0);
}

TEST_F(Avtomats, RunningAutomatsOverlayTheLineUntilTheirTimerStopsStepping) {
  TBaseForm& f = StartStill();
  for (int ch = 1; ch <= 255; ++ch) Level(f, ch, 9);
  PageControlInput(f)->setCurrentIndex(AutomatsPageIndex);
  for (int a = 0; a < AvtomatCount; ++a) {
    Ctl(f, a).ScrollBarBright->setValue(55);  // B = 200
    Ctl(f, a).ScrollBarDark->setValue(250);   // D = 5
    Ctl(f, a).CheckBoxAvtomat->setChecked(true);
  }
  Ctl(f, 0).ScrollBarChannel->setValue(10);  // channels 11..14
  Ctl(f, 1).ScrollBarChannel->setValue(12);  // channels 13..16: automat 2 wins on 13, 14
  Ctl(f, 1).ModeButtons[3]->SetDown(true);
  Avtomat(f)->TimerTempAvtomat1Timer();       // pattern 1, step 1: D B D D
  for (int i = 0; i < 3; ++i) Avtomat(f)->TimerTempAvtomat2Timer();  // fill, step 3: B B B B

  DmxLineArray line = Tick(f);
  const int expected[] = {9, 5, 200, 200, 200, 200, 200, 9};  // slots 10..17
  for (int s = 10; s <= 17; ++s) EXPECT_EQ(line[s], expected[s - 10]) << s;

  // Automat 2 at the last position drives channels 251..254; channel 255 keeps the scene.
  Ctl(f, 1).ScrollBarChannel->setValue(250);
  line = Tick(f);
  for (int s = 251; s <= 254; ++s) EXPECT_EQ(line[s], 200) << s;
  EXPECT_EQ(line[255], 9);
  EXPECT_EQ(line[13], 5);  // automat 1 alone again on its channels

  // An event that does not step clears the flag: the channels return to the scene's levels.
  Ctl(f, 0).CheckBoxAvtomat->setChecked(false);
  Avtomat(f)->TimerTempAvtomat1Timer();
  line = Tick(f);
  for (int s = 11; s <= 14; ++s) EXPECT_EQ(line[s], 9) << s;
  EXPECT_EQ(line[251], 200);
}
