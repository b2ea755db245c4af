// Return and keypad Enter on the focused button, sent as the window system sends keys (to the
// window, which hands them to its focus widget), offscreen.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include "vcl/vcl_buttons.h"
#include "vcl/vcl_dialogs.h"

namespace {

// A plain window (no dialog, so Qt gives its buttons no Return of their own) with a push button
// and a tool button.
struct Window {
  QWidget window;
  QPushButton* push = new QPushButton("Push", &window);
  QToolButton* tool = new QToolButton(&window);
  int pushClicks = 0, toolClicks = 0;

  Window() {
    tool->setGeometry(100, 0, 80, 24);
    tool->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(push, &QPushButton::clicked, [this] { ++pushClicks; });
    QObject::connect(tool, &QToolButton::clicked, [this] { ++toolClicks; });
    vcl::ReturnClicksFocusedButton(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void Press(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    focus->setFocus();
    QTest::keyClick(window.windowHandle(), key, modifiers);
  }
};

TEST(ReturnOnTheFocusedButton, ClicksThatButtonOnly) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool clicks;
  } cases[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, true},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
      {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
      {"Shift+Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false},
  };
  for (const Case& c : cases) {
    Window w;
    w.Press(w.tool, c.key, c.modifiers);
    EXPECT_EQ(w.toolClicks, c.clicks ? 1 : 0) << c.name;
    EXPECT_EQ(w.pushClicks, 0) << c.name;
    w.Press(w.push, c.key, c.modifiers);
    EXPECT_EQ(w.pushClicks, c.clicks ? 1 : 0) << c.name;
    EXPECT_EQ(w.toolClicks, c.clicks ? 1 : 0) << c.name;
  }
}

TEST(ReturnOnTheFocusedButton, AHeldKeyClicksOnceAndADisabledButtonNotAtAll) {
  Window w;
  w.Press(w.push, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), /*autorep=*/true);
  QApplication::sendEvent(w.push, &repeat);
  EXPECT_EQ(w.pushClicks, 1);
  w.push->setFocus();
  w.push->setEnabled(false);
  QTest::keyClick(w.push, Qt::Key_Return);
  EXPECT_EQ(w.pushClicks, 1);
}

// The console's message boxes: Return answers with the button that has the focus, not only with
// the default one.
TEST(ReturnOnTheFocusedButton, AnswersAMessageBoxWithTheFocusedButton) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    bool pressed = false;
    QObject round;  // the timers end with this round
    QTimer::singleShot(0, &round, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      QApplication::setActiveWindow(box);
      box->button(QMessageBox::No)->setFocus();
      QTest::keyClick(box->windowHandle(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      pressed = true;
    });
    // Nothing else may leave the box waiting: it is closed with Yes after a while.
    QTimer::singleShot(5000, &round, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Yes)->click();
    });
    vcl::QtDialogs qt;
    EXPECT_EQ(qt.AskYesNo(nullptr, "Save?", vcl::BoxKind::Confirmation), vcl::Answer::No) << key;
    EXPECT_TRUE(pressed);
  }
}

}  // namespace
