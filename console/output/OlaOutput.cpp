#include "output/OlaOutput.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <ola/Callback.h>
#include <ola/Clock.h>
#include <ola/DmxBuffer.h>
#include <ola/client/ClientArgs.h>
#include <ola/client/ClientTypes.h>
#include <ola/client/OlaClient.h>
#include <ola/client/Result.h>
#include <ola/io/SelectServer.h>
#include <ola/network/TCPSocket.h>

namespace orvi {
namespace {

using Clock = OlaOutput::Clock;
using namespace std::chrono_literals;

constexpr auto ConnectLimit = 500ms;   // a connect that takes longer counts as failed
constexpr auto WaitSlice = 100ms;      // while connected, the longest the thread sleeps before it looks again

// A non-blocking TCP connection to olad on the loopback, or -1. Never blocks longer than
// ConnectLimit, and gives up at once when `stop` is set: an olad whose listen queue is full must
// not hold the thread.
int ConnectLoopback(std::uint16_t port, const std::atomic<bool>& stop) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  const Clock::time_point end = Clock::now() + ConnectLimit;
  while (!stop.load() && Clock::now() < end) {
    pollfd p{fd, POLLOUT, 0};
    const int n = ::poll(&p, 1, 50);
    if (n < 0 && errno != EINTR) break;
    if (n > 0) {
      int error = 0;
      socklen_t len = sizeof error;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0) return fd;
      break;
    }
  }
  ::close(fd);
  return -1;
}

// One connection to olad: libola's client on a socket of ours that never blocks (a full send
// buffer ends the client's channel instead of holding the thread; the unanswered ping then drops
// the connection), and the select server that reads olad's answers. Used on the output's thread
// only.
class OlaConnection {
 public:
  static std::unique_ptr<OlaConnection> Open(std::uint16_t port, const std::atomic<bool>& stop) {
    const int fd = ConnectLoopback(port, stop);
    if (fd < 0) return nullptr;
    auto c = std::unique_ptr<OlaConnection>(new OlaConnection(fd));
    if (!c->Setup()) return nullptr;
    return c;
  }

  ~OlaConnection() {
    if (client_) client_->Stop();
    ss_.RemoveReadDescriptor(socket_.get());
    client_.reset();
    socket_.reset();
  }

  void Send(std::uint16_t universe, const DmxLineArray& line) {
    buffer_.Set(line.data() + 1, DmxSlots - 1);  // OLA's data starts at slot 1: no start code
    client_->SendDMX(universe, buffer_, ola::client::SendDMXArgs());
  }

  // Asks olad for an answer when one is due.
  void Ping(std::uint16_t universe, Clock::time_point now) {
    if (pingOutstanding_ || now - pingSent_ < OlaOutput::PingPeriod) return;
    pingOutstanding_ = true;
    pingSent_ = now;
    client_->FetchDMX(universe, ola::NewSingleCallback(this, &OlaConnection::OnAnswer));
  }

  // Notices a close by olad, then reads what olad sent; neither waits. (The close is seen on the
  // socket itself: a close handler given to the client is not freed when no close comes.)
  void Poll() {
    char c = 0;
    const ssize_t n = ::recv(socket_->ReadDescriptor(), &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      closed_ = true;
      return;
    }
    ss_.RunOnce(ola::TimeInterval(0, 0));
  }

  bool Answered() const { return answered_; }
  bool Lost(Clock::time_point now) const {
    return closed_ || (pingOutstanding_ && now - pingSent_ > OlaOutput::AnswerLimit);
  }

 private:
  explicit OlaConnection(int fd) : socket_(new ola::network::TCPSocket(fd)) {}

  bool Setup() {
    socket_->SetNoDelay();
    client_ = std::make_unique<ola::client::OlaClient>(socket_.get());
    if (!ss_.AddReadDescriptor(socket_.get())) return false;
    return client_->Setup();
  }

  // Any answer, an error about the universe included, shows that olad is there and working.
  void OnAnswer(const ola::client::Result&, const ola::client::DMXMetadata&, const ola::DmxBuffer&) {
    answered_ = true;
    pingOutstanding_ = false;
  }

  ola::io::SelectServer ss_;
  std::unique_ptr<ola::network::TCPSocket> socket_;
  std::unique_ptr<ola::client::OlaClient> client_;
  ola::DmxBuffer buffer_;
  bool closed_ = false;
  bool answered_ = false;
  bool pingOutstanding_ = false;
  Clock::time_point pingSent_{};
};

}  // namespace

std::string OlaStatusText(const OlaStatus& status) {
  const std::string universe = "OLA: вселенная " + std::to_string(status.universe);
  switch (status.state) {
    case OlaStatus::State::Off: return "OLA: выключено";
    case OlaStatus::State::Connecting: return universe + ", соединение с olad...";
    case OlaStatus::State::Connected: return universe + ", подключено";
    case OlaStatus::State::Unreachable: break;
  }
  return "OLA: нет связи с olad";
}

OlaOutput::OlaOutput() = default;

OlaOutput::~OlaOutput() { Stop(); }

void OlaOutput::Configure(std::uint16_t universe, std::uint16_t port) {
  std::lock_guard<std::mutex> g(mu_);
  if (settings_.universe == universe && settings_.port == port) return;
  settings_ = {universe, port, settings_.generation + 1};
  status_.universe = universe;
  status_.port = port;
  status_.state = universe == 0 ? OlaStatus::State::Off : OlaStatus::State::Connecting;
  ++status_.changes;
  changed_.notify_all();
}

OlaStatus OlaOutput::Status() const {
  std::lock_guard<std::mutex> g(mu_);
  return status_;
}

OlaOutput::Settings OlaOutput::CurrentSettings() const {
  std::lock_guard<std::mutex> g(mu_);
  return settings_;
}

void OlaOutput::WaitForSettings(std::uint64_t applied, std::optional<Clock::time_point> until) {
  std::unique_lock<std::mutex> g(mu_);
  const auto due = [&] { return StopFlag().load() || settings_.generation != applied; };
  if (until)
    changed_.wait_until(g, *until, due);
  else
    changed_.wait(g, due);
}

void OlaOutput::Interrupt() {
  std::lock_guard<std::mutex> g(mu_);
  changed_.notify_all();
}

void OlaOutput::SetState(OlaStatus::State state) {
  std::lock_guard<std::mutex> g(mu_);
  if (status_.state == state) return;
  status_.state = state;
  ++status_.changes;
}

void OlaOutput::Run(FrameMailbox& frames) {
  std::uint64_t seen = frames.Latest().seq;
  FrameMailbox::Frame frame;
  std::unique_ptr<OlaConnection> conn;
  std::uint64_t applied = ~std::uint64_t{0};
  Settings set;
  Clock::time_point nextAttempt = Clock::now();
  while (!StopFlag().load()) {
    Clock::time_point now = Clock::now();
    if (const Settings s = CurrentSettings(); s.generation != applied) {
      applied = s.generation;
      set = s;
      conn.reset();
      nextAttempt = now;
    }
    if (set.universe != 0 && !conn && now >= nextAttempt) {
      conn = OlaConnection::Open(set.port, StopFlag());
      now = Clock::now();
      if (!conn) {
        SetState(OlaStatus::State::Unreachable);
        nextAttempt = now + RetryPeriod;
      }
    }
    if (!conn) {
      // Off, or waiting for the next attempt: no frame is wanted, so none wakes the thread; a new
      // setting or the stop does. Frames posted meanwhile are old news.
      WaitForSettings(applied, set.universe != 0 ? std::optional<Clock::time_point>(nextAttempt) : std::nullopt);
      seen = frames.Latest().seq;
      continue;
    }
    const FrameMailbox::Wake wake = frames.Wait(seen, now + WaitSlice, StopFlag(), frame);
    if (wake == FrameMailbox::Wake::Stop) break;
    if (wake == FrameMailbox::Wake::Frame) seen = frame.seq;
    now = Clock::now();
    if (wake == FrameMailbox::Wake::Frame) conn->Send(set.universe, frame.line);
    conn->Ping(set.universe, now);
    conn->Poll();
    if (conn->Lost(now)) {
      conn.reset();
      SetState(OlaStatus::State::Unreachable);
      nextAttempt = now;  // olad may be back at once (a restart): try again straight away
    } else if (conn->Answered()) {
      SetState(OlaStatus::State::Connected);
    }
  }
  conn.reset();
}

}  // namespace orvi
