/*
 * Checks that RouteWheelToWindow hands wheel turns over child scroll bars and spin fields to the
 * top window, leaving their values unchanged. A list's own scroll bar is the exception and still
 * scrolls its list. Window records each vertical angle delta it receives, and Wheel sends one
 * synthetic event straight to a chosen child.
 */
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "vcl/vcl_spinedit.h"
#include "vcl/vcl_wheel.h"

namespace {

// A main window that records the wheel deltas it is given.
class Window : public QWidget {
 public:
  std::vector<int> deltas;

 protected:
  void wheelEvent(QWheelEvent* e) override { deltas.push_back(e->angleDelta().y()); }
};

void Wheel(QWidget* target, int delta) {
  const QPointF local(2, 2);
  // Only the vertical angle delta is set: 120 is one notch, and the pixel delta is empty.
  QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

TEST(WheelRouting, ChildBarsAndSpinFieldsLeaveTheWheelToTheWindow) {
  Window window;
  window.resize(400, 300);
  auto* bar = new QScrollBar(Qt::Vertical, &window);
  bar->setRange(0, 228);
  bar->setValue(50);
  vcl::RouteWheelToWindow(&window);
  // A doubled route would record 120 twice for the first wheel.
  vcl::RouteWheelToWindow(&window);  // a second call must not double the events
  // This checks that routing still covers children added later and nested one level deeper.
  auto* group = new QWidget(&window);  // created after the routing, one level deeper
  auto* spin = new QSpinBox(group);
  spin->setValue(5);
  auto* edit = new vcl::SpinEdit(group);
  edit->SetRange(1, 10);
  edit->SetValue(4);
  window.show();

  Wheel(bar, 120);
  Wheel(spin, -120);
  Wheel(edit, 360);
  EXPECT_EQ(window.deltas, (std::vector<int>{120, -120, 360}));
  EXPECT_EQ(bar->value(), 50);
  EXPECT_EQ(spin->value(), 5);
  EXPECT_EQ(edit->Value(), 4);
}

TEST(WheelRouting, ListScrollBarStillScrollsItsList) {
  Window window;
  auto* list = new QListWidget(&window);
  for (int i = 0; i < 200; ++i) list->addItem(QString::number(i));
  list->resize(100, 100);
  vcl::RouteWheelToWindow(&window);
  window.show();
  Wheel(list->verticalScrollBar(), -120);
  EXPECT_GT(list->verticalScrollBar()->value(), 0);
  // An empty list shows that the scroll bar consumed the event itself.
  EXPECT_TRUE(window.deltas.empty());
}

}  // namespace
