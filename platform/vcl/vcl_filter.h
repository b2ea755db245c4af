// An event filter made of a function: the events of one object reach the function before the
// object sees them, and an event the function takes (it returns true) goes no further.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QEvent;

namespace vcl {

// The filter lasts as long as the returned object; destroying it takes it off `watched`.
std::unique_ptr<QObject> FilterEvents(QObject* watched, std::function<bool(QEvent&)> filter);

}  // namespace vcl
