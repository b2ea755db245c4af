#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "sysutils/sysutils.h"
#include "vcl/vcl_dialogs.h"
#include "vcl/vcl_timer.h"

namespace {

// Waits up to `ms` for `done`, processing events.
template <class F>
bool WaitFor(F done, int ms = 10000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QTest::qWait(5);
  return done();
}

TEST(VclTimer, SameIntervalAndReEnableKeepTheCountNewIntervalRestarts) {
  vcl::VclTimer t;
  t.SetInterval(10000);
  t.SetEnabled(true);
  QThread::msleep(150);
  t.SetInterval(10000);
  t.SetEnabled(true);
  // A restart would put the next tick a full 10 s away again.
  EXPECT_LE(t.RemainingMs(), 9860);

  t.SetInterval(20000);
  EXPECT_GT(t.RemainingMs(), 19000);

  t.SetEnabled(false);
  EXPECT_FALSE(t.Running());
  t.SetInterval(0);
  t.SetEnabled(true);
  EXPECT_FALSE(t.Running());  // enabled, but interval 0 gives no ticks
  t.SetInterval(5000);
  EXPECT_TRUE(t.Running());
}

TEST(VclTimer, HandlerThatDisablesItselfRunsOnce) {
  vcl::VclTimer t;
  int ticks = 0;
  t.SetOnTimer([&] {
    ++ticks;
    t.SetEnabled(false);
  });
  t.SetInterval(20);
  t.SetEnabled(true);
  ASSERT_TRUE(WaitFor([&] { return ticks > 0; }));
  // A timer started now for two periods fires after any further tick of `t`.
  QTimer later;
  later.setTimerType(Qt::PreciseTimer);
  later.setSingleShot(true);
  later.start(2 * 20);
  ASSERT_TRUE(WaitFor([&] { return !later.isActive(); }));
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(t.Enabled());
}

TEST(VclTimer, FailingHandlerShowsTheErrorAndKeepsTicking) {
  vcl::ScriptedDialogs dialogs;
  vcl::ScopedDialogs scope(dialogs);
  vcl::VclTimer t;
  int ticks = 0;
  t.SetOnTimer([&] {
    ++ticks;
    throw sysutils::EInOutError(3, "Path not found");
  });
  t.SetInterval(20);
  t.SetEnabled(true);
  ASSERT_TRUE(WaitFor([&] { return ticks >= 2; }));
  t.SetEnabled(false);
  const auto errors = dialogs.Texts(vcl::ScriptedDialogs::Kind::Error);
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Path not found");
}

// An error box or dialog runs a nested event loop inside the handler; the timer's own ticks in
// that loop must not start the handler again.
TEST(VclTimer, HandlerIsNotReenteredFromANestedLoop) {
  vcl::VclTimer t;
  int depth = 0, deepest = 0, ticks = 0;
  t.SetOnTimer([&] {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    if (ticks == 1) QTest::qWait(150);
    --depth;
  });
  t.SetInterval(10);
  t.SetEnabled(true);
  ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));
  t.SetEnabled(false);
  EXPECT_EQ(deepest, 1);
}

}  // namespace
