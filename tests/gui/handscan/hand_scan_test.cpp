/*
 * Checks the pad window opened from the main window's Options menu: how it opens and is laid out,
 * how a press or drag on its pad turns X and Y into levels of marked channel pairs in the current
 * scene, and how its priority box lets the pad reach the output while playing. Open stops the
 * engine, so Tick runs one publish-and-tick step by hand and returns the monitored line. Mouse
 * events are built and sent straight to the pad, so each move's held buttons are set by the test.
 * Other tests check that activation changes and closing the window drop the priority.
 */
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyleOptionGroupBox>
#include <QWindow>

#include <functional>

#include "window/HandScan.h"
#include "pages/FaderPage.h"
#include "console_fixture.h"

using namespace orvi;

namespace {

class HandScan : public Console {
 protected:
  // Starts the console, stops its engine so no tick runs unasked, and opens the window through the
  // menu item's handler.
  THandScanForm& Open() {
    TBaseForm& f = Start();
    f.Engine().Stop();  // ticks run by hand
    f.AreaItemClick();
    return *HandScanForm(f);
  }
  ConsoleState& St() { return form->State(); }
  // Returns, by reference, the level of channel c in the current scene: the cell at that scene's
  // address plus c. Tests can therefore also preset it.
  std::uint8_t& Level(int c) { return St().Cell(RaschetAdr(St().Cell(HdrCurScenePos)) + c); }
  std::uint8_t& Flag(int c) { return St().Cell(SelectFlagsOfs + c); }
  // Ticks the strip boxes of one-based channels; box index is channel - 1.
  void Mark(std::initializer_list<int> channels) {
    for (int c : channels) StripBoxes(*form)[static_cast<std::size_t>(c - 1)]->setChecked(true);
  }
  DmxLineArray Tick() {
    form->PublishTickInputs();
    form->Engine().RunTick();
    return form->Engine().MonitorLine();
  }
  // The window's pad, its marker and its boxes by their object names.
  static PadShape* Pad(THandScanForm& w) { return w.findChild<PadShape*>("ShapeXY"); }
  static MarkerShape* Marker(THandScanForm& w) { return w.findChild<MarkerShape*>("ShapeCentr"); }
  static QCheckBox* Box(THandScanForm& w, const char* name) { return w.findChild<QCheckBox*>(name); }
  // Builds an event at pad-local (x, y) with the matching global position and sends it
  // synchronously.
  static void Mouse(THandScanForm& w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(x, y), Pad(w)->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
    QApplication::sendEvent(Pad(w), &e);
  }
  static void Press(THandScanForm& w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonPress, x, y, b, b);
  }
  static void Move(THandScanForm& w, int x, int y, Qt::MouseButtons held = Qt::NoButton) {
    Mouse(w, QEvent::MouseMove, x, y, Qt::NoButton, held);
  }
  static void Release(THandScanForm& w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    // A release reports no held buttons, as after letting go of the last one.
    Mouse(w, QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
  }
  static std::pair<QString, QString> Captions(THandScanForm& w) {
    return {Box(w, "CheckBoxX")->text(), Box(w, "CheckBoxY")->text()};
  }
};

}  // namespace

TEST_F(HandScan, OptionsCommandOpensTheHiddenWindowAndResetsTheDrag) {
  TBaseForm& f = Start();
  THandScanForm& w = *HandScanForm(f);
  EXPECT_FALSE(w.isVisible());
  // Before any drag, both captions read 255.
  EXPECT_EQ(Captions(w), std::make_pair(QString("X=255"), QString("Y=255")));
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.size(), QSize(289, 281));
  EXPECT_EQ(Pad(w)->size(), QSize(256, 256));
  // The marker lies below the pad, so the hatching is drawn over it.
  const QObjectList& order = w.findChild<QGroupBox*>("GroupBoxXY")->children();
  EXPECT_LT(order.indexOf(Marker(w)), order.indexOf(Pad(w)));
  // Every caption shows whole inside the window, the corner boxes included.
  for (const char* name : {"CheckBoxManualArea", "CheckBoxX", "CheckBoxY", "CheckBoxX_Y"}) {
    QCheckBox* box = Box(w, name);
    EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
    EXPECT_LE(box->geometry().right(), w.width() - 1) << box->objectName().toStdString();
  }

  auto* menu = f.menuBar()->findChild<QMenu*>("MenuOptions");
  ASSERT_NE(menu, nullptr);
  QAction* item = f.findChild<QAction*>("AreaItem");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(menu->actions().contains(item));
  EXPECT_EQ(item->text(), "Поле для ручного управления лучем сканера");
  EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+A"));
  auto* button = f.findChild<vcl::SpeedButton*>("SpeedButtonAREA");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Окно ручного управления сканера ");

  // Sets the held flag as if a release had been missed; opening the window must clear it.
  f.State().Controls.Pad.PadMouseDown = true;  // a button went up outside the application
  item->trigger();
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(f.State().Controls.Pad.PadMouseDown);
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(200, 200, 255));
  // Hidden again so the toolbar button can be shown to open it as well.
  w.hide();
  button->click();
  EXPECT_TRUE(w.isVisible());
}

TEST_F(HandScan, TheCaptionStandsClearOfTheEdgeAndTheBoxesAndNoBevelLiesUnderThePad) {
  THandScanForm& w = Open();
  auto* group = w.findChild<QGroupBox*>("GroupBoxXY");
  QStyleOptionGroupBox opt;
  opt.initFrom(group);
  opt.text = group->title();
  opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  // The caption rectangle as the group box's style lays it out, used for the ink search and the
  // overlap checks.
  const QRect caption = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
  // The caption's ink, not only its box, keeps off the window's left edge.
  const QImage shot = w.grab().toImage();
  // Per caption row, finds the first x whose gray differs by more than 80 from a sample near the
  // caption's top right, and keeps the smallest. It stays at the image width if no ink is found.
  int firstInk = shot.width();
  for (int y = caption.top(); y <= caption.bottom(); ++y)
    for (int x = 0; x < caption.right(); ++x)
      if (std::abs(qGray(shot.pixel(x, y)) - qGray(shot.pixel(caption.right() - 1, caption.top()))) > 80) {
        firstInk = std::min(firstInk, x);
        break;
      }
  EXPECT_GE(firstInk, 3);
  for (const char* name : {"CheckBoxManualArea", "CheckBoxY", "CheckBoxX", "CheckBoxX_Y"})
    EXPECT_FALSE(Box(w, name)->geometry().intersects(caption)) << name;
  // The pad's hatching shows what lies below it: no bevel may lie there.
  for (const char* name : {"Bevel1", "Bevel2"}) {
    auto* bevel = w.findChild<QFrame*>(name);
    ASSERT_NE(bevel, nullptr) << name;
    EXPECT_FALSE(bevel->geometry().intersects(Pad(w)->geometry())) << name;
    EXPECT_GT(bevel->width() * bevel->height(), 0) << name;
  }
}

TEST_F(HandScan, DragSplitsMarkedRunsIntoPairsAndWritesTheCurrentScene) {
  THandScanForm& w = Open();
  // Scene 1 is made current and the pages refreshed, so Level and the pad use the same scene.
  St().Cell(HdrCurScenePos) = 1;
  form->ReturnPageControlAll();
  Mark({10, 11, 12});
  Press(w, 100, 205);  // X = 100, Y = 255 - 205 = 50
  // The run 10..12 splits into pairs 10/11 and 12/13. Box index 10, which is channel 11, is
  // unticked and its flag cleared. Channels 10 and 12 take X = 100, and the channel after each
  // takes Y = 50.
  EXPECT_FALSE(StripBoxes(*form)[10]->isChecked());
  EXPECT_EQ(Flag(11), 0);
  EXPECT_EQ(Flag(10), 1);
  EXPECT_EQ(Flag(12), 1);
  for (auto [c, level] : {std::pair{9, 0}, {10, 100}, {11, 50}, {12, 100}, {13, 50}, {14, 0}}) EXPECT_EQ(Level(c), level) << c;
  // Fader index 12 is channel 13, which holds Y.
  EXPECT_EQ(FaderBars(*form)[12]->value(), 50);  // the fader page was refreshed
  EXPECT_EQ(form->State().Controls.Pad.PadOutputX, 100);
  EXPECT_EQ(form->State().Controls.Pad.PadOutputY, 50);
  EXPECT_EQ(Captions(w), std::make_pair(QString("X=100"), QString("Y=50")));
  // The marker moves to the press point plus 16, less 9, on each axis.
  EXPECT_EQ(Marker(w)->pos(), QPoint(16 + 100 - 9, 16 + 205 - 9));

  // Dragging past the edge holds the axes; the pairs stay apart.
  Move(w, -40, 400, Qt::LeftButton);
  // X -40 clamps to 0, and Y 255 - 400 clamps to 0.
  EXPECT_EQ(Level(10), 0);
  EXPECT_EQ(Level(11), 0);
  EXPECT_EQ(Captions(w), std::make_pair(QString("X=0"), QString("Y=0")));
  // X 300 clamps to 255, and Y 255 + 3 = 258 clamps to 255.
  Move(w, 300, -3, Qt::LeftButton);
  EXPECT_EQ(Level(12), 255);
  EXPECT_EQ(Level(13), 255);

  // After the release the levels stay; moves only update the captions.
  Release(w, 300, -3);
  // Memory and marker are captured after the release, so the check shows the hover changes
  // neither.
  const ShowImage before = St().ShowMemory();
  const QPoint marker = Marker(w)->pos();
  Move(w, 20, 30);
  // The hover at (20, 30) shows X 20 and Y 225 in the captions only.
  EXPECT_EQ(Captions(w), std::make_pair(QString("X=20"), QString("Y=225")));
  EXPECT_TRUE(St().ShowMemory() == before);
  EXPECT_EQ(Marker(w)->pos(), marker);
  EXPECT_EQ(form->State().Controls.Pad.PadOutputX, 255);
  EXPECT_EQ(form->State().Controls.Pad.PadOutputY, 255);
}

// X_Y exchanges the axes and X mirrors X as 255 - x.
TEST_F(HandScan, EveryMouseButtonDragsAndTheBoxesShapeTheMapping) {
  THandScanForm& w = Open();
  Box(w, "CheckBoxX_Y")->setChecked(true);
  Box(w, "CheckBoxX")->setChecked(true);
  Mark({5});
  struct Case { Qt::MouseButton button; int mx; };
  for (const Case& c : {Case{Qt::LeftButton, 31}, Case{Qt::RightButton, 32}, Case{Qt::MiddleButton, 34}}) {
    // For mx 31: x is 224 and y is 55. After the exchange, channel 5 gets 55 and channel 6 gets
    // 224.
    Press(w, c.mx, 200, c.button);  // x = 255 - mx, y = 55, then exchanged
    EXPECT_EQ(Level(5), 55) << c.mx;
    EXPECT_EQ(Level(6), 255 - c.mx) << c.mx;
    EXPECT_EQ(Captions(w), std::make_pair(QString("X=55"), QString("Y=%1").arg(255 - c.mx)));
    // Each button's release must clear the held flag before the next press.
    Release(w, 0, 0, c.button);
    EXPECT_FALSE(form->State().Controls.Pad.PadMouseDown);
  }
}

TEST_F(HandScan, WhilePlayingThePadReachesTheOutputOnlyWithPriority) {
  THandScanForm& w = Open();
  // Channel 10 is preset to 7 so the output shows whether the scene or the pad reaches it.
  Level(10) = 7;
  Mark({10, 11, 12});
  form->ModePlay();
  Press(w, 100, 205);
  Release(w, 100, 205);
  EXPECT_EQ(Flag(11), 0);  // the flags are part of the show and split also while playing
  // While playing, the press writes no levels: channel 10 keeps 7 and the others stay 0.
  for (int c : {10, 11, 12, 13}) EXPECT_EQ(Level(c), c == 10 ? 7 : 0) << c;

  DmxLineArray line = Tick();
  EXPECT_EQ(line[10], 7);
  EXPECT_EQ(line[11], 0);

  // Ticking the priority box makes the next tick carry 100/50 on pairs 10/11 and 12/13.
  Box(w, "CheckBoxManualArea")->click();
  EXPECT_TRUE(form->State().Controls.Pad.PadPriority);
  line = Tick();
  for (auto [c, level] : {std::pair{10, 100}, {11, 50}, {12, 100}, {13, 50}, {14, 0}}) EXPECT_EQ(line[c], level) << c;

  // Any change of activation drops the priority; the next tick shows the scene again.
  for (QEvent::Type t : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
    // The click at the end of each pass restores priority for the next event type.
    ASSERT_TRUE(form->State().Controls.Pad.PadPriority);
    QEvent e(t);
    QApplication::sendEvent(&w, &e);
    EXPECT_FALSE(Box(w, "CheckBoxManualArea")->isChecked()) << t;
    EXPECT_FALSE(form->State().Controls.Pad.PadPriority) << t;
    EXPECT_EQ(Tick()[10], 7) << t;
    Box(w, "CheckBoxManualArea")->click();
  }
}

TEST_F(HandScan, LeavingTheWindowForTheMainWindowUnticksPriority) {
  THandScanForm& w = Open();
  form->show();
  w.activateWindow();
  // Activation is waited for rather than assumed right after activateWindow.
  ASSERT_TRUE(WaitFor([&] { return w.isActiveWindow(); }));
  Box(w, "CheckBoxManualArea")->click();
  ASSERT_TRUE(form->State().Controls.Pad.PadPriority);
  // Activating the main window leaves the pad window, which must untick the box.
  form->activateWindow();
  EXPECT_TRUE(WaitFor([&] { return !Box(w, "CheckBoxManualArea")->isChecked(); }));
  EXPECT_FALSE(form->State().Controls.Pad.PadPriority);
}

TEST_F(HandScan, EscapeClosesTheWindowAsItsCloseBoxDoes) {
  const struct Way {
    const char* name;
    std::function<void(THandScanForm&)> close;
  } ways[] = {
      {"Escape", [](THandScanForm& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"Escape on a box", [](THandScanForm& w) { QTest::keyClick(Box(w, "CheckBoxX"), Qt::Key_Escape); }},
      {"close box", [](THandScanForm& w) { w.windowHandle()->close(); }},
  };
  // Each way calls Open again and activates the window. The press and release at (40, 60) set
  // PadOutputX to 40, which must survive the close.
  for (const Way& way : ways) {
    THandScanForm& w = Open();
    form->show();
    w.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return w.isActiveWindow(); })) << way.name;
    Press(w, 40, 60);
    Release(w, 40, 60);
    Box(w, "CheckBoxManualArea")->click();
    ASSERT_TRUE(St().Controls.Pad.PadPriority) << way.name;
    way.close(w);
    EXPECT_TRUE(WaitFor([&] { return !w.isVisible(); })) << way.name;
    EXPECT_TRUE(WaitFor([&] { return !St().Controls.Pad.PadPriority; })) << way.name;  // as any leaving
    EXPECT_EQ(St().Controls.Pad.PadOutputX, 40) << way.name;    // the levels stay
    // The main window's Options command opens it again.
    form->AreaItemClick();
    EXPECT_TRUE(w.isVisible()) << way.name;
  }
}
