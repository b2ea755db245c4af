#include "output/FrameMailbox.h"

#include <pthread.h>

namespace orvi {

void FrameMailbox::Post(const DmxLineArray& line, bool demo, Clock::time_point tick) {
  std::lock_guard<std::mutex> g(mu_);
  frame_.line = line;
  frame_.demo = demo;
  frame_.tick = tick;
  ++frame_.seq;
  // Notified under the lock: a waiter that has seen the frame may destroy nothing of ours, and
  // the owner of the mailbox stops every output before it goes.
  posted_.notify_all();
}

FrameMailbox::Wake FrameMailbox::Wait(std::uint64_t seen, Clock::time_point until, const std::atomic<bool>& stop,
                                      Frame& out) {
  std::unique_lock<std::mutex> g(mu_);
  posted_.wait_until(g, until, [&] { return stop.load() || frame_.seq != seen; });
  if (stop.load()) return Wake::Stop;
  if (frame_.seq == seen) return Wake::Timeout;
  out = frame_;
  return Wake::Frame;
}

FrameMailbox::Frame FrameMailbox::Latest() const {
  std::lock_guard<std::mutex> g(mu_);
  return frame_;
}

void FrameMailbox::WakeAll() {
  std::lock_guard<std::mutex> g(mu_);
  posted_.notify_all();
}

void FrameOutput::Start(FrameMailbox& frames) {
  if (thread_.joinable()) return;
  stop_.store(false);
  frames_ = &frames;
  thread_ = std::thread([this, &frames] {
    pthread_setname_np(pthread_self(), ThreadName());
    Run(frames);
  });
}

void FrameOutput::Stop() {
  if (!thread_.joinable()) return;
  stop_.store(true);
  frames_->WakeAll();
  Interrupt();
  thread_.join();
  frames_ = nullptr;
}

}  // namespace orvi
