// orvisetup.exe: the installer. Reads no command-line arguments; copies its current
// folder, so it is started from the installation medium's folder (the medium's "setup" does that).
#include <QApplication>

#include "Setup.h"
#include "Version.h"
#include "progman/progman.h"
#include "sysutils/sysutils.h"
#include "vcl/vcl_app.h"

int main(int argc, char** argv) {
  // A copy past the file-size limit is a "disk full" error, not the end of the installer.
  sysutils::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(setup::kProductName));  // the title "Setup Orvi"
  QApplication::setApplicationVersion(QString::fromLatin1(setup::kFileVersion));
  vcl::SetUpApplication();

  // The Program Manager of this desktop, answering "PROGMAN" in process.
  progman::ProgramManager programManager;
  programManager.Serve(dde::DefaultBus());

  setup::TFormSetup FormSetup;
  FormSetup.show();
  const int rc = app.exec();
  dde::DefaultBus().Unregister(&programManager);
  return rc;
}
