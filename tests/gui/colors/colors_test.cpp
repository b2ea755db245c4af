// Channel colours, hint pictures, the colour file and the window colour, in the running window.
#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "show/ColorFile.h"
#include "pages/ColorEditPage.h"
#include "pages/FaderPage.h"
#include "pages/HintPictures.h"
#include "pages/OptionsPage.h"
#include "console_fixture.h"

using namespace orvi;
namespace fs = std::filesystem;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

class Colors : public Console {
 protected:
  fs::path ColorFile() const { return drive_ / "Dawnex" / "Orvelina" / "Orvi43.col"; }
  std::string ReadColorFile() const {
    std::ifstream in(ColorFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static QColor NameBox(TBaseForm& f, int k) {
    return NameBoxColor(NameEdits(f)[static_cast<std::size_t>(k - 1)]);
  }
  static QColor WindowColour(const QWidget* w) { return w->palette().color(QPalette::Window); }
  static QColor Face() { return QApplication::palette().color(QPalette::Button); }
  static QGroupBox* Group(TBaseForm& f) { return f.findChild<QGroupBox*>("GroupBoxColor"); }
  // The name-colour bars of the channel-colour page: red, green, blue.
  static std::array<QScrollBar*, 3> ColorBars(const ColorEditPage& page) {
    return {page.findChild<QScrollBar*>("ScrollBar31"), page.findChild<QScrollBar*>("ScrollBar32"),
            page.findChild<QScrollBar*>("ScrollBar33")};
  }
};

}  // namespace

TEST_F(Colors, FirstStartCreatesTheColourFileReportsItAndPaintsTheStartUpPlanes) {
  TBaseForm& f = Start();
  EXPECT_EQ(StatusPanel0(f)->text(), "Файл -Color- не найден  Нет файла кодера");
  const std::string bytes = ReadColorFile();
  ASSERT_EQ(bytes.size(), ColorFileBytes);
  const struct { std::size_t from, to; unsigned char value; } regions[] = {
      {0, 512, 230}, {512, 1024, 238}, {1024, 1536, 245}, {1536, ColorFileBytes, 0}};
  for (const auto& r : regions)
    for (std::size_t i = r.from; i < r.to; ++i) ASSERT_EQ(static_cast<unsigned char>(bytes[i]), r.value) << i;
  for (int k : {1, 27}) EXPECT_EQ(NameBox(f, k), QColor(230, 238, 245)) << k;

  f.TimerDataDmxToDspTimer();  // every strip: picture 0 (the white disc) and a black mark
  for (int k = 1; k <= 27; ++k) {
    EXPECT_EQ(StripImages(f)[static_cast<std::size_t>(k - 1)]->Picture(), 0) << k;
    EXPECT_EQ(StripShapes(f)[static_cast<std::size_t>(k - 1)]->Color(), QColor(0, 0, 0)) << k;
  }
}

TEST_F(Colors, AStoredColourFileIsLoadedAtStartAndWrittenBackAtShutDown) {
  ConsoleState stored;
  stored.NameColorR.fill(10);
  stored.NameColorG.fill(20);
  stored.NameColorB.fill(30);
  stored.NameColorR[5] = 99;
  stored.HintImage[5] = 7;
  stored.SplitColorG[5] = 200;
  SaveColorEdit(stored, DefaultColorFilePath);

  TBaseForm& f = Start();
  EXPECT_FALSE(StatusPanel0(f)->text().contains(ColorFileMissingStatus));
  EXPECT_EQ(NameBox(f, 5), QColor(99, 20, 30));
  EXPECT_EQ(NameBox(f, 6), QColor(10, 20, 30));
  f.TimerDataDmxToDspTimer();
  EXPECT_EQ(StripImages(f)[4]->Picture(), 7);
  EXPECT_EQ(StripShapes(f)[4]->Color(), QColor(0, 200, 0));

  f.State().HintImage[300] = 42;  // entries no strip shows travel too
  ASSERT_TRUE(f.FormClose());
  EXPECT_EQ(static_cast<unsigned char>(ReadColorFile()[3584 + 300]), 42);
  EXPECT_EQ(static_cast<unsigned char>(ReadColorFile()[5]), 99);
}

TEST_F(Colors, AShortColourFileShowsTheIoErrorAndKeepsTheStartUpColours) {
  std::ofstream(ColorFile(), std::ios::binary) << std::string(ColorFileBytes - 128, '\x05');
  TBaseForm& f = Start();
  ASSERT_EQ(dialogs.Texts(Kind::Error).size(), 1u);
  EXPECT_EQ(f.State().NameColorR[1], 230);
  EXPECT_EQ(f.State().HintImage[1], 0);
  EXPECT_EQ(ReadColorFile().size(), ColorFileBytes - 128);  // the bad file is not replaced
}

TEST_F(Colors, DoubleClickingANameBoxMakesTheBarsEditThatChannelsNameColour) {
  TBaseForm& f = Start();
  ColorEditPage& page = *ColorEdit(f);
  const std::array<QScrollBar*, 3> bars = ColorBars(page);
  auto* preview = page.findChild<StripMark*>("ShapeCltrey");
  auto* label = page.findChild<QLabel*>("LabelEditColor");
  // Before any double click the bars edit channel 0, which no box shows.
  bars[0]->setValue(150);
  EXPECT_EQ(f.State().NameColorR[0], 150);
  for (int k = 1; k <= 27; ++k) ASSERT_EQ(NameBox(f, k), QColor(230, 238, 245)) << k;
  EXPECT_EQ(preview->Color(), QColor(150, 196, 196));

  ScrolbarVertPos(f)->setValue(10);
  f.State().NameColorG[13] = 50;  // below the bars' range
  f.show();
  QTest::mouseDClick(NameEdits(f)[2], Qt::LeftButton);  // strip 3 = channel 13
  EXPECT_EQ(page.SelectedChannel(), 13);
  EXPECT_EQ(label->text(), "13");
  EXPECT_EQ(bars[0]->value(), 230);
  EXPECT_EQ(bars[1]->value(), 128);
  EXPECT_EQ(f.State().NameColorG[13], 128);  // the bar's minimum is stored back
  EXPECT_EQ(NameBox(f, 3), QColor(230, 128, 245));

  bars[0]->setValue(200);
  EXPECT_EQ(NameBox(f, 3), QColor(200, 128, 245));
  EXPECT_EQ(f.State().NameColorR[13], 200);
  EXPECT_EQ(preview->Color(), QColor(200, 128, 245));

  // After "OFF" the bars only move the preview.
  QTest::mouseClick(page.findChild<vcl::SpeedButton*>("SpeedButton21"), Qt::LeftButton);
  EXPECT_EQ(page.SelectedChannel(), ColorSelNone);
  EXPECT_EQ(label->text(), "Нет выбора");
  bars[2]->setValue(130);
  EXPECT_EQ(preview->Color(), QColor(200, 128, 130));
  EXPECT_EQ(f.State().NameColorB[13], 245);
  EXPECT_EQ(NameBox(f, 3), QColor(200, 128, 245));
}

TEST_F(Colors, TheStripEditorSetsOneChannelsPictureAndMark) {
  TBaseForm& f = Start();
  ColorEditPage& page = *ColorEdit(f);
  auto* label = page.findChild<QLabel*>("LabelEditColor");
  auto* picture = page.findChild<QScrollBar*>("ScrollBar36");
  page.findChild<QScrollBar*>("ScrollBar35")->setValue(4);
  EXPECT_EQ(label->text(), "Канал: 4 - N: 0");
  EXPECT_EQ(picture->value(), 0);  // choosing a channel leaves the picture bar

  const struct { int n; int shown; } pictures[] = {{5, 5}, {141, 141}, {200, -1}, {142, -1}, {0, 0}};
  for (const auto& p : pictures) {
    picture->setValue(p.n);
    EXPECT_EQ(f.State().HintImage[4], p.n);
    EXPECT_EQ(label->text(), "Канал: 4 - N: " + QString::number(p.n));
    f.TimerDataDmxToDspTimer();
    EXPECT_EQ(StripImages(f)[3]->Picture(), p.shown) << p.n;
  }

  // "OFF": keep the name colours.
  QTest::mouseClick(page.findChild<vcl::SpeedButton*>("SpeedButton21"), Qt::LeftButton);
  ColorBars(page)[0]->setValue(140);
  ColorBars(page)[1]->setValue(150);
  ColorBars(page)[2]->setValue(160);
  QTest::mouseClick(page.findChild<vcl::SpeedButton*>("SpeedButton22"), Qt::LeftButton);
  f.TimerDataDmxToDspTimer();
  for (int k = 1; k <= 27; ++k) {
    EXPECT_EQ(StripShapes(f)[static_cast<std::size_t>(k - 1)]->Color(), k == 4 ? QColor(140, 150, 160) : QColor(0, 0, 0)) << k;
    EXPECT_EQ(NameBox(f, k), QColor(230, 238, 245)) << k;
  }
}

TEST_F(Colors, TheClearsAskFirstAndOnYesRewriteTheirPlanes) {
  TBaseForm& f = Start();
  ConsoleState& st = f.State();
  struct Case {
    const char* item;
    const char* question;
    std::array<std::uint8_t, DisplayPlaneSize> ConsoleState::*plane;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"itemColor", "Очистить цвета имен каналов?", &ConsoleState::NameColorB, 255},
      {"itemGrafHint", "Очистить графическую подсказку каналов?", &ConsoleState::HintImage, NoHintImage},
      {"itemColSplit", "Очистить цветовые границы каналов?", &ConsoleState::SplitColorG, 197},
  };
  for (const Case& c : cases) {
    QAction* item = f.findChild<QAction*>(c.item);
    ASSERT_NE(item, nullptr) << c.item;
    (st.*c.plane)[7] = 3;
    dialogs.Clear();
    dialogs.AnswerYesNo(vcl::Answer::No);
    item->trigger();
    EXPECT_EQ(dialogs.Texts(Kind::AskYesNo), std::vector<QString>{c.question});
    EXPECT_EQ((st.*c.plane)[7], 3) << c.item;
    dialogs.AnswerYesNo(vcl::Answer::Yes);
    item->trigger();
    EXPECT_EQ((st.*c.plane)[7], c.value) << c.item;
    EXPECT_EQ((st.*c.plane)[510], c.value) << c.item;
  }
  // The refresh after the clear shows white name boxes; the monitor shows no picture and marks in
  // the window colour (the empty show's 190, 197, 190).
  EXPECT_EQ(NameBox(f, 7), QColor(255, 255, 255));
  f.TimerDataDmxToDspTimer();
  EXPECT_EQ(StripImages(f)[6]->Picture(), -1);
  EXPECT_EQ(StripShapes(f)[6]->Color(), QColor(190, 197, 190));
}

TEST_F(Colors, TheEditorsBarsAreNamedAndTheirButtonsLookLikeButtons) {
  TBaseForm& f = StartShown();
  PageControlInput(f)->setCurrentWidget(Options(f));
  PageControlTemp(f)->setCurrentWidget(ColorEdit(f));
  QApplication::processEvents();
  // Each window-colour bar stands under its component's letter and is tall enough to aim with.
  const char* letters[] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    QScrollBar* bar = WindowColourBars(f)[std::size_t(i)];
    EXPECT_GE(bar->height(), 160) << letters[i];
    auto* letter = Group(f)->findChild<QLabel*>(QString("LabelComponent") + letters[i]);
    ASSERT_NE(letter, nullptr) << letters[i];
    EXPECT_EQ(letter->text(), letters[i]);
    const QRect l(letter->mapTo(Group(f), QPoint(0, 0)), letter->size());
    const QRect b(bar->mapTo(Group(f), QPoint(0, 0)), bar->size());
    EXPECT_LE(l.bottom(), b.top()) << letters[i];
    EXPECT_TRUE(l.left() <= b.center().x() && b.center().x() <= l.right()) << letters[i];
  }
  // On the channel-colour page, a caption before each of the two choice bars.
  auto captionBefore = [&](QScrollBar* bar) {
    for (QLabel* label : ColorEdit(f)->findChildren<QLabel*>()) {
      const QRect lr(label->mapTo(ColorEdit(f), QPoint(0, 0)), label->size());
      const QRect br(bar->mapTo(ColorEdit(f), QPoint(0, 0)), bar->size());
      if (lr.right() < br.left() && lr.top() <= br.center().y() && br.center().y() <= lr.bottom())
        return label->text();
    }
    return QString();
  };
  EXPECT_EQ(captionBefore(ColorEdit(f)->findChild<QScrollBar*>("ScrollBar35")), "Канал");
  EXPECT_EQ(captionBefore(ColorEdit(f)->findChild<QScrollBar*>("ScrollBar36")), "Картинка");
  auto* off = ColorEdit(f)->findChild<vcl::SpeedButton*>("SpeedButton21");
  auto* setColor = ColorEdit(f)->findChild<vcl::SpeedButton*>("SpeedButton22");
  for (vcl::SpeedButton* b : {off, setColor})
    EXPECT_FALSE(b->autoRaise()) << b->text().toStdString();  // a raised panel, not flat text
  EXPECT_EQ(off->text(), "OFF");
  EXPECT_EQ(setColor->text(), "setColor");
}

TEST_F(Colors, TheWindowColourFollowsCells138To141AndItsControls) {
  TBaseForm& f = Start();
  ConsoleState& st = f.State();
  EXPECT_TRUE(CheckBoxColorZamok(f)->isChecked());
  EXPECT_EQ(WindowColourBars(f)[0]->value(), 190);
  EXPECT_EQ(WindowColourBars(f)[1]->value(), 197);
  EXPECT_EQ(WindowColourBars(f)[2]->value(), 190);
  EXPECT_EQ(WindowColour(&f), QColor(190, 197, 190));

  CheckBoxColorZamok(f)->setChecked(false);
  EXPECT_EQ(st.Cell(HdrColorOnPos), 0);
  EXPECT_EQ(WindowColour(&f), Face());
  EXPECT_EQ(WindowColour(Group(f)), QColor(190, 197, 190));  // the group keeps the colour
  CheckBoxColorZamok(f)->setChecked(true);
  EXPECT_EQ(st.Cell(HdrColorOnPos), 1);
  EXPECT_EQ(WindowColour(&f), QColor(190, 197, 190));

  WindowColourBars(f)[2]->setValue(20);
  EXPECT_EQ(st.Cell(HdrColorBPos), 20);
  EXPECT_EQ(WindowColour(&f), QColor(190, 197, 20));
  EXPECT_EQ(WindowColour(Group(f)), QColor(190, 197, 20));

  // A switch value other than 0 and 1 leaves the box but colours the window.
  st.Cell(HdrColorOnPos) = 2;
  CheckBoxColorZamok(f)->blockSignals(true);
  CheckBoxColorZamok(f)->setChecked(false);
  CheckBoxColorZamok(f)->blockSignals(false);
  f.ReturnPageControlAll();
  EXPECT_FALSE(CheckBoxColorZamok(f)->isChecked());
  EXPECT_EQ(WindowColour(&f), QColor(190, 197, 20));
}

TEST_F(Colors, DisabledTextsStayReadableAndDimOnEveryWindowColour) {
  TBaseForm& f = StartShown(true);
  f.ModePlay();  // the menu "Сцены" is disabled while playing
  QMenuBar* bar = f.menuBar();
  QMenu* scenes = f.findChild<QMenu*>("EditItem");
  ASSERT_FALSE(scenes->isEnabled());
  const std::array<QScrollBar*, 3> bars = WindowColourBars(f);
  const QColor colours[] = {{190, 197, 190}, {255, 255, 255}, {0, 0, 0},   {128, 128, 128}, {118, 118, 118},
                            {255, 0, 0},     {0, 0, 255},     {0, 255, 0}, {200, 200, 20},  {60, 40, 90}};
  for (const QColor& c : colours) {
    for (int i = 0; i < 3; ++i) bars[std::size_t(i)]->setValue(i == 0 ? c.red() : i == 1 ? c.green() : c.blue());
    const std::string name = c.name().toStdString();
    for (const QWidget* widget : {static_cast<const QWidget*>(&f), static_cast<const QWidget*>(bar),
                                  static_cast<const QWidget*>(Group(f))}) {
      const QPalette p = widget->palette();
      ASSERT_EQ(p.color(QPalette::Window), c) << name;
      for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        const double disabled = ContrastRatio(p.color(QPalette::Disabled, role), c);
        const double enabled = ContrastRatio(p.color(QPalette::Active, role), c);
        EXPECT_GE(disabled, 3.0) << name << " role " << role;
        // Dimmer than enabled text wherever that text itself reads well on this colour.
        if (enabled >= 4.5) {
          EXPECT_LT(disabled, enabled - 1.0) << name << " role " << role;
        }
      }
    }
    // As painted: the disabled title stands out from the window colour.
    const QImage title = bar->grab(bar->actionGeometry(scenes->menuAction())).toImage();
    double best = 1;
    for (int y = 0; y < title.height(); ++y)
      for (int x = 0; x < title.width(); ++x) best = std::max(best, ContrastRatio(title.pixelColor(x, y), c));
    EXPECT_GE(best, 3.0) << name;
  }
}

TEST_F(Colors, OpeningAShowWithTheColourSwitchOffUnticksItAndShowsTheFace) {
  ShowData show;
  ClearShowData(show);
  show.ShowMemory[HdrColorOnPos] = 0;
  show.ShowMemory[HdrColorRPos] = 11;
  const fs::path file = dir_ / "off.orv";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(show.ShowMemory.data()), ShowFileSize);

  TBaseForm& f = Start();
  dialogs.AnswerFile(QString::fromStdString(file.string()));
  f.OpenItemClick();
  EXPECT_FALSE(CheckBoxColorZamok(f)->isChecked());
  EXPECT_EQ(WindowColourBars(f)[0]->value(), 11);
  EXPECT_EQ(WindowColour(&f), Face());
  EXPECT_EQ(WindowColour(Group(f)), QColor(11, 197, 190));
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  f.NewItemClick();  // the empty show puts the colour back on
  EXPECT_TRUE(CheckBoxColorZamok(f)->isChecked());
  EXPECT_EQ(WindowColour(&f), QColor(190, 197, 190));
}

TEST_F(Colors, ThePictureListIsFixedAndStripsIgnoreOutOfRangeCalls) {
  const std::vector<QImage>& list = ImageListGobo();
  ASSERT_EQ(list.size(), std::size_t(HintImageCount));
  const QImage& disc = list[0];
  EXPECT_EQ(disc.size(), QSize(16, 16));
  EXPECT_EQ(disc.pixelColor(8, 8), QColor(255, 255, 255));
  EXPECT_EQ(disc.pixelColor(0, 0).alpha(), 0);  // transparent outside the disc
  for (std::size_t n = 0; n < list.size(); ++n) {
    ASSERT_EQ(list[n].size(), QSize(16, 16)) << n;
    ASSERT_TRUE(list[n].hasAlphaChannel()) << n;
  }

  TBaseForm& f = Start();
  for (int k : {0, 28, -1, 1000}) {
    Faders(f)->SetGobo(k, 5);
    Faders(f)->ShapeColor(k, 1, 2, 3);
  }
  Faders(f)->SetGobo(27, 9);
  Faders(f)->ShapeColor(1, 1, 2, 3);
  EXPECT_EQ(StripImages(f)[26]->Picture(), 9);
  EXPECT_EQ(StripShapes(f)[0]->Color(), QColor(1, 2, 3));
}

namespace {

// A picture as seen at a glance: each pixel the mean of the 3 x 3 pixels around it, so a thin
// edge, a turned tip or one more point of a star counts for little and the shape's mass for much.
QImage AtAGlance(const QImage& shown) {
  QImage out(shown.size(), QImage::Format_RGB32);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = std::clamp(x + dx, 0, shown.width() - 1), sy = std::clamp(y + dy, 0, shown.height() - 1);
          const QColor c = shown.pixelColor(sx, sy);
          r += c.red(), g += c.green(), b += c.blue(), ++n;
        }
      out.setPixelColor(x, y, QColor(r / n, g / n, b / n));
    }
  return out;
}

// How many pixels of two pictures seen at a glance differ clearly in some colour.
int ClearlyDifferentPixels(const QImage& a, const QImage& b) {
  constexpr int ClearStep = 64;
  int pixels = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
      pixels += std::max({std::abs(ca.red() - cb.red()), std::abs(ca.green() - cb.green()),
                          std::abs(ca.blue() - cb.blue())}) >= ClearStep;
    }
  return pixels;
}

}  // namespace

TEST_F(Colors, PicturesTellApartAsTheStripShowsThem) {
  TBaseForm& f = StartShown(true);
  // Each picture as strip 1 shows it: its cell of the window, on the page's own colour.
  QWidget* cell = StripImages(f)[0];
  std::vector<QImage> shown, glance;
  for (int n = 0; n < HintImageCount; ++n) {
    Faders(f)->SetGobo(1, static_cast<std::uint8_t>(n));
    shown.push_back(f.grab(QRect(cell->mapTo(&f, QPoint(0, 0)), cell->size())).toImage().convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(shown.back().size(), QSize(22, 18)) << n;
    glance.push_back(AtAGlance(shown.back()));
  }
  // Every two differ clearly in a good number of pixels, not in a few edge pixels or faint shades.
  constexpr int PixelsApart = 12;
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_GE(ClearlyDifferentPixels(shown[i], shown[j]), PixelsApart) << "pictures " << i << " and " << j;
  // Pictures of one kind that an operator picks between (stars, petals, half discs and their shutter
  // symbols, rings and the iris) still differ once their fine detail is lost at a glance.
  constexpr int PixelsAtAGlance = 49;
  const std::pair<int, int> alike[] = {{42, 43}, {42, 45}, {42, 46}, {43, 45}, {43, 46}, {45, 46},
                                       {73, 74}, {44, 75}, {66, 113}, {65, 112}, {62, 115}};
  for (const auto& [a, b] : alike)
    EXPECT_GE(ClearlyDifferentPixels(glance[std::size_t(a)], glance[std::size_t(b)]), PixelsAtAGlance)
        << "pictures " << a << " and " << b;
}
