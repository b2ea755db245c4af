// Runs the real installer window on the current display (xvfb-run in scripts/screenshot-installer),
// clicks "Установка" once it is on the screen, waits for the final report and saves a grab of the
// window from the screen.
// Usage: installer_screenshot OUT.png  (run from the medium's folder, which it installs from, with
// throwaway drive C and XDG folders in the environment).
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "Setup.h"
#include "progman/progman.h"
#include "vcl/vcl_app.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Setup Orvi");
  vcl::SetUpApplication();  // as the installer sets up its application
  const QString out = QString::fromLocal8Bit(argv[1]);

  progman::ProgramManager programManager;
  programManager.Serve(dde::DefaultBus());
  // This helper is not the medium's own program: the medium is the folder it is started from.
  setup::SetupServices services;
  services.mediumFolder = QDir::currentPath();
  setup::TFormSetup form(services);
  form.move(20, 20);
  form.show();

  // "Установка" is clicked once the window is mapped and exposed; the picture is taken once the
  // final report has been painted (a synchronous repaint reaches the screen before the grab).
  QTimer poll;
  int rc = 1;
  bool clicked = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!clicked) {
      if (!form.windowHandle() || !form.windowHandle()->isExposed()) return;
      form.findChild<QPushButton*>("ButtonSetup")->click();
      clicked = true;
      return;
    }
    if (form.SetupStep() < 6) return;
    poll.stop();
    form.repaint();
    const QRect frame = form.frameGeometry();
    QPixmap shot = form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    rc = shot.save(out) ? 0 : 1;
    std::fprintf(stderr, "saved %s (%dx%d)\n", argv[1], shot.width(), shot.height());
    app.quit();
  });
  poll.start(50);
  QTimer::singleShot(30000, &app, [&] {
    std::fprintf(stderr, "the installer did not finish\n");
    app.quit();
  });
  app.exec();
  dde::DefaultBus().Unregister(&programManager);
  return rc;
}
