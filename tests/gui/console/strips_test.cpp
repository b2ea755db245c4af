// The strip columns of the fader bank beside the faders: rate bars and the rate for all, the
// selection column with its buttons, the level presets and the name boxes with the block copy.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <cstring>
#include <limits>
#include <set>

#include "pages/BlocCopyPage.h"
#include "pages/FaderPage.h"
#include "pages/KonveyrPanel.h"
#include "pages/StaticPicturesPage.h"
#include "console_fixture.h"

using namespace orvi;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

class Strips : public Console {
 protected:
  static std::uint8_t Step(TBaseForm& f, int c) { return f.State().Cell(FadeStepsOfs + c); }
  static std::uint8_t Flag(TBaseForm& f, int c) { return f.State().Cell(SelectFlagsOfs + c); }
  static void Window(TBaseForm& f, int offset) { ScrolbarVertPos(f)->setValue(offset); }
  static std::string Record(TBaseForm& f, int c) {
    return std::string(reinterpret_cast<const char*>(f.State().ShowMemory().data()) + ChannelNamesOfs + 16 * c, 16);
  }
};

}  // namespace

TEST_F(Strips, RateBarsStoreTheTableStepWhenMovedAndAReloadStoresNothing) {
  TBaseForm& f = StartShown();
  EXPECT_EQ(RateBars(f)[0]->value(), 7);  // the empty show's jumps
  const struct { int pos; int step; const char* label; } rows[] = {{0, 1, "15"}, {5, 50, "0,5"}, {6, 100, "0,2"}};
  for (const auto& r : rows) {
    RateBars(f)[9]->setValue(r.pos);
    EXPECT_EQ(Step(f, 10), r.step);
    EXPECT_EQ(LabelRate(f)->text(), r.label);
  }
  // A loaded step off the table, or 0: the refresh shows its range's position and keeps the step,
  // wherever the bar stood before.
  const struct { int step; int pos; } loaded[] = {{3, 2}, {10, 4}, {0, 0}, {21, 5}};
  for (const auto& l : loaded) {
    for (int before : {0, l.pos, 7}) {
      RateBars(f)[9]->setValue(before);
      f.State().Cell(FadeStepsOfs + 10) = static_cast<std::uint8_t>(l.step);
      f.ReturnPageControlAll();
      EXPECT_EQ(RateBars(f)[9]->value(), l.pos) << l.step << " from " << before;
      EXPECT_EQ(Step(f, 10), l.step) << l.step << " from " << before;
    }
  }
  // The operator's move from there stores the table step of the new position.
  RateBars(f)[9]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Step(f, 10), 100);
  // The steps stay with their channels when the window scrolls.
  f.State().Cell(FadeStepsOfs + 10) = 3;
  Window(f, 228);
  RateBars(f)[26]->setValue(0);
  RateBars(f)[0]->setValue(6);
  EXPECT_EQ(Step(f, 255), 1);
  EXPECT_EQ(Step(f, 229), 100);
  EXPECT_EQ(Step(f, 10), 3);
}

TEST_F(Strips, PictureButtonsShowTheirPictureAtOneAndTwoTimesAndTheInvertButtonsSpanTheirRows) {
  TBaseForm& f = StartShown();
  const char* const pictureButtons[] = {"SpeedButtonOffAllCheck", "SpeedButtonOffVisCheck", "SpeedButtonOnVisCheck",
                                        "SpeedButtonAllScrl0",    "SpeedButtonVis0",        "SpeedButtonVis127",
                                        "SpeedButtonVis255",      "SpeedButtonLevel255",    "SpeedButtonInv1",
                                        "SpeedButtonInv6",        "SpeedButtonInv11",       "SpeedButtonInv16",
                                        "SpeedButtonInv21"};
  std::set<QByteArray> pictures;
  for (const char* name : pictureButtons) {
    auto* b = Faders(f)->findChild<vcl::SpeedButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->text().isEmpty()) << name;  // a picture, no caption
    for (qreal ratio : {1.0, 2.0}) {
      // Drawn for this density, not scaled up from the other one.
      const QPixmap picture = b->icon().pixmap(b->iconSize(), ratio);
      ASSERT_FALSE(picture.isNull()) << name << " at " << ratio;
      EXPECT_EQ(picture.size(), b->iconSize() * ratio) << name << " at " << ratio;
      const QImage image = picture.toImage();
      if (ratio == 2.0 && QByteArray(name).startsWith("SpeedButtonInv")) continue;  // one picture for the five
      if (ratio == 2.0) {
        EXPECT_TRUE(pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()))
                        .second)
            << name << " looks like another button";
      }
    }
  }
  // Each invert button reaches from the first to the last of its five rows.
  for (int first : {1, 6, 11, 16, 21}) {
    auto* inv = Faders(f)->findChild<vcl::SpeedButton*>(QString("SpeedButtonInv%1").arg(first));
    const QRect button(inv->mapTo(Faders(f), QPoint(0, 0)), inv->size());
    const QWidget* top = StripBoxes(f)[std::size_t(first - 1)];
    const QWidget* bottom = StripBoxes(f)[std::size_t(first + 3)];
    EXPECT_LE(button.top(), top->mapTo(Faders(f), QPoint(0, 0)).y()) << first;
    EXPECT_GE(button.bottom(), bottom->mapTo(Faders(f), QPoint(0, bottom->height() - 1)).y()) << first;
    EXPECT_FALSE(inv->autoRaise()) << first;  // its panel shows that extent
  }
}

TEST_F(Strips, RateForAllSetsEverySelectedChannelAlsoOutsideTheWindow) {
  TBaseForm& f = StartShown();
  ScrollBarRateLeuel(f)->setValue(3);  // nothing selected: only the cell and the label
  EXPECT_EQ(f.State().Cell(HdrSelRatePos), 8);
  EXPECT_EQ(LabelRate(f)->text(), "2");
  EXPECT_EQ(Step(f, 1), 255);
  f.State().Cell(SelectFlagsOfs + 200) = 1;
  StripBoxes(f)[1]->setChecked(true);  // channel 2, stored by the bar before it reads
  ScrollBarRateLeuel(f)->setValue(1);
  EXPECT_EQ(Step(f, 200), 2);
  EXPECT_EQ(Step(f, 2), 2);
  EXPECT_EQ(Step(f, 3), 255);
  EXPECT_EQ(RateBars(f)[1]->value(), 1);
  EXPECT_EQ(RateBars(f)[2]->value(), 7);
}

TEST_F(Strips, LevelForAllSetsTheSelectedChannelsOfTheCurrentSceneAndNoOther) {
  TBaseForm& f = StartShown();
  QScrollBar* bar = Named<QScrollBar>(f, "ScrollBarLevelAll");
  ShowImage& m = f.State().ShowMemory();
  f.State().Cell(HdrCurScenePos) = 1;
  for (int s = 0; s <= 1; ++s)
    for (int c = 0; c <= 255; ++c) m[static_cast<std::size_t>(RaschetAdr(static_cast<std::uint8_t>(s)) + c)] = static_cast<std::uint8_t>(c % 50 + 1);
  f.ReturnPageControlAll();
  // Channel 2 by its box only (stored by the bar before it reads), 200 outside the window, 150
  // with a flag byte of 2 from a file.
  StripBoxes(f)[1]->setChecked(true);
  f.State().Cell(SelectFlagsOfs + 2) = 0;
  f.State().Cell(SelectFlagsOfs + 200) = 1;
  f.State().Cell(SelectFlagsOfs + 150) = 2;
  auto moveAndExpectOnlySelected = [&](int level, const char* when) {
    ShowImage expected = m;
    for (int c : {2, 150, 200}) expected[static_cast<std::size_t>(RaschetAdr(1) + c)] = static_cast<std::uint8_t>(level);
    expected[SelectFlagsOfs + 2] = 1;
    bar->setValue(level);
    for (int i = 0; i < ShowFileSize; ++i)
      ASSERT_EQ(m[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << when << ": byte " << i;
    EXPECT_EQ(FaderBars(f)[1]->value(), level) << when;
    EXPECT_EQ(FaderBars(f)[2]->value(), 4) << when;
  };
  moveAndExpectOnlySelected(201, "stopped");
  f.ModePlay();  // the bar writes also while the show plays
  moveAndExpectOnlySelected(90, "playing");
}

TEST_F(Strips, SelectionButtonsAndBoxesFollowTheWindow) {
  TBaseForm& f = StartShown();
  Window(f, 228);
  Faders(f)->SpeedButtonOnVisCheckClick();
  EXPECT_EQ(Flag(f, 228), 0);
  EXPECT_EQ(Flag(f, 229), 1);
  EXPECT_EQ(Flag(f, 255), 1);
  EXPECT_TRUE(StripBoxes(f)[26]->isChecked());
  Faders(f)->ButtonResetFlagVyborClick();
  EXPECT_EQ(Flag(f, 255), 0);

  Window(f, 0);
  f.State().Cell(SelectFlagsOfs) = 1;
  f.State().Cell(SelectFlagsOfs + 100) = 1;
  StripBoxes(f)[0]->setChecked(true);
  StripBoxes(f)[2]->setChecked(true);
  EXPECT_EQ(Flag(f, 3), 1);  // a box writes its flag at once
  Faders(f)->SpeedButtonInvClick(1);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(Flag(f, c), (c == 1 || c == 3) ? 0 : 1) << c;
  Faders(f)->SpeedButtonOffAllCheckClick();
  EXPECT_EQ(Flag(f, 0), 0);
  EXPECT_EQ(Flag(f, 100), 0);
  EXPECT_TRUE(StatusPanel0(f)->text().endsWith(" Все флажки Установлены "));
  for (auto* b : StripBoxes(f)) EXPECT_FALSE(b->isChecked());

  // A flag byte of 2 shows unticked; it becomes 0 only when its box changes through a reload.
  f.State().Cell(SelectFlagsOfs + 4) = 2;
  Faders(f)->CheckBoxFromMemory();
  EXPECT_EQ(Flag(f, 4), 2);
  StripBoxes(f)[3]->setChecked(true);
  f.State().Cell(SelectFlagsOfs + 4) = 2;
  Faders(f)->CheckBoxFromMemory();
  EXPECT_EQ(Flag(f, 4), 0);
}

TEST_F(Strips, LevelPresetsWriteTheCurrentSceneUnlessPlaying) {
  TBaseForm& f = StartShown();
  f.State().Cell(HdrCurScenePos) = 1;
  ShowImage& m = f.State().ShowMemory();
  m[RaschetAdr(1) + 200] = 9;
  m[RaschetAdr(0) + 1] = 9;
  Window(f, 10);
  Faders(f)->SpeedButtonVisClick(127);
  EXPECT_EQ(m[RaschetAdr(1) + 10], 0);
  EXPECT_EQ(m[RaschetAdr(1) + 11], 127);
  EXPECT_EQ(m[RaschetAdr(1) + 37], 127);
  EXPECT_EQ(m[RaschetAdr(1) + 38], 0);
  EXPECT_EQ(FaderBars(f)[0]->value(), 127);
  EXPECT_TRUE(StatusPanel0(f)->text().endsWith(" Установлено в 127"));
  Faders(f)->SpeedButtonAllScrl0Click();
  EXPECT_EQ(m[RaschetAdr(1) + 200], 0);
  EXPECT_EQ(m[RaschetAdr(0) + 1], 9);  // other scenes untouched

  f.ModePlay();
  const QString status = StatusPanel0(f)->text();
  Faders(f)->SpeedButtonVisClick(255);
  Faders(f)->SpeedButtonAllScrl0Click();
  EXPECT_EQ(m[RaschetAdr(1) + 11], 0);
  EXPECT_EQ(StatusPanel0(f)->text(), status);
}

TEST_F(Strips, ManualOverrideTakesTheTickedStripsFromTheirFaders) {
  Devices("S1\tBox\n");
  TBaseForm& f = StartShown();
  ASSERT_TRUE(WaitFor([&] { return !Frames().empty(); }));
  CheckBoxManual(f)->setChecked(true);
  StripBoxes(f)[4]->setChecked(true);
  f.ModePlay();  // the fader no longer writes the scene, but drives slot 5 directly
  FaderBars(f)[4]->setValue(88);
  ASSERT_TRUE(WaitFor([&] { const auto fr = Frames(); return fr.back().bytes[2 + 5] == 88; }));
  EXPECT_EQ(f.State().ShowMemory()[RaschetAdr(0) + 5], 0);
}

TEST_F(Strips, NameBoxesStoreAllVisibleNamesWhenTheFocusLeaves) {
  TBaseForm& f = StartShown();
  QLineEdit* box = NameEdits(f)[0];
  box->setFocus();
  QTest::keyClicks(box, "Pan 1");
  NameEdits(f)[1]->setText("Прожектор");
  NameEdits(f)[2]->setFocus();  // leaving box 1 stores all 27
  EXPECT_EQ(Record(f, 1), std::string("Pan\0" "1", 5) + std::string(11, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(Record(f, 2)[0]), 0xCF);  // "П" in Windows-1251
  f.ReturnPageControlAll();
  EXPECT_EQ(box->text(), "Pan 1");
  EXPECT_EQ(NameEdits(f)[1]->text(), "Прожектор");
  EXPECT_EQ(box->maxLength(), 16);
  // Names scroll with their channels.
  Window(f, 1);
  EXPECT_EQ(box->text(), "Прожектор");

  // Clearing asks; No changes nothing, Yes empties every record.
  f.ClearNameChannelItemClick();
  EXPECT_EQ(box->text(), "Прожектор");
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  f.ClearNameChannelItemClick();
  EXPECT_EQ(dialogs.Texts(Kind::AskYesNo).back(), "Очистить имена каналов?");
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(Record(f, 1), std::string(16, '\0'));
}

TEST_F(Strips, ANameBeingTypedIsKeptAcrossEveryReloadOfTheBoxes) {
  TBaseForm& f = StartShown(true);
  QLineEdit* box = NameEdits(f)[0];
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_TRUE(box->hasFocus());
  QTest::keyClicks(box, "Spot ");
  EXPECT_EQ(Record(f, 1), "Spot" + std::string(12, '\0'));  // stored as typed, the focus still in the box
  f.ReturnPageControlAll();                                  // as any edit's refresh
  QTest::keyClicks(box, "1");
  EXPECT_EQ(box->text(), "Spot 1");  // the typed blank stayed where it was
  // While playing, every advance refreshes the page; typing goes on.
  f.ModePlay();
  f.TimerSeqveserTimer();
  QTest::keyClicks(box, "A");
  f.TimerSeqveserTimer();
  EXPECT_EQ(box->text(), "Spot 1A");
  EXPECT_EQ(Record(f, 1), "Spot 1A" + std::string(9, '\0'));  // in the shown form the refresh gives it
  f.ModeStop();
  // A wheel notch scrolls the strips: the box shows the next channel, the typed name stays with
  // channel 1 and comes back with it.
  f.FormMouseWheel(120);
  EXPECT_EQ(f.State().StripOffset, 1);
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(Record(f, 1), "Spot 1A" + std::string(9, '\0'));
  f.FormMouseWheel(-120);
  EXPECT_EQ(box->text(), "Spot 1A");
  // A page switch and back.
  QTest::keyClicks(box, "B");
  PageControlInput(f)->setCurrentIndex(3);
  PageControlInput(f)->setCurrentIndex(0);
  EXPECT_EQ(box->text(), "Spot 1AB");
  EXPECT_EQ(Record(f, 1), "Spot 1AB" + std::string(8, '\0'));
}

TEST_F(Strips, NameBoxesRefuseWhatTheirRecordsCannotHold) {
  TBaseForm& f = StartShown(true);
  QLineEdit* box = NameEdits(f)[2];
  QTest::mouseClick(box, Qt::LeftButton);
  for (const QChar ch : QString("Äöü€")) {  // typed one by one; only the euro sign is in the code page
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
  }
  EXPECT_EQ(box->text(), "€");
  EXPECT_EQ(Record(f, 3), "\x88" + std::string(15, '\0'));
  box->insert("Lamp Ä");  // a paste with one such character is refused whole
  EXPECT_EQ(box->text(), "€");
  box->insert("Лампа №1");
  EXPECT_EQ(box->text(), "€Лампа №1");
  box->insert("ABCDEFGHIJ");  // 16 characters at most, one byte each
  EXPECT_EQ(box->text(), "€Лампа №1ABCDEFG");
  NameEdits(f)[3]->setFocus();
  f.ReturnPageControlAll();
  EXPECT_EQ(box->text(), "€Лампа №1ABCDEFG");
  EXPECT_EQ(Record(f, 3).size(), 16u);
  EXPECT_EQ(static_cast<unsigned char>(Record(f, 3)[1]), 0xCB);  // "Л"
}

TEST_F(Strips, NameBoxesKeepEveryCodePageLetterTypedAndSayWhyTheyRefuseOthers) {
  TBaseForm& f = StartShown(true);
  QLineEdit* box = NameEdits(f)[4];
  QTest::mouseClick(box, Qt::LeftButton);
  // Key presses as the keyboard sends them: the key code and the letter it types.
  const auto type = [&](int key, const QString& letter) {
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key), letter, Qt::NoModifier);
  };
  type(Qt::Key_A, "A");
  struct Letter { int key; const char* text; unsigned char byte; };  // byte 0: not in the code page
  const Letter letters[] = {
      {0x416, "Ж", 0xC6}, {0x416, "ж", 0xE6}, {0x401, "Ё", 0xA8}, {0x42F, "Я", 0xDF}, {Qt::Key_unknown, "№", 0xB9},
      {Qt::Key_unknown, "€", 0x88}, {Qt::Key_Adiaeresis, "Ä", 0}, {0x4E2D, "中", 0}, {Qt::Key_unknown, "😀", 0},
  };
  std::string stored = "A";
  for (const Letter& l : letters) {
    const QString letter = QString::fromUtf8(l.text);
    StatusPanel0(f)->clear();
    type(l.key, letter);
    if (l.byte != 0) {
      stored += static_cast<char>(l.byte);
      EXPECT_EQ(StatusPanel0(f)->text(), "") << l.text;
    } else {
      // Refused where the operator sees it: the letter is not in the box and the status line says why.
      EXPECT_FALSE(box->text().contains(letter)) << l.text;
      EXPECT_TRUE(StatusPanel0(f)->text().contains(letter)) << l.text << ": " << StatusPanel0(f)->text().toStdString();
      EXPECT_TRUE(StatusPanel0(f)->text().contains("Windows-1251")) << l.text;
    }
    EXPECT_EQ(Record(f, 5), stored + std::string(16 - stored.size(), '\0')) << l.text;
  }
  EXPECT_EQ(box->text(), "AЖжЁЯ№€");
  // Leaving the box and coming back to the page keeps the letters.
  QTest::mouseClick(NameEdits(f)[6], Qt::LeftButton);
  f.ReturnPageControlAll();
  EXPECT_EQ(box->text(), "AЖжЁЯ№€");
  EXPECT_EQ(Record(f, 5), stored + std::string(16 - stored.size(), '\0'));
}

TEST_F(Strips, NameBoxesTakeTheFocusOnlyByAClickOrTurnTheHotKeysOff) {
  TBaseForm& f = StartShown(true);
  QCheckBox* keys = Named<QCheckBox>(f, "CheckBoxFlashOn");
  QCheckBox* conveyorKeys = CheckBoxKeyKonveyr(f);
  // A spin field on "Копирование" had the focus; the fader page shown again gives it to no name box.
  PageControlInput(f)->setCurrentIndex(3);
  QTest::mouseClick(BlocCopySpin(f, "SpinEditLevelFirst"), Qt::LeftButton);
  PageControlInput(f)->setCurrentIndex(0);
  for (QLineEdit* box : NameEdits(f)) EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
  EXPECT_TRUE(keys->isChecked());

  // A long name shows its start, where a block copy puts the fixture's digit.
  std::memcpy(f.State().ShowMemory().data() + ChannelNamesOfs + 16 * 5, "2Moving head lef", 16);
  f.ReturnPageControlAll();
  EXPECT_EQ(NameEdits(f)[4]->cursorPosition(), 0);

  // A name box that gets the focus another way switches the hot keys off as a click does.
  EXPECT_TRUE(conveyorKeys->isChecked());
  NameEdits(f)[4]->setFocus(Qt::OtherFocusReason);
  EXPECT_FALSE(keys->isChecked());
  EXPECT_FALSE(conveyorKeys->isChecked());
  // Focus given back after another window was active is not a new focus.
  keys->setChecked(true);
  QWidget other;
  Activate(other);
  Activate(f);
  EXPECT_TRUE(keys->isChecked());
}

TEST_F(Strips, NameBlockCopyRepeatsTheFixtureAndStopsAtTheLastChannel) {
  TBaseForm& f = StartShown();
  BlocCopyPage& p = *BlocCopy(f);
  vcl::SpinEdit* last = BlocCopySpin(f, "SpinEditNameLast");
  vcl::SpinEdit* from = BlocCopySpin(f, "SpinEditNameFrom");
  for (int c = 1; c <= 4; ++c) std::memcpy(f.State().ShowMemory().data() + ChannelNamesOfs + 16 * c, "1Dim", 4);
  last->SetValue(4);
  Named<QCheckBox>(f, "CheckBoxTogmame")->setChecked(false);
  from->SetValue(5);
  BlocCopySpin(f, "SpinEditRepeatName")->SetValue(3);
  p.ButtonNameBlocCopyClick();
  for (int c : {5, 9, 13}) {
    EXPECT_EQ(Record(f, c).substr(0, 4), std::string(1, char('2' + (c - 5) / 4)) + "Dim") << c;
    EXPECT_EQ(f.State().SplitColorG[static_cast<std::size_t>(c)], 250) << c;
  }
  EXPECT_EQ(f.State().SplitColorR[10], 200);
  EXPECT_EQ(from->Value(), 17);
  EXPECT_EQ(BlocCopySpin(f, "SpinEditFifsrtDigit")->Value(), 5);
  EXPECT_TRUE(UndoButtons(f)[0]->isEnabled());
  EXPECT_EQ(NameEdits(f)[4]->text(), "2Dim");  // the boxes are reloaded

  // First 1, Last 100, From 101, three fixtures: the second would pass channel 255.
  last->SetValue(100);
  from->SetValue(101);
  p.ButtonNameBlocCopyClick();
  EXPECT_EQ(dialogs.Texts(Kind::Warning),
            std::vector<QString>{" Копирование не выполнено: Максимальное число имен > 256 ! "});
  EXPECT_EQ(Record(f, 101).substr(0, 4), "5Dim");
  EXPECT_EQ(Record(f, 255), std::string(16, '\0'));
  f.SpeedButtonUndo1Click();  // undo brings the names back
  EXPECT_EQ(Record(f, 101), std::string(16, '\0'));
}

TEST_F(Strips, LinkedFieldsKeepTheBlockConsistent) {
  TBaseForm& f = StartShown();
  vcl::SpinEdit* last = BlocCopySpin(f, "SpinEditNameLast");
  vcl::SpinEdit* from = BlocCopySpin(f, "SpinEditNameFrom");
  BlocCopySpin(f, "SpinEditNameFirst")->SetValue(30);  // raises Last, which raises From
  EXPECT_EQ(last->Value(), 30);
  EXPECT_EQ(from->Value(), 31);
  last->SetValue(255);
  EXPECT_EQ(from->Value(), 254);  // limited by its range
  Named<QCheckBox>(f, "CheckBoxTogmame")->setChecked(false);
  from->SetValue(3);
  EXPECT_EQ(from->Value(), 3);
}

TEST_F(Strips, LinkedFieldsTakeATypedNumberWholeAndApplyTheLinkWhenTheEntryIsFinished) {
  TBaseForm& f = StartShown(true);
  PageControlInput(f)->setCurrentIndex(3);
  vcl::SpinEdit* first = BlocCopySpin(f, "SpinEditNameFirst");
  vcl::SpinEdit* last = BlocCopySpin(f, "SpinEditNameLast");
  vcl::SpinEdit* from = BlocCopySpin(f, "SpinEditNameFrom");
  vcl::SpinEdit* other = BlocCopySpin(f, "SpinEditRepeatName");
  enum Finish { Return, FocusOut, ArrowUp };
  struct Case { vcl::SpinEdit* field; const char* typed; Finish finish; int first, last, from; };
  const Case cases[] = {
      {from, "101", Return, 1, 10, 101},
      {from, "101", FocusOut, 1, 10, 101},
      {from, "5", Return, 1, 10, 11},     // not past Last: the link moves it on
      {from, "3", ArrowUp, 1, 10, 11},    // the arrow ends the entry, then the link applies
      {last, "25", Return, 1, 25, 26},    // Last drags From along
      {last, "120", FocusOut, 1, 120, 121},
      {first, "30", Return, 30, 30, 31},  // First raises Last, which raises From
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.typed) + " into " + c.field->objectName().toStdString();
    first->SetValue(1);
    last->SetValue(10);
    from->SetValue(11);
    QTest::mouseClick(c.field, Qt::LeftButton);
    c.field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(c.field, c.typed);
    EXPECT_EQ(c.field->Text().toStdString(), c.typed) << what;  // typing is never rewritten on the way
    if (c.finish == Return) QTest::keyClick(c.field, Qt::Key_Return);
    if (c.finish == ArrowUp) QTest::keyClick(c.field, Qt::Key_Up);
    if (c.finish == FocusOut) QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(first->Value(), c.first) << what;
    EXPECT_EQ(last->Value(), c.last) << what;
    EXPECT_EQ(from->Value(), c.from) << what;
  }
  // The copy takes the typed target.
  for (int ch = 1; ch <= 10; ++ch) std::memcpy(f.State().ShowMemory().data() + ChannelNamesOfs + 16 * ch, "1Par", 4);
  first->SetValue(1);
  last->SetValue(10);
  QTest::mouseClick(from, Qt::LeftButton);
  from->findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(from, "101");
  QTest::keyClick(from, Qt::Key_Return);
  BlocCopy(f)->ButtonNameBlocCopyClick();
  EXPECT_EQ(Record(f, 101).substr(0, 4), "2Par");
  EXPECT_EQ(Record(f, 11), std::string(16, '\0'));
}

TEST_F(Strips, EachHeadingStandsOverItsOwnColumnAtTheNarrowestAndAtAWideWindow) {
  TBaseForm& f = StartShown();
  FaderPage* page = Faders(f);
  const std::pair<const char*, QWidget*> columns[] = {
      {"Канал", NumberLabels(f)[0]},       {"Уровень", FaderBars(f)[0]},      {"Выход", MonitorFigures(f)},
      {"Тип", StripImages(f)[0]},          {"Границы", StripShapes(f)[0]},    {"Имя  канала", NameEdits(f)[0]},
      {"Время изменения", RateBars(f)[0]}, {"Выбор", StripBoxes(f)[0]}};
  auto heading = [&](const char* text) -> QLabel* {
    for (QLabel* label : page->findChildren<QLabel*>())
      if (label->text() == QString::fromUtf8(text)) return label;
    return nullptr;
  };
  f.resize(1, f.height());  // the narrowest the window allows
  ASSERT_TRUE(WaitFor([&] { return f.width() == f.minimumWidth(); }));
  const int narrowest = f.width();
  for (int width : {narrowest, narrowest + 700}) {
    f.resize(width, f.height());
    ASSERT_TRUE(WaitFor([&] { return f.width() == width; })) << width;
    QApplication::processEvents();
    int previousEnd = std::numeric_limits<int>::min();
    for (const auto& [text, column] : columns) {
      QLabel* h = heading(text);
      ASSERT_NE(h, nullptr) << text;
      const int centre = h->mapTo(page, h->rect().center()).x();
      const int left = column->mapTo(page, QPoint(0, 0)).x();
      EXPECT_GE(centre, left) << text << " at " << width;
      EXPECT_LT(centre, left + column->width()) << text << " at " << width;
      // Above the first strip, and clear of the heading before it.
      EXPECT_LE(h->mapTo(page, QPoint(0, h->height())).y(), column->mapTo(page, QPoint(0, 0)).y()) << text;
      const int half = h->fontMetrics().horizontalAdvance(h->text()) / 2;
      EXPECT_GT(centre - half, previousEnd) << text << " at " << width;
      previousEnd = centre + half;
    }
  }
}
