/*
 * Counts every paint event through an application-wide event filter and, on SIGUSR1, appends the
 * running total to the file ORVI_PAINT_COUNT names; the signal handler only reads the atomic
 * counter that the filter bumps.
 */
#include "vcl/vcl_paintcount.h"

#include <QCoreApplication>
#include <QEvent>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace vcl {
namespace {

std::atomic<std::uint64_t> paints{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "read from a signal handler");
int countFile = -1;

// Writes the count as one line; only async-signal-safe calls.
void OnReport(int) {
  // 24 bytes hold the 20 digits of the largest 64-bit count plus the newline.
  char text[24];
  char* end = text + sizeof text;
  char* p = end;
  *--p = '\n';
  std::uint64_t n = paints.load(std::memory_order_relaxed);
  // Digits are written backwards from the end, so 305 becomes "305\n"; the do-while gives "0" for
  // a zero count.
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  [[maybe_unused]] ssize_t written = ::write(countFile, p, static_cast<std::size_t>(end - p));
}

class PaintCount : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) paints.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
};

}  // namespace

void CountPaintsIfAsked(QCoreApplication& app) {
  const char* path = std::getenv("ORVI_PAINT_COUNT");
  // A second call after the file has opened returns here, so the filter and handler are installed
  // once.
  if (path == nullptr || *path == '\0' || countFile >= 0) return;
  countFile = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (countFile < 0) return;
  app.installEventFilter(new PaintCount(&app));
  struct sigaction sa{};
  sa.sa_handler = OnReport;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGUSR1, &sa, nullptr);
}

}  // namespace vcl
