// The one error guard around every handler and timer slot. A failing file operation throws
// sysutils::EInOutError (a std::exception); the guard shows its message in the default error box
// through the dialog interface and stops the operation. Nothing escapes into Qt's event loop.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace vcl {

// The default error handler: the message in an error box owned by `owner` (may be null).
// Never throws.
void ShowErrorMessage(QWidget* owner, const QString& message) noexcept;
void ShowException(QWidget* owner, const std::exception& e) noexcept;
void ShowUnknownException(QWidget* owner) noexcept;

// Runs `f`; true when it returned normally, false when it threw (the error box has been shown).
template <class F>
bool Guard(QWidget* owner, F&& f) noexcept {
  try {
    std::invoke(std::forward<F>(f));
    return true;
  } catch (const std::exception& e) {
    ShowException(owner, e);
  } catch (...) {
    ShowUnknownException(owner);
  }
  return false;
}

// `fn` wrapped in the guard, for connect(): the arguments of the signal are passed on.
template <class F>
auto Guarded(QWidget* owner, F fn) {
  return [owner = QPointer<QWidget>(owner), fn = std::move(fn)](auto&&... args) mutable {
    Guard(owner.data(), [&] { std::invoke(fn, std::forward<decltype(args)>(args)...); });
  };
}

// Connects `signal` of `sender` to `handler` inside the guard; the error box belongs to the window
// `context` is in when the signal comes. As with connect(), the handler may take fewer arguments
// than the signal has, and the connection ends with `context`.
template <class Sender, class Signal, class F>
QMetaObject::Connection OnSignal(Sender* sender, Signal signal, QWidget* context, F handler) {
  return QObject::connect(
      sender, signal, context,
      [context, handler = std::move(handler)]<class... A>(A&&... args) mutable
          requires std::is_invocable_v<F&, A...> {
            Guard(context->window(), [&] { std::invoke(handler, std::forward<A>(args)...); });
          });
}

}  // namespace vcl
