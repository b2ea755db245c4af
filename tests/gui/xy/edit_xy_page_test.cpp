#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <cstring>
#include <memory>
#include <set>

#include "pages/EditXYPage.h"
#include "console_fixture.h"

using namespace orvi;

namespace {

// The console on the beam editor's page, with the range 1..32 fixed ("Все сцены" unticked).
class EditXY : public Console {
 protected:
  EditXYPage& Open(bool fixedRange = true) {
    TBaseForm& f = Start();
    PageControlInput(f)->setCurrentIndex(2);
    EditXYPage& xy = *PageOf<orvi::EditXYPage>(f);
    if (fixedRange) {
      Find<QCheckBox>("CheckBoxEditXYAllScenes")->setChecked(false);
      To()->SetValue(32);
    }
    return xy;
  }
  ConsoleState& St() { return form->State(); }
  static XYPad* Pad(EditXYPage& xy) { return xy.findChild<XYPad*>("PaintBoxXY"); }
  // The range F..T.
  vcl::SpinEdit* From() { return Find<vcl::SpinEdit>("SpinEditESSfrom"); }
  vcl::SpinEdit* To() { return Find<vcl::SpinEdit>("SpinEditESSto"); }
  // Pad pixel of a level point.
  static QPoint Pixel(int x, int y) { return {x, 255 - y}; }
  static void Move(EditXYPage& xy, int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(Pixel(x, y)), QPointF(Pixel(x, y)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(Pad(xy), &e);
  }
  static void Press(EditXYPage& xy, Qt::MouseButton b, int x, int y) {
    QTest::mousePress(Pad(xy), b, {}, Pixel(x, y));
  }
  static void Release(EditXYPage& xy, Qt::MouseButton b, int x, int y) {
    QTest::mouseRelease(Pad(xy), b, {}, Pixel(x, y));
  }
  template <class W = vcl::SpeedButton>
  W* Find(const char* name) {
    W* w = form->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};

PadPoint P(int x, int y) { return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; }

}  // namespace

TEST_F(EditXY, PageKeepsItsUndoPairAndRefreshShowsLabelsAndTheWholeShow) {
  EditXYPage& xy = Open(false);
  QWidget* sheet = PageControlInput(*form)->findChild<QWidget*>("TabSheetEditXY");
  EXPECT_EQ(xy.parentWidget(), sheet);
  EXPECT_EQ(Find("SpeedButtonMem4")->parentWidget(), sheet);
  EXPECT_EQ(Find("SpeedButtonUndo4")->parentWidget(), sheet);

  // "Все сцены": the range follows the show's last scene at each refresh, at least 2.
  struct Case { int last, to; };
  for (const Case c : {Case{1, 2}, Case{0, 2}, Case{40, 41}, Case{255, 255}}) {
    St().Cell(HdrLastScenePos) = static_cast<std::uint8_t>(c.last);
    From()->SetValue(5);
    form->ReturnPageControlAll();
    EXPECT_EQ(From()->Value(), 1);
    EXPECT_EQ(To()->Value(), c.to) << c.last;
  }

  // Channel names as stored (Windows-1251, up to the first NUL), for all four pairs.
  const char pan[] = "\xCF\xE0\xED";  // "Пан"
  std::copy(pan, pan + 3, St().ShowMemory().begin() + ChannelNamesOfs + 16 * 12);
  Find<QScrollBar>("ScrollBarEditXYCh1")->setValue(10);
  Find<QScrollBar>("ScrollBarEditXYCh4")->setValue(253);
  EXPECT_EQ(Find<QLabel>("LabelXYareaFirrtName1")->text(), "Ch11  ");
  EXPECT_EQ(Find<QLabel>("LabelXYareaSecondName1")->text(), "Ch12  Пан");
  EXPECT_EQ(Find<QLabel>("LabelXYareaFirrtName2")->text(), "Ch1  ");
  EXPECT_EQ(Find<QLabel>("LabelXYareaSecondName4")->text(), "Ch255  ");

  EXPECT_EQ(Find<QLabel>("LabelEditRL")->text(), "Вправо 45");
  Find<QScrollBar>("ScrollBarRotate")->setValue(180);
  EXPECT_EQ(Find<QLabel>("LabelEditRL")->text(), "Влево 180");
  Find<QScrollBar>("ScrollBarRotate")->setValue(300);
  EXPECT_EQ(Find<QLabel>("LabelEditRL")->text(), "Влево 60");
  Find<QScrollBar>("ScrollBarEditWide")->setValue(0);
  EXPECT_EQ(Find<QLabel>("LabelmadeFigure")->text(), " Размер фигуры 200       Опция 0");

  // The wheel on this page moves the pair selector by one.
  form->FormMouseWheel(-120);
  EXPECT_EQ(Find<QScrollBar>("ScrollBarEditXYCh1")->value(), 9);
  form->FormMouseWheel(600);
  EXPECT_EQ(Find<QScrollBar>("ScrollBarEditXYCh1")->value(), 10);
  EXPECT_EQ(Find<QLabel>("LabelXYareaSecondName1")->text(), "Ch12  Пан");
}

TEST_F(EditXY, RangeFieldsYieldToEachOtherAndAreReadWithinTheirLimits) {
  Open();
  To()->SetValue(10);
  From()->SetValue(20);
  EXPECT_EQ(From()->Value(), 10);  // F yields to T
  To()->SetValue(4);
  EXPECT_EQ(To()->Value(), 10);  // T yields to F
  From()->SetValue(3);

  // "300" in "До Сцены" counts as 255: a point operation reaches scene 255 and not beyond.
  To()->SetText("300");
  QTest::mouseClick(Find("SpeedButtonEditPosUp"), Qt::LeftButton);
  EXPECT_EQ(ReadPoint(St().ShowMemory(), 0, 254), P(0, 1));
  EXPECT_EQ(ReadPoint(St().ShowMemory(), 0, 255), P(0, 0));
  EXPECT_EQ(ReadPoint(St().ShowMemory(), 0, 2), P(0, 1));
  EXPECT_EQ(ReadPoint(St().ShowMemory(), 0, 1), P(0, 0));
}

TEST_F(EditXY, ARangeNumberCanBeTypedAndTheFieldsYieldWhenItIsFinished) {
  TBaseForm& f = StartShown(true);
  PageControlInput(f)->setCurrentIndex(2);
  Find<QCheckBox>("CheckBoxEditXYAllScenes")->setChecked(false);
  To()->SetValue(32);
  const auto typeInto = [](vcl::SpinEdit* field, const char* text) {
    QTest::mouseClick(field, Qt::LeftButton);
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, text);
    EXPECT_EQ(field->Text().toStdString(), text);  // nothing rewrites the number while it is typed
    QTest::keyClick(field, Qt::Key_Return);
  };
  typeInto(To(), "12");
  EXPECT_EQ(To()->Value(), 12);
  EXPECT_EQ(From()->Value(), 1);
  typeInto(From(), "20");
  EXPECT_EQ(From()->Value(), 12);  // F yields to T once the entry is finished
  typeInto(To(), "5");
  EXPECT_EQ(To()->Value(), 12);  // T yields to F
}

TEST_F(EditXY, PairBarsKeepTheirPlaceWhateverTheirLabelsSay) {
  TBaseForm& f = StartShown(true);
  // Names of every length from none to sixteen letters, so each step changes the labels' texts.
  const std::string longest = "Moving head left";
  for (int c = 1; c <= 255; ++c) {
    const std::string name = longest.substr(0, static_cast<std::size_t>(c % 17));
    std::memcpy(St().ShowMemory().data() + ChannelNamesOfs + 16 * c, name.data(), name.size());
  }
  PageControlInput(f)->setCurrentIndex(2);
  EditXYPage& xy = *PageOf<orvi::EditXYPage>(f);
  std::array<QScrollBar*, 4> bars{};
  for (int k = 0; k < 4; ++k) bars[std::size_t(k)] = Find<QScrollBar>(QString("ScrollBarEditXYCh%1").arg(k + 1).toUtf8().constData());
  const auto places = [&] {
    QCoreApplication::processEvents();  // the layout settles
    std::array<QRect, 4> at{};
    for (std::size_t k = 0; k < at.size(); ++k) at[k] = QRect(bars[k]->mapTo(&xy, QPoint(0, 0)), bars[k]->size());
    return at;
  };
  const std::array<QRect, 4> start = places();

  // Clicks on each bar's right arrow, where it stood at the start: each one steps the bar by one
  // and moves no bar, for P and for the three copy targets.
  for (QScrollBar* bar : bars) {
    const QPoint arrow = bar->mapTo(&xy, QPoint(bar->width() - 4, bar->height() / 2));
    for (int p = 1; p <= XYPairMax; ++p) {
      QWidget* under = xy.childAt(arrow);
      ASSERT_EQ(under, bar) << bar->objectName().toStdString() << " at " << p;
      QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&xy, arrow));
      ASSERT_EQ(bar->value(), p) << bar->objectName().toStdString();
      ASSERT_EQ(places(), start) << bar->objectName().toStdString() << " at " << p;
    }
  }
  // A label the column cuts shows its whole text as its hint.
  QLabel* label = Find<QLabel>("LabelXYareaFirrtName1");
  EXPECT_EQ(label->toolTip(), label->text());
}

TEST_F(EditXY, TheOptionBarStandsAsLongAsTheOtherOptionBarsClearOfTheButtonsAndTheEdge) {
  TBaseForm& f = StartShown(true);
  PageControlInput(f)->setCurrentIndex(2);
  QApplication::processEvents();
  auto* wide = Find<QScrollBar>("ScrollBarEditWide");
  auto* size = Find<QScrollBar>("ScrollBarEditMaxX");
  auto* group = Find<QGroupBox>("GroupBoxFigures");
  EXPECT_EQ(wide->orientation(), Qt::Vertical);
  EXPECT_GE(wide->height(), Find<QScrollBar>("ScrollBarRotate")->minimumWidth());
  EXPECT_GE(wide->height(), size->minimumWidth());
  const QRect bar(wide->mapTo(group, QPoint(0, 0)), wide->size());
  EXPECT_GE(group->width() - 1 - bar.right(), 6);  // not against the group's edge
  for (vcl::SpeedButton* b : group->findChildren<vcl::SpeedButton*>()) {
    const QRect button(b->mapTo(group, QPoint(0, 0)), b->size());
    EXPECT_GE(bar.left() - button.right(), 8) << b->objectName().toStdString();
  }
  EXPECT_GE(bar.left() - QRect(size->mapTo(group, QPoint(0, 0)), size->size()).right(), 8);
}

TEST_F(EditXY, PadFindsTheLowestSceneAndAPressMakesItCurrent) {
  EditXYPage& xy = Open();
  ShowImage& m = St().ShowMemory();
  WritePoint(m, 0, 4, P(100, 100));
  WritePoint(m, 0, 8, P(102, 100));
  WritePoint(m, 0, 19, P(200, 50));

  Move(xy, 101, 101);
  EXPECT_EQ(Find<QLabel>("LabelEXYscena")->text(), " Сцена 5");
  EXPECT_EQ(Find<QLabel>("LabelESPosX")->text(), "X = 101");
  EXPECT_EQ(Find<QLabel>("LabelESPosY")->text(), "Y = 101");
  EXPECT_TRUE(Pad(xy)->ShowHint);
  EXPECT_EQ(Pad(xy)->toolTip(), "Переместить сцену 5");
  Press(xy, Qt::LeftButton, 101, 101);
  EXPECT_EQ(xy.XYMouseMode, 1);
  EXPECT_EQ(St().Cell(HdrCurScenePos), 4);
  EXPECT_EQ(LabelStep(*form)->text(), "5");
  Release(xy, Qt::LeftButton, 101, 101);
  EXPECT_EQ(xy.XYMouseMode, 0);
  EXPECT_EQ(Find<QLabel>("LabelEXYscena")->text(), " ");
  EXPECT_FALSE(Pad(xy)->ShowHint);

  // A scene past the show's end becomes current and lengthens the show.
  Press(xy, Qt::LeftButton, 200, 50);
  EXPECT_EQ(St().Cell(HdrCurScenePos), 19);
  EXPECT_EQ(St().Cell(HdrLastScenePos), 19);
  EXPECT_EQ(LabelCoda(*form)->text(), "20");
  Release(xy, Qt::LeftButton, 200, 50);

  // Not while playing, nor with "Менять Сцену" unticked, nor with the right button.
  St().data.PlayMode = true;
  Press(xy, Qt::LeftButton, 100, 100);
  Release(xy, Qt::LeftButton, 100, 100);
  St().data.PlayMode = false;
  Find<QCheckBox>("CheckBoxAllScen")->setChecked(false);
  Press(xy, Qt::LeftButton, 100, 100);
  Release(xy, Qt::LeftButton, 100, 100);
  Find<QCheckBox>("CheckBoxAllScen")->setChecked(true);
  Press(xy, Qt::RightButton, 100, 100);
  EXPECT_EQ(xy.XYMouseMode, 2);
  Move(xy, 150, 150);
  EXPECT_EQ(Find<QLabel>("LabelEXYscena")->text(), " Размер ");
  Release(xy, Qt::RightButton, 150, 150);
  EXPECT_EQ(St().Cell(HdrCurScenePos), 19);
  EXPECT_EQ(ReadPoint(m, 0, 4), P(100, 100));
}

TEST_F(EditXY, LeftDragMovesTheFoundPointAlsoWhilePlaying) {
  EditXYPage& xy = Open();
  ShowImage& m = St().ShowMemory();
  Find<QScrollBar>("ScrollBarEditXYCh1")->setValue(253);
  WritePoint(m, 253, 6, P(50, 60));
  WritePoint(m, 253, 7, P(10, 10));
  St().data.PlayMode = true;

  Press(xy, Qt::LeftButton, 51, 61);
  Move(xy, 80, 90);  // further than the search reaches: the found scene stays and follows
  Move(xy, 300, -20);  // the pointer is held on the pad
  EXPECT_EQ(ReadPoint(m, 253, 6), P(255, 0));
  EXPECT_EQ(St().Cell(HdrCurScenePos), 0);  // a press while playing keeps the current scene
  // A refresh while playing leaves the drag; a refresh while stopped ends it.
  form->ReturnPageControlAll();
  EXPECT_EQ(xy.XYMouseMode, 1);
  St().data.PlayMode = false;
  form->ReturnPageControlAll();
  EXPECT_EQ(xy.XYMouseMode, 0);
  Release(xy, Qt::LeftButton, 255, 0);

  // A press on an empty spot grabs the first point the pointer comes near.
  Press(xy, Qt::LeftButton, 200, 200);
  Move(xy, 150, 150);
  EXPECT_EQ(ReadPoint(m, 253, 7), P(10, 10));
  Move(xy, 12, 12);
  Move(xy, 30, 40);
  EXPECT_EQ(ReadPoint(m, 253, 7), P(30, 40));
  Release(xy, Qt::LeftButton, 30, 40);
  Move(xy, 120, 120);  // no button: nothing follows
  EXPECT_EQ(ReadPoint(m, 253, 7), P(30, 40));
  EXPECT_EQ(DataRead(m, 7, 253), 0);
}

TEST_F(EditXY, PadDrawsBaseGridAndPath) {
  EditXYPage& xy = Open();
  ShowImage& m = St().ShowMemory();
  To()->SetValue(2);
  From()->SetValue(2);  // one scene: lime with a red square over it
  WritePoint(m, 0, 1, P(60, 195));  // pixel (60, 60)
  QImage img = Pad(xy)->grab().toImage();
  EXPECT_EQ(img.pixelColor(60, 60), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(57, 57), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(56, 56), QColor(0, 255, 0));
  EXPECT_EQ(img.pixelColor(63, 63), QColor(0, 255, 0));
  EXPECT_EQ(img.pixelColor(64, 64), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(127, 20), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(20, 127), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(143, 20), QColor(128, 128, 128));
  EXPECT_EQ(img.pixelColor(20, 15), QColor(128, 128, 128));
  EXPECT_EQ(img.pixelColor(0, 20), QColor(Qt::black));  // the outline
  EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::white));

  // Three scenes: lime start, green middle, red end, joined by blue lines.
  From()->SetValue(1);
  To()->SetValue(3);
  WritePoint(m, 0, 0, P(40, 215));   // (40, 40)
  WritePoint(m, 0, 1, P(100, 215));  // (100, 40)
  WritePoint(m, 0, 2, P(100, 155));  // (100, 100)
  img = Pad(xy)->grab().toImage();
  EXPECT_EQ(img.pixelColor(36, 36), QColor(0, 255, 0));
  EXPECT_EQ(img.pixelColor(98, 38), QColor(0, 128, 0));
  EXPECT_EQ(img.pixelColor(70, 40), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(100, 70), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(98, 98), QColor(255, 0, 0));
}

TEST_F(EditXY, ShiftAndSizeButtonsRepeatWhileHeldMirrorsActOnce) {
  EditXYPage& xy = Open();
  ShowImage& m = St().ShowMemory();
  struct Case { const char* button; int op; };
  const Case cases[] = {{"SpeedButtonEditPosRight", XYRight}, {"SpeedButtonEditPosLeft", XYLeft},
                        {"SpeedButtonEditPosUp", XYUp},       {"SpeedButtonEditPosDown", XYDown},
                        {"SpeedButtonEditRazmerMene", XYShrink}, {"SpeedButtonEditRazmerMore", XYGrow}};
  for (const Case& c : cases) {
    WritePoint(m, 0, 0, P(100, 150));
    auto expected = std::make_unique<ShowImage>(m);
    vcl::SpeedButton* b = Find(c.button);
    QTest::mousePress(b, Qt::LeftButton);
    ButtonRepeat(*expected, {0, 1, 32}, c.op);
    EXPECT_EQ(m, *expected) << c.button;  // once at the press
    EXPECT_EQ(xy.RepeatCode, c.op);
    xy.TimerRepeatButtonTimer();
    xy.TimerRepeatButtonTimer();
    EXPECT_EQ(xy.TimerRepeatButton.Interval(), 50);
    ButtonRepeat(*expected, {0, 1, 32}, c.op);
    ButtonRepeat(*expected, {0, 1, 32}, c.op);
    EXPECT_EQ(m, *expected) << c.button;  // once per tick while held
    QTest::mouseRelease(b, Qt::LeftButton);
    EXPECT_EQ(xy.RepeatCode, 0);
    EXPECT_EQ(xy.TimerRepeatButton.Interval(), 1000);
    xy.TimerRepeatButtonTimer();
    EXPECT_EQ(m, *expected) << c.button;  // released: the ticks do nothing
  }

  WritePoint(m, 0, 0, P(10, 20));
  QTest::mousePress(Find("SpeedButtonEditPosRight"), Qt::LeftButton);
  QTest::mousePress(Find("SpeedButtonGorizontMirror"), Qt::LeftButton);  // clears the held op
  EXPECT_EQ(ReadPoint(m, 0, 0), P(244, 20));
  EXPECT_EQ(xy.RepeatCode, 0);
  xy.TimerRepeatButtonTimer();
  QTest::mouseRelease(Find("SpeedButtonGorizontMirror"), Qt::LeftButton);
  QTest::mouseClick(Find("SpeedButtonVerticalMirror"), Qt::LeftButton);
  EXPECT_EQ(ReadPoint(m, 0, 0), P(244, 235));
  EXPECT_TRUE(xy.TimerRepeatButton.Enabled());
}

TEST_F(EditXY, ARepeatEndsWhenItsReleaseIsLostOrTheWindowIsLeft) {
  // The real repeat timer; the window shown and active as for the operator.
  TBaseForm& f = StartShown(true);
  PageControlInput(f)->setCurrentIndex(2);
  EditXYPage& xy = *PageOf<orvi::EditXYPage>(f);
  Find<QCheckBox>("CheckBoxEditXYAllScenes")->setChecked(false);
  To()->SetValue(1);
  ShowImage& m = St().ShowMemory();
  vcl::SpeedButton* right = Find("SpeedButtonEditPosRight");
  auto x = [&] { return int(ReadPoint(m, 0, 0).x); };
  QWidget other;
  Activate(other);
  Activate(f);

  enum class Loss { ReleaseElsewhere, WindowLeft };
  for (Loss loss : {Loss::ReleaseElsewhere, Loss::WindowLeft}) {
    SCOPED_TRACE(int(loss));
    WritePoint(m, 0, 0, P(128, 128));
    QTest::mousePress(right, Qt::LeftButton);
    EXPECT_EQ(x(), 129);
    ASSERT_TRUE(WaitFor([&] { return x() >= 132; }));  // held: repeating
    if (loss == Loss::ReleaseElsewhere) {
      QTest::mouseRelease(&other, Qt::LeftButton);  // the button never sees its release
    } else {
      Activate(other);  // another window, the button still held
    }
    const int stopped = x();
    // A timer started now for two repeat periods fires after any repeat tick still due.
    QTimer later;
    later.setTimerType(Qt::PreciseTimer);
    later.setSingleShot(true);
    later.start(2 * 50);
    ASSERT_TRUE(WaitFor([&] { return !later.isActive(); }));
    EXPECT_EQ(x(), stopped);
    EXPECT_EQ(xy.RepeatCode, 0);
    EXPECT_EQ(xy.TimerRepeatButton.Interval(), 1000);
    QTest::mouseRelease(right, Qt::LeftButton);
    Activate(f);
  }
}

TEST_F(EditXY, RotationCopyAndFigureButtonsWorkOnTheChosenPairAndRange) {
  Open();
  ShowImage& m = St().ShowMemory();
  Find<QScrollBar>("ScrollBarEditXYCh1")->setValue(20);
  WritePoint(m, 20, 0, P(191, 128));
  QTest::mouseClick(Find("SpeedButtonRotateLeft"), Qt::LeftButton);
  EXPECT_EQ(ReadPoint(m, 20, 0), P(173, 83));

  // The copy always takes the undo copy first, even with no target ticked.
  QTest::mouseClick(Find("SpeedButtonEditXYcopy"), Qt::LeftButton);
  EXPECT_TRUE(StatusPanel0(*form)->text().endsWith("  данные сохранены "));
  EXPECT_TRUE(Find("SpeedButtonUndo4")->isEnabled());
  EXPECT_EQ(St().data.UndoMemory, m);
  Find<QScrollBar>("ScrollBarEditXYCh3")->setValue(100);
  Find<QCheckBox>("CheckBoxEditXY3")->setChecked(true);
  QTest::mouseClick(Find("SpeedButtonEditXYcopy"), Qt::LeftButton);
  EXPECT_EQ(ReadPoint(m, 100, 0), P(173, 83));
  EXPECT_EQ(ReadPoint(St().data.UndoMemory, 100, 0), P(0, 0));

  struct Case { const char* button; XYFigure figure; };
  const Case cases[] = {
      {"SpeedButtonEditXYmadeLine", XYFigure::Line},       {"SpeedButtonEditXYmadeTreug", XYFigure::Triangle},
      {"SpeedButtonEditXYmadeRect", XYFigure::Rectangle},  {"SpeedButtonEditXYmadeSix", XYFigure::Cross},
      {"SpeedButtonEditXYmadeSnake", XYFigure::Snake},     {"SpeedButtonEditXYmadeCucle", XYFigure::Circle},
      {"SpeedButtonEditXYmade8", XYFigure::Eight},         {"SpeedButtonEditXYmadePent", XYFigure::FourCircles},
      {"SpeedButtonEditSpiral", XYFigure::Spiral},
  };
  From()->SetValue(3);
  To()->SetValue(40);
  Find<QScrollBar>("ScrollBarEditMaxX")->setValue(150);
  Find<QScrollBar>("ScrollBarEditWide")->setValue(4);
  St().data.PlayMode = true;  // figures are made while playing too
  for (const Case& c : cases) {
    auto expected = std::make_unique<ShowImage>(m);
    MakeXYFigure(*expected, {20, 3, 40}, c.figure, 150, 4);
    QTest::mouseClick(Find(c.button), Qt::LeftButton);
    EXPECT_EQ(m, *expected) << c.button;
  }
}

TEST_F(EditXY, OperationAndFigureButtonsArePicturesOnRaisedButtonsAndTheUndoTextsAreTheirButtons) {
  Open();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const char* const pictures[] = {"SpeedButtonEditPosLeft",    "SpeedButtonEditPosDown",    "SpeedButtonEditPosUp",
                                  "SpeedButtonEditPosRight",   "SpeedButtonGorizontMirror", "SpeedButtonVerticalMirror",
                                  "SpeedButtonEditRazmerMore", "SpeedButtonEditRazmerMene", "SpeedButtonRotateLeft",
                                  "SpeedButtonEditXYcopy",     "SpeedButtonEditXYmadeLine", "SpeedButtonEditXYmadeTreug",
                                  "SpeedButtonEditXYmadeRect", "SpeedButtonEditXYmadeSnake", "SpeedButtonEditXYmadeCucle",
                                  "SpeedButtonEditSpiral"};
  std::set<QByteArray> faces;
  for (const char* name : pictures) {
    vcl::SpeedButton* b = Find(name);
    EXPECT_EQ(PictureButtonFault(b), "") << name;
    if (!b) continue;
    const QImage face = b->icon().pixmap(b->iconSize(), 2.0).toImage();
    EXPECT_TRUE(faces.insert(QByteArray(reinterpret_cast<const char*>(face.constBits()), face.sizeInBytes())).second)
        << name << " looks like another button";
  }
  // The captioned figures keep their captions, on raised buttons too.
  for (const auto& [name, caption] : {std::pair{"SpeedButtonEditXYmadeSix", "X"}, std::pair{"SpeedButtonEditXYmade8", "8"},
                                      std::pair{"SpeedButtonEditXYmadePent", "88"}}) {
    vcl::SpeedButton* b = Find(name);
    EXPECT_EQ(b->text(), caption);
    EXPECT_FALSE(b->autoRaise()) << name;
  }

  // "Запомнить картинку" and "Вернуть" are the texts of the pair's raised buttons: no text stands
  // beside them, and a click on a text acts.
  QWidget* sheet = PageControlInput(*form)->findChild<QWidget*>("TabSheetEditXY");
  for (QLabel* label : sheet->findChildren<QLabel*>())
    for (const char* text : {"Запомнить", "картинку", "Вернуть"})
      EXPECT_FALSE(label->text().contains(text)) << label->text().toStdString();
  vcl::SpeedButton* mem = Find("SpeedButtonMem4");
  vcl::SpeedButton* undo = Find("SpeedButtonUndo4");
  EXPECT_TRUE(mem->text().startsWith("M+") && mem->text().contains("Запомнить картинку")) << mem->text().toStdString();
  EXPECT_TRUE(undo->text().startsWith("M-") && undo->text().contains("Вернуть")) << undo->text().toStdString();
  for (vcl::SpeedButton* b : {mem, undo}) {
    EXPECT_FALSE(b->autoRaise());
    EXPECT_GE(b->height(), 30);
  }
  ASSERT_FALSE(undo->isEnabled());
  const auto onText = [](QWidget* b) { return QPoint(b->width() - 12, b->height() / 2); };
  QTest::mouseClick(mem, Qt::LeftButton, {}, onText(mem));
  EXPECT_TRUE(undo->isEnabled());
  QTest::mouseClick(undo, Qt::LeftButton, {}, onText(undo));
  EXPECT_FALSE(undo->isEnabled());
}
