// The channel graph page in the running main window: its place, labels and bars, the drawing
// tools driven by mouse events, the last-scene bar, the zoom after an open and the empty show.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <fstream>

#include "show/Graph.h"
#include "pages/GraphPage.h"
#include "console_fixture.h"

using namespace orvi;
namespace fs = std::filesystem;

namespace {

// Fixture for the graph page. Control and Level read the fixture's `form`, so a test calls Start,
// StartShown or StartOnGraph before using them.
class Graph : public Console {
 protected:
  // Starts the console and selects sheet 1 of the input page control, the sheet that holds the
  // graph page.
  TBaseForm& StartOnGraph() {
    TBaseForm& f = Start();
    PageControlInput(f)->setCurrentIndex(1);
    return f;
  }
  // A control of the page by its object name.
  template <class W>
  W* Control(const char* name) {
    W* w = Grafik(*form)->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // A mouse position over scene index `k` of the block shown at zoom 3, at `level`.
  static QPoint Zoom3(int k, int level) { return {16 * k + 5, 255 - level}; }
  // Reads one stored level from show memory. The scene is a zero-based index 0..255, the channel
  // defaults to 1, and both are narrowed to a byte for DataRead.
  std::uint8_t Level(int scene, int channel = 1) {
    return DataRead(form->State().ShowMemory(), static_cast<std::uint8_t>(scene), static_cast<std::uint8_t>(channel));
  }
  // Builds a show of ShowFileSize zero bytes with only the tempo and last-scene header bytes set,
  // and writes it to dir_/g.orv. Each call overwrites the same file.
  fs::path WriteShow(std::uint8_t lastScene) {
    std::string bytes(ShowFileSize, '\0');
    bytes[HdrTempoPos] = 44;
    bytes[HdrLastScenePos] = static_cast<char>(lastScene);
    const fs::path p = dir_ / "g.orv";
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

}  // namespace

// Starts without switching sheets, so the labels are filled by the later setCurrentIndex(1), after
// the channel name is written into show memory.
TEST_F(Graph, PageHoldsItsRememberPairAndItsLabelsFollowTheBars) {
  TBaseForm& f = Start();
  GraphPage& g = *Grafik(f);
  QScrollBar* zoom = Control<QScrollBar>("ScrollBarGrafikZoom");
  QScrollBar* area = Control<QScrollBar>("ScrollBarGrafikArea");
  QLabel* channelName = Control<QLabel>("LabelNameChanel");
  QLabel* zoomLabel = Control<QLabel>("LabelGrafZoom");
  QLabel* from = Control<QLabel>("LabelScenaGrafikFrom");
  QLabel* last = Control<QLabel>("LabelScenaGrafikLast");
  QWidget* sheet = PageControlInput(f)->widget(1);
  EXPECT_EQ(sheet->objectName(), "TabSheetGrafik");
  EXPECT_TRUE(sheet->isAncestorOf(&g));
  EXPECT_NE(sheet->findChild<QWidget*>("SpeedButtonMem3"), nullptr);
  EXPECT_NE(sheet->findChild<QWidget*>("SpeedButtonUndo3"), nullptr);
  EXPECT_NE(sheet->findChild<QWidget*>("PaintBoxGrafik"), nullptr);
  // The start-up's empty show sets zoom 3.
  EXPECT_EQ(zoom->value(), 3);
  // With a half width of 8, 256 / 8 = 32 scenes fit one screen. The block bar therefore has 256 /
  // 32 = 8 positions, which is why its maximum is 7.
  EXPECT_EQ(g.Zoom.HalfWidth, 8);
  EXPECT_EQ(g.Zoom.ScenesPerScreen, 32);
  EXPECT_EQ(g.Tool(), GraphTool::Arrow);

  const char name[] = "\xCF\xE0\xF0";  // "Пар" in Windows-1251
  // Puts the three name bytes into channel 1's name slot; the page reads them into its label only
  // when the sheet is selected next.
  std::copy_n(name, 3, f.State().ShowMemory().begin() + ChannelNamesOfs + ChannelNameSize * 1);
  PageControlInput(f)->setCurrentIndex(1);
  EXPECT_EQ(channelName->text(), " Канал 1  Пар");
  EXPECT_EQ(zoomLabel->text(), " Масштаб = 8/1");
  EXPECT_EQ(from->text(), "от Сцены = 1");
  EXPECT_EQ(last->text(), "до Сцены = 32");
  EXPECT_TRUE(area->isEnabled());
  EXPECT_EQ(area->maximum(), 7);

  // Block 7 starts at zero-based scene 7 * 32 = 224, which the labels show one-based as 225..256.
  area->setValue(7);
  EXPECT_EQ(from->text(), "от Сцены = 225");
  EXPECT_EQ(last->text(), "до Сцены = 256");
  // The channel bar is zero-based, so position 254 is channel 255. That channel's name slot is
  // empty, so the label ends in spaces.
  Control<QScrollBar>("ScrollBarChanellGrafik")->setValue(254);
  EXPECT_EQ(channelName->text(), " Канал 255  ");
  // Zooming out pulls the block back into range and disables the block bar.
  zoom->setValue(0);
  EXPECT_EQ(area->value(), 0);
  EXPECT_FALSE(area->isEnabled());
  EXPECT_EQ(zoomLabel->text(), " Масштаб = 1/1");
  EXPECT_EQ(from->text(), "от Сцены = 1");
  EXPECT_EQ(last->text(), "до Сцены = 256");
  // The wheel steps the channel by one, whatever the delta, within 1..255.
  const std::pair<int, int> wheel[] = {{120, 255}, {-500, 254}, {-120, 253}};
  // From channel 255 a positive delta cannot go higher, so the channel stays 255. Deltas of -500
  // and -120 each step down by exactly one.
  for (auto [delta, channel] : wheel) {
    f.FormMouseWheel(delta);
    EXPECT_EQ(g.Channel(), channel) << delta;
  }
}

TEST_F(Graph, TheRememberPairsOfTheGraphCopyAndBeamSheetsAreAlikeRaisedButtonsWithTheirTexts) {
  // processEvents after each sheet switch lets the shown buttons take their sizes before they are
  // measured.
  TBaseForm& f = StartShown();
  // Each sheet index is paired with the digit that ends the object names of that sheet's two
  // buttons.
  const std::pair<int, const char*> sheets[] = {{1, "3"}, {2, "4"}, {3, "5"}};
  for (const auto& [index, pair] : sheets) {
    PageControlInput(f)->setCurrentIndex(index);
    QApplication::processEvents();
    auto* mem = Named<vcl::SpeedButton>(f, QString("SpeedButtonMem") + pair);
    auto* undo = Named<vcl::SpeedButton>(f, QString("SpeedButtonUndo") + pair);
    ASSERT_TRUE(mem && undo) << pair;
    for (vcl::SpeedButton* b : {mem, undo}) {
      EXPECT_FALSE(b->autoRaise()) << b->objectName().toStdString();
      EXPECT_GE(b->height(), 30) << b->objectName().toStdString();
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(mem->text().startsWith("M+  ") && mem->text().size() > 6) << mem->text().toStdString();
    EXPECT_TRUE(undo->text().startsWith("M-  ") && undo->text().size() > 6) << undo->text().toStdString();
    // A click on the text acts.
    const auto onText = [](QWidget* b) { return QPoint(b->width() - 12, b->height() / 2); };
    QTest::mouseClick(mem, Qt::LeftButton, {}, onText(mem));
    // Storing a scene enables undo, and undoing disables it again, so each sheet in the loop
    // starts from the same state.
    EXPECT_TRUE(undo->isEnabled()) << pair;
    QTest::mouseClick(undo, Qt::LeftButton, {}, onText(undo));
    EXPECT_FALSE(undo->isEnabled()) << pair;
  }
  EXPECT_EQ(Named<vcl::SpeedButton>(f, "SpeedButtonMem3")->toolTip(), "Запомнить Сцену");
  EXPECT_EQ(Named<vcl::SpeedButton>(f, "SpeedButtonUndo5")->toolTip(), "Вернуть прежнюю сцену");
}

// Block 1 covers zero-based scenes 32..63, so Zoom3(k, ...) hits scene 32 + k. Scene 33 is
// preloaded to check the label read before the write, and scene 31 to check that the block before
// stays untouched.
TEST_F(Graph, ArrowDragWritesTheLevelUnderTheMouseAndStaysInItsBlock) {
  TBaseForm& f = StartOnGraph();
  GraphPage& g = *Grafik(f);
  Control<QScrollBar>("ScrollBarGrafikArea")->setValue(1);  // scenes 32..63
  DataWrite(f.State().ShowMemory(), 33, 1, 40);
  DataWrite(f.State().ShowMemory(), 31, 1, 50);
  QWidget* box = Control<QWidget>("PaintBoxGrafik");
  QLabel* scene = Control<QLabel>("LabelScenaGrafik");
  QLabel* newLevel = Control<QLabel>("LabelLevelNewGrafik");

  // Zoom3(1, 255) is the point (21, 0): scene 33 at level 255. The label numbers scenes from 1,
  // hence 34.
  QTest::mousePress(box, Qt::LeftButton, {}, Zoom3(1, 255));
  EXPECT_EQ(Level(33), 255);
  EXPECT_EQ(g.GrafAnchor, 33);
  EXPECT_EQ(scene->text(), " Сцена = 34");
  EXPECT_EQ(newLevel->text(), " Новый уровень канала = 255     100%");
  // The stored level is read before the write.
  EXPECT_EQ(Control<QLabel>("LabelLevelDmxGrafik")->text(), " Уровень канала сцены 34 = 40     16%");

  // The point clamps to the block's first scene, index 32, and to level 0. Scene 31, in block 0,
  // keeps its 50.
  QTest::mouseMove(box, QPoint(-30, 400));  // left of and below the drawing
  EXPECT_EQ(Level(32), 0);
  EXPECT_EQ(newLevel->text(), " Новый уровень канала = 0     0%");
  EXPECT_EQ(Level(31), 50);  // the block before is never written
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-30, 400));
  EXPECT_EQ(g.GrafMouseHeld, 0);

  // No button held: the drawing tracks the mouse for its labels and writes nothing.
  QMouseEvent hover(QEvent::MouseMove, QPointF(Zoom3(5, 128)), box->mapToGlobal(QPointF(Zoom3(5, 128))),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent lets the move carry no held button. The labels follow scene 32 + 5 = 37, shown as
  // 38, at level 128, while the stored level stays 0.
  QApplication::sendEvent(box, &hover);
  EXPECT_EQ(scene->text(), " Сцена = 38");
  EXPECT_EQ(newLevel->text(), " Новый уровень канала = 128     51%");
  EXPECT_EQ(Level(37), 0);
}

TEST_F(Graph, LineToolRampsFromTheLeftClickToTheRightClick) {
  TBaseForm& f = StartOnGraph();
  GraphPage& g = *Grafik(f);
  QWidget* box = Control<QWidget>("PaintBoxGrafik");
  QTest::mouseClick(Control<vcl::SpeedButton>("SpeedButtonGrafLine"), Qt::LeftButton);
  ASSERT_EQ(g.Tool(), GraphTool::Line);

  // Block 0 is shown, so Zoom3(k, ...) is scene k. The left click anchors scene 1 at level 0, and
  // the right click at scene 11, level 205, ramps scenes 1..11.
  QTest::mouseClick(box, Qt::LeftButton, {}, Zoom3(1, 0));
  QTest::mouseClick(box, Qt::RightButton, {}, Zoom3(11, 205));
  EXPECT_EQ(g.GrafAnchor, 1);
  // The step is 205 / 10 = 20.5 per scene, and halves round up. For example, scene 2 gets 20.5 ->
  // 21 and scene 4 gets 61.5 -> 62.
  const int ramp[] = {0, 21, 41, 62, 82, 103, 123, 144, 164, 185, 205};  // both clicked ends exact
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(Level(s), ramp[s - 1]) << s;
  EXPECT_EQ(Level(12), 0);
  // A rise of less than one level a scene still ends on the clicked level.
  QTest::mouseClick(box, Qt::LeftButton, {}, Zoom3(1, 0));
  QTest::mouseClick(box, Qt::RightButton, {}, Zoom3(11, 5));
  EXPECT_EQ(Level(11), 5);
  EXPECT_EQ(Level(6), 3);

  // The arrow's right click writes its one scene and ramps nothing.
  QTest::mouseClick(Control<vcl::SpeedButton>("SpeedButtonGrafArrow"), Qt::LeftButton);
  QTest::mouseClick(box, Qt::RightButton, {}, Zoom3(20, 100));
  EXPECT_EQ(Level(20), 100);
  EXPECT_EQ(Level(19), 0);
}

TEST_F(Graph, PenWritesThroughTheLastSceneAlsoWhilePlaying) {
  TBaseForm& f = StartOnGraph();
  QWidget* box = Control<QWidget>("PaintBoxGrafik");
  // Block 7 covers scenes 224..255, and channel bar 9 is channel 10. Scene 255 holds 33 so that
  // its overwrite shows.
  Control<QScrollBar>("ScrollBarGrafikArea")->setValue(7);  // scenes 224..255
  Control<QScrollBar>("ScrollBarChanellGrafik")->setValue(9);
  DataWrite(f.State().ShowMemory(), 255, 10, 33);
  f.State().data.PlayMode = true;
  QTest::mouseClick(Control<vcl::SpeedButton>("SpeedButtonGrafPen"), Qt::LeftButton);
  // The pen writes 200 into every scene from 250 through 255, the last index, and nothing before
  // 250.
  QTest::mouseClick(box, Qt::LeftButton, {}, Zoom3(26, 200));  // scene index 250
  for (int s = 250; s <= 255; ++s) EXPECT_EQ(Level(s, 10), 200) << s;
  EXPECT_EQ(Level(249, 10), 0);
  // In scene 255 itself the pen stores the level its label shows.
  QTest::mouseClick(box, Qt::LeftButton, {}, Zoom3(31, 40));
  EXPECT_EQ(Level(255, 10), 40);
  EXPECT_EQ(Level(254, 10), 200);
  EXPECT_EQ(Control<QLabel>("LabelScenaGrafik")->text(), " Сцена = 256");
}

TEST_F(Graph, DrawingShowsBarsAndTheCurrentScene) {
  TBaseForm& f = StartOnGraph();
  DataWrite(f.State().ShowMemory(), 1, 1, 100);
  // Repaints the page so the grab shows the level 100 just stored in scene 1.
  f.ReturnPageControlAll();
  const QImage shot = Control<QWidget>("PaintBoxGrafik")->grab().toImage();
  // x 16 is the first column of scene 1 at zoom 3. Level 100 puts the bar's top row at 255 - 100 =
  // 155, so row 154 is still empty.
  EXPECT_EQ(shot.pixel(16, 154), GraphEmptyColor);
  EXPECT_EQ(shot.pixel(16, 155), GraphBarColor);
  EXPECT_EQ(shot.pixel(7, 10), GraphCurrentColor);  // scene 0 is current
  EXPECT_EQ(shot.pixel(32, 10), GraphEndColor);     // the show ends after scene 1
}

TEST_F(Graph, LastSceneBarSetsTheEndOfTheShowAndFollowsIt) {
  TBaseForm& f = StartOnGraph();
  ConsoleState& st = f.State();
  // Bar value 9 is stored in the last-scene header byte. The coda label and the step bar's maximum
  // show it one-based as 10.
  Control<QScrollBar>("ScrollBarMaxScenaGrafic")->setValue(9);
  EXPECT_EQ(st.Cell(HdrLastScenePos), 9);
  EXPECT_EQ(LabelCoda(f)->text(), "10");
  EXPECT_EQ(ScrollBarStep(f)->maximum(), 10);

  // Moving the current scene to 8 first gives the shrink below something to clamp.
  ScrollBarStep(f)->setValue(8);
  Control<QScrollBar>("ScrollBarMaxScenaGrafic")->setValue(0);  // the scene bar's maximum falls to 1
  EXPECT_EQ(st.Cell(HdrCurScenePos), 1);

  // Writing the header cell directly changes no control; ReturnPageControlAll re-reads it into the
  // bar.
  st.Cell(HdrLastScenePos) = 200;
  f.ReturnPageControlAll();
  EXPECT_EQ(Control<QScrollBar>("ScrollBarMaxScenaGrafic")->value(), 200);
}

TEST_F(Graph, OpenChoosesTheZoomAndTheEmptyShowReturnsToZoom3KeepingTheAnchor) {
  TBaseForm& f = Start();
  GraphPage& g = *Grafik(f);
  struct Case { std::uint8_t last; int position; int a; };
  // Each case opens a show with the given last scene and expects a zoom bar position and half
  // width. ScenesPerScreen follows as 256 / a, for example 64 when a is 4. Last scenes 0 and 85
  // both give position 3.
  for (Case c : {Case{100, 2, 4}, Case{200, 1, 2}, Case{0, 3, 8}, Case{85, 3, 8}}) {
    // The scripted file dialog answers the next open with this path.
    dialogs.AnswerFile(QString::fromStdString(WriteShow(c.last).string()));
    f.OpenItemClick();
    EXPECT_EQ(Control<QScrollBar>("ScrollBarGrafikZoom")->value(), c.position) << int(c.last);
    EXPECT_EQ(g.Zoom.HalfWidth, c.a) << int(c.last);
    EXPECT_EQ(g.Zoom.ScenesPerScreen, 256 / c.a) << int(c.last);
  }
  // Zoom 0 and anchor 40 are set before ClearAll, so the checks show that the empty show resets
  // the zoom but not the anchor.
  Control<QScrollBar>("ScrollBarGrafikZoom")->setValue(0);
  g.GrafAnchor = 40;
  f.ClearAll();
  EXPECT_EQ(Control<QScrollBar>("ScrollBarGrafikZoom")->value(), 3);
  EXPECT_EQ(g.Zoom.HalfWidth, 8);
  EXPECT_EQ(g.GrafAnchor, 40);
}
