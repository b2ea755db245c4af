// A window timer with the semantics the console's handlers rely on: setting the interval it
// already has, or enabling it while it is enabled, does not restart its count.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace vcl {

class VclTimer : public QObject {
  Q_OBJECT

 public:
  // Disabled, interval 1000 ms. The handler runs inside the error guard; a widget parent (or the
  // nearest widget above it) owns the error box. Ticks that come while the handler is still
  // running (in the nested loop of an error box or dialog) are dropped, so a failing timer shows
  // one box at a time instead of piling them up.
  explicit VclTimer(QObject* parent = nullptr);

  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }

  // The same value changes nothing; a new value restarts a running timer with it. 0 stops
  // the ticks while Enabled stays as it is.
  void SetInterval(int ms);
  // Enabling an enabled timer changes nothing; enabling a disabled one starts a full interval;
  // disabling stops it.
  void SetEnabled(bool enabled);

  void SetOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }

  // Milliseconds to the next tick, -1 while it does not run.
  int RemainingMs() const { return timer_.remainingTime(); }
  bool Running() const { return timer_.isActive(); }

 signals:
  void OnTimer();

 private:
  void Update();
  void Fire();

  QTimer timer_;
  int interval_ = 1000;
  bool enabled_ = false;
  bool inHandler_ = false;
  std::function<void()> onTimer_;
};

}  // namespace vcl
