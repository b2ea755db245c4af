// A private OLA daemon for one test or benchmark, and a client that listens to one universe.
//
//   PrivateOlad: olad on a free RPC port of its own, with its own config folder in a temp folder
//   and every plugin switched off (no network or device ports are opened). olad refuses to run as
//   root: as root it runs as user and group 65534 (nobody). It runs under `timeout`, so it ends
//   within its time limit whatever happens to the test, and it is killed at the end.
//   UniverseListener: libola's client registered for a universe; it records every frame it gets.
//
// Needs libola (pkg-config libola) and the programs olad, timeout and setpriv.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <ola/Callback.h>
#include <ola/DmxBuffer.h>
#include <ola/client/ClientTypes.h>
#include <ola/client/OlaClient.h>
#include <ola/client/Result.h>
#include <ola/io/SelectServer.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

namespace olatest {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Where a program is on PATH, or empty.
inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string all = path ? path : "/usr/bin:/bin";
  std::size_t i = 0;
  while (i <= all.size()) {
    std::size_t j = all.find(':', i);
    if (j == std::string::npos) j = all.size();
    const std::string cand = all.substr(i, j - i) + "/" + name;
    if (::access(cand.c_str(), X_OK) == 0) return cand;
    i = j + 1;
  }
  return {};
}

inline bool OladInstalled() { return !FindProgram("olad").empty(); }

// A TCP port on the loopback that nothing listens on just now.
inline std::uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  std::uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// Whether something accepts connections on the loopback port.
inline bool Accepts(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

class PrivateOlad {
 public:
  // `limit`: olad's time limit in seconds.
  explicit PrivateOlad(int limit = 300) : limit_(limit), port_(FreePort()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvi-olad-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
    // Every plugin off: the daemon opens no network port and no device.
    for (const char* plugin : {"artnet", "dummy", "e131", "espnet", "ftdidmx", "gpio", "karate", "kinet", "milinst",
                               "nanoleaf", "opendmx", "openpixelcontrol", "osc", "pathport", "renard", "sandnet",
                               "shownet", "spi", "stageprofi", "uartdmx", "usbdmx", "usbserial"})
      std::ofstream(dir_ / ("ola-" + std::string(plugin) + ".conf")) << "enabled = false\n";
    if (::geteuid() == 0) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
        [[maybe_unused]] int r = ::chown(e.path().c_str(), Nobody, Nobody);
      [[maybe_unused]] int r = ::chown(dir_.c_str(), Nobody, Nobody);
    }
  }
  ~PrivateOlad() {
    Kill();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PrivateOlad(const PrivateOlad&) = delete;
  PrivateOlad& operator=(const PrivateOlad&) = delete;

  std::uint16_t Port() const { return port_; }
  const std::filesystem::path& Folder() const { return dir_; }

  // Starts olad and waits until its RPC port accepts connections; false when it did not come up
  // within `wait` (then it is killed).
  bool Start(Clock::duration wait = 20s) {
    Kill();
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      const int log = ::open((dir_ / "olad.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (log >= 0) {
        ::dup2(log, 1);
        ::dup2(log, 2);
      }
      const std::string limit = std::to_string(limit_);
      const std::string port = std::to_string(port_);
      std::vector<std::string> args = {"timeout", "-s", "KILL", limit};
      if (::geteuid() == 0) {
        const std::string id = std::to_string(Nobody);
        for (const std::string& a : {std::string("setpriv"), "--reuid=" + id, "--regid=" + id, std::string("--clear-groups")})
          args.push_back(a);
      }
      for (const std::string& a : {std::string("olad"), std::string("--config-dir"), dir_.string(), std::string("--rpc-port"),
                                   port, std::string("--no-http"), std::string("--no-register-with-dns-sd")})
        args.push_back(a);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    const auto end = Clock::now() + wait;
    while (Clock::now() < end) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      if (Accepts(port_)) return true;
      std::this_thread::sleep_for(20ms);
    }
    Kill();
    return false;
  }

  // Ends olad at once (SIGKILL to it and its time limit); nothing when it does not run.
  void Kill() {
    if (pid_ <= 0) return;
    // `timeout` leads a process group of its own, olad in it.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    // A killed olad's port goes quiet at once; wait until no one accepts, so a restart is seen.
    const auto end = Clock::now() + 5s;
    while (Accepts(port_) && Clock::now() < end) std::this_thread::sleep_for(10ms);
  }
  // A stalled olad: stopped (it neither reads nor answers) and continued again.
  void Pause() {
    if (pid_ > 0) ::kill(-pid_, SIGSTOP);
  }
  void Resume() {
    if (pid_ > 0) ::kill(-pid_, SIGCONT);
  }
  bool Running() const { return pid_ > 0; }

 private:
  static constexpr uid_t Nobody = 65534;
  int limit_;
  std::uint16_t port_;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

// libola's client registered for one universe on a thread of its own; every frame it gets is
// recorded with its arrival time.
class UniverseListener {
 public:
  struct Frame {
    Clock::time_point at;
    std::vector<std::uint8_t> data;
  };

  // Connects and registers; Ready() tells whether olad confirmed the registration.
  UniverseListener(std::uint16_t port, unsigned universe) : universe_(universe) {
    socket_.reset(ola::network::TCPSocket::Connect(
        ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), port)));
    if (!socket_) return;
    client_ = std::make_unique<ola::client::OlaClient>(socket_.get());
    ss_.AddReadDescriptor(socket_.get());
    if (!client_->Setup()) return;
    client_->SetDMXCallback(ola::NewCallback(this, &UniverseListener::OnDmx));
    client_->RegisterUniverse(universe, ola::client::REGISTER, ola::NewSingleCallback(this, &UniverseListener::OnRegistered));
    thread_ = std::thread([this] { ss_.Run(); });
  }
  ~UniverseListener() {
    if (thread_.joinable()) {
      ss_.Terminate();
      thread_.join();
    }
    if (socket_) ss_.RemoveReadDescriptor(socket_.get());
    client_.reset();
    socket_.reset();
  }
  UniverseListener(const UniverseListener&) = delete;
  UniverseListener& operator=(const UniverseListener&) = delete;

  // Waits until olad has confirmed the registration.
  bool WaitReady(Clock::duration limit = 10s) {
    std::unique_lock<std::mutex> g(mu_);
    return changed_.wait_for(g, limit, [this] { return registered_; });
  }
  // Waits until `done(frames)` holds; checked at every frame.
  template <class F>
  bool WaitUntil(F done, Clock::duration limit) {
    std::unique_lock<std::mutex> g(mu_);
    return changed_.wait_for(g, limit, [&] { return done(frames_); });
  }
  std::vector<Frame> Frames() const {
    std::lock_guard<std::mutex> g(mu_);
    return frames_;
  }

 private:
  void OnRegistered(const ola::client::Result& result) {
    std::lock_guard<std::mutex> g(mu_);
    registered_ = result.Success();
    changed_.notify_all();
  }
  void OnDmx(const ola::client::DMXMetadata& meta, const ola::DmxBuffer& data) {
    const Clock::time_point now = Clock::now();
    if (meta.universe != universe_) return;
    std::lock_guard<std::mutex> g(mu_);
    frames_.push_back({now, std::vector<std::uint8_t>(data.GetRaw(), data.GetRaw() + data.Size())});
    changed_.notify_all();
  }

  unsigned universe_;
  ola::io::SelectServer ss_;
  std::unique_ptr<ola::network::TCPSocket> socket_;
  std::unique_ptr<ola::client::OlaClient> client_;
  std::thread thread_;
  mutable std::mutex mu_;
  std::condition_variable changed_;
  bool registered_ = false;
  std::vector<Frame> frames_;
};

}  // namespace olatest
