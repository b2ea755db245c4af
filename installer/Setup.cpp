#include "Setup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <cstring>
#include <exception>

#include "shell/filecopy.h"
#include "shell/fileops.h"
#include "jpeg/jpegqt.h"
#include "registry/registry.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_buttons.h"

// The pictures are compiled into this static library: make sure its resources are registered.
static void InitInstallerResources() { Q_INIT_RESOURCE(installer); }

namespace setup {

namespace {

QString L(const char* ascii) { return QString::fromLatin1(ascii); }

// "cоздана": the first letter is the Latin c (U+0063), the rest Cyrillic, as in the original texts.
QString Created() { return QLatin1Char('c') + QString::fromUtf8("оздана"); }

const char* const kCancelled = "Установка прервана пользователем";

}  // namespace

TFormSetup::TFormSetup(SetupServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)),
      DdeClient(services_.bus ? *services_.bus : dde::DefaultBus()) {
  if (!services_.timerFactory) services_.timerFactory = QtStepTimerFactory();
  if (!services_.errors) {
    ownErrors_ = std::make_unique<MessageBoxErrorSink>();
    services_.errors = ownErrors_.get();
  }
  if (!services_.pumpEvents) services_.pumpEvents = [] { QCoreApplication::processEvents(); };
  DdeClient.SetIdle(services_.pumpEvents);

  InitInstallerResources();
  setObjectName("FormSetup");
  timer_ = services_.timerFactory(this);
  timer_->SetEnabled(false);
  timer_->SetInterval(FirstDelay);
  timer_->OnTimer = [this] { TimerTimer(); };

  BuildControls();
  FormCreate();
}

TFormSetup::~TFormSetup() {
  timer_->SetEnabled(false);
  timer_->OnTimer = nullptr;
}

void TFormSetup::BuildControls() {
  setWindowTitle(QString::fromUtf8("Установка программы "));
  setWindowIcon(QIcon(":/installer/setup-icon.png"));
  setFixedSize(674, 202);

  GroupBoxPicture = new QGroupBox(this);
  GroupBoxPicture->setObjectName("GroupBoxPicture");
  GroupBoxPicture->setGeometry(8, 4, 185, 157);
  Image = new vcl::Label(GroupBoxPicture);
  Image->setObjectName("Image");
  Image->setGeometry(8, 18, 169, 129);
  Image->setScaledContents(true);  // the picture is stretched to 169 x 129
  QString error;
  QImage picture = jpeg::LoadQImage(":/installer/setup.jpg", &error);
  if (!picture.isNull()) Image->setPixmap(QPixmap::fromImage(picture));

  GroupBoxPath = new QGroupBox(this);
  GroupBoxPath->setObjectName("GroupBoxPath");
  GroupBoxPath->setGeometry(200, 4, 466, 157);

  LabelNameProgramm = new vcl::Label(GroupBoxPath);
  LabelNameProgramm->setObjectName("LabelNameProgramm");
  LabelNameProgramm->setGeometry(16, 18, 440, 28);
  QFont title = LabelNameProgramm->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.35);
  LabelNameProgramm->setFont(title);

  LabelPathSetup = new vcl::Label(GroupBoxPath);
  LabelPathSetup->setObjectName("LabelPathSetup");
  LabelPathSetup->setGeometry(16, 54, 440, 20);

  LabelCopingFile = new vcl::Label(GroupBoxPath);
  LabelCopingFile->setObjectName("LabelCopingFile");
  LabelCopingFile->setGeometry(16, 84, 440, 20);

  ProgressBarAll = new QProgressBar(GroupBoxPath);
  ProgressBarAll->setObjectName("ProgressBarAll");
  ProgressBarAll->setGeometry(16, 116, 434, 22);
  ProgressBarAll->setRange(0, 100);
  ProgressBarAll->setValue(0);
  ProgressBarAll->setTextVisible(false);

  ButtonSetup = new QPushButton(QString::fromUtf8("Установка"), this);
  ButtonSetup->setObjectName("ButtonSetup");
  ButtonSetup->setGeometry(410, 168, 82, 26);
  connect(ButtonSetup, &QPushButton::clicked, this, [this] { ButtonSetupClick(); });

  SpeedButtonCancel = new QToolButton(this);
  SpeedButtonCancel->setObjectName("SpeedButtonCancel");
  SpeedButtonCancel->setText(QString::fromUtf8("Отмена "));
  SpeedButtonCancel->setGeometry(498, 168, 82, 26);
  connect(SpeedButtonCancel, &QToolButton::clicked, this, [this] { SpeedButtonCancelClick(); });

  SpeedButtonGotcha = new QToolButton(this);
  SpeedButtonGotcha->setObjectName("SpeedButtonGotcha");
  SpeedButtonGotcha->setText(QString::fromUtf8("Готово"));
  SpeedButtonGotcha->setGeometry(586, 168, 82, 26);
  SpeedButtonGotcha->setVisible(false);
  connect(SpeedButtonGotcha, &QToolButton::clicked, this, [this] { SpeedButtonGotchaClick(); });

  vcl::ReturnClicksFocusedButton(this);
}

void TFormSetup::FormCreate() {
  LabelNameProgramm->setText(QString::fromUtf8("Установка программы ORVELINA "));
  LabelPathSetup->setText(QString::fromUtf8("Директория установки: ") + L(ProgramDir));
  LabelCopingFile->setText(QString());
}

void TFormSetup::ButtonSetupClick() {
  timer_->SetEnabled(true);
  ButtonSetup->setEnabled(false);
}

void TFormSetup::SpeedButtonCancelClick() {
  SpeedButtonCancel->setEnabled(false);
  SpeedButtonGotcha->setText(QString::fromUtf8("Выход"));
  SpeedButtonGotcha->setVisible(true);
  timer_->SetEnabled(false);
  LabelCopingFile->setText(QString::fromUtf8(kCancelled));
  if (inStep_) cancelledInStep_ = true;  // mend 2: the running step completes, no step follows
}

void TFormSetup::SpeedButtonGotchaClick() { close(); }

void TFormSetup::closeEvent(QCloseEvent* event) {
  if (inStep_) {
    // Mend 4: never end the program mid-step; close once the step has returned.
    closeInStep_ = true;
    event->ignore();
    return;
  }
  closing_ = true;
  timer_->SetEnabled(false);
  event->accept();
}

QString TFormSetup::GroupCommand() { return L("CreateGroup(") + L(GroupName) + L(",)"); }

QString TFormSetup::ItemCommand() {
  return L("AddItem(") + L(ProgramDir) + L(ExeName) + L(",") + L(ItemCaption) + L(",") + L(ItemIcon) +
         L(BaseDir) + L(",,)");
}

void TFormSetup::TimerTimer() {
  if (closing_) return;
  timer_->SetInterval(StepDelay);
  timer_->SetEnabled(false);
  inStep_ = true;
  cancelledInStep_ = false;
  try {
    RunStep(setupStep_);
  } catch (const std::exception& e) {
    // The default error handler: the message is shown, the timer stays off, the sequence stops.
    inStep_ = false;
    services_.errors->ShowError(this, QString::fromUtf8(e.what()));
    if (closeInStep_) close();
    return;
  } catch (...) {
    inStep_ = false;
    services_.errors->ShowError(this, QStringLiteral("Unknown error"));
    if (closeInStep_) close();
    return;
  }
  inStep_ = false;
  if (cancelledInStep_) {
    // Mend 2: a Cancel during the step stops the sequence; its text stays on the status line.
    LabelCopingFile->setText(QString::fromUtf8(kCancelled));
  } else if (!closeInStep_) {
    timer_->SetEnabled(true);
  }
  ProgressBarAll->setValue(setupStep_ * 20);
  if (setupStep_ == 5) timer_->SetEnabled(false);
  setupStep_ += 1;
  if (closeInStep_) close();
}

void TFormSetup::RunStep(int step) {
  switch (step) {
    case 0:
      LabelCopingFile->setText(QString::fromUtf8("Создание директорий ") + L(BaseDir));
      break;
    case 1:
      if (shell::ForceDirectories(BaseDir)) {
        LabelCopingFile->setText(QString::fromUtf8("Директория ") + L(BaseDir) + " " + Created());
      } else {
        LabelCopingFile->setText(QString::fromUtf8("Директория ") + L(BaseDir) + QString::fromUtf8(" не ") +
                                 Created());
        setupErrors_ += 1;
        baseDirFailed_ = true;
        timer_->SetInterval(ErrorDelay);
      }
      break;
    case 2: {
      const int rc = CopyWithDir();
      // Mend 1: a copy that fails or is aborted is an error of the installation. Into a base
      // folder that could not be made the copy fails for that same cause, already counted.
      if ((rc != 0 || lastCopyAborted_) && !baseDirFailed_) setupErrors_ += 1;
      if (shell::FileOrLinkExists(OwnCopy)) {
        LabelCopingFile->setText(QString::fromUtf8("Удаление установочных файлов..."));
        shell::DeleteFile(OwnCopy);
      }
      break;
    }
    case 3:
      LabelCopingFile->setText(QString::fromUtf8("Создание дерева меню..."));
      ProgmanCommand(GroupCommand());
      ProgmanCommand(ItemCommand());
      break;
    case 4:
      LabelCopingFile->setText(QString::fromUtf8("Регистрация расширений"));
      RegisterFileType(L(Extension), L(ProgramDir) + L(ExeName));
      break;
    case 5:
      if (setupErrors_ == 0) {
        LabelCopingFile->setText(QString::fromUtf8("Установка прошла успешно"));
        SpeedButtonGotcha->setText(QString::fromUtf8("Готово"));
        SpeedButtonGotcha->setVisible(true);
        SpeedButtonCancel->setEnabled(false);
      } else {
        LabelCopingFile->setText(QString::fromUtf8("Установка не выполнена. Ошибок: ") +
                                 QString::number(setupErrors_));
        SpeedButtonGotcha->setText(QString::fromUtf8("Выход"));
        // Mend 3: Cancel is disabled, so the report stays, and the Exit button is shown.
        SpeedButtonGotcha->setVisible(true);
        SpeedButtonCancel->setEnabled(false);
      }
      break;
    default:
      break;
  }
}

int TFormSetup::CopyWithDir() {
  std::array<char, 129> from{};
  std::array<char, 129> to{};
  std::strncpy(from.data(), CopyMask, from.size() - 2);
  std::strncpy(to.data(), CopyDestDir, to.size() - 2);
  shell::SHFILEOPSTRUCTA op;
  op.hwnd = this;
  op.wFunc = shell::FO_COPY;
  op.pFrom = from.data();
  op.pTo = to.data();
  op.fFlags = shell::FOF_NOCONFIRMATION | shell::FOF_RENAMEONCOLLISION;
  op.fAnyOperationsAborted = false;
  op.hNameMappings = nullptr;
  op.lpszProgressTitle = nullptr;

  // The shell's own progress window: it appears when the copy lasts, and its Cancel aborts it.
  QProgressDialog progress(QString::fromUtf8("Копирование файлов..."), QString::fromUtf8("Отмена"), 0, 0, this);
  progress.setObjectName("ShellProgress");
  progress.setLabel(new vcl::Label(QString::fromUtf8("Копирование файлов..."), &progress));  // names from the medium: plain text
  progress.setWindowTitle(QString::fromUtf8("Копирование"));
  progress.setMinimumDuration(700);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  auto pump = services_.pumpEvents;
  auto previous = shell::SetProgressCallback([&](const shell::CopyProgress& p) {
    progress.setLabelText(QString::fromUtf8("Копирование: ") + QString::fromStdString(p.current.filename().string()));
    progress.setValue(0);
    pump();  // the window's events go on during the copy
    return !progress.wasCanceled();
  });
  const int rc = shell::SHFileOperationA(&op);
  shell::SetProgressCallback(previous);
  lastCopyAborted_ = op.fAnyOperationsAborted;
  return rc;
}

bool TFormSetup::ProgmanCommand(const QString& cmd) {
  DdeClient.SetLink(DdeService, DdeTopic);
  DdeClient.OpenLink();
  const std::string macro = "[" + cmd.toStdString() + "]";
  const bool result = DdeClient.ExecuteMacro(macro.c_str(), false);
  DdeClient.CloseLink();
  return result;
}

void TFormSetup::RegisterFileType(const QString& ext, const QString& exe) {
  const std::string e = ext.toStdString();
  const std::string x = exe.toStdString();
  registry::TRegistry reg;
  reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
  reg.OpenKey("." + e, true);
  reg.WriteString("", e + "file");
  reg.CloseKey();
  reg.CreateKey(e + "file");
  reg.OpenKey(e + "file\\DefaultIcon", true);
  reg.WriteString("", x + ",0");
  reg.CloseKey();
  reg.OpenKey(e + "file\\shell\\open\\command", true);
  reg.WriteString("", x + " \"%1\"");
  reg.CloseKey();
}

}  // namespace setup
