// In-process stand-in for DDE: servers register a service and topic on a bus; a client
// conversation (shaped like VCL's TDdeClientConv) links to them and executes macros.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dde {

class Server {
 public:
  virtual ~Server() = default;
  // Executes a macro text, byte for byte as the client sent it; true when it was accepted.
  virtual bool ExecuteMacro(std::string_view macro) = 0;
};

// The conversations' meeting place. Service and topic names compare case-insensitively.
class Bus {
 public:
  void Register(const std::string& service, const std::string& topic, Server* server);
  void Unregister(Server* server);
  Server* Find(std::string_view service, std::string_view topic) const;

  // The fallback of a connect that no server answered: the command line of the program the
  // platform would have started. Ours never starts anything; it only records the request.
  void RequestStart(const std::string& commandLine);
  const std::vector<std::string>& StartRequests() const { return starts_; }

 private:
  struct Entry {
    std::string service, topic;
    Server* server;
  };
  std::vector<Entry> entries_;
  std::vector<std::string> starts_;
};

// The bus of the process (the installer registers its Program Manager here).
Bus& DefaultBus();

class TDdeClientConv {
 public:
  explicit TDdeClientConv(Bus& bus = DefaultBus()) : bus_(&bus) {}

  // Called while the conversation waits (connect and execute): the window's message pump.
  void SetIdle(std::function<void()> idle) { idle_ = std::move(idle); }

  // Sets service and topic; closes an open link. Always true.
  bool SetLink(const std::string& service, const std::string& topic);
  // Connects. With no server, asks once for the start of "service topic" and tries again.
  bool OpenLink();
  void CloseLink();
  bool Connected() const { return server_ != nullptr; }

  // Sends the whole macro text; the result is the server's. False without a link.
  bool ExecuteMacro(const char* cmd, bool waitFlg);

 private:
  void Wait() {
    if (idle_) idle_();
  }
  Bus* bus_;
  std::function<void()> idle_;
  std::string service_, topic_;
  Server* server_ = nullptr;
};

}  // namespace dde
