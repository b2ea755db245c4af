#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "mmtimer/mmtimer.h"
#include "output/OutputTick.h"
#include "output/UsbFrame.h"
#include "sim_fixture.h"

using namespace orvi;
using namespace std::chrono_literals;

namespace {

// A line back from a frame of the simulated interface.
DmxLineArray Unframe(const std::vector<std::uint8_t>& f) {
  DmxLineArray line{};
  std::size_t slot = 0;
  for (std::size_t i = 2; i + 4 < f.size() + 0 && slot < line.size(); ++i) {
    line[slot++] = f[i];
    if (f[i] == 0xFF) ++i;
  }
  return line;
}

// Returns once a timer armed now for two tick periods has fired. All timers share one thread that
// runs them earliest first, so a tick due by then has run, and sent its frame, before this returns.
void WaitPastTheNextTick() {
  std::promise<void> fired;
  auto signal = [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<std::promise<void>*>(user)->set_value();
  };
  ASSERT_NE(timeSetEvent(2 * OutputTickMs, 0, signal, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT), 0u);
  ASSERT_EQ(fired.get_future().wait_for(10s), std::future_status::ready);
}

class Tick : public SimFolder {
 protected:
  void SetUp() override {
    SimFolder::SetUp();
    Devices("S1\tBox\n");
    link.InitUsbDevise();
    link.TimerPollingTimer(UsbLink::Clock::now() + 2s);  // opens the device
    in.coderTab = IdentityCoderTab();
    in.fadeSteps.fill(255);
  }
  // One tick and the USB output's write of the frame it posted, both by hand.
  void TickAndSend() {
    engine.RunTick();
    engine.Usb().Send(engine.Frames().Latest());
  }
  UsbLink link;
  OutputEngine engine{link};
  TickInputs in;
};

}  // namespace

TEST_F(Tick, SendsTheAssembledLineAndShowsItToTheMonitor) {
  in.sceneLevels[1] = 255;
  in.sceneLevels[2] = 40;
  in.staticPictures[0] = 1;      // picture 0 sets the start code
  in.staticPictures[256] = 3;
  in.pictureOn[0] = true;
  engine.Publish(in);
  TickAndSend();
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes.size(), 520u);
  const DmxLineArray sent = Unframe(frames[0].bytes);
  EXPECT_EQ(sent[0], 3);
  EXPECT_EQ(sent[1], 255);
  EXPECT_EQ(sent[2], 40);
  EXPECT_EQ(engine.MonitorLine(), sent);

  in.demo = true;                // DEMO: assembled and monitored, not sent
  in.sceneLevels[2] = 41;
  engine.Publish(in);
  TickAndSend();
  EXPECT_EQ(Frames().size(), 1u);
  EXPECT_EQ(engine.MonitorLine()[2], 41);
}

TEST_F(Tick, TheEmptyShowsClearReachesTheNextTick) {
  in.fadeSteps.fill(0);          // step 0: nothing moves by itself
  in.staticPictures[10] = 1;
  in.staticPictures[256 + 10] = 200;
  in.pictureOn[0] = true;
  engine.Publish(in);
  engine.RunTick();
  in.pictureOn[0] = false;
  engine.Publish(in);
  engine.RunTick();
  EXPECT_EQ(engine.MonitorLine()[10], 200);  // held by step 0
  engine.RequestClear();
  engine.RunTick();
  EXPECT_EQ(engine.MonitorLine()[10], 0);
}

// Inputs equal to the published ones are skipped: a change of any one input, however small,
// must still reach the next tick, and going back to the inputs before must too.
TEST_F(Tick, EveryChangedInputReachesTheNextTick) {
  const std::pair<const char*, void (*)(TickInputs&)> edits[] = {
      {"scene level", [](TickInputs& t) { t.sceneLevels[255] = 1; }},
      {"fade step", [](TickInputs& t) { t.fadeSteps[0] = 7; }},
      {"automatic step", [](TickInputs& t) { t.autoStep[128] = 3; }},
      {"play mode", [](TickInputs& t) { t.playMode = true; }},
      {"crossfade", [](TickInputs& t) { t.crossfade = CrossfadeMode::Off; }},
      {"automat active", [](TickInputs& t) { t.automats[1].active = true; }},
      {"automat level", [](TickInputs& t) { t.automats[0].levels[3] = 9; }},
      {"automat position", [](TickInputs& t) { t.automats[1].position = 250; }},
      {"picture switch", [](TickInputs& t) { t.pictureOn.back() = true; }},
      {"static picture", [](TickInputs& t) { t.staticPictures.back() = 5; }},
      {"manual", [](TickInputs& t) { t.manual = true; }},
      {"strip offset", [](TickInputs& t) { t.stripOffset = 1; }},
      {"strip selected", [](TickInputs& t) { t.stripSelected.back() = true; }},
      {"fader", [](TickInputs& t) { t.faders.back() = 255; }},
      {"pad priority", [](TickInputs& t) { t.padPriority = true; }},
      {"pad x", [](TickInputs& t) { t.padX = 2; }},
      {"pad y", [](TickInputs& t) { t.padY = 2; }},
      {"select flag", [](TickInputs& t) { t.selectFlags[255] = 1; }},
      {"blackout", [](TickInputs& t) { t.blackout = true; }},
      {"macros out", [](TickInputs& t) { t.macrosOut = true; }},
      {"recoding entry", [](TickInputs& t) { t.coderTab[255] = 511; }},
      {"demo", [](TickInputs& t) { t.demo = true; }},
  };
  engine.Publish(in);
  ASSERT_TRUE(engine.Published() == in);
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    TickInputs changed = in;
    edit(changed);
    ASSERT_FALSE(changed == in) << "the edit changes nothing";
    engine.Publish(changed);
    EXPECT_TRUE(engine.Published() == changed);
    engine.Publish(in);
    EXPECT_TRUE(engine.Published() == in);
  }
  // And the tick works on what was published last.
  in.crossfade = CrossfadeMode::Off;
  in.sceneLevels[3] = 200;
  engine.Publish(in);
  engine.RunTick();
  EXPECT_EQ(engine.MonitorLine()[3], 200);
}

TEST_F(Tick, BlackoutBlinksTheButtonAndShowsItAgainWhenOff) {
  engine.RunTick();
  BlinkChange b = engine.TakeBlink();
  EXPECT_FALSE(b.show);
  EXPECT_EQ(b.inverts, 0u);      // already shown: nothing posted

  in.blackout = true;
  engine.Publish(in);
  for (int i = 0; i < 3; ++i) engine.RunTick();
  b = engine.TakeBlink();
  EXPECT_EQ(b.inverts, 3u);
  in.blackout = false;
  engine.Publish(in);
  engine.RunTick();
  engine.RunTick();
  b = engine.TakeBlink();
  EXPECT_TRUE(b.show);
  EXPECT_EQ(b.inverts, 0u);
}

TEST_F(Tick, StopIsIdempotentAndEndsTheTicks) {
  engine.Start();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (Frames().size() < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  engine.Stop();
  engine.Stop();
  EXPECT_TRUE(engine.Stopped());
  const std::size_t n = Frames().size();
  EXPECT_GE(n, 3u);
  WaitPastTheNextTick();
  EXPECT_EQ(Frames().size(), n);
  engine.Start();                // a stopped tick never starts again
  WaitPastTheNextTick();
  EXPECT_EQ(Frames().size(), n);
}

// The GUI thread edits the scene and the recoding table while the real timer runs the tick:
// every frame must show one published state whole.
TEST_F(Tick, FramesNeverShowHalfAnEdit) {
  in.crossfade = CrossfadeMode::Off;
  auto state = [](int i) {
    TickInputs s;
    s.crossfade = CrossfadeMode::Off;
    const bool reversed = i % 2 == 1;
    for (int c = 1; c < 256; ++c) {
      s.sceneLevels[c] = static_cast<std::uint8_t>((i * 7 + c) & 0xFF);
      s.coderTab[c] = static_cast<std::uint16_t>(reversed ? 256 - c : c);
    }
    return s;
  };
  auto expected = [](int i, int slot) {
    const bool reversed = i % 2 == 1;
    const int channel = reversed ? 256 - slot : slot;
    return static_cast<std::uint8_t>((i * 7 + channel) & 0xFF);
  };
  engine.Publish(state(0));
  engine.Start();
  std::atomic<bool> done{false};
  std::thread editor([&] {
    for (int i = 1; !done.load(); ++i) {
      engine.Publish(state(i % 64));
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (Frames().size() < 20 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  done = true;
  editor.join();
  engine.Stop();

  const auto frames = Frames();
  ASSERT_GE(frames.size(), 20u);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const DmxLineArray line = Unframe(frames[f].bytes);
    int match = -1;
    for (int i = 0; i < 64 && match < 0; ++i) {
      bool all = true;
      for (int slot = 1; slot < 256 && all; ++slot) all = line[slot] == expected(i, slot);
      if (all) match = i;
    }
    EXPECT_GE(match, 0) << "frame " << f << " mixes two edits";
  }
}

namespace {

// An output that counts the frames it takes, on its own thread as every output does.
class CountingOutput : public FrameOutput {
 public:
  ~CountingOutput() override { Stop(); }
  std::uint64_t Taken() const { return taken_.load(); }

 protected:
  void Run(FrameMailbox& frames) override {
    std::uint64_t seen = frames.Latest().seq;
    FrameMailbox::Frame frame;
    for (;;) {
      const auto wake = frames.Wait(seen, FrameMailbox::Clock::now() + 1s, StopFlag(), frame);
      if (wake == FrameMailbox::Wake::Stop) return;
      if (wake == FrameMailbox::Wake::Frame) {
        seen = frame.seq;
        taken_.fetch_add(1);
      }
    }
  }

 private:
  std::atomic<std::uint64_t> taken_{0};
};

}  // namespace

TEST(FrameMailboxTest, TheLatestFrameWinsAndAWaiterSeesFramesTimeOutsAndItsStop) {
  FrameMailbox box;
  EXPECT_EQ(box.Latest().seq, 0u);
  DmxLineArray a{}, b{};
  a[1] = 1;
  b[1] = 2;
  box.Post(a, false, FrameMailbox::Clock::now());
  box.Post(b, true, FrameMailbox::Clock::now());
  std::atomic<bool> stop{false};
  FrameMailbox::Frame f;
  // A reader that saw nothing gets the latest frame only; one that saw it waits for the next.
  ASSERT_EQ(box.Wait(0, FrameMailbox::Clock::now(), stop, f), FrameMailbox::Wake::Frame);
  EXPECT_EQ(f.seq, 2u);
  EXPECT_EQ(f.line, b);
  EXPECT_TRUE(f.demo);
  EXPECT_EQ(box.Wait(2, FrameMailbox::Clock::now() + 1ms, stop, f), FrameMailbox::Wake::Timeout);
  stop = true;
  box.WakeAll();
  EXPECT_EQ(box.Wait(0, FrameMailbox::Clock::now() + 10s, stop, f), FrameMailbox::Wake::Stop);
}

// Engines made, started, stopped and destroyed one after the other while the tick runs and the GUI
// publishes: each Stop waits for the running tick and joins the outputs, so no callback or output
// thread ever touches an engine that is gone (the sanitizer builds see any that does).
TEST_F(Tick, EnginesStopAndStartRepeatedlyWhileFramesFlow) {
  engine.Stop();  // the fixture's own engine takes no part
  CountingOutput extra;
  const std::size_t before = Frames().size();
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    auto e = std::make_unique<OutputEngine>(link);
    e->AddOutput(extra);
    e->Publish(in);
    const std::uint64_t taken = extra.Taken();
    e->Start();
    std::atomic<bool> done{false};
    std::thread gui([&] {
      TickInputs s = in;
      for (int i = 0; !done.load(); ++i) {
        s.sceneLevels[1] = static_cast<std::uint8_t>(i);
        e->Publish(s);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (extra.Taken() < taken + 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    EXPECT_GE(extra.Taken(), taken + 2) << "no frames flowed";
    // Stopped from here while the tick may be running; a second Stop from the GUI thread at once.
    std::thread second([&] { e->Stop(); });
    e->Stop();
    second.join();
    done = true;
    gui.join();
    EXPECT_TRUE(e->Stopped());
    EXPECT_FALSE(extra.Running());
    EXPECT_FALSE(e->Usb().Running());
    const std::uint64_t afterStop = extra.Taken();
    e.reset();
    EXPECT_EQ(extra.Taken(), afterStop);
  }
  EXPECT_GT(Frames().size(), before) << "the USB output wrote the frames too";
}

TEST_F(Tick, TheUsbOutputThreadOpensTheInterfaceItselfAndWritesEveryTick) {
  UsbLink fresh;  // not yet opened: the first poll of the output's own thread opens it
  fresh.InitUsbDevise();
  OutputEngine e(fresh);
  e.Publish(in);
  const std::size_t before = Frames().size();
  e.Start();
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (Frames().size() < before + 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  e.Stop();
  EXPECT_TRUE(fresh.Opened());
  EXPECT_GE(Frames().size(), before + 3);
  fresh.CloseUsbDevise();
}
