// orvisetup.exe: the installer. It copies its medium (the folder of its own program, which the
// medium's "setup" also makes the current folder) onto drive C. Started with --uninstall, it opens
// no window: it removes what the installations onto this drive C wrote (see Uninstall.h), says on
// standard output what it removed and what it kept, and exits with 1 when something could not go.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "Setup.h"
#include "Uninstall.h"
#include "Version.h"
#include "progman/progman.h"
#include "sysutils/sysutils.h"
#include "vcl/vcl_app.h"

namespace {

int RunUninstall() {
  const setup::UninstallReport report = setup::Uninstall();
  for (const QString& p : report.removed) std::printf("%s %s\n", "Удалено:", p.toLocal8Bit().constData());
  for (const QString& p : report.kept) std::printf("%s %s\n", "Оставлено:", p.toLocal8Bit().constData());
  std::printf("%s\n", report.summary.toLocal8Bit().constData());
  return report.errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A copy past the file-size limit is a "disk full" error, not the end of the installer.
  sysutils::IgnoreFileSizeSignal();
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--uninstall") == 0) return RunUninstall();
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
