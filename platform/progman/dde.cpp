/*
 * Keeps the bus's registrations in a list that is searched on every lookup. A conversation finds
 * its server there and pumps the idle callback before its lookups and before each macro.
 */
#include "progman/dde.h"

#include <algorithm>
#include <cstring>

#include "winpath/winpath.h"

namespace dde {

void Bus::Register(const std::string& service, const std::string& topic, Server* server) {
  entries_.push_back({service, topic, server});
}

void Bus::Unregister(Server* server) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.server == server; }),
                 entries_.end());
}

// The first matching entry answers, so when one service and topic is registered twice, the earlier
// server is found until it is unregistered.
Server* Bus::Find(std::string_view service, std::string_view topic) const {
  for (const Entry& e : entries_)
    if (winpath::SameComponent(e.service, service) && winpath::SameComponent(e.topic, topic)) return e.server;
  return nullptr;
}

void Bus::RequestStart(const std::string& commandLine) { starts_.push_back(commandLine); }

Bus& DefaultBus() {
  static Bus bus;
  return bus;
}

bool TDdeClientConv::SetLink(const std::string& service, const std::string& topic) {
  CloseLink();
  service_ = service;
  topic_ = topic;
  return true;
}

bool TDdeClientConv::OpenLink() {
  if (server_) return true;
  Wait();
  server_ = bus_->Find(service_, topic_);
  if (!server_) {
    // OpenLink makes only one start request. After one more idle pump, a second Find can pick up a
    // server that registered in the meantime.
    bus_->RequestStart(service_ + " " + topic_);
    Wait();
    server_ = bus_->Find(service_, topic_);
  }
  return server_ != nullptr;
}

void TDdeClientConv::CloseLink() { server_ = nullptr; }

bool TDdeClientConv::ExecuteMacro(const char* cmd, bool /*waitFlg*/) {
  if (!server_ || !cmd) return false;
  Wait();
  // The server may have gone away while the conversation waited.
  if (!server_ || bus_->Find(service_, topic_) != server_) return false;
  return server_->ExecuteMacro(std::string_view(cmd, std::strlen(cmd)));
}

}  // namespace dde
