/*
 * Wraps a std::function in a QObject event filter and installs it on one object; the caller owns
 * the filter through the returned pointer.
 */
#include "vcl/vcl_filter.h"

#include <QEvent>
#include <utility>

namespace vcl {

namespace {

class FunctionFilter final : public QObject {
 public:
  FunctionFilter(QObject* watched, std::function<bool(QEvent&)> filter) : watched_(watched), filter_(std::move(filter)) {}
  // Events addressed to any object other than watched_ pass on untouched, so the function sees
  // only the watched object's events.
  bool eventFilter(QObject* object, QEvent* event) override { return object == watched_ && filter_(*event); }

 private:
  QObject* watched_;
  std::function<bool(QEvent&)> filter_;
};

}  // namespace

std::unique_ptr<QObject> FilterEvents(QObject* watched, std::function<bool(QEvent&)> filter) {
  auto object = std::make_unique<FunctionFilter>(watched, std::move(filter));
  watched->installEventFilter(object.get());
  return object;
}

}  // namespace vcl
