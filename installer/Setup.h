// TFormSetup, the installer's one window, and the constants of unit Setup.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "Dialogs.h"
#include "StepTimer.h"
#include "Uninstall.h"
#include "progman/dde.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QToolButton;

namespace setup {

constexpr int StepDelay = 210;    // ms between steps
constexpr int ErrorDelay = 2100;  // ms after a failed step
constexpr int FirstDelay = 1000;  // the timer's interval at start: the first step after the click
inline const char CopyDestDir[] = "C:\\Dawnex\\";
inline const char CopyMask[] = "*.*";
inline const char BaseDir[] = "C:\\Dawnex\\";
inline const char ProgramDir[] = "C:\\Dawnex\\Orvelina\\";
inline const char ExeName[] = "orvi43.exe";
inline const char ItemCaption[] = "Orvelina 4.3";
inline const char GroupName[] = "Orvelina";
inline const char OwnCopy[] = "C:\\DAWNEX\\orvisetup.exe";
inline const char ItemIcon[] = "C:\\DAWNEX\\ORVELINA\\orvi43.ico,0, , , ";
inline const char Extension[] = "orv";
inline const char DdeService[] = "PROGMAN";
inline const char DdeTopic[] = "PROGMAN";
// The medium: the folder of the installer's own program, holding the console's folder and the
// launcher that starts the installer (which the installed tree does not keep).
inline const char MediumProgramDir[] = "Orvelina";
inline const char LauncherName[] = "setup";
constexpr int PumpEveryMs = 25;  // the longest the copy goes without dispatching the window's events

// What the window uses of the platform; every member has a working default.
struct SetupServices {
  StepTimerFactory timerFactory;                 // default: QtStepTimerFactory()
  ErrorSink* errors = nullptr;                   // default: a message box
  dde::Bus* bus = nullptr;                       // default: dde::DefaultBus()
  std::function<void()> pumpEvents;              // default: QCoreApplication::processEvents()
  QString mediumFolder;                          // default: the folder of this program's file
  // Receives the final report, with every problem on a line of its own; default: standard error,
  // so a terminal keeps the whole of it.
  std::function<void(const QString&)> report;
};

class TFormSetup : public QWidget {
  Q_OBJECT

 public:
  explicit TFormSetup(SetupServices services = {}, QWidget* parent = nullptr);
  ~TFormSetup() override;

  // Handlers.
  void FormCreate();
  void ButtonSetupClick();
  void TimerTimer();
  void SpeedButtonCancelClick();
  void SpeedButtonGotchaClick();
  // Copies the medium's entries into CopyDestDir; with mergeFolders, into the folders that exist.
  int CopyWithDir(bool mergeFolders = false);
  bool ProgmanCommand(const QString& cmd);
  void RegisterFileType(const QString& ext, const QString& exe);

  // The two texts of step 3.
  static QString GroupCommand();
  static QString ItemCommand();

  int SetupStep() const { return setupStep_; }
  int SetupErrors() const { return setupErrors_; }
  StepTimer& Timer() { return *timer_; }
  bool InStep() const { return inStep_; }
  const QString& MediumFolder() const { return services_.mediumFolder; }
  // Why the installation failed, shown under the report (the first problem); empty while
  // nothing failed. Problems() has all of them.
  QString Problem() const { return problems_.isEmpty() ? QString() : problems_.front(); }
  const QStringList& Problems() const { return problems_; }
  // The host folder that stands for ProgramDir on this drive C.
  static QString HostProgramDir();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RunStep(int step);
  void BuildControls();
  void InstallTree();
  void NoteProblem(const QString& why);
  void FocusFinalButton();
  void RecordWhatWasWritten(int step) noexcept;

  SetupServices services_;
  std::unique_ptr<ErrorSink> ownErrors_;
  std::unique_ptr<StepTimer> timer_;
  dde::TDdeClientConv DdeClient;

  QGroupBox* GroupBoxPicture = nullptr;
  QLabel* Image = nullptr;
  QGroupBox* GroupBoxPath = nullptr;
  QLabel* LabelNameProgramm = nullptr;
  QLabel* LabelPathSetup = nullptr;
  QLabel* LabelCopingFile = nullptr;
  QProgressBar* ProgressBarAll = nullptr;
  QPushButton* ButtonSetup = nullptr;
  QToolButton* SpeedButtonCancel = nullptr;
  QToolButton* SpeedButtonGotcha = nullptr;

  int setupStep_ = 0;
  int setupErrors_ = 0;
  bool inStep_ = false;
  bool cancelledInStep_ = false;  // a Cancel arrived while a step ran
  bool closeInStep_ = false;      // a close arrived while a step ran
  bool closing_ = false;
  bool lastCopyAborted_ = false;
  bool baseDirFailed_ = false;    // step 1 could not create the base folder
  QStringList problems_;
  std::set<std::filesystem::path> foldersBefore_;  // where the installation writes, before step 1
};

}  // namespace setup
