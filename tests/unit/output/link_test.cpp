#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "d2xx/ftdi_status.h"
#include "output/UsbLink.h"
#include "sim_fixture.h"

using namespace orvi;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Clock = UsbLink::Clock;

class Link : public SimFolder {
 protected:
  // Polls at t, as the window's 1000 ms timer would.
  void Poll() { link.TimerPollingTimer(t); }
  void Send(bool demo = false) { link.SendToUsb(line, demo, t); }
  void Advance(std::chrono::milliseconds d) { t += d; }

  UsbLink link;
  DmxLineArray line{};
  Clock::time_point t = Clock::now();
};

}  // namespace

TEST_F(Link, NoDeviceListsNothingAndRetriesTheOpenEachPoll) {
  link.InitUsbDevise();
  const auto texts = link.Texts();
  EXPECT_EQ(texts.UsbCountText, "Нет USB устройствa ");
  EXPECT_EQ(texts.UsbSerialText, "");
  EXPECT_EQ(texts.UsbDescText, "");
  EXPECT_FALSE(link.Opened());
  EXPECT_EQ(link.InterfaceStatusText(), "");  // an empty listing is no driver error
  for (int i = 0; i < 3; ++i) {
    Advance(1000ms);
    Poll();
  }
  EXPECT_EQ(CountCalls("FT_Open"), 3);
  EXPECT_FALSE(link.Opened());
  EXPECT_EQ(link.InterfaceStatusText(), "");  // the poll's own failures are silent
  Send();
  EXPECT_TRUE(Frames().empty());
}

TEST_F(Link, ListingDescribesTheLastDeviceAndOpensTheFirstAfterAPoll) {
  Devices("AAA111\tFirst box\nBBB222\tSecond box\n");
  link.InitUsbDevise();
  const auto texts = link.Texts();
  EXPECT_EQ(texts.UsbCountText, "Устройств на шине USB = 2");
  EXPECT_EQ(texts.UsbSerialText, "серийный номер = BBB222");
  EXPECT_EQ(texts.UsbDescText, "Second box");
  Send();
  EXPECT_TRUE(Frames().empty()) << "nothing is sent before the first poll opens the device";

  Advance(1000ms);
  Poll();
  EXPECT_TRUE(link.Opened());
  EXPECT_TRUE(link.Ready());
  EXPECT_EQ(CountCalls("FT_ResetDevice"), 1);
  EXPECT_EQ(CountCalls("FT_SetTimeouts"), 1);
  line[1] = 255;
  Send();
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes.size(), 520u);
}

TEST_F(Link, NoProbeWhileFramesFlowAndProbesOnceTheyStop) {
  Devices("S1\tBox\n");
  link.InitUsbDevise();
  Advance(1000ms);
  Poll();
  for (int i = 0; i < 60; ++i) {  // three seconds of frames, a poll every second
    Advance(50ms);
    Send();
    if (i % 20 == 19) Poll();
  }
  EXPECT_EQ(CountCalls("FT_GetQueueStatus"), 0);
  EXPECT_EQ(Frames().size(), 60u);

  Send(/*demo=*/true);           // DEMO: no frame; the poll resumes a period after the last write
  Advance(999ms);
  Poll();
  EXPECT_EQ(CountCalls("FT_GetQueueStatus"), 0);
  Advance(1ms);
  Poll();
  EXPECT_EQ(CountCalls("FT_GetQueueStatus"), 1);
  EXPECT_EQ(Frames().size(), 60u);
  Send();                          // DEMO unticked: sending resumes at once
  EXPECT_EQ(Frames().size(), 61u);
}

TEST_F(Link, UnplugStallsThenTheLinkStartsOverAndResumesByItself) {
  Devices("S1\tBox\n");
  link.InitUsbDevise();
  Advance(1000ms);
  Poll();
  Send();
  Unplug();
  Advance(50ms);
  Send();                          // fails: stalled, status text set, open kept
  EXPECT_TRUE(link.Opened());
  EXPECT_FALSE(link.Ready());
  EXPECT_EQ(link.InterfaceStatusText(), "Интерфейс отключен от компьютера  - Ошибка ввода-вывода...");
  Advance(50ms);
  Send();                          // no further write while stalled
  EXPECT_EQ(CountCalls("FT_Write"), 2);

  Advance(1000ms);
  Poll();                          // probe fails: the handle is closed, list again
  EXPECT_FALSE(link.Opened());
  EXPECT_EQ(CountCalls("FT_Close"), 1);
  Advance(1000ms);
  Poll();                          // lists (nothing) and tries the open
  EXPECT_EQ(link.Texts().UsbCountText, "Нет USB устройствa ");
  EXPECT_FALSE(link.Opened());

  Devices("S1\tBox\n");
  Advance(1000ms);
  Poll();
  EXPECT_TRUE(link.Opened());
  EXPECT_TRUE(link.Ready());
  Send();
  EXPECT_EQ(Frames().size(), 2u);
  // The lost handle was closed before the device was opened again.
  const auto calls = Calls();
  int lastClose = -1, lastOpen = -1;
  for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
    if (calls[i].function == "FT_Close") lastClose = i;
    if (calls[i].function == "FT_Open" && calls[i].status == 0) lastOpen = i;
  }
  EXPECT_LT(lastClose, lastOpen);
}

TEST_F(Link, AFailedWriteWhileTheDeviceAnswersReopensOnTheNextPolls) {
  Devices("S1\tBox\n");
  link.InitUsbDevise();
  Advance(1000ms);
  Poll();
  Fail("FT_Write 4\n");
  Send();
  EXPECT_FALSE(link.Ready());
  Fail("");
  Advance(1000ms);
  Poll();                          // the probe would answer, but the link starts over
  EXPECT_FALSE(link.Opened());
  Advance(1000ms);
  Poll();
  EXPECT_TRUE(link.Ready());
  Send();
  EXPECT_EQ(Frames().size(), 1u);
}

TEST_F(Link, WriteStatusesGiveTheirTexts) {
  struct Case { FT_STATUS status; const char* suffix; };
  const Case cases[] = {
      {1, " - Ошибка Handle..."}, {2, " - Устройство не найдено...."},
      {3, " - Устройство не открывается..."}, {4, " - Ошибка ввода-вывода..."},
      {5, " - Не хватает ресурсов..."}, {6, " - Неверный параметр ..."},
      {7, nullptr}, {18, nullptr}, {0xFFFFFFFFu, nullptr},
  };
  for (const Case& c : cases) {
    D2XXUnit unit;
    unit.State.DeviceOpened();
    unit.State.WriteBegins();
    unit.SetFTStatusText("Интерфейс отключен от компьютера ", c.status);
    EXPECT_FALSE(unit.State.Ready()) << c.status;
    EXPECT_EQ(std::string(unit.InterfaceStatusText()),
              c.suffix ? std::string("Интерфейс отключен от компьютера ") + c.suffix : std::string())
        << c.status;
  }
  D2XXUnit quiet;                  // reporting off: nothing changes
  quiet.State.DeviceOpened();
  quiet.SetFTStatusText("FT_Open", 2);
  EXPECT_TRUE(quiet.State.Ready());
  EXPECT_EQ(quiet.InterfaceStatusText(), "");
}

// What a failure of libftdi1 under each call does to the link: the status it becomes decides the
// text the operator reads, and any failure of the tick's write stops the frames until the link
// has started over; a write of all bytes is no failure.
TEST_F(Link, LibftdiFailuresReachTheOperatorByTheirKindAndAFailedWriteStartsTheLinkOver) {
  using d2xx::FtdiCall;
  struct Listing { FtdiCall call; int rc; const char* text; };
  const Listing listings[] = {
      {FtdiCall::Init, -3, "GetFTDeviceCount - Устройство не найдено...."},  // no usable USB
      {FtdiCall::Init, -1, "GetFTDeviceCount - Не хватает ресурсов..."},
      {FtdiCall::FindAll, -3, "GetFTDeviceCount - Не хватает ресурсов..."},
      {FtdiCall::FindAll, -5, "GetFTDeviceCount - Ошибка ввода-вывода..."},  // device list unreadable
  };
  for (const Listing& c : listings) {
    UsbLink fresh;
    Devices("S1\tBox\n");
    Fail("FT_ListDevices " + std::to_string(d2xx::FtdiStatus(c.call, c.rc)) + "\n");
    fresh.InitUsbDevise();
    EXPECT_EQ(fresh.InterfaceStatusText(), c.text) << static_cast<int>(c.call) << " " << c.rc;
  }
  struct Write { int rc; const char* text; };  // what ftdi_write_data returned
  const Write writes[] = {
      {520, ""}, {-666, " - Ошибка ввода-вывода..."} /* unplugged */, {-1, " - Ошибка ввода-вывода..."},
  };
  for (const Write& c : writes) {
    Fail("");
    fs::remove(dir_ / "frames");
    UsbLink fresh;
    fresh.InitUsbDevise();
    Advance(1000ms);
    fresh.TimerPollingTimer(t);
    ASSERT_TRUE(fresh.Ready()) << c.rc;
    Fail("FT_Write " + std::to_string(d2xx::FtdiStatus(FtdiCall::WriteData, c.rc)) + "\n");
    fresh.SendToUsb(line, false, t);
    const bool failed = *c.text != '\0';
    EXPECT_EQ(fresh.Ready(), !failed) << c.rc;
    EXPECT_EQ(fresh.InterfaceStatusText(), failed ? std::string("Интерфейс отключен от компьютера ") + c.text : "") << c.rc;
    if (!failed) continue;
    Fail("");
    Advance(50ms);
    fresh.SendToUsb(line, false, t);
    EXPECT_EQ(Frames().size(), 0u) << c.rc << ": no frame until the link has started over";
    for (int poll = 0; poll < 2; ++poll) {
      Advance(1000ms);
      fresh.TimerPollingTimer(t);
    }
    ASSERT_TRUE(fresh.Ready()) << c.rc;
    fresh.SendToUsb(line, false, t);
    EXPECT_EQ(Frames().size(), 1u) << c.rc;
  }
}

TEST_F(Link, StartUpListingErrorsAreReportedOnce) {
  Devices("S1\tBox\n");
  Fail("FT_ListDevices 4\n");
  link.InitUsbDevise();
  EXPECT_EQ(link.InterfaceStatusText(), "GetFTDeviceCount - Ошибка ввода-вывода...");
}

TEST_F(Link, CloseIsIdempotent) {
  Devices("S1\tBox\n");
  link.InitUsbDevise();
  Advance(1000ms);
  Poll();
  link.CloseUsbDevise();
  link.CloseUsbDevise();
  EXPECT_EQ(CountCalls("FT_Close"), 1);
  EXPECT_FALSE(link.PollingOn());
  Advance(5000ms);
  Poll();                          // the poll is off
  Send();
  EXPECT_EQ(CountCalls("FT_Open"), 1);
  EXPECT_TRUE(Frames().empty());
}

// Every transition of the link state from every phase: the phase it leads to, and the list and
// reporting marks beside it.
TEST(LinkStateTest, EachTransitionFromEachPhase) {
  using Phase = LinkState::Phase;
  struct Event {
    const char* name;
    void (LinkState::*apply)();
    Phase from[3];  // the phase after it, from Closed, Ready and Stalled
  };
  const Event events[] = {
      {"start", &LinkState::Start, {Phase::Closed, Phase::Closed, Phase::Closed}},
      {"poll begins", &LinkState::PollBegins, {Phase::Closed, Phase::Ready, Phase::Stalled}},
      {"write begins", &LinkState::WriteBegins, {Phase::Closed, Phase::Ready, Phase::Stalled}},
      {"opened", &LinkState::DeviceOpened, {Phase::Ready, Phase::Ready, Phase::Ready}},
      {"stall", &LinkState::Stall, {Phase::Closed, Phase::Stalled, Phase::Stalled}},
      {"dropped", &LinkState::DeviceDropped, {Phase::Closed, Phase::Closed, Phase::Closed}},
      {"listed", &LinkState::DeviceListed, {Phase::Closed, Phase::Ready, Phase::Stalled}},
  };
  const auto at = [](Phase p) {
    LinkState s;
    if (p != Phase::Closed) s.DeviceOpened();
    if (p == Phase::Stalled) s.Stall();
    return s;
  };
  const Phase phases[] = {Phase::Closed, Phase::Ready, Phase::Stalled};
  for (int i = 0; i < 3; ++i) {
    for (const Event& e : events) {
      LinkState s = at(phases[i]);
      ASSERT_EQ(s.Now(), phases[i]);
      (s.*e.apply)();
      EXPECT_EQ(s.Now(), e.from[i]) << e.name << " from phase " << i;
      EXPECT_EQ(s.Opened(), s.Now() != Phase::Closed) << e.name;
      EXPECT_EQ(s.Ready(), s.Now() == Phase::Ready) << e.name;
    }
  }
  // The list mark: set by a drop, kept by the rest, cleared by a listing that finds a device.
  LinkState s;
  EXPECT_FALSE(s.Relist());
  s.DeviceDropped();
  s.Start();
  s.DeviceOpened();
  s.Stall();
  EXPECT_TRUE(s.Relist());
  s.DeviceListed();
  EXPECT_FALSE(s.Relist());
  // Reporting: off at first, on from the start-up and each write, off from each poll.
  LinkState r;
  EXPECT_FALSE(r.ReportErrors());
  r.Start();
  EXPECT_TRUE(r.ReportErrors());
  r.PollBegins();
  EXPECT_FALSE(r.ReportErrors());
  r.WriteBegins();
  EXPECT_TRUE(r.ReportErrors());
}
