// Saves a picture of the screen once a window has been painted: scripts/screenshot-console runs it
// under xvfb-run after the window is mapped.
// Usage: screen_grab OUT.png WINDOW_ID [SECONDS]
// The window counts as painted when its picture is no longer one flat colour and two pictures
// taken 100 ms apart are the same (the paint is complete). Exit 1 when that does not happen within
// SECONDS (default 60).
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {

bool OneColour(const QImage& image) {
  if (image.isNull()) return true;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.png WINDOW_ID [SECONDS]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  const WId window = std::strtoull(argv[2], nullptr, 0);
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 60;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || window == 0) {
    std::fprintf(stderr, "screen_grab: no screen or no window\n");
    return 2;
  }

  const QDeadlineTimer deadline(seconds * 1000);
  QImage previous;
  while (!deadline.hasExpired()) {
    const QImage now = screen->grabWindow(window).toImage();
    if (!OneColour(now) && now == previous) {
      const QPixmap shot = screen->grabWindow(0);
      if (!shot.save(out)) {
        std::fprintf(stderr, "screen_grab: cannot write %s\n", argv[1]);
        return 1;
      }
      return 0;
    }
    previous = now;
    QThread::msleep(100);
  }
  std::fprintf(stderr, "screen_grab: the window was not painted within %d s\n", seconds);
  return 1;
}
