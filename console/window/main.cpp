// The console's program entry: the application, its title, the main window (which creates the
// manual scanner and static-pictures windows, hidden until opened), then the message loop.
// The first argument after Qt's own options names a show file to open in place of the remembered
// one (the file association and the menu entry start `orvi43.exe FILE`).
#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "sysutils/sysutils.h"
#include "vcl/vcl_paintcount.h"
#include "vcl/vcl_app.h"
#include "window/Base.h"

namespace {

int signalPipe[2] = {-1, -1};

// SIGTERM, SIGINT and SIGHUP end the console: the handler only wakes the GUI thread, which runs
// the signal shut-down from whatever event loop is running (a modal dialog's included) and exits.
void OnTerminate(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

void TakeSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) return;
  struct sigaction sa{};
  sa.sa_handler = OnTerminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Signals are taken before anything else; one that arrives early waits in the pipe.
  TakeSignals();
  sysutils::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvelina 4.3");
  vcl::CountPaintsIfAsked(app);
  vcl::SetUpApplication();
  TBaseForm BaseForm;

  std::unique_ptr<QSocketNotifier> terminate;
  if (signalPipe[0] >= 0) {
    terminate = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(terminate.get(), &QSocketNotifier::activated, &BaseForm, [&] {
      terminate->setEnabled(false);
      BaseForm.ShutDownOnSignal();
      std::fflush(nullptr);
      ::_exit(0);
    });
  }
  BaseForm.FormCreate(orvi::ShowFileFromArguments(QApplication::arguments().mid(1)));
  BaseForm.show();
  return QApplication::exec();
}
