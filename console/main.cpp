// The console's program entry: the application, its title, the main window (which creates the
// manual scanner and static-pictures windows, hidden until opened), then the message loop.
// Arguments are not read.
#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "Base.h"

namespace {

int signalPipe[2] = {-1, -1};

// SIGTERM and SIGINT close the main window, so the shut-down runs as for a click on close. While
// a dialog or message box is open (the Save dialog the shut-down offers, say), a signal answers
// it with Cancel instead, so a repeated signal always ends the program.
void OnTerminate(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvelina 4.3");
  TBaseForm BaseForm;

  // Signals are taken from here on, so that one arriving while a start-up error box is open
  // answers the box instead of killing the program.
  std::unique_ptr<QSocketNotifier> terminate;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
    terminate = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(terminate.get(), &QSocketNotifier::activated, &BaseForm, [&] {
      char c;
      [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &c, 1);
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
        return;
      }
      BaseForm.close();
    });
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
  }
  BaseForm.FormCreate();
  BaseForm.show();
  return QApplication::exec();
}
