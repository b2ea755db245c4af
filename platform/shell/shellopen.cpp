#include "shell/shellopen.h"

#include <QUrl>
#include <cerrno>
#include <sys/wait.h>
#include <thread>

#include "shell/xdg.h"

namespace shell {

namespace {

// The desktop's opener, xdg-open, started as a child of its own: with default signal
// dispositions (not the ignored SIGXFSZ of the console) and reaped in the background, so it
// never waits on the opener nor leaves it a zombie.
bool DesktopOpen(const QString& target) {
  const QUrl url(target, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  const int pid = xdg::StartProgram({"xdg-open", url.toString(QUrl::FullyEncoded).toStdString()});
  if (pid < 0) return false;
  std::thread([pid] {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

OpenHandler& Handler() {
  static OpenHandler handler;
  return handler;
}

}  // namespace

bool ShellOpen(const QString& target) {
  const OpenHandler& handler = Handler();
  return handler ? handler(target) : DesktopOpen(target);
}

void SetOpenHandler(OpenHandler handler) { Handler() = std::move(handler); }

}  // namespace shell
