// Every text and glyph of every window, as painted, stands out from what lies beneath it, on any
// window colour.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "window/About.h"
#include "console_fixture.h"

using namespace orvi;

namespace {

// A text or glyph as painted: where it is in the window's picture, what it is, whether enabled.
struct Ink {
  QRect rect;  // in the window's coordinates
  std::string what;
  bool enabled;
};

std::string Describe(const QWidget* w, const QString& text) {
  const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  return (name + " \"" + text + "\"").toStdString();
}

// Every visible label, check box, radio button, group title, button, tab and menu bar item of
// `window`, by the part of it that holds its text or glyph.
std::vector<Ink> Inks(QWidget* window) {
  std::vector<Ink> inks;
  const auto add = [&](const QWidget* w, QRect local, const QString& text, bool enabled) {
    local &= w->rect();
    if (local.width() < 2 || local.height() < 2) return;
    inks.push_back({QRect(w->mapTo(window, local.topLeft()), local.size()), Describe(w, text), enabled});
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->window() != window) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (!label->text().trimmed().isEmpty()) add(label, label->contentsRect(), label->text(), label->isEnabled());
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton o;
      o.initFrom(box);
      if (!box->text().isEmpty())
        add(box, box->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, box), box->text(), box->isEnabled());
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
      QStyleOptionButton o;
      o.initFrom(radio);
      add(radio, radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, radio), radio->text(),
          radio->isEnabled());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // Inside the frame, where the caption and the picture are.
      if (!button->text().trimmed().isEmpty() || !button->icon().isNull())
        add(button, button->rect().adjusted(3, 3, -3, -3), button->text(), button->isEnabled());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      QStyleOptionGroupBox o;
      o.initFrom(group);
      o.text = group->title();
      o.subControls = QStyle::SC_GroupBoxLabel;
      if (!group->title().trimmed().isEmpty())
        add(group, group->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, group),
            group->title(), group->isEnabled());
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        add(tabs, tabs->tabRect(i).adjusted(3, 3, -3, -3), tabs->tabText(i), tabs->isTabEnabled(i));
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions())
        if (a->isVisible()) add(bar, bar->actionGeometry(a), a->text(), a->isEnabled());
    }
  }
  return inks;
}

// The contrast of the best-standing-out pixel of `part` against its commonest colour, the ground.
double PaintedContrast(const QImage& part) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < part.height(); ++y)
    for (int x = 0; x < part.width(); ++x) ++counts[part.pixel(x, y) | 0xff000000u];
  QRgb ground = 0;
  int most = 0;
  for (const auto& [rgb, n] : counts)
    if (n > most) most = n, ground = rgb;
  double best = 1;
  for (const auto& [rgb, n] : counts) best = std::max(best, ContrastRatio(QColor(rgb), QColor(ground)));
  return best;
}

// What does not read on `window` as painted now: enabled texts below 4.5, disabled ones below 3.
std::vector<std::string> Unreadable(QWidget* window) {
  const QImage picture = window->grab().toImage();
  const qreal ratio = picture.devicePixelRatio();
  std::vector<std::string> faults;
  for (const Ink& ink : Inks(window)) {
    const QRect scaled(ink.rect.topLeft() * ratio, ink.rect.size() * ratio);
    const double contrast = PaintedContrast(picture.copy(scaled));
    if (contrast < (ink.enabled ? 4.5 : 3.0))
      faults.push_back(ink.what + (ink.enabled ? "" : " (disabled)") + ": " + std::to_string(contrast));
  }
  return faults;
}

class Contrast : public Console {
 protected:
  static void SetWindowColour(TBaseForm& f, const QColor& c) {
    const std::array<QScrollBar*, 3> bars = WindowColourBars(f);
    bars[0]->setValue(c.red());
    bars[1]->setValue(c.green());
    bars[2]->setValue(c.blue());
  }
  // Shows page i of every tab widget of the main window (the last one of a shorter widget).
  static void ShowPages(TBaseForm& f, int i) {
    for (QTabWidget* tabs : f.findChildren<QTabWidget*>()) tabs->setCurrentIndex(std::min(i, tabs->count() - 1));
  }
  static int MostPages(const TBaseForm& f) {
    int most = 0;
    for (const QTabWidget* tabs : f.findChildren<QTabWidget*>()) most = std::max(most, tabs->count());
    return most;
  }
};

}  // namespace

TEST_F(Contrast, EveryTextAndGlyphOfTheMainWindowReadsOnEveryWindowColour) {
  TBaseForm& f = StartShown(true);
  Konveyr(f)->PaintSlot(3, true, "show.orv");  // an assigned slot too: navy, bold
  const QColor colours[] = {{190, 197, 190}, {40, 40, 60},  {255, 255, 255}, {0, 0, 0},    {128, 128, 128},
                            {118, 118, 118}, {255, 0, 0},   {0, 0, 255},     {0, 255, 0},  {200, 200, 20},
                            {60, 40, 90},    {0, 128, 128}, {255, 180, 0}};
  const QSize sizes[] = {f.size(), f.minimumSizeHint().expandedTo(f.minimumSize())};
  for (const QSize& size : sizes) {
    f.resize(size);
    for (const QColor& c : colours) {
      SetWindowColour(f, c);
      for (int page = 0; page < MostPages(f); ++page) {
        ShowPages(f, page);
        for (const std::string& fault : Unreadable(&f))
          ADD_FAILURE() << c.name().toStdString() << " page " << page << " " << size.width() << "x" << size.height()
                        << ": " << fault;
      }
    }
  }
}

TEST_F(Contrast, EveryTextAndGlyphOfTheOtherWindowsReadsOnTheirColours) {
  TBaseForm& f = StartShown(true);
  SetWindowColour(f, QColor(40, 40, 60));  // the main window's colour is not theirs
  StaticForm(f)->show();
  HandScanForm(f)->Open();
  TAboutForm about(&f);
  about.show();
  for (QWidget* w : {static_cast<QWidget*>(StaticForm(f)), static_cast<QWidget*>(HandScanForm(f)),
                     static_cast<QWidget*>(&about)}) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const std::vector<std::string> inks = [&] {
      std::vector<std::string> all;
      for (const Ink& ink : Inks(w)) all.push_back(ink.what);
      return all;
    }();
    EXPECT_GT(inks.size(), 2u) << w->objectName().toStdString();  // the search finds the window's texts
    for (const std::string& fault : Unreadable(w)) ADD_FAILURE() << w->objectName().toStdString() << ": " << fault;
  }
}
