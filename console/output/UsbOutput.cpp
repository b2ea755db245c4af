#include "output/UsbOutput.h"

namespace orvi {

void UsbOutput::Run(FrameMailbox& frames) {
  using Clock = UsbLink::Clock;
  std::uint64_t seen = frames.Latest().seq;  // a frame from before the start is old news
  FrameMailbox::Frame frame;
  // The poll runs once a period; the link itself skips it within a period of the last write.
  Clock::time_point nextPoll = Clock::now() + UsbLink::PollPeriod;
  for (;;) {
    const FrameMailbox::Wake wake = frames.Wait(seen, nextPoll, StopFlag(), frame);
    if (wake == FrameMailbox::Wake::Stop) return;
    const Clock::time_point now = Clock::now();
    if (wake == FrameMailbox::Wake::Frame) {
      seen = frame.seq;
      Send(frame, now);
    }
    if (now >= nextPoll) {
      Poll(now);
      nextPoll = now + UsbLink::PollPeriod;
    }
  }
}

}  // namespace orvi
