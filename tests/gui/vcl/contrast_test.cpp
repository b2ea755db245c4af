// The readable-text rule and the style that applies it, on small windows of known colours.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "vcl/vcl_contrast.h"
#include "vcl/vcl_speedbutton.h"

namespace {

using vcl::ContrastRatio;

TEST(ReadableText, KeepsAReadableInkAndMovesAnotherPastTheRatioKeepingItsHue) {
  struct Case {
    QColor ink, under;
    bool kept;
    int hue;  // the channel that stays the strongest: 0 red, 2 blue, -1 any
  } cases[] = {
      {Qt::black, QColor(190, 197, 190), true, -1},     // the standard colour
      {QColor(0, 0, 128), QColor(190, 197, 190), true, -1},
      {Qt::black, QColor(40, 40, 60), false, -1},       // a dark window: black turns light
      {QColor(255, 0, 0), QColor(40, 40, 60), false, 0},  // red stays red, lighter
      {QColor(255, 0, 0), QColor(190, 197, 190), false, 0},  // and darker on a light window
      {QColor(0, 0, 128), QColor(40, 40, 60), false, 2},
      {Qt::black, QColor(0, 128, 128), false, -1},      // 4.4 on teal is not enough
      {Qt::white, QColor(255, 255, 0), false, -1},
      {Qt::black, QColor(118, 118, 118), true, -1},     // mid grey: only black reaches it
      {Qt::white, QColor(118, 118, 118), true, -1},
      {QColor(128, 128, 128), QColor(118, 118, 118), false, -1},
  };
  for (const Case& c : cases) {
    const std::string what = c.ink.name().toStdString() + " on " + c.under.name().toStdString();
    const QColor r = vcl::ReadableText(c.ink, c.under, true);
    EXPECT_GE(ContrastRatio(r, c.under), vcl::TextContrast) << what;
    EXPECT_EQ(r == c.ink, c.kept) << what;
    if (c.hue == 0) {
      EXPECT_GT(r.red(), std::max(r.green(), r.blue()) + 40) << what;
    } else if (c.hue == 2) {
      EXPECT_GT(r.blue(), std::max(r.red(), r.green()) + 40) << what;
    }
  }
}

TEST(ReadableText, DisabledTextsReachTheirRatioAndStayDimmerThanEnabledOnes) {
  for (const QColor under : {QColor(40, 40, 60), QColor(190, 197, 190), QColor(0, 0, 255), QColor(255, 255, 255)}) {
    const QColor disabled = vcl::ReadableText(QColor(120, 120, 120), under, false);
    const QColor enabled = vcl::ReadableText(QColor(120, 120, 120), under, true);
    EXPECT_GE(ContrastRatio(disabled, under), vcl::DisabledTextContrast) << under.name().toStdString();
    EXPECT_LT(ContrastRatio(disabled, under), ContrastRatio(enabled, under)) << under.name().toStdString();
  }
}

// The contrast of the pixel of `area` of `w`'s window picture that stands out most from `under`.
double Painted(QWidget* w, const QColor& under, QRect area = {}) {
  QWidget* window = w->window();
  const QImage picture = window->grab().toImage();
  if (area.isNull()) area = w->rect();
  const QRect r(w->mapTo(window, area.topLeft()), area.size());
  double best = 1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) best = std::max(best, ContrastRatio(picture.pixelColor(x, y), under));
  return best;
}

TEST(ReadableStyle, TextsAndGlyphsOnADarkWindowAreDrawnLight) {
  ASSERT_NE(dynamic_cast<vcl::ReadableStyle*>(QApplication::style()), nullptr);
  const QColor dark(40, 40, 60);
  QWidget window;
  QPalette p = window.palette();
  p.setColor(QPalette::Window, dark);
  window.setPalette(p);
  window.setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(&window);
  auto* group = new QGroupBox("Конвейр потоков Шоу ", &window);
  auto* inGroup = new QVBoxLayout(group);
  auto* label = new QLabel("Клавиатура", group);
  auto* red = new QLabel("No job", group);
  red->setStyleSheet("color: red;");
  auto* box = new QCheckBox("Вкл", group);
  // A flat button with a caption in a colour of its own, and one with a dark glyph.
  auto* slot = new vcl::SpeedButton(group);
  slot->setText("(пусто)");
  QPalette navy = slot->palette();
  navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
  slot->setPalette(navy);
  QPixmap glyph(16, 16);
  glyph.fill(Qt::transparent);
  QPainter(&glyph).fillRect(4, 4, 8, 8, QColor(30, 30, 30));
  auto* transport = new vcl::SpeedButton(group);
  transport->setIcon(QIcon(glyph));
  // A raised button keeps its dark text on its light face.
  auto* push = new QPushButton("OK", &window);
  for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(red), static_cast<QWidget*>(box),
                     static_cast<QWidget*>(slot), static_cast<QWidget*>(transport)})
    inGroup->addWidget(w);
  layout->addWidget(group);
  layout->addWidget(push);
  window.show();

  for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(red), static_cast<QWidget*>(box),
                     static_cast<QWidget*>(slot), static_cast<QWidget*>(transport)})
    EXPECT_GE(Painted(w, dark), vcl::TextContrast) << w->metaObject()->className();
  QStyleOptionGroupBox o;
  o.initFrom(group);
  o.text = group->title();
  o.subControls = QStyle::SC_GroupBoxLabel;
  EXPECT_GE(Painted(group, dark, group->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, group)),
            vcl::TextContrast);
  const QColor face = push->palette().color(QPalette::Button);
  EXPECT_GE(Painted(push, face, push->rect().adjusted(4, 4, -4, -4)), vcl::TextContrast);
  // The palettes are left as they were set.
  EXPECT_EQ(slot->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
}

}  // namespace
