// An operator's fact with one owner: a named value that keys, widgets and code set and read, and
// whose change the widgets showing it follow. Plain C++; a page subscribes in its constructor.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace orvi {

// A change notice: something the show image or a display plane holds changed (`Args` say which
// part, when it is a part), and its views show it again.
template <class... Args>
class NoticeOf {
 public:
  using Listener = std::function<void(Args...)>;
  void Subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }
  void Emit(Args... args) const {
    for (const Listener& l : listeners_) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};
using Notice = NoticeOf<>;

// A value and its followers: Set stores it and, when it really changed, runs every follower in the
// order they subscribed. A follower may set the same value again; that runs nothing.
template <class T>
class Control {
 public:
  using Listener = std::function<void(const T&)>;
  Control() = default;
  explicit Control(T value) : value_(std::move(value)) {}
  // The followers belong to the views of one console; a copy (a test's state) has none.
  Control(const Control& other) : value_(other.value_) {}
  Control& operator=(const Control& other) {
    Set(other.value_);
    return *this;
  }

  const T& Get() const { return value_; }
  void Set(const T& value) {
    if (value == value_) return;
    value_ = value;
    for (const Listener& l : listeners_) l(value_);
  }
  void Subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  T value_{};
  std::vector<Listener> listeners_;
};

}  // namespace orvi
