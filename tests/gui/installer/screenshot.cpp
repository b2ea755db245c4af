// Runs the real installer window on the current display (xvfb-run in scripts/screenshot-installer),
// clicks "Установка", waits for the final report and saves a grab of the window from the screen.
// Usage: installer_screenshot OUT.png  (run from the medium's folder, with throwaway drive C and
// XDG folders in the environment).
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "Setup.h"
#include "progman.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Setup Orvi");
  const QString out = QString::fromLocal8Bit(argv[1]);

  progman::ProgramManager programManager;
  programManager.Serve(dde::DefaultBus());
  setup::TFormSetup form;
  form.move(20, 20);
  form.show();

  QTimer::singleShot(500, &form, [&] { form.findChild<QPushButton*>("ButtonSetup")->click(); });
  QTimer poll;
  int rc = 1;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (form.SetupStep() < 6) return;
    poll.stop();
    QTimer::singleShot(400, &form, [&] {
      const QRect frame = form.frameGeometry();
      QPixmap shot = form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
      rc = shot.save(out) ? 0 : 1;
      std::fprintf(stderr, "saved %s (%dx%d)\n", argv[1], shot.width(), shot.height());
      app.quit();
    });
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
