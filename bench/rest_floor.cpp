// The least a console at rest must do, built from plain parts: the floor under console_rig's
// "stopped" figure, which console_rig measures on its own display after the console.
//
//   rest_floor [--seconds N]
//
// What it does is what the stopped console must do and nothing more:
//   - a tick thread woken every 50 ms, that hands each frame to an output thread;
//   - the output thread, woken by each frame, writes it to a file (a USB frame's bytes);
//   - a window of the console's size with a 22x22 lamp that is lit at one sequencer step of tempo
//     10 (every 100 ms) and out at the next, as the console's lamp is at that tempo; a clock label
//     set once a second; a 100 ms monitor timer that finds nothing changed.
// It counts its paint events as the console does (ORVI_PAINT_COUNT, SIGUSR1). It runs until a
// signal ends it (SIGTERM from the rig: the default action) or N seconds (default 120) have
// passed, so it never outlives a rig that died.

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "frame_timing.h"
#include "output/UsbFrame.h"
#include "vcl/vcl_paintcount.h"

namespace {

class Lamp : public QWidget {
 public:
  Lamp() {
    setFixedSize(22, 22);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void Set(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  QColor colour_ = Qt::lightGray;
};

// The tick and the output thread: one frame a period, handed over as the console's tick hands it.
class Output {
  using Frame = std::array<unsigned char, orvi::UsbFrameMin>;  // no slot needs escaping

 public:
  explicit Output(const std::string& file) {
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    writer_ = std::thread([this] { Write(); });
    tick_ = std::thread([this] { Tick(); });
    pthread_setname_np(writer_.native_handle(), "output");
    pthread_setname_np(tick_.native_handle(), "tick");
  }
  ~Output() {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
    }
    woken_.notify_all();
    tick_.join();
    writer_.join();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void Tick() {
    auto next = std::chrono::steady_clock::now();
    for (;;) {
      next += std::chrono::milliseconds(50);
      std::unique_lock lock(mu_);
      if (woken_.wait_until(lock, next, [this] { return stop_; })) return;
      ++seq_;
      frame_[1] = static_cast<unsigned char>(seq_);
      lock.unlock();
      woken_.notify_all();
    }
  }
  void Write() {
    std::uint64_t seen = 0;
    Frame frame{};
    for (;;) {
      {
        std::unique_lock lock(mu_);
        woken_.wait(lock, [&] { return stop_ || seq_ != seen; });
        if (stop_) return;
        seen = seq_;
        frame = frame_;
      }
      if (fd_ >= 0 && ::write(fd_, frame.data(), frame.size()) < 0) return;
    }
  }

  int fd_ = -1;
  std::mutex mu_;
  std::condition_variable woken_;
  bool stop_ = false;
  std::uint64_t seq_ = 0;
  Frame frame_{};
  std::thread tick_, writer_;
};

}  // namespace

int main(int argc, char** argv) {
  double seconds = 120;
  for (int i = 1; i < argc; ++i) {
    const std::optional<double> s =
        std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc ? bench::ParseSeconds(argv[++i], 3600) : std::nullopt;
    if (s) {
      seconds = *s;
    } else {
      std::fprintf(stderr, "usage: %s [--seconds N]\n", argv[0]);
      return 2;
    }
  }
  ::alarm(static_cast<unsigned>(std::ceil(seconds)));  // the default action ends the program

  QApplication app(argc, argv);
  vcl::CountPaintsIfAsked(app);  // counted as the console counts them
  char folder[] = "/tmp/rest_floor.XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string frames = std::string(folder) + "/frames";
  // The file goes at once: the writer keeps it open, and nothing stays behind whatever ends us.
  Output output(frames);
  ::unlink(frames.c_str());
  ::rmdir(folder);

  QWidget window;
  window.setWindowTitle("rest floor");
  auto* column = new QVBoxLayout(&window);
  auto* lamp = new Lamp;
  auto* clock = new QLabel("00:00:00");
  clock->setFixedSize(206, 14);
  column->addWidget(lamp);
  column->addWidget(clock);
  column->addStretch(1);
  window.resize(1240, 870);
  window.show();

  QTimer step, monitor, second;
  step.setInterval(100);
  monitor.setInterval(100);
  second.setInterval(1000);
  bool lit = false;
  QObject::connect(&step, &QTimer::timeout, [&] {
    lit = !lit;
    lamp->Set(lit ? QColor(0, 255, 0) : QColor(Qt::lightGray));
  });
  const std::array<int, 27> levels{};
  std::array<int, 27> shown{};
  QObject::connect(&monitor, &QTimer::timeout, [&] {
    if (levels != shown) shown = levels;
  });
  int elapsed = 0;
  QObject::connect(&second, &QTimer::timeout, [&] {
    ++elapsed;
    clock->setText(QString("%1:%2:%3")
                       .arg(elapsed / 3600, 2, 10, QChar('0'))
                       .arg(elapsed / 60 % 60, 2, 10, QChar('0'))
                       .arg(elapsed % 60, 2, 10, QChar('0')));
  });
  step.start();
  monitor.start();
  second.start();
  return app.exec();
}
