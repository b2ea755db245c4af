// TFormSetup on a fake clock, offscreen, each test with its own drive C, XDG folders
// and installation medium.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <set>
#include <map>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

#include "FakeClock.h"
#include "Setup.h"
#include "Uninstall.h"
#include "TestEnv.h"
#include "shell/filecopy.h"
#include "progman/progman.h"
#include "registry/registry.h"
#include "vcl/vcl_app.h"

namespace fs = std::filesystem;
using testenv::Read;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char kGroupMacro[] = "[CreateGroup(Orvelina,)]";
const char kItemMacro[] =
    "[AddItem(C:\\Dawnex\\Orvelina\\orvi43.exe,Orvelina 4.3,C:\\DAWNEX\\ORVELINA\\orvi43.ico,0, , , C:\\Dawnex\\,,)]";

struct RecordingErrors : setup::ErrorSink {
  std::vector<QString> messages;
  void ShowError(QWidget*, const QString& m) override { messages.push_back(m); }
};

struct Snapshot {
  std::int64_t at;
  int progress;
  QString status;
};

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    env.MakeMedium(ORVI_TEST_ICON);
    // Started from the home folder, as a file manager or a terminal does: the medium is where the
    // installer's program lies, never the current folder.
    home = env.root / "home";
    testenv::Write(home / ".ssh" / "id_ed25519", "private key");
    testenv::Write(home / "notes.txt", "notes");
    fs::current_path(home);
    pm = std::make_unique<progman::ProgramManager>();
    pm->Serve(bus);
  }
  void TearDown() override { form.reset(); }

  setup::TFormSetup& Make() {
    setup::SetupServices s;
    s.timerFactory = clock.Factory();
    s.errors = &errors;
    s.bus = &bus;
    s.mediumFolder = QString::fromStdString(medium.string());
    s.report = [this](const QString& text) { reports.push_back(text); };
    form = std::make_unique<setup::TFormSetup>(s);
    form->show();
    clock.afterFire = [this] { snaps.push_back({clock.Now(), Progress(), Status()}); };
    return *form;
  }
  template <class T>
  T* Find(const char* name) {
    T* w = form->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Status() { return Find<QLabel>("LabelCopingFile")->text(); }
  int Progress() { return Find<QProgressBar>("ProgressBarAll")->value(); }
  QAbstractButton* SetupButton() { return Find<QPushButton>("ButtonSetup"); }
  QAbstractButton* Cancel() { return Find<QToolButton>("SpeedButtonCancel"); }
  QAbstractButton* Gotcha() { return Find<QToolButton>("SpeedButtonGotcha"); }
  // Queues a click, which the installer dispatches while a step waits (copy or DDE).
  void QueueClick(QAbstractButton* b) { QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection); }

  fs::path Dawnex() const { return env.driveC / "Dawnex"; }
  // The report of a successful installation, which names the host folder of the console.
  QString Success(const fs::path& base = {}) const {
    return U("Установка прошла успешно\nУстановлено в ") +
           QString::fromStdString(((base.empty() ? Dawnex() : base) / "Orvelina").string());
  }
  static std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
  }
  fs::path Store() const { return env.data / "orvelina" / "registry" / "HKEY_CLASSES_ROOT.reg"; }
  std::vector<std::string> Macros() const { return progman::ProgramManager::ReadLog(pm->LogFile()); }

  // Runs until the step with this number has run (time as it falls due).
  void RunThroughStep(int step) {
    while (form->SetupStep() <= step && clock.Now() < 60000) clock.Advance(10);
  }

  // Nothing of the home folder reaches drive C, whatever the installation did.
  void ExpectNothingOfHome() {
    EXPECT_EQ(testenv::NamesUnder(env.driveC, {".ssh", "id_ed25519", "notes"}), std::vector<fs::path>{});
  }


  testenv::Folders env;
  fs::path home;
  fs::path medium = env.medium;
  FakeClock clock;
  RecordingErrors errors;
  dde::Bus bus;
  std::unique_ptr<progman::ProgramManager> pm;
  std::unique_ptr<setup::TFormSetup> form;
  std::vector<Snapshot> snaps;
  std::vector<QString> reports;
};

TEST_F(Installer, WindowAtStart) {
  Make();
  EXPECT_EQ(form->windowTitle(), U("Установка программы "));
  EXPECT_EQ(form->size(), QSize(674, 202));
  EXPECT_EQ(Find<QLabel>("LabelNameProgramm")->text(), U("Установка программы ORVELINA "));
  EXPECT_EQ(Find<QLabel>("LabelPathSetup")->text(), U("Директория установки: C:\\Dawnex\\Orvelina\\"));
  EXPECT_EQ(Status(), QString());
  EXPECT_EQ(Progress(), 0);
  EXPECT_EQ(Find<QProgressBar>("ProgressBarAll")->maximum(), 100);
  EXPECT_EQ(SetupButton()->text(), U("Установка"));
  EXPECT_TRUE(SetupButton()->isEnabled());
  EXPECT_EQ(Cancel()->text(), U("Отмена "));
  EXPECT_TRUE(Cancel()->isEnabled());
  EXPECT_FALSE(Gotcha()->isVisible());
  EXPECT_EQ(Gotcha()->text(), U("Готово"));
  EXPECT_FALSE(form->Timer().Enabled());
  EXPECT_EQ(form->Timer().Interval(), 1000);
  auto* image = Find<QLabel>("Image");
  EXPECT_EQ(image->size(), QSize(169, 129));
  EXPECT_FALSE(image->pixmap().isNull());  // the JPEG artwork, decoded with libjpeg
  EXPECT_TRUE(image->hasScaledContents());
  EXPECT_NE(form->findChild<QWidget*>("GroupBoxPicture"), nullptr);
  EXPECT_NE(form->findChild<QWidget*>("GroupBoxPath"), nullptr);
}

TEST_F(Installer, TheMacroTexts) {
  EXPECT_EQ(setup::TFormSetup::GroupCommand().size() + 2, 24);
  EXPECT_EQ(setup::TFormSetup::ItemCommand().size() + 2, 103);
}

TEST_F(Installer, SuccessfulRunTimingProgressAndTexts) {
  Make();
  SetupButton()->click();
  EXPECT_FALSE(SetupButton()->isEnabled());
  clock.Advance(999);
  EXPECT_TRUE(snaps.empty());
  clock.Advance(20000);
  ASSERT_EQ(snaps.size(), 6u);
  const std::int64_t at[] = {1000, 1210, 1420, 1630, 1840, 2050};
  const QString texts[] = {U("Создание директорий C:\\Dawnex\\"), U("Директория C:\\Dawnex\\ cоздана"),
                           U("Удаление установочных файлов..."), U("Создание дерева меню..."),
                           U("Регистрация расширений"), Success()};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(snaps[i].at, at[i]) << i;
    EXPECT_EQ(snaps[i].progress, 20 * i) << i;
    EXPECT_EQ(snaps[i].status, texts[i]) << i;
  }
  // "cоздана": Latin c, then Cyrillic о.
  const QString created = snaps[1].status.section(' ', -1);
  EXPECT_EQ(created.at(0).unicode(), 0x0063);
  EXPECT_EQ(created.at(1).unicode(), 0x043E);

  EXPECT_EQ(form->SetupStep(), 6);
  EXPECT_EQ(form->SetupErrors(), 0);
  EXPECT_FALSE(form->Timer().Enabled());
  EXPECT_TRUE(Gotcha()->isVisible());
  EXPECT_EQ(Gotcha()->text(), U("Готово"));
  EXPECT_FALSE(Cancel()->isEnabled());
  EXPECT_FALSE(SetupButton()->isEnabled());

  // The installed tree; the installer's own copy deleted.
  EXPECT_TRUE(testenv::Executable(Dawnex() / "Orvelina" / "orvi43.exe"));
  EXPECT_TRUE(fs::exists(Dawnex() / "Orvelina" / "orvi43.ico"));
  EXPECT_EQ(Read(Dawnex() / "DOC" / "Helporvi.hlp"), "help text\n");
  EXPECT_FALSE(fs::exists(Dawnex() / "orvisetup.exe"));
  EXPECT_TRUE(fs::exists(env.medium / "orvisetup.exe"));
  // The tree holds what the console uses: the medium's launcher is not kept.
  EXPECT_FALSE(fs::exists(Dawnex() / "setup"));
  EXPECT_TRUE(fs::exists(env.medium / "setup"));
  ExpectNothingOfHome();
  // The Program Manager commands and the registry.
  EXPECT_EQ(Macros(), (std::vector<std::string>{kGroupMacro, kItemMacro}));
  EXPECT_EQ(Macros()[0].size(), 24u);
  EXPECT_EQ(Macros()[1].size(), 103u);
  EXPECT_EQ(registry::ReadValue(Store(), ".orv"), "orvfile");
  EXPECT_EQ(registry::ReadValue(Store(), "orvfile\\DefaultIcon"), "C:\\Dawnex\\Orvelina\\orvi43.exe,0");
  EXPECT_EQ(registry::ReadValue(Store(), "orvfile\\shell\\open\\command"), "C:\\Dawnex\\Orvelina\\orvi43.exe \"%1\"");
  EXPECT_TRUE(errors.messages.empty());

  Gotcha()->click();
  EXPECT_FALSE(form->isVisible());
}

// The operator's Return or keypad Enter on the focused button acts as a click: it starts the
// installation, cancels it, and closes the window.
TEST_F(Installer, ReturnAndEnterClickTheFocusedButton) {
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
                                       std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
    form.reset();
    snaps.clear();
    Make();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), SetupButton()) << key;  // the button the window opens with
    QTest::keyClick(form->windowHandle(), key, modifiers);
    EXPECT_FALSE(SetupButton()->isEnabled()) << key;
    RunThroughStep(1);
    Cancel()->setFocus();
    QTest::keyClick(form->windowHandle(), key, modifiers);
    EXPECT_EQ(Status(), U("Установка прервана пользователем")) << key;
    clock.Advance(20000);
    EXPECT_EQ(form->SetupStep(), 2) << key;
    ASSERT_TRUE(Gotcha()->isVisible());
    Gotcha()->setFocus();
    QTest::keyClick(form->windowHandle(), key, modifiers);
    EXPECT_FALSE(form->isVisible()) << key;
  }
}

TEST_F(Installer, BaseFolderAlreadyPresentIsNoError) {
  fs::create_directories(env.driveC / "DAWNEX");
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  ASSERT_EQ(snaps.size(), 6u);
  EXPECT_EQ(snaps[1].status, U("Директория C:\\Dawnex\\ cоздана"));
  EXPECT_EQ(snaps[5].status, Success(env.driveC / "DAWNEX"));
  EXPECT_TRUE(fs::exists(env.driveC / "DAWNEX" / "Orvelina" / "orvi43.exe"));
}

TEST_F(Installer, BaseFolderBlockedByAFile) {
  testenv::Write(Dawnex(), "a file named Dawnex");
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  ASSERT_EQ(snaps.size(), 6u);
  EXPECT_EQ(snaps[1].status, U("Директория C:\\Dawnex\\ не cоздана"));
  const QString created = snaps[1].status.section(' ', -1);
  EXPECT_EQ(created.at(0).unicode(), 0x0063);
  // The one counted error of step 1, and the next step 2100 ms later; the steps still run.
  const std::int64_t at[] = {1000, 1210, 3310, 3520, 3730, 3940};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(snaps[i].at, at[i]) << i;
  // The copy into the folder that could not be made fails too, for the same cause: one error.
  EXPECT_NE(shell::LastFileOperation().result, 0);
  EXPECT_EQ(form->SetupErrors(), 1);
  EXPECT_EQ(Status(), U("Установка не выполнена. Ошибок: 1\nДиректория C:\\Dawnex\\ не cоздана"));
  EXPECT_EQ(Read(Dawnex()), "a file named Dawnex");
  // Mend 3: Cancel is disabled, so the report stays; the Exit button is shown.
  EXPECT_FALSE(Cancel()->isEnabled());
  EXPECT_TRUE(Gotcha()->isVisible());
  EXPECT_EQ(Gotcha()->text(), U("Выход"));
  EXPECT_FALSE(form->Timer().Enabled());
}

// Every way in which C:\Dawnex\Orvelina\orvi43.exe does not end up as the medium's console is an
// error of the installation, and the report says which.
TEST_F(Installer, WhatKeepsTheConsoleFromBeingInstalledIsCountedAndSaid) {
  const std::string exe = (Dawnex() / "Orvelina" / "orvi43.exe").string();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    QString why;
  } cases[] = {
      // The installer's program alone in the home folder: that folder is no medium.
      {"no medium", [&] { medium = home; }, U("На носителе нет Orvelina\\orvi43.exe")},
      {"a console without its executable bit",
       [&] {
         fs::permissions(env.medium / "Orvelina" / "orvi43.exe", fs::perms::owner_exec, fs::perm_options::remove);
       },
       U("На носителе нет Orvelina\\orvi43.exe")},
      // A FIFO of the medium is skipped, named and counted; the rest, the console too, is copied.
      {"a FIFO in the medium", [&] { ASSERT_EQ(::mkfifo((env.medium / "AAA.fifo").c_str(), 0600), 0); },
       U("Файлы не скопированы, код ошибки 5: ") + QString::fromStdString((env.medium / "AAA.fifo").string()) +
           U(" — особый файл (канал FIFO), не копируется")},
      // Another console installed before: it is not replaced, the new tree goes beside it.
      {"another console in place", [&] { testenv::Write(exe, "#!/bin/sh\necho older\n", true); },
       U("Уже есть другая C:\\Dawnex\\Orvelina\\orvi43.exe")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    snaps.clear();
    fs::remove_all(env.driveC);
    fs::create_directories(env.driveC);
    fs::remove_all(env.medium);
    env.MakeMedium(ORVI_TEST_ICON);
    medium = env.medium;
    c.arrange();
    Make();
    SetupButton()->click();
    clock.Advance(20000);
    EXPECT_EQ(form->SetupErrors(), 1);
    EXPECT_EQ(Status(), U("Установка не выполнена. Ошибок: 1\n") + c.why);
    EXPECT_TRUE(Gotcha()->isVisible());
    ExpectNothingOfHome();
  }
  // The older console stays as it was; the medium's went beside it.
  EXPECT_EQ(Read(exe), "#!/bin/sh\necho older\n");
  EXPECT_EQ(Read(Dawnex() / "Orvelina - Copy" / "orvi43.exe"), Read(env.medium / "Orvelina" / "orvi43.exe"));
}

TEST_F(Installer, FromAFolderWithoutTheConsoleNothingIsCopied) {
  medium = home;
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  EXPECT_EQ(Status(), U("Установка не выполнена. Ошибок: 1\nНа носителе нет Orvelina\\orvi43.exe"));
  EXPECT_TRUE(fs::is_directory(Dawnex()));
  EXPECT_EQ(Names(Dawnex()), std::set<std::string>{"orvisetup.lst"});  // the list of what was written
  // The Program Manager results stay uncounted: the commands were sent all the same.
  EXPECT_EQ(Macros().size(), 2u);
  // The item and the file association name the console that is not there, as TryExec too, so
  // desktops hide them instead of offering a program that cannot start.
  const std::string exe = (Dawnex() / "Orvelina" / "orvi43.exe").string();
  for (const char* entry : {"progman-orvelina-orvelina-4-3.desktop", "registry-orvfile.desktop"})
    EXPECT_NE(Read(env.data / "applications" / entry).find("\nTryExec=" + exe + "\n"), std::string::npos) << entry;
}

// Drive C as the console's own start-up script lays it out: the console's folder with its data
// files and the help, no console. The console goes into that folder; no file there is touched.
TEST_F(Installer, ADriveCWithTheDataFilesButNoConsoleGetsTheConsole) {
  testenv::Write(Dawnex() / "Orvelina" / "Orvi43.ini", "[LastFile]\nPath=C:\\Shows\\a.orv\n");
  testenv::Write(Dawnex() / "Orvelina" / "Orvi43.col", std::string(16384, '\x07'));
  testenv::Write(Dawnex() / "DOC" / "Helporvi.hlp", "help of before\n");
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  EXPECT_EQ(Status(), Success());
  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "orvi43.exe"), Read(env.medium / "Orvelina" / "orvi43.exe"));
  EXPECT_TRUE(testenv::Executable(Dawnex() / "Orvelina" / "orvi43.exe"));
  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "orvi43.ico"), Read(env.medium / "Orvelina" / "orvi43.ico"));
  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "Orvi43.ini"), "[LastFile]\nPath=C:\\Shows\\a.orv\n");
  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "Orvi43.col"), std::string(16384, '\x07'));
  EXPECT_EQ(Read(Dawnex() / "DOC" / "Helporvi.hlp"), "help of before\n");
  EXPECT_EQ(Read(Dawnex() / "DOC" / "Helporvi - Copy.hlp"), "help text\n");  // never overwritten
  EXPECT_FALSE(fs::exists(Dawnex() / "Orvelina - Copy"));
  EXPECT_FALSE(fs::exists(Dawnex() / "setup"));
}

// Return starts the installation; a second Return, before anything shows and during the steps,
// finds no button to click until the report is final, and the report's own button then has the
// focus.
TEST_F(Installer, ASecondReturnLeavesTheInstallationRunning) {
  Make();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  ASSERT_FALSE(SetupButton()->isEnabled());
  for (std::int64_t t : {600, 1100, 1250, 1500}) {
    clock.Advance(t - clock.Now());
    EXPECT_EQ(qobject_cast<QAbstractButton*>(QApplication::focusWidget()), nullptr) << t;
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  }
  clock.Advance(20000);
  EXPECT_EQ(Status(), Success());
  EXPECT_EQ(QApplication::focusWidget(), Gotcha());
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(Installer, AnAbortedCopyIsCountedAsAnError) {
  Make();
  SetupButton()->click();
  RunThroughStep(1);
  // The shell's progress window is up during the copy; its Cancel aborts it.
  QTimer::singleShot(0, form.get(), [this] {
    if (auto* p = form->findChild<QProgressDialog*>("ShellProgress")) p->cancel();
  });
  RunThroughStep(2);
  EXPECT_TRUE(shell::LastFileOperation().aborted);
  EXPECT_EQ(form->SetupErrors(), 1);
  clock.Advance(20000);
  EXPECT_EQ(Status(), U("Установка не выполнена. Ошибок: 1\nКопирование прервано"));
}

TEST_F(Installer, StepTwoDeletesOnlyTheInstallersOwnFile) {
  // Started from a folder without its own program: a C:\DAWNEX\orvisetup.exe from before is deleted.
  fs::remove(env.medium / "orvisetup.exe");
  testenv::Write(Dawnex() / "orvisetup.exe", "left from before", true);
  Make();
  SetupButton()->click();
  RunThroughStep(2);
  EXPECT_EQ(Status(), U("Удаление установочных файлов..."));
  EXPECT_FALSE(fs::exists(Dawnex() / "orvisetup.exe"));
}

TEST_F(Installer, StepTwoWithoutTheFileLeavesTheStatus) {
  fs::remove(env.medium / "orvisetup.exe");
  Make();
  SetupButton()->click();
  RunThroughStep(2);
  EXPECT_EQ(Status(), U("Директория C:\\Dawnex\\ cоздана"));
}

TEST_F(Installer, StepTwoNeverDeletesAFolderAndDeletesALinkNotItsTarget) {
  fs::remove(env.medium / "orvisetup.exe");
  fs::create_directories(Dawnex() / "orvisetup.exe" / "inside");
  Make();
  SetupButton()->click();
  RunThroughStep(2);
  EXPECT_TRUE(fs::is_directory(Dawnex() / "orvisetup.exe" / "inside"));
  EXPECT_EQ(Status(), U("Директория C:\\Dawnex\\ cоздана"));

  form.reset();
  fs::remove_all(Dawnex());
  testenv::Write(env.root / "precious", "keep");
  fs::create_directories(Dawnex());
  fs::create_symlink(env.root / "precious", Dawnex() / "orvisetup.exe");
  snaps.clear();
  Make();
  SetupButton()->click();
  RunThroughStep(2);
  EXPECT_FALSE(testenv::IsLink(Dawnex() / "orvisetup.exe"));
  EXPECT_EQ(Read(env.root / "precious"), "keep");
}

TEST_F(Installer, ARegistryFailureStopsAtStepFour) {
  testenv::Write(env.data / "orvelina" / "registry", "blocks the store");
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], U("Failed to create key .orv"));
  EXPECT_EQ(Status(), U("Регистрация расширений"));
  EXPECT_EQ(form->SetupStep(), 4);
  EXPECT_EQ(Progress(), 60);
  EXPECT_FALSE(form->Timer().Enabled());
  EXPECT_EQ(clock.fires.size(), 5u);
  EXPECT_TRUE(Cancel()->isEnabled());
  EXPECT_FALSE(Gotcha()->isVisible());
  Cancel()->click();
  EXPECT_EQ(Status(), U("Установка прервана пользователем"));
  EXPECT_TRUE(Gotcha()->isVisible());
  EXPECT_EQ(Gotcha()->text(), U("Выход"));
}

TEST_F(Installer, CancelBeforeTheClick) {
  Make();
  Cancel()->click();
  EXPECT_EQ(Status(), U("Установка прервана пользователем"));
  EXPECT_FALSE(Cancel()->isEnabled());
  EXPECT_TRUE(Gotcha()->isVisible());
  EXPECT_EQ(Gotcha()->text(), U("Выход"));
  EXPECT_TRUE(SetupButton()->isEnabled());
  clock.Advance(5000);
  EXPECT_TRUE(snaps.empty());
  // Pressing "Установка" then runs the steps from step 0.
  SetupButton()->click();
  clock.Advance(20000);
  ASSERT_EQ(snaps.size(), 6u);
  EXPECT_EQ(snaps[0].at, 6000);
  EXPECT_EQ(Status(), Success());
  EXPECT_EQ(Gotcha()->text(), U("Готово"));
}

TEST_F(Installer, CancelBetweenStepsTwoAndThree) {
  Make();
  SetupButton()->click();
  RunThroughStep(2);
  Cancel()->click();
  EXPECT_EQ(Status(), U("Установка прервана пользователем"));
  clock.Advance(20000);
  EXPECT_EQ(form->SetupStep(), 3);
  EXPECT_EQ(Progress(), 40);
  EXPECT_FALSE(form->Timer().Enabled());
  // No group, no item, no association; the copied tree stays.
  EXPECT_TRUE(Macros().empty());
  EXPECT_FALSE(fs::exists(Store()));
  EXPECT_FALSE(fs::exists(env.data / "applications"));
  EXPECT_TRUE(fs::exists(Dawnex() / "Orvelina" / "orvi43.exe"));
  EXPECT_TRUE(Gotcha()->isVisible());
  EXPECT_EQ(Gotcha()->text(), U("Выход"));
}

TEST_F(Installer, CancelDuringTheCopyStopsTheSequence) {
  Make();
  SetupButton()->click();
  RunThroughStep(1);
  QueueClick(Cancel());  // dispatched by the copy's event pump
  RunThroughStep(2);
  EXPECT_FALSE(Cancel()->isEnabled());
  EXPECT_TRUE(fs::exists(Dawnex() / "DOC" / "Helporvi.hlp"));  // the running step completed
  EXPECT_FALSE(fs::exists(Dawnex() / "orvisetup.exe"));
  EXPECT_EQ(Status(), U("Установка прервана пользователем"));
  clock.Advance(20000);
  EXPECT_EQ(form->SetupStep(), 3);  // mend 2: no step after the cancel
  EXPECT_FALSE(form->Timer().Enabled());
  EXPECT_TRUE(Macros().empty());
  EXPECT_FALSE(fs::exists(Store()));
}

TEST_F(Installer, CancelDuringTheDdeCallStopsTheSequence) {
  Make();
  SetupButton()->click();
  RunThroughStep(2);
  QueueClick(Cancel());  // dispatched while the conversation waits
  RunThroughStep(3);
  EXPECT_EQ(Macros(), (std::vector<std::string>{kGroupMacro, kItemMacro}));  // the step completed
  clock.Advance(20000);
  EXPECT_EQ(form->SetupStep(), 4);
  EXPECT_FALSE(fs::exists(Store()));
  EXPECT_EQ(Status(), U("Установка прервана пользователем"));
}

TEST_F(Installer, ClosingDuringAStepEndsOnceTheStepHasReturned) {
  Make();
  SetupButton()->click();
  RunThroughStep(1);
  bool closedMidStep = false;
  QTimer::singleShot(0, form.get(), [&] {
    form->close();
    closedMidStep = !form->isVisible();
  });
  RunThroughStep(2);
  EXPECT_FALSE(closedMidStep);  // mend 4: the close waited for the step
  EXPECT_FALSE(form->isVisible());
  // The close ended the copy at once rather than waiting for the whole tree; the step's own
  // ending still ran.
  EXPECT_TRUE(shell::LastFileOperation().aborted);
  EXPECT_FALSE(fs::exists(Dawnex() / "orvisetup.exe"));
  clock.Advance(20000);
  EXPECT_EQ(form->SetupStep(), 3);
  EXPECT_TRUE(Macros().empty());
}

TEST_F(Installer, ClosingBetweenStepsEndsAtOnce) {
  Make();
  SetupButton()->click();
  RunThroughStep(0);
  form->close();
  EXPECT_FALSE(form->isVisible());
  clock.Advance(20000);
  EXPECT_EQ(form->SetupStep(), 1);
}

TEST_F(Installer, NoProgramManagerAnswering) {
  bus.Unregister(pm.get());
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  ASSERT_EQ(snaps.size(), 6u);
  EXPECT_EQ(snaps[3].status, U("Создание дерева меню..."));
  EXPECT_EQ(snaps[4].at - snaps[3].at, 210);
  EXPECT_EQ(Status(), Success());
  // The fallback asks once per connect for "PROGMAN PROGMAN" and starts nothing.
  EXPECT_EQ(bus.StartRequests(), (std::vector<std::string>{"PROGMAN PROGMAN", "PROGMAN PROGMAN"}));
  EXPECT_FALSE(fs::exists(env.data / "applications" / "progman-orvelina-orvelina-4-3.desktop"));
}

TEST_F(Installer, TheDesktopSeesTheInstallation) {
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  ASSERT_EQ(Status(), Success());

  const fs::path item = env.data / "applications" / "progman-orvelina-orvelina-4-3.desktop";
  const std::string entry = Read(item);
  EXPECT_NE(entry.find("Name=Orvelina 4.3\n"), std::string::npos);
  EXPECT_NE(entry.find("Path=" + Dawnex().string() + "\n"), std::string::npos) << entry;
  // Run as the desktop runs them, in a session without ORVI_DRIVE_C: the menu item and the
  // association's handler start the installed console on the installer's drive C, in their
  // working folders, the handler with the show.
  const fs::path ran = env.root / "console-ran";
  EXPECT_EQ(testenv::LaunchEntry(entry), 0) << entry;
  EXPECT_EQ(Read(ran), env.driveC.string() + "\n" + fs::canonical(Dawnex()).string() + "\n");
  fs::remove(ran);
  const std::string handler = Read(env.data / "applications" / "registry-orvfile.desktop");
  EXPECT_EQ(testenv::LaunchEntry(handler, "/shows/my show.orv"), 0) << handler;
  EXPECT_EQ(Read(ran), env.driveC.string() + "\n" + fs::canonical(Dawnex() / "Orvelina").string() +
                           "\n/shows/my show.orv\n");
  EXPECT_TRUE(fs::exists(env.config / "menus" / "applications-merged" / "progman-orvelina.menu"));

  ASSERT_FALSE(testenv::Which("desktop-file-validate").empty()) << "desktop-file-utils is needed";
  int checked = 0;
  for (const fs::path& dir : {env.data / "applications", env.data / "desktop-directories"}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      int status = -1;
      std::string out = testenv::Capture("desktop-file-validate '" + e.path().string() + "' 2>&1", &status);
      EXPECT_EQ(status, 0) << e.path() << "\n" << out;
      EXPECT_EQ(out, "") << e.path();  // no warning or hint either
      ++checked;
    }
  }
  EXPECT_EQ(checked, 3);  // the item, the handler, the group's directory entry

  ASSERT_FALSE(testenv::Which("xdg-mime").empty()) << "xdg-utils is needed";
  EXPECT_EQ(testenv::DefaultApplication("application/x-orvfile"), "registry-orvfile.desktop\n");
  // The shared MIME database of the user's data folder, read as every desktop reads it; this
  // process has not asked it before, so it reads the database that the installation just built.
  testenv::Write(env.root / "show.orv", std::string(81920, '\0'));
  const QString show = QString::fromStdString((env.root / "show.orv").string());
  EXPECT_EQ(QMimeDatabase().mimeTypeForFile(show).name(), QStringLiteral("application/x-orvfile"));
}

TEST_F(Installer, ASecondInstallLeavesOneMenuEntryAndOneMimeEntry) {
  for (int round = 0; round < 2; ++round) {
    form.reset();
    snaps.clear();
    Make();
    SetupButton()->click();
    clock.Advance(20000);
    ASSERT_EQ(Status(), Success()) << round;
  }
  // The second copy went beside the first: a name that exists is never overwritten.
  EXPECT_TRUE(fs::exists(Dawnex() / "Orvelina - Copy" / "orvi43.exe"));
  int items = 0;
  for (const auto& e : fs::directory_iterator(env.data / "applications"))
    items += Read(e.path()).find("Name=Orvelina 4.3\n") != std::string::npos;
  EXPECT_EQ(items, 1);
  const std::string list = Read(env.config / "mimeapps.list");
  EXPECT_EQ(list.find("application/x-orvfile="), list.rfind("application/x-orvfile="));
  const std::string globs = Read(env.data / "mime" / "globs2");
  EXPECT_NE(globs.find("*.orv"), std::string::npos);
  EXPECT_EQ(globs.find("*.orv"), globs.rfind("*.orv"));
  EXPECT_EQ(Macros().size(), 4u);
}

// The real window timer runs all six steps, the first not before 1000 ms. How late a loaded
// machine runs them is not this test's business (all six within the 10 s loop).
TEST_F(Installer, RealTimerTiming) {
  setup::SetupServices s;
  s.errors = &errors;
  s.bus = &bus;
  s.mediumFolder = QString::fromStdString(medium.string());
  form = std::make_unique<setup::TFormSetup>(s);
  form->show();
  QElapsedTimer elapsed;
  std::vector<qint64> stepAt;
  int seen = 0;
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  auto look = [&] {
    if (form->SetupStep() > seen) {
      seen = form->SetupStep();
      stepAt.push_back(elapsed.elapsed());
    }
  };
  QObject::connect(&poll, &QTimer::timeout, look);
  poll.start(1);
  elapsed.start();
  SetupButton()->click();
  while (form->SetupStep() < 6 && elapsed.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    look();
  }
  poll.stop();
  std::string times;
  for (qint64 t : stepAt) times += std::to_string(t) + " ";
  SCOPED_TRACE("steps ended at " + times);
  ASSERT_EQ(stepAt.size(), 6u);
  // A step is seen only some time after it ran, so only the first one's time is a safe bound
  // here; the spacing of the steps is checked on the fake clock.
  EXPECT_GE(stepAt[0], 1000);
  EXPECT_EQ(Status(), Success());
}


// Failures the operator can act on: after the code, the host path that failed and the reason.
// Special files of the medium are skipped, each named and counted; everything else is copied.
TEST_F(Installer, SpecialFilesOfTheMediumAreSkippedNamedAndCountedTheRestIsCopied) {
  const fs::path fifo = env.medium / "DOC" / "<b>pipe";  // a name that looks like markup
  const fs::path socketPath = env.medium / "DOC" / "sock";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.string().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  testenv::Write(env.medium / "DOC" / "zzz.txt", "after the specials");
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  ::close(sock);
  const QString code = U("Файлы не скопированы, код ошибки 5: ");
  const QString fifoLine = code + QString::fromStdString(fifo.string()) + U(" — особый файл (канал FIFO), не копируется");
  const QString sockLine = code + QString::fromStdString(socketPath.string()) + U(" — особый файл (сокет), не копируется");
  EXPECT_EQ(form->SetupErrors(), 2);
  EXPECT_EQ(Status(), U("Установка не выполнена. Ошибок: 2\n") + fifoLine + U(" (и ещё 1)"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], U("Установка не выполнена. Ошибок: 2\n") + fifoLine + "\n" + sockLine);
  // The tooltip holds every problem, the names as plain text.
  EXPECT_EQ(Find<QLabel>("LabelCopingFile")->toolTip(), "<pre>" + reports[0].toHtmlEscaped() + "</pre>");
  EXPECT_EQ(Read(Dawnex() / "DOC" / "Helporvi.hlp"), "help text\n");
  EXPECT_EQ(Read(Dawnex() / "DOC" / "zzz.txt"), "after the specials");
  EXPECT_FALSE(fs::exists(fs::symlink_status(Dawnex() / "DOC" / "<b>pipe")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Dawnex() / "DOC" / "sock")));
  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "orvi43.exe"), Read(env.medium / "Orvelina" / "orvi43.exe"));
  EXPECT_EQ(Macros().size(), 2u);  // the steps after the copy ran
}

// A drive C on a 1 MB file system that the medium does not fit on: the copy stops at the file that
// did not fit, and the report names it and says why. Needs root to mount the file system.
TEST_F(Installer, AFullDriveCNamesTheFileAndSaysTheDiskIsFull) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a 1 MB tmpfs needs root";
  ASSERT_EQ(::system(("mount -t tmpfs -o size=1m orvi-full '" + env.driveC.string() + "'").c_str()), 0)
      << "mount -t tmpfs failed";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{env.driveC};
  testenv::Write(env.medium / "Orvelina" / "big.bin", std::string(2 << 20, 'b'));
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  EXPECT_EQ(form->SetupErrors(), 1);
  EXPECT_EQ(Status(), U("Установка не выполнена. Ошибок: 1\nФайлы не скопированы, код ошибки 112: ") +
                          QString::fromStdString((Dawnex() / "Orvelina" / "big.bin").string()) +
                          U(" — нет места на диске"));
  EXPECT_FALSE(fs::exists(Dawnex() / "Orvelina" / "big.bin")) << "no half copy is left";
}

// A drive C whose base folder may not be written (an unprivileged user; as root the test runs
// itself again as the user 65534): the report names the entry that could not be made and says it
// is read-only.
TEST_F(Installer, AReadOnlyDriveCNamesTheEntryAndSaysItIsReadOnly) {
  if (::geteuid() == 0) {
    // A temporary folder of that user's own, outside this test's folders (which only root may enter).
    std::string tmpl = (fs::temp_directory_path() / "orvi-unprivileged-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path own = tmpl;
    struct Remove {
      fs::path at;
      ~Remove() { fs::remove_all(at); }
    } remove{own};
    ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string cmd = "HOME='" + own.string() + "' TMPDIR='" + own.string() +
                            "' timeout 60 setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                            QCoreApplication::applicationFilePath().toStdString() + "' --gtest_filter=" +
                            info->test_suite_name() + "." + info->name() + " 2>&1";
    int status = -1;
    const std::string out = testenv::Capture(cmd, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
    return;
  }
  fs::create_directories(Dawnex());
  fs::permissions(Dawnex(), fs::perms::owner_read | fs::perms::owner_exec);
  Make();
  SetupButton()->click();
  clock.Advance(20000);
  fs::permissions(Dawnex(), fs::perms::owner_all);
  EXPECT_EQ(form->SetupErrors(), 1);
  // The medium's entries in name order: DOC is the first the copy makes.
  EXPECT_EQ(Status(), U("Установка не выполнена. Ошибок: 1\nФайлы не скопированы, код ошибки 5: ") +
                          QString::fromStdString((Dawnex() / "DOC").string()) +
                          U(" — только для чтения: нет права на запись"));
}

// The whole tree under a folder: each path with what it is (folder, link and target, file and
// bytes), so two states compare byte for byte.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path p = it->path();
    const std::string rel = fs::relative(p, root).string();
    if (it->is_symlink()) out[rel] = "link " + fs::read_symlink(p).string();
    else if (it->is_directory()) out[rel] = "folder";
    else out[rel] = "file " + Read(p);
  }
  return out;
}

// --uninstall takes away exactly what the installations wrote: the tree (both copies of two
// installations), the menu entry, directory and menu files, the icons, the MIME package and the
// database it made, the association's entry, the registry store, the line of mimeapps.list; the
// operator's files, a file changed since and everything that was there before stay byte for byte.
TEST_F(Installer, UninstallRemovesExactlyWhatTheInstallationsWrote) {
  testenv::Write(env.config / "mimeapps.list",
                 "[Default Applications]\ntext/plain=editor.desktop\n\n[Added Associations]\nimage/png=viewer.desktop;\n");
  testenv::Write(env.data / "applications" / "editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\n");
  fs::create_directories(env.driveC / "Shows");
  const auto before = Tree(env.root);
  for (int round = 0; round < 2; ++round) {
    form.reset();
    Make();
    SetupButton()->click();
    clock.Advance(20000);
    ASSERT_EQ(Status(), Success()) << round;
  }
  ASSERT_TRUE(fs::exists(Dawnex() / "Orvelina - Copy" / "orvi43.exe"));
  ASSERT_TRUE(fs::exists(env.data / "mime" / "mime.cache"));
  form.reset();
  // The operator's work, and a copied file changed since.
  std::map<std::string, std::string> work = {
      {"Orvi43.ini", "[LastFile]\nPath=C:\\Shows\\my.orv\n"}, {"Orvi43.col", std::string(64, '\x03')},
      {"Orvi43.ovc", std::string(512, '\x01')}, {"Orvi43.orv", std::string(81920, '\x02')}};
  for (const auto& [name, bytes] : work) testenv::Write(Dawnex() / "Orvelina" / name, bytes);
  testenv::Write(env.driveC / "Shows" / "my.orv", std::string(81920, '\x05'));
  testenv::Write(Dawnex() / "DOC" / "Helporvi.hlp", "help with my notes\n");

  const setup::UninstallReport report = setup::Uninstall();
  EXPECT_EQ(report.errors, 0) << report.kept.join('\n').toStdString();
  EXPECT_EQ(report.summary, U("Удаление завершено"));
  EXPECT_TRUE(report.kept.contains(QString::fromStdString((Dawnex() / "DOC" / "Helporvi.hlp").string()) +
                                   U(" — изменён после установки, оставлен")))
      << report.kept.join('\n').toStdString();

  auto expected = before;
  for (const auto& [name, bytes] : work) expected["drive_c/Dawnex/Orvelina/" + name] = "file " + bytes;
  expected["drive_c/Shows/my.orv"] = "file " + std::string(81920, '\x05');
  expected["drive_c/Dawnex/DOC/Helporvi.hlp"] = "file help with my notes\n";
  for (const char* folder : {"drive_c/Dawnex", "drive_c/Dawnex/Orvelina", "drive_c/Dawnex/DOC"}) expected[folder] = "folder";
  const auto after = Tree(env.root);
  for (const auto& [path, what] : after)
    EXPECT_TRUE(expected.count(path)) << "left behind: " << path;
  for (const auto& [path, what] : expected) {
    ASSERT_TRUE(after.count(path)) << "removed: " << path;
    EXPECT_EQ(after.at(path), what) << path;
  }
  EXPECT_EQ(testenv::DefaultApplication("application/x-orvfile"), "");

  // A second run finds no list and removes nothing.
  const auto again = setup::Uninstall();
  EXPECT_EQ(again.errors, 1);
  EXPECT_TRUE(again.removed.isEmpty());
  EXPECT_TRUE(again.summary.startsWith(U("Удаление не выполнено: нет списка установки "))) << again.summary.toStdString();
  EXPECT_EQ(Tree(env.root), after);
}

// The list holds host paths with any byte, and only absolute ones are read back.
TEST(UninstallList, PathsWithAnyByteComeBackAsTheyWere) {
  setup::Manifest m;
  m.AddFolder("/a/with\ttab/and\nnewline/100%");
  m.AddKeyLine("/c/mimeapps.list", "Default Applications", "application/x-orvfile", "registry-orvfile.desktop;");
  const setup::Manifest back = setup::Manifest::Parse(m.Text() + "F\trelative%2Fpath\tabc\nnonsense\n");
  ASSERT_EQ(back.Entries().size(), 2u);
  EXPECT_EQ(back.Entries()[0].path, fs::path("/a/with\ttab/and\nnewline/100%"));
  EXPECT_EQ(back.Entries()[1].check, "Default Applications\napplication/x-orvfile=registry-orvfile.desktop;");
}

TEST(UninstallList, TheMergedLineComesOutAndTheRestStaysByteForByte) {
  const std::string key = "application/x-orvfile", value = "registry-orvfile.desktop;";
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"into an existing section", "[Default Applications]\r\ntext/plain=e.desktop\r\n\n[Added]\na=b\n",
       "[Default Applications]\r\ntext/plain=e.desktop\r\n\n[Added]\na=b\n"},
      {"a section of its own", "[Added]\na=b", "[Added]\na=b\n"},
      {"a file of its own", "", ""},
  };
  for (const auto& c : cases) {
    const std::string merged = registry::MergeKeyFileLine(c.text, "Default Applications", key, value);
    ASSERT_NE(merged, c.text) << c.what;
    EXPECT_EQ(setup::RemoveKeyFileLine(merged, "Default Applications", key, value), c.expected) << c.what;
  }
  // A line that says something else since is left.
  const std::string changed = "[Default Applications]\napplication/x-orvfile=other.desktop;\n";
  EXPECT_EQ(setup::RemoveKeyFileLine(changed, "Default Applications", key, value), changed);
}

TEST(UninstallList, TheOperatorsFilesAreNeverRemoved) {
  for (const char* name : {"Orvi43.ini", "ORVI43.COL", "Orvi43.ovc", "Orvi43.orv", "my show.orv", "Orvi43 - Copy.ini"})
    EXPECT_TRUE(setup::IsOperatorFile(fs::path("/d/Dawnex/Orvelina") / name)) << name;
  for (const char* name : {"orvi43.exe", "orvi43.ico", "Helporvi.hlp"})
    EXPECT_FALSE(setup::IsOperatorFile(fs::path("/d/Dawnex/Orvelina") / name)) << name;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Setup Orvi");
  vcl::SetUpApplication();  // as the installer sets up its application
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
