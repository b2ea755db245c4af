#include "output/OutputTick.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include "output/DmxLine.h"

namespace orvi {
namespace {

constexpr std::uint32_t BlinkShowBit = 0x80000000u;

}  // namespace

OutputEngine::OutputEngine(UsbLink& link) : usb_(link) {
  published_.coderTab = IdentityCoderTab();
  blinkFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

OutputEngine::~OutputEngine() {
  Stop();
  if (blinkFd_ >= 0) ::close(blinkFd_);
}

void OutputEngine::Publish(const TickInputs& inputs) {
  // Only this thread writes published_, so it may read it without the lock; the tick only reads it.
  if (inputs == published_) return;
  std::lock_guard<std::mutex> g(outMu_);
  published_ = inputs;
}

TickInputs OutputEngine::Published() const {
  std::lock_guard<std::mutex> g(outMu_);
  return published_;
}

void OutputEngine::RequestClear() {
  std::lock_guard<std::mutex> g(outMu_);
  clearRequested_ = true;
}

DmxLineArray OutputEngine::MonitorLine() const {
  std::lock_guard<std::mutex> g(outMu_);
  return monitor_;
}

void OutputEngine::AddOutput(FrameOutput& output) {
  std::lock_guard<std::mutex> g(tickMu_);
  if (!started_) outputs_.push_back(&output);
}

void OutputEngine::Start() {
  std::lock_guard<std::mutex> g(tickMu_);
  if (stopRequested_ || started_) return;
  started_ = true;
  usb_.Start(frames_);
  for (FrameOutput* out : outputs_) out->Start(frames_);
  timerId_ = timeSetEvent(OutputTickMs, 0, &OutputEngine::OutputTick, reinterpret_cast<DWORD_PTR>(this),
                          TIME_PERIODIC);
}

void OutputEngine::Stop() {
  std::lock_guard<std::mutex> whole(stopMu_);
  UINT last = 0;
  {
    std::unique_lock<std::mutex> g(tickMu_);
    if (stopped_) return;
    stopRequested_ = true;
    tickIdle_.wait(g, [this] { return !running_; });
    last = timerId_;
    timerId_ = 0;
  }
  // Outside the lock: a callback that the timer thread has taken up already sees the stop request
  // and returns; the kill waits for it, so none is left using this engine.
  if (last != 0) timeKillEvent(last);
  // Then the outputs: each thread ends after the frame in hand.
  usb_.Stop();
  for (FrameOutput* out : outputs_) out->Stop();
  std::lock_guard<std::mutex> g(tickMu_);
  stopped_ = true;
}

bool OutputEngine::Stopped() const {
  std::lock_guard<std::mutex> g(tickMu_);
  return stopped_;
}

void OutputEngine::OutputTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* self = reinterpret_cast<OutputEngine*>(user);
  {
    std::lock_guard<std::mutex> g(self->tickMu_);
    if (self->stopRequested_) return;
    self->running_ = true;
    // Re-arm first: the next tick is due one period after the start of this one.
    timeKillEvent(self->timerId_);
    self->timerId_ = timeSetEvent(OutputTickMs, 0, &OutputEngine::OutputTick, user, TIME_PERIODIC);
  }
  self->RunTick();
  // Notified under the lock: once Stop sees the tick idle, this callback touches the engine no more.
  std::lock_guard<std::mutex> g(self->tickMu_);
  self->running_ = false;
  self->tickIdle_.notify_all();
}

void OutputEngine::RunTick() {
  const FrameMailbox::Clock::time_point start = FrameMailbox::Clock::now();
  {
    std::lock_guard<std::mutex> g(outMu_);
    snap_ = published_;
    if (clearRequested_) {
      for (int i = 0; i < DmxChannels; ++i) dmxLine_[i] = 0;  // slots 0..511
      clearRequested_ = false;
    }
  }
  SborDmxStroki(dmxLine_, snap_);
  ManualDmx(dmxLine_, snap_);
  Recode(dmxLine_, snap_, sent_);
  {
    std::lock_guard<std::mutex> g(outMu_);
    monitor_ = sent_;
  }
  BlankBlackOut(snap_.blackout);
  frames_.Post(sent_, snap_.demo, start);
}

void OutputEngine::BlankBlackOut(bool blackout) {
  if (blackout) {
    blinkWord_.fetch_add(1);
    buttonShown_ = false;
  } else if (!buttonShown_) {
    blinkWord_.store(BlinkShowBit);  // showing supersedes any toggles not yet applied
    buttonShown_ = true;
  } else {
    return;  // already shown: nothing to post
  }
  if (blinkFd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(blinkFd_, &one, sizeof one);
  }
}

BlinkChange OutputEngine::TakeBlink() {
  if (blinkFd_ >= 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(blinkFd_, &count, sizeof count);
  }
  const std::uint32_t w = blinkWord_.exchange(0);
  return {(w & BlinkShowBit) != 0, w & ~BlinkShowBit};
}

}  // namespace orvi
