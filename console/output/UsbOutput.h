// The USB output: one thread owns the interface. It writes each frame the tick posts and, after
// a poll period without a write, runs the link's poll (open, probe, list again), so no other
// thread opens, probes or writes the device while the console runs.
#pragma once

#include "output/FrameMailbox.h"
#include "output/UsbLink.h"

namespace orvi {

class UsbOutput : public FrameOutput {
 public:
  explicit UsbOutput(UsbLink& link) : link_(link) {}
  ~UsbOutput() override { Stop(); }

  // The thread's two steps, also for tests that drive the output by hand.
  void Send(const FrameMailbox::Frame& frame, UsbLink::Clock::time_point now = UsbLink::Clock::now()) {
    link_.SendToUsb(frame.line, frame.demo, now);
  }
  void Poll(UsbLink::Clock::time_point now = UsbLink::Clock::now()) { link_.TimerPollingTimer(now); }

 protected:
  void Run(FrameMailbox& frames) override;
  const char* ThreadName() const override { return "usb output"; }

 private:
  UsbLink& link_;
};

}  // namespace orvi
