/*
 * Tests for the console window, each starting a fresh window through the fixture's Start or
 * StartShown and driving it through its own slot and timer handlers, not through running timers.
 * The tests read the results through the fixture's lookup helpers: labels, faders, status panel,
 * show memory and timer state. One group checks start-up texts, the status panel's burst and
 * clearing, faders, wheel scrolling and the level monitor. Another installs paint-event filters on
 * every widget after a priming pass and flushes pending updates by hand, so each assertion counts
 * exactly the repaints one action caused.
 */
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QPaintEvent>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "show/Channels.h"
#include "pages/FaderPage.h"
#include "pages/OptionsPage.h"
#include "console_fixture.h"
#include "sysutils/sysutils.h"

using namespace orvi;

// Each case sets the device list before the window starts; with two devices the labels show the
// last one listed, so the third case expects "Second" and serial S2.
TEST_F(Console, StartUpShowsTheEmptyShowAndTheLinkTexts) {
  struct Case { const char* devices; const char* count; const char* desc; const char* serial; };
  const Case cases[] = {
      {"", "Нет USB устройствa ", "", ""},
      {"S1\tDMX box\n", "Устройств на шине USB = 1", "DMX box", "серийный номер = S1"},
      {"S1\tFirst\nS2\tSecond\n", "Устройств на шине USB = 2", "Second", "серийный номер = S2"},
  };
  for (const Case& c : cases) {
    Devices(c.devices);
    TBaseForm& f = Start();
    EXPECT_EQ(Named<QLabel>(f, "LabelKolvoUSB")->text(), c.count);
    EXPECT_EQ(Named<QLabel>(f, "LabelTipFtdi")->text(), c.desc);
    EXPECT_EQ(Named<QLabel>(f, "LabelUSBnomber")->text(), c.serial);
    EXPECT_TRUE(Named<QLabel>(f, "LabelDiskFree")->text().startsWith("Свободно на диске"));
    EXPECT_TRUE(Named<QLabel>(f, "LabelDiskFree")->text().endsWith(" Mb"));
    EXPECT_TRUE(Named<QLabel>(f, "LabelDiskSize")->text().startsWith("Размер диска  "));
    // The first start creates the missing colour file; the later ones find it.
    EXPECT_EQ(StatusPanel0(f)->text(), &c == cases ? "Файл -Color- не найден  Нет файла кодера" : "Нет файла кодера");
    EXPECT_EQ(f.windowTitle(), " Initalization Unit_001");
    EXPECT_EQ(PageControlInput(f)->currentIndex(), 0);
    EXPECT_EQ(LabelStep(f)->text(), "1");
    EXPECT_EQ(LabelCoda(f)->text(), "2");
    // These are the empty show's header cells and tables as a fresh state holds them.
    EXPECT_EQ(f.State().Cell(HdrTempoPos), 44);
    EXPECT_EQ(f.State().CoderTab[512], 512);
    EXPECT_EQ(f.State().NameColorB[511], 245);
    // Dropping the window lets the next case's Devices and Start build a new one under its own
    // device list.
    form.reset();
  }
}

TEST_F(Console, TheFirstStatusTextReplacesTheWordEmptyAndTextsWithoutABlankBetweenAreSeparated) {
  Devices("S1\tBox\n");
  // The device count call is scripted to fail, so its error is the first status text; one blank is
  // added between its "..." and the colour-file text that follows.
  Fail("FT_ListDevices 4\n");
  TBaseForm& f = Start();
  EXPECT_EQ(StatusPanel0(f)->text(), "GetFTDeviceCount - Ошибка ввода-вывода... Файл -Color- не найден  Нет файла кодера");
}

TEST_F(Console, StatusTextsOfABurstAppendAndClearFiveSecondsAfterTheFirst) {
  TBaseForm& f = Start();
  f.OutStatus("a ");
  // The pause runs down the timer started by the first text by at least 300 ms, so a restart by a
  // later text would leave close to 5000 ms, not under 4800.
  QTest::qWait(300);
  f.OutStatus("b ");
  // "b " ends in a blank but "a" does not, so a blank is inserted before "c"; a repeated text is
  // appended again, not merged.
  f.OutStatus("a");
  f.OutStatus("c");
  EXPECT_EQ(StatusPanel0(f)->text(), "Файл -Color- не найден  Нет файла кодера a b a c");
  EXPECT_TRUE(TimerStatus(f).Enabled());
  EXPECT_LT(TimerStatus(f).RemainingMs(), 4800);  // not restarted by the later texts
  // Calling the handler stands in for the timer firing: it empties the panel and stops the timer.
  f.TimerStatusTimer();
  EXPECT_EQ(StatusPanel0(f)->text(), "");
  EXPECT_FALSE(TimerStatus(f).Enabled());
}

TEST_F(Console, TheStatusPanelShowsItsLongestTextWhole) {
  TBaseForm& f = StartShown();
  const int width = f.width();
  // The start-up texts are cleared first, so the panel holds only the two texts measured below.
  f.TimerStatusTimer();
  f.OutStatus("Интерфейс отключен от компьютера  - Ошибка ввода-вывода...");
  f.OutStatus("  данные сохранены ");
  QApplication::processEvents();
  QLabel* panel = StatusPanel0(f);
  // The text's pixel advance must fit in the label's content area, so no part of it is cut off.
  EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
  // A text longer than the bar is cut at the window's edge; the window keeps its width.
  for (int i = 0; i < 10; ++i) f.OutStatus(" данные возвращены ");
  QApplication::processEvents();
  EXPECT_EQ(f.width(), width);
}

TEST_F(Console, FadersWriteTheCurrentSceneUnlessPlayingAndReloadOnRefresh) {
  TBaseForm& f = Start();
  ConsoleState& st = f.State();
  st.Cell(HdrCurScenePos) = 1;
  // With the bar at 228 the 27 strips show channels 229 to 255, so strip index 26 is channel 255
  // and the first number label reads 229.
  ScrolbarVertPos(f)->setValue(228);
  FaderBars(f)[26]->setValue(77);                      // strip 27 = channel 255
  EXPECT_EQ(DataRead(st.ShowMemory(), 1, 255), 77);
  EXPECT_EQ(NumberLabels(f)[0]->text(), "229");

  // In play mode a fader move leaves the show alone, and the refresh below reloads the bar from
  // memory.
  st.data.PlayMode = true;
  FaderBars(f)[26]->setValue(10);
  EXPECT_EQ(DataRead(st.ShowMemory(), 1, 255), 77);   // the show is unchanged
  f.ReturnPageControlAll();
  EXPECT_EQ(FaderBars(f)[26]->value(), 77);            // and the fader goes back
  st.data.PlayMode = false;

  DataWrite(st.ShowMemory(), 1, 230, 33);             // a refresh on another page reloads nothing
  // At offset 228 strip index 1 is channel 230; a refresh while page 5 is shown leaves its bar at
  // 0.
  PageControlInput(f)->setCurrentIndex(5);
  EXPECT_EQ(FaderBars(f)[1]->value(), 0);
  PageControlInput(f)->setCurrentIndex(0);             // showing the fader page brings it up to date
  EXPECT_EQ(FaderBars(f)[1]->value(), 33);
}

namespace {

// Records which widgets get a paint event.
struct PaintLog : QObject {
  std::set<QObject*> painted;
  // The filter only observes: it returns false so every paint still reaches its widget.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted.insert(o);
    return false;
  }
};

// Paints what is due, as the window's next update request would, running no timer.
void FlushPaints(QWidget* window) {
  // Qt paints the dirty regions of the whole window on an UpdateRequest, so sending one
  // synchronously flushes every pending update.
  QEvent update(QEvent::UpdateRequest);
  QApplication::sendEvent(window, &update);
}

}  // namespace

TEST_F(Console, ARefreshAndAMonitorTickThatFindNothingNewRepaintNothingAndAMovedFaderOnlyItself) {
  TBaseForm& f = StartShown(true);
  ConsoleState& st = f.State();
  // This priming pass sets a name, a refresh and a zero monitor line and flushes their paints, so
  // the second pass below has nothing new to show.
  SaveEdit(st.ShowMemory(), 3, "Spot 3");
  f.ReturnPageControlAll();
  const std::array<std::uint8_t, 513> line{};
  Faders(f)->MonitorTick(line);
  FlushPaints(&f);

  PaintLog log;
  // The filters go in only after priming, so only repaints from the second pass are logged.
  for (QWidget* w : f.findChildren<QWidget*>()) w->installEventFilter(&log);
  f.installEventFilter(&log);
  f.ReturnPageControlAll();
  Faders(f)->MonitorTick(line);
  FlushPaints(&f);
  for (QObject* o : log.painted) ADD_FAILURE() << "repainted: " << o->objectName().toStdString();

  // One level changes: its fader repaints, and nothing else: the fader covers itself, so not
  // even the page beneath it, nor the page set's frame or the window.
  DataWrite(st.ShowMemory(), 0, 5, 200);
  f.ReturnPageControlAll();
  FlushPaints(&f);
  // At offset 0, channel 5 is strip index 4, so that bar is the only object allowed to repaint.
  EXPECT_EQ(log.painted, (std::set<QObject*>{FaderBars(f)[4]}));
}

// Records the region each widget repaints.
struct PaintRegions : QObject {
  std::map<QObject*, QRegion> painted;
  bool eventFilter(QObject* o, QEvent* e) override {
    // The regions of successive paint events for one widget are united, so one entry covers
    // everything a tick repainted.
    if (e->type() == QEvent::Paint) painted[o] += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

TEST_F(Console, AMonitorTickRepaintsTheBoxesOfTheFiguresThatChangedAndNothingElse) {
  TBaseForm& f = StartShown(true);
  std::array<std::uint8_t, 513> line{};
  Faders(f)->MonitorTick(line);
  FlushPaints(&f);
  LevelFigures* figures = MonitorFigures(f);
  PaintRegions log;
  for (QWidget* w : f.findChildren<QWidget*>()) w->installEventFilter(&log);
  f.installEventFilter(&log);
  // The strips whose output slot changes, tick after tick; the others keep their figures.
  const std::vector<std::vector<int>> ticks = {{}, {1}, {3, 27}, {14, 15, 16}, {}};
  int level = 0;
  for (const std::vector<int>& changed : ticks) {
    ++level;
    // The strip window starts at channel 0 here, so line[k] feeds strip k; each tick writes its
    // own number, so every listed slot really changes, e.g. tick 3 writes 3 into slots 3 and 27.
    for (int k : changed) line[std::size_t(k)] = static_cast<std::uint8_t>(level);
    log.painted.clear();
    Faders(f)->MonitorTick(line);
    FlushPaints(&f);
    if (changed.empty()) {
      EXPECT_TRUE(log.painted.empty()) << "tick " << level;
      continue;
    }
    // Only the figures column may repaint, and it may repaint only one rectangle per changed
    // strip.
    ASSERT_EQ(log.painted.size(), 1u) << "tick " << level;
    ASSERT_EQ(log.painted.begin()->first, figures) << "tick " << level;
    // One box a changed figure, each across the middle of its own strip's row and of no other.
    const QRegion region = log.painted.begin()->second;
    ASSERT_EQ(region.rectCount(), int(changed.size())) << "tick " << level;
    for (int k = 1; k <= 27; ++k) {
      QLabel* number = NumberLabels(f)[std::size_t(k - 1)];
      // This is the vertical centre of strip k's number label, mapped through the fader page into
      // the figures widget's coordinates.
      const int middle = figures->mapFrom(Faders(f), number->mapTo(Faders(f), number->rect().center())).y();
      // A one-pixel line across the column at that height tells whether the painted region covers
      // that strip's row.
      const bool painted = region.intersects(QRect(0, middle, figures->width(), 1));
      EXPECT_EQ(painted, std::count(changed.begin(), changed.end(), k) == 1) << "strip " << k << " tick " << level;
      EXPECT_EQ(FigureText(f, k), QString::number(line[std::size_t(k)]));
    }
  }
  // Painted a box at a time, the figures look as the whole column painted afresh.
  const QRect column(figures->mapTo(&f, QPoint(0, 0)), figures->size());
  // A screen capture of the column is compared with a fresh render of the figures widget; both are
  // converted to RGB32 so their pixel formats cannot differ.
  const QImage shown = f.screen()->grabWindow(f.winId()).toImage().copy(column).convertToFormat(QImage::Format_RGB32);
  const QImage fresh = figures->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(shown == fresh);
}

TEST_F(Console, TheClockTheLampAndTheSceneNumberRepaintOnlyThemselvesAndOnlyOnAChange) {
  TBaseForm& f = StartShown(true);
  // With the lamp-off timer stopped, the lamp changes only through the explicit calls below.
  TimerColorLentaTempa(f).SetEnabled(false);
  f.TimerShouClockTimer();  // the status panel takes the clock's text
  FlushPaints(&f);
  PaintLog log;
  for (QWidget* w : f.findChildren<QWidget*>()) w->installEventFilter(&log);
  f.installEventFilter(&log);
  auto named = [&](const char* name) -> QObject* { return Named<QWidget>(f, name); };
  struct Step { const char* what; std::function<void()> run; std::set<QObject*> painted; };
  // Each step lists the exact objects it may repaint; a repeated lamp state or a refresh with
  // nothing new must repaint nothing.
  const Step steps[] = {
      {"clock second", [&] { f.TimerShouClockTimer(); }, {named("LabelTimePause")}},  // its text only
      {"lamp on", [&] { f.TimerSeqveserTimer(); }, {named("ShapeTempClikc")}},
      {"lamp on again", [&] { f.TimerSeqveserTimer(); }, {}},
      {"lamp off", [&] { f.TimerColorLentaTempaTimer(); }, {named("ShapeTempClikc")}},
      {"lamp off again", [&] { f.TimerColorLentaTempaTimer(); }, {}},
      {"refresh, nothing new", [&] { f.ReturnPageControlAll(); }, {}},
  };
  for (const Step& s : steps) {
    log.painted.clear();
    s.run();
    FlushPaints(&f);
    EXPECT_EQ(log.painted, s.painted) << s.what;
  }
  // While playing a step repaints the scene number beside the scene bar, never the page beneath.
  PageControlInput(f)->setCurrentIndex(5);  // a page with nothing that follows the scene
  FlushPaints(&f);
  f.ModePlay();
  FlushPaints(&f);
  log.painted.clear();
  // The expected set joins both calls' repaints: the lamp, plus the scene number and its bar,
  // which show the play step.
  f.TimerSeqveserTimer();
  f.TimerColorLentaTempaTimer();
  FlushPaints(&f);
  EXPECT_EQ(log.painted, (std::set<QObject*>{named("ShapeTempClikc"), named("LabelStep"), named("ScrollBarStep")}));
}

TEST_F(Console, NumberLabelsKeepTheirLayoutCaptionsUntilTheBarMoves) {
  TBaseForm& f = Start();
  // Before the bar first moves, the label keeps its layout caption "01"; after one wheel turn
  // forward and back the strips are relabelled without the leading zero.
  EXPECT_EQ(NumberLabels(f)[0]->text(), "01");
  f.FormMouseWheel(120);
  f.FormMouseWheel(-120);
  EXPECT_EQ(NumberLabels(f)[0]->text(), "1");
  EXPECT_EQ(NumberLabels(f)[26]->text(), "27");
}

TEST_F(Console, MouseWheelMovesTheStripWindow) {
  struct Case { int start; int delta; int expected; };
  // The cases fix the window's results: 120 moves one strip, 360 from 0 goes to 228, -251 from 100
  // goes to 0, and the bar stays within 0 to 228 at both ends.
  const Case cases[] = {{0, 120, 1}, {0, -120, 0}, {0, 360, 228}, {0, 250, 1}, {100, -251, 0},
                        {228, 120, 228}, {5, -120, 4}};
  TBaseForm& f = Start();
  for (const Case& c : cases) {
    ScrolbarVertPos(f)->setValue(c.start);
    f.FormMouseWheel(c.delta);
    EXPECT_EQ(f.State().StripOffset, c.expected) << c.start << " " << c.delta;
  }
  // A real wheel event over a fader reaches the window, not the fader.
  ScrolbarVertPos(f)->setValue(0);
  QScrollBar* fader = FaderBars(f)[3];
  const QPointF at(5, 5);
  // A real wheel event over a fader must leave the fader's value alone and still move the strip
  // window by one.
  QWheelEvent wheel(at, fader->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(fader, &wheel);
  EXPECT_EQ(fader->value(), 0);
  EXPECT_EQ(f.State().StripOffset, 1);
  // Page 5 is not the fader page, so the wheel changes nothing there.
  PageControlInput(f)->setCurrentIndex(5);             // other pages: nothing
  f.FormMouseWheel(120);
  EXPECT_EQ(f.State().StripOffset, 1);
}

TEST_F(Console, LevelForDisplayInPercentAndDmx) {
  // The pairs fit level * 100 / 255 rounded up: 3 gives 1.18, shown as 2, and 128 gives 50.2,
  // shown as 51; in DMX mode the level is shown unchanged.
  const std::pair<int, int> percent[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {51, 20}, {127, 50},
                                         {128, 51}, {254, 100}, {255, 100}};
  for (auto [level, shown] : percent) {
    EXPECT_EQ(LevelForDisplay(static_cast<std::uint8_t>(level), true), shown) << level;
    EXPECT_EQ(LevelForDisplay(static_cast<std::uint8_t>(level), false), level);
  }
}

TEST_F(Console, MonitorShowsTheSentLineFastOrThreeFiguresAtATime) {
  TBaseForm& f = Start();
  std::array<std::uint8_t, 513> line{};
  for (int i = 0; i < 513; ++i) line[i] = static_cast<std::uint8_t>(i);
  Faders(f)->MonitorTick(line);
  EXPECT_EQ(FigureText(f, 1), "1");
  EXPECT_EQ(FigureText(f, 27), "27");

  FaderButton(f, "SpeedButtonOutLevel100")->click();  // percent
  FaderButton(f, "SpeedButtonLevel255")->click();     // slow mode
  line.fill(255);
  // In slow mode each tick updates one group of three strips, so after the first tick strips 4 to
  // 6 show 100 while strips 3 and 7 keep their old values; the nine groups cover 27 strips.
  Faders(f)->MonitorTick(line);                       // group 2 first
  EXPECT_EQ(FigureText(f, 4), "100");
  EXPECT_EQ(FigureText(f, 6), "100");
  EXPECT_EQ(FigureText(f, 3), "3");
  EXPECT_EQ(FigureText(f, 7), "7");
  for (int i = 0; i < 7; ++i) Faders(f)->MonitorTick(line);  // groups 3..9
  EXPECT_EQ(FigureText(f, 27), "100");
  EXPECT_EQ(FigureText(f, 1), "1");
  Faders(f)->MonitorTick(line);                       // then group 1
  EXPECT_EQ(FigureText(f, 1), "100");
}

TEST_F(Console, RestoreButtonsFollowTheUndoCopy) {
  TBaseForm& f = Start();
  // True only when every restore button's enabled state equals on.
  auto allEnabled = [&](bool on) {
    for (auto* b : UndoButtons(f))
      if (b->isEnabled() != on) return false;
    return true;
  };
  EXPECT_TRUE(allEnabled(false));
  DataWrite(f.State().ShowMemory(), 0, 5, 99);
  MemButtons(f)[2]->click();                          // any remember button takes the copy
  EXPECT_TRUE(allEnabled(true));
  DataWrite(f.State().ShowMemory(), 0, 5, 1);
  UndoButtons(f)[0]->click();
  EXPECT_TRUE(allEnabled(false));
  EXPECT_EQ(DataRead(f.State().ShowMemory(), 0, 5), 99);
  EXPECT_EQ(FaderBars(f)[4]->value(), 99);            // restored and refreshed
  EXPECT_TRUE(StatusPanel0(f)->text().endsWith("  данные сохранены  данные возвращены "));
  // Clearing the show after a fresh copy still leaves the restore buttons disabled and drops the
  // file name from the caption.
  f.ToMemoryUndo();
  f.ClearAll();
  EXPECT_TRUE(allEnabled(false));
  EXPECT_TRUE(f.windowTitle().endsWith(" Нет имени файла "));
}

TEST_F(Console, TheRefreshKeepsAStoredCurrentSceneWithinTheShow) {
  TBaseForm& f = Start();
  ConsoleState& st = f.State();
  st.Cell(HdrLastScenePos) = 40;                     // as a loaded show would
  st.Cell(HdrCurScenePos) = 31;
  f.ReturnPageControlAll();
  EXPECT_EQ(st.Cell(HdrCurScenePos), 31);
  // The bar's maximum and the end label follow the last scene plus one, and the step label shows
  // the current scene plus one; with a last scene of 255 the bar stops at 255 while the label
  // shows 256.
  EXPECT_EQ(ScrollBarStep(f)->maximum(), 41);
  EXPECT_EQ(LabelStep(f)->text(), "32");
  EXPECT_EQ(LabelCoda(f)->text(), "41");
  st.Cell(HdrLastScenePos) = 255;
  f.ReturnPageControlAll();
  EXPECT_EQ(ScrollBarStep(f)->maximum(), 255);
  EXPECT_EQ(LabelCoda(f)->text(), "256");
}

namespace {

// A console whose colour-file save fails, as with a write-protected file.
class FailingSaveForm : public TBaseForm {
 public:
  // Every save attempt is counted and raises the same I/O error, so the test can tell whether the
  // second close retried it.
  void SaveColorEdit() override {
    ++attempts;
    throw sysutils::EInOutError(5, "File access denied");
  }
  int attempts = 0;
};

}  // namespace

TEST_F(Console, AFailedShutDownStepKeepsTheWindowOnceThenIsSkipped) {
  Devices("S1\tBox\n");
  FailingSaveForm& f = Start<FailingSaveForm>();
  f.show();
  // The first close shows the error and is refused, so the steps after the failed save never run.
  EXPECT_FALSE(f.close());
  EXPECT_EQ(dialogs.Texts(vcl::ScriptedDialogs::Kind::Error), std::vector<QString>{"File access denied"});
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(f.Engine().Stopped());                // the steps after the failure did not run
  // The second close skips the failed step, so attempts stays at 1, and it finishes the rest: the
  // engine stops and polling ends.
  EXPECT_TRUE(f.close());
  EXPECT_EQ(f.attempts, 1);
  EXPECT_TRUE(f.Engine().Stopped());
  EXPECT_FALSE(f.Link().PollingOn());
}

TEST_F(Console, AFaderMoveReachesTheInterfaceInTheNextFrames) {
  Devices("S1\tBox\n");
  TBaseForm& f = Start();
  ASSERT_TRUE(WaitFor([&] { return !Frames().empty(); }));  // the first poll opens the device
  // Strip index 2 is channel 3; the wait below reads it at byte 2 + 3 of the latest frame sent.
  FaderBars(f)[2]->setValue(200);                            // channel 3, fade step 255
  ASSERT_TRUE(WaitFor([&] {
    const auto frames = Frames();
    return !frames.empty() && frames.back().bytes[2 + 3] == 200;
  }));
  // The monitor figure shows what was sent only from its next tick on, so it still reads 0 here.
  EXPECT_EQ(FigureText(f, 3).toInt(), 0);                   // until the monitor's next tick
  ASSERT_TRUE(WaitFor([&] { return FigureText(f, 3) == "200"; }));
}

TEST_F(Console, AboutOpensAFreshModalWindowOnEveryRequest) {
  TBaseForm& f = Start();
  std::vector<QString> seen;
  for (int i = 0; i < 2; ++i) {
    // The single shot fires inside the modal dialog's own event loop; it records which window is
    // modal and accepts it, so the About call returns.
    QTimer::singleShot(50, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      seen.push_back(modal ? modal->objectName() : QString());
      if (auto* d = qobject_cast<QDialog*>(modal)) d->accept();
    });
    f.AboutItemClick();
  }
  EXPECT_EQ(seen, (std::vector<QString>{"AboutForm", "AboutForm"}));
  // No dialog is left among the window's children after both runs.
  EXPECT_TRUE(f.findChildren<QDialog*>().isEmpty());  // freed when closed
}

TEST_F(Console, GraphToolsAndBlockCopyButtonsArePicturesOnRaisedButtons) {
  TBaseForm& f = StartShown(true);
  const char* const buttons[] = {"SpeedButtonGrafArrow",     "SpeedButtonGrafLine",      "SpeedButtonGrafPen",
                                 "SpeedButtonLevelBlocCopy", "SpeedButtonLevelJobScens", "SpeedButtonScenAllCopy",
                                 "SpeedButtonScenaBlocCopy", "SpeedButtonNameBlocCopy"};
  for (const char* name : buttons) {
    auto* b = Named<vcl::SpeedButton>(f, name);
    // Laid out on its own page, as the operator sees it.
    for (QWidget* w = b ? b->parentWidget() : nullptr; w && w != &f; w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        tabs->setCurrentWidget(w);
    QApplication::processEvents();
    EXPECT_EQ(PictureButtonFault(b), "") << name;
  }
  // The three graph tools tell apart.
  std::set<QByteArray> faces;
  for (const char* name : {"SpeedButtonGrafArrow", "SpeedButtonGrafLine", "SpeedButtonGrafPen"}) {
    // Each tool's icon is rendered at 20 by 20 at a device pixel ratio of 2; a failed insert means
    // two tools share a face.
    const QImage face = Named<vcl::SpeedButton>(f, name)->icon().pixmap(QSize(20, 20), 2.0).toImage();
    EXPECT_TRUE(faces.insert(QByteArray(reinterpret_cast<const char*>(face.constBits()), face.sizeInBytes())).second)
        << name;
  }
}
