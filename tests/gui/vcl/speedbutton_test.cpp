/*
 * Checks how three speed buttons sharing one group decide which button stays down, and when their
 * handlers run. The fixture builds each button in SetUp, adds it to the group and gives it a
 * handler that counts into its own slot of clicks. Tests then send real mouse events to the shown
 * window through QTest. Down() reads the three down states in index order, so one comparison
 * checks the whole row.
 */
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "vcl/vcl_speedbutton.h"

namespace {

// Three grouped buttons in a shown window, counting their handlers.
struct ButtonRow : testing::Test {
  QWidget window;
  vcl::SpeedButton* b[3];
  int clicks[3] = {0, 0, 0};
  vcl::SpeedButtonGroup* group = new vcl::SpeedButtonGroup(&window);

  void SetUp() override {
    window.resize(300, 60);
    for (int i = 0; i < 3; ++i) {
      b[i] = new vcl::SpeedButton(&window);
      // The buttons sit at x = 10, 70 and 130, each 50 wide, so they do not overlap and all fit
      // inside the 300-pixel window.
      b[i]->setGeometry(10 + 60 * i, 10, 50, 30);
      // The lambda copies i, so each button's handler bumps only its own counter.
      b[i]->SetOnClick([this, i] { ++clicks[i]; });
      group->Add(b[i]);
    }
    window.show();
  }
  void Click(int i, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(b[i], button); }
  std::vector<bool> Down() const { return {b[0]->Down(), b[1]->Down(), b[2]->Down()}; }
};

TEST_F(ButtonRow, RadioGroupRunsHandlersOnUserClicksOnly) {
  b[1]->SetDown(true);  // from code: no handler
  EXPECT_EQ(Down(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(clicks[1], 0);

  Click(0);
  EXPECT_EQ(Down(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(clicks[0], 1);
  EXPECT_EQ(clicks[1], 0);

  Click(0);  // the down button stays down, its handler runs again
  EXPECT_EQ(Down(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(clicks[0], 2);

  // Without AllowAllUp, the test expects the group to refuse to raise its only down button.
  b[0]->SetDown(false);  // exactly one stays down
  EXPECT_TRUE(b[0]->Down());
  EXPECT_EQ(group->DownButton(), b[0]);
}

TEST_F(ButtonRow, AllowAllUpRaisesTheDownButtonOnItsClick) {
  group->SetAllowAllUp(true);
  Click(2);
  EXPECT_EQ(Down(), (std::vector<bool>{false, false, true}));
  Click(2);
  EXPECT_EQ(Down(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(clicks[2], 2);
  EXPECT_EQ(group->DownButton(), nullptr);
}

TEST_F(ButtonRow, RightPressReportsMouseDownWithoutClick) {
  Qt::MouseButton pressed = Qt::NoButton;
  b[2]->SetOnMouseDown([&](Qt::MouseButton button) { pressed = button; });
  // QTest::mouseClick sends both a press and a release with the right button.
  Click(2, Qt::RightButton);
  EXPECT_EQ(pressed, Qt::RightButton);
  EXPECT_EQ(clicks[2], 0);
  EXPECT_FALSE(b[2]->Down());
}

TEST_F(ButtonRow, DoubleClickOnDownButtonRunsItsHandler) {
  int doubles = 0;
  b[0]->SetOnDoubleClick([&] { ++doubles; });
  Click(0);  // the first click of a double click puts it down
  QTest::mouseDClick(b[0], Qt::LeftButton);
  EXPECT_EQ(doubles, 1);
  EXPECT_TRUE(b[0]->Down());
}

}  // namespace
