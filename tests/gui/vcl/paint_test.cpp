// The cheap drawing of scroll bars and of tab pages: the same pixels as Qt's own drawing, and a
// change on a page repaints no more than the page.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "vcl/vcl_opaquelabel.h"
#include "vcl/vcl_paintcount.h"
#include "vcl/vcl_pages.h"
#include "vcl/vcl_scrollbar.h"

namespace {

// Paints what is due now, as the window's next update request would.
void Flush(QWidget* window) {
  QApplication::processEvents();
  QEvent update(QEvent::UpdateRequest);
  QApplication::sendEvent(window, &update);
}

QImage Look(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(ScrollBarLook, EveryPositionLooksAsQtDrawsItAlsoAfterTheThumbMoved) {
  struct Case { Qt::Orientation o; int max, page, width, height; };
  const Case cases[] = {{Qt::Horizontal, 255, 10, 360, 16}, {Qt::Horizontal, 7, 2, 70, 16},
                        {Qt::Vertical, 228, 20, 16, 600}};
  for (const Case& c : cases) {
    QScrollBar plain(c.o);
    vcl::ScrollBar cheap(c.o);
    for (QScrollBar* b : {&plain, static_cast<QScrollBar*>(&cheap)}) {
      b->setRange(0, c.max);
      b->setPageStep(c.page);
      b->resize(c.width, c.height);
    }
    // The pictures are kept from the first paint on; the thumb goes to every place after it, and
    // back to the start.
    for (int step = 0; step <= c.max + 1; ++step) {
      const int v = step <= c.max ? step : 0;
      plain.setValue(v);
      cheap.setValue(v);
      ASSERT_TRUE(Look(&cheap) == Look(&plain)) << "max " << c.max << " at " << v;
    }
    // A new size, palette or state draws the groove anew.
    for (QScrollBar* b : {&plain, static_cast<QScrollBar*>(&cheap)}) {
      b->resize(c.width + 20, c.height + 4);
      QPalette p = b->palette();
      p.setColor(QPalette::Button, QColor(200, 120, 60));
      b->setPalette(p);
    }
    EXPECT_TRUE(Look(&cheap) == Look(&plain));
    plain.setEnabled(false);
    cheap.setEnabled(false);
    EXPECT_TRUE(Look(&cheap) == Look(&plain));
  }
}

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

struct TabWindow {
  QWidget window;
  QTabWidget* tabs = new QTabWidget(&window);
  QWidget* page = new QWidget;
  QLabel* label = new QLabel("0", page);
  QScrollBar* bar = new vcl::ScrollBar(Qt::Horizontal, page);
  explicit TabWindow(bool kept) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(label);
    pageLayout->addWidget(bar);
    pageLayout->addStretch(1);
    tabs->addTab(page, "One");
    tabs->addTab(new QLabel("other page"), "Two");
    if (kept) vcl::KeepRepaintsOnPages(tabs);
    window.resize(400, 300);
    window.show();
    Flush(&window);
  }
};

TEST(TabPages, LookAsBeforeAndAChangeOnAPageRepaintsNeitherTheTabWidgetNorTheWindow) {
  TabWindow plain(false), kept(true);
  EXPECT_TRUE(Look(&kept.window) == Look(&plain.window));

  PaintCounter outside;
  kept.window.installEventFilter(&outside);
  kept.tabs->installEventFilter(&outside);
  for (int i = 1; i <= 5; ++i) {
    kept.label->setText(QString::number(i * 1000));  // a longer text asks for a new layout
    kept.bar->setValue(i * 10);
    Flush(&kept.window);
  }
  EXPECT_EQ(outside.paints, 0);

  // The page still follows: the other page, a resize and the first page again look as before.
  for (TabWindow* w : {&plain, &kept}) {
    w->label->setText("5000");
    w->bar->setValue(50);
    w->tabs->setCurrentIndex(1);
    w->window.resize(420, 320);
    Flush(&w->window);
  }
  EXPECT_TRUE(Look(&kept.window) == Look(&plain.window));
  for (TabWindow* w : {&plain, &kept}) {
    w->tabs->setCurrentIndex(0);
    Flush(&w->window);
  }
  EXPECT_TRUE(Look(&kept.window) == Look(&plain.window));
}

TEST(TabPages, AFigureLabelLooksAsALabelWithEveryTextAndSparesThePageBeneath) {
  // The same page twice, one with plain labels, one with figure labels, red bold figures as on
  // the fader page (right-aligned, fixed size), and one left-aligned.
  struct FigureWindow {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    QWidget* page = new QWidget;
    std::vector<QLabel*> labels;
    explicit FigureWindow(bool figures) {
      auto* layout = new QVBoxLayout(&window);
      layout->addWidget(tabs);
      auto* pageLayout = new QVBoxLayout(page);
      for (Qt::Alignment a : {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter}) {
        QLabel* label = figures ? new vcl::FigureLabel("255", page) : new QLabel("255", page);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        vcl::SetTextColour(label, Qt::red);
        label->setFixedSize(label->fontMetrics().horizontalAdvance("255") + 6, label->sizeHint().height());
        label->setAlignment(a);
        label->setTextFormat(Qt::PlainText);
        pageLayout->addWidget(label);
        labels.push_back(label);
      }
      pageLayout->addStretch(1);
      tabs->addTab(page, "One");
      vcl::KeepRepaintsOnPages(tabs);
      window.resize(200, 150);
      window.show();
      Flush(&window);
    }
  };
  FigureWindow plain(false), figures(true);
  PaintCounter beneath;
  figures.page->installEventFilter(&beneath);
  for (int round = 0; round < 2; ++round) {  // the second round draws from the kept pictures
    for (int v = 0; v <= 255; ++v) {
      for (FigureWindow* w : {&plain, &figures}) {
        for (QLabel* l : w->labels) l->setText(QString::number(v));
        Flush(&w->window);
      }
      ASSERT_TRUE(Look(figures.page) == Look(plain.page)) << "round " << round << " at " << v;
    }
  }
  // After their first paint the figures cover themselves: the page beneath is not repainted for
  // them (the grabs above repaint it whole, so count only a plain change).
  beneath.paints = 0;
  for (QLabel* l : figures.labels) l->setText("7");
  Flush(&figures.window);
  EXPECT_EQ(beneath.paints, 0);
  // A disabled label follows too.
  for (FigureWindow* w : {&plain, &figures}) {
    for (QLabel* l : w->labels) l->setText("7");
    w->labels[0]->setEnabled(false);
    Flush(&w->window);
  }
  EXPECT_TRUE(Look(figures.page) == Look(plain.page));
}

TEST(TabPages, AnOpaqueLabelLooksAsALabelAndItsChangeRepaintsItAlone) {
  struct LabelWindow {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    QWidget* page = new QWidget;
    QLabel* label;
    explicit LabelWindow(bool opaque) {
      label = opaque ? new vcl::OpaqueLabel("Паузa = 0ч 0м 1с ", page) : new vcl::Label("Паузa = 0ч 0м 1с ", page);
      vcl::SetTextColour(label, QColor(128, 0, 128));
      auto* layout = new QVBoxLayout(&window);
      layout->addWidget(tabs);
      auto* pageLayout = new QVBoxLayout(page);
      pageLayout->addWidget(label);
      pageLayout->addStretch(1);
      tabs->addTab(page, "One");
      vcl::KeepRepaintsOnPages(tabs);
      window.resize(240, 120);
      window.show();
      Flush(&window);
    }
  };
  LabelWindow plain(false), opaque(true);
  PaintCounter beneath;
  opaque.page->installEventFilter(&beneath);
  for (const char* text : {"Паузa = 0ч 0м 2с ", "Паузa = 0ч 12м 59с ", "Паузa = 1ч 0м 0с "}) {
    beneath.paints = 0;
    for (LabelWindow* w : {&plain, &opaque}) {
      w->label->setText(QString::fromUtf8(text));
      Flush(&w->window);
    }
    EXPECT_EQ(beneath.paints, 0) << text;
    EXPECT_TRUE(Look(opaque.page) == Look(plain.page)) << text;
  }
}

TEST(PaintCount, EachSignalAppendsTheCountOfPaintEventsSoFar) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("paints." + std::to_string(::getpid()));
  ::setenv("ORVI_PAINT_COUNT", file.c_str(), 1);
  vcl::CountPaintsIfAsked(*qApp);
  ::unsetenv("ORVI_PAINT_COUNT");
  ASSERT_TRUE(std::filesystem::exists(file));  // its presence says the count runs
  auto lines = [&] {
    std::ifstream in(file);
    std::vector<long long> counts;
    for (std::string line; std::getline(in, line);) counts.push_back(std::stoll(line));
    return counts;
  };
  std::raise(SIGUSR1);
  QWidget w;
  w.resize(50, 50);
  w.show();
  Flush(&w);
  for (int i = 0; i < 3; ++i) w.repaint();
  std::raise(SIGUSR1);
  const std::vector<long long> counts = lines();
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_GE(counts[1] - counts[0], 3);
  std::filesystem::remove(file);
}

}  // namespace
