// The OLA output: every frame the tick posts goes to one universe of the Open Lighting
// Architecture daemon (olad), which passes it on to every protocol and device it drives (Art-Net,
// E1.31, other interfaces). The output is a thread of its own that owns the connection to olad;
// it takes the latest frame (latest wins), so a slow, stalled or absent olad never delays the tick
// or the USB link. It connects by itself, and again after olad has gone and come back.
//
// libola stays inside OlaOutput.cpp; this header needs none of it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "output/FrameMailbox.h"

namespace orvi {

struct OlaStatus {
  enum class State : std::uint8_t {
    Off,          // no universe set
    Connecting,   // just switched on, olad not heard yet
    Connected,    // olad answers
    Unreachable,  // no connection, or olad stopped answering; retried all the time
  };
  State state = State::Off;
  std::uint16_t universe = 0;
  std::uint16_t port = 0;
  std::uint64_t changes = 0;  // one more at every change of state or setting
};

// The status as the "Опции" page shows it: "OLA: вселенная 1, подключено", "OLA: нет связи с olad".
std::string OlaStatusText(const OlaStatus& status);

class OlaOutput : public FrameOutput {
 public:
  using Clock = std::chrono::steady_clock;
  // While no connection stands, a new one is tried this often.
  static constexpr std::chrono::milliseconds RetryPeriod{250};
  // While connected olad is asked for an answer this often; none within AnswerLimit drops the
  // connection as lost (a stalled olad).
  static constexpr std::chrono::milliseconds PingPeriod{1000};
  static constexpr std::chrono::milliseconds AnswerLimit{2000};

  OlaOutput();
  ~OlaOutput() override;

  // Any thread: the universe (1..65535; 0 switches the output off) and olad's RPC port. Takes
  // effect at once: a new port or universe drops the connection and makes a new one.
  void Configure(std::uint16_t universe, std::uint16_t port);
  OlaStatus Status() const;

 protected:
  void Run(FrameMailbox& frames) override;
  void Interrupt() override;
  const char* ThreadName() const override { return "ola output"; }

 private:
  struct Settings {
    std::uint16_t universe = 0;
    std::uint16_t port = 0;
    std::uint64_t generation = 0;
  };
  Settings CurrentSettings() const;
  void SetState(OlaStatus::State state);
  // Sleeps until the settings differ from generation `applied`, the stop is asked, or `until`.
  void WaitForSettings(std::uint64_t applied, std::optional<Clock::time_point> until);

  mutable std::mutex mu_;  // settings and status
  std::condition_variable changed_;  // a new setting or the stop, under mu_
  Settings settings_;
  OlaStatus status_;
};

}  // namespace orvi
