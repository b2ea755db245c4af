// The OLA output against a private olad: frames reach the universe as the tick posted them,
// the output finds olad again after a restart, a stalled or absent olad never holds the tick or
// the output's stop, and the status says each change once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "output/FrameMailbox.h"
#include "output/OlaOutput.h"
#include "private_olad.h"

using namespace orvi;
using namespace std::chrono_literals;
using olatest::Clock;

namespace {

// Frame k of a sequence: every slot differs from the frame before; slot 0 (the start code)
// carries a mark that must never reach OLA.
DmxLineArray Line(int k) {
  DmxLineArray line{};
  line[0] = 0x5A;
  for (int i = 1; i < DmxSlots; ++i) line[i] = static_cast<std::uint8_t>((k * 3 + i) & 0xFF);
  return line;
}

std::vector<std::uint8_t> Slots(const DmxLineArray& line) { return {line.begin() + 1, line.end()}; }

// Posts a new frame every 50 ms, as the tick does, until stopped.
class FakeTick {
 public:
  explicit FakeTick(FrameMailbox& box) : box_(box) {
    thread_ = std::thread([this] {
      for (int k = 1; !stop_.load(); ++k) {
        const auto start = Clock::now();
        box_.Post(Line(k), false, start);
        posted_.store(k);
        std::this_thread::sleep_until(start + 50ms);
      }
    });
  }
  ~FakeTick() {
    stop_ = true;
    thread_.join();
  }
  int Posted() const { return posted_.load(); }
  // Waits, 10 s at most, until `more` frames more have been posted; true when they were.
  bool WaitPosts(int more) const {
    const int target = Posted() + more;
    for (const auto end = Clock::now() + 10s; Posted() < target && Clock::now() < end;)
      std::this_thread::sleep_for(10ms);
    return Posted() >= target;
  }

 private:
  FrameMailbox& box_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> posted_{0};
};

// Waits until the output's status is `state`.
bool WaitState(const OlaOutput& out, OlaStatus::State state, Clock::duration limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (out.Status().state == state) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

class OlaOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!olatest::OladInstalled()) GTEST_SKIP() << "olad is not installed (Debian package ola)";
  }
  FrameMailbox box;
};

}  // namespace

TEST_F(OlaOutputTest, EveryFrameReachesTheUniverseWithoutItsStartCode) {
  olatest::PrivateOlad olad;
  ASSERT_TRUE(olad.Start()) << "olad did not start; its log is in " << olad.Folder();
  olatest::UniverseListener listener(olad.Port(), 7);
  ASSERT_TRUE(listener.WaitReady());
  OlaOutput out;
  out.Configure(7, olad.Port());
  out.Start(box);
  ASSERT_TRUE(WaitState(out, OlaStatus::State::Connected, 10s));
  EXPECT_EQ(OlaStatusText(out.Status()), "OLA: вселенная 7, подключено");
  // Frames posted one by one, each waited for: each arrives whole, 512 slots from slot 1.
  for (int k = 1; k <= 20; ++k) {
    box.Post(Line(k), k % 2 == 0, Clock::now());  // DEMO frames go to OLA too
    ASSERT_TRUE(listener.WaitUntil([&](const auto& f) { return !f.empty() && f.back().data == Slots(Line(k)); }, 10s))
        << "frame " << k;
  }
  out.Stop();
}

TEST_F(OlaOutputTest, FindsOladAgainAfterARestartAndSaysEachChangeOnce) {
  olatest::PrivateOlad olad;
  ASSERT_TRUE(olad.Start());
  OlaOutput out;
  out.Configure(1, olad.Port());
  out.Start(box);
  FakeTick tick(box);
  ASSERT_TRUE(WaitState(out, OlaStatus::State::Connected, 10s));
  const std::uint64_t connected = out.Status().changes;

  olad.Kill();
  ASSERT_TRUE(WaitState(out, OlaStatus::State::Unreachable, 10s));
  EXPECT_EQ(OlaStatusText(out.Status()), "OLA: нет связи с olad");
  // While olad is away the output retries all the time, and the status stays as it is.
  ASSERT_TRUE(tick.WaitPosts(20));
  EXPECT_EQ(out.Status().changes, connected + 1) << "the status changed again while olad was away";

  ASSERT_TRUE(olad.Start());
  const auto back = Clock::now();
  olatest::UniverseListener listener(olad.Port(), 1);
  ASSERT_TRUE(listener.WaitReady());
  ASSERT_TRUE(listener.WaitUntil([](const auto& f) { return !f.empty(); }, 10s));
  const auto arrived = listener.Frames().front().at;
  EXPECT_LT(arrived - back, 1s) << "frames reached the universe only "
                                << std::chrono::duration_cast<std::chrono::milliseconds>(arrived - back).count()
                                << " ms after olad came back";
  ASSERT_TRUE(WaitState(out, OlaStatus::State::Connected, 10s));
  EXPECT_EQ(out.Status().changes, connected + 2);
  out.Stop();
}

TEST_F(OlaOutputTest, AStalledOladHoldsNeitherTheTickNorTheStop) {
  olatest::PrivateOlad olad;
  ASSERT_TRUE(olad.Start());
  OlaOutput out;
  out.Configure(1, olad.Port());
  out.Start(box);
  {
    FakeTick tick(box);
    ASSERT_TRUE(WaitState(out, OlaStatus::State::Connected, 10s));
    olad.Pause();
    // olad neither reads nor answers: the output gives the connection up as lost.
    EXPECT_TRUE(WaitState(out, OlaStatus::State::Unreachable, 3 * OlaOutput::AnswerLimit + 10s));
    // The tick went on posting all the while, and goes on: its hand-over never waits for the output.
    EXPECT_TRUE(tick.WaitPosts(10));
  }
  out.Stop();  // returns although olad still sleeps (a hang fails by the test's time limit)
  EXPECT_FALSE(out.Running());
  olad.Resume();
}

TEST_F(OlaOutputTest, WithoutOladItSaysSoOnceAndChangesTakeEffectAtOnce) {
  const std::uint16_t port = olatest::FreePort();
  OlaOutput out;
  EXPECT_EQ(OlaStatusText(out.Status()), "OLA: выключено");
  out.Configure(3, port);
  EXPECT_EQ(out.Status().state, OlaStatus::State::Connecting);
  out.Start(box);
  FakeTick tick(box);
  ASSERT_TRUE(WaitState(out, OlaStatus::State::Unreachable, 10s));
  const std::uint64_t changes = out.Status().changes;
  ASSERT_TRUE(tick.WaitPosts(10));
  EXPECT_EQ(out.Status().changes, changes);

  // Another universe on a port where olad now runs: connected there, and off again.
  olatest::PrivateOlad olad;
  ASSERT_TRUE(olad.Start());
  olatest::UniverseListener listener(olad.Port(), 9);
  ASSERT_TRUE(listener.WaitReady());
  out.Configure(9, olad.Port());
  ASSERT_TRUE(WaitState(out, OlaStatus::State::Connected, 10s));
  ASSERT_TRUE(listener.WaitUntil([](const auto& f) { return !f.empty(); }, 10s));
  out.Configure(0, olad.Port());
  EXPECT_EQ(OlaStatusText(out.Status()), "OLA: выключено");
  out.Stop();
}

// Off, the thread sleeps until a setting comes, not until a frame: a universe set while it runs
// connects at once, and a stop while it is off ends it.
TEST_F(OlaOutputTest, StartedOffItWakesForANewUniverseAndForTheStop) {
  olatest::PrivateOlad olad;
  ASSERT_TRUE(olad.Start());
  olatest::UniverseListener listener(olad.Port(), 4);
  ASSERT_TRUE(listener.WaitReady());
  OlaOutput out;
  out.Start(box);
  FakeTick tick(box);
  ASSERT_TRUE(tick.WaitPosts(4));
  EXPECT_EQ(out.Status().state, OlaStatus::State::Off);
  out.Configure(4, olad.Port());
  ASSERT_TRUE(WaitState(out, OlaStatus::State::Connected, 10s));
  ASSERT_TRUE(listener.WaitUntil([](const auto& f) { return !f.empty(); }, 10s));
  out.Configure(0, olad.Port());
  std::this_thread::sleep_for(200ms);  // the thread is back asleep, off
  out.Stop();
  EXPECT_FALSE(out.Running());
}
