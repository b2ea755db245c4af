// A console main window with its own drive C and simulated interface folder.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "window/Base.h"
#include "sim_fixture.h"
#include "vcl/vcl_dialogs.h"

// A whole file's bytes ("" when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Console : public SimFolder {
 protected:
  void SetUp() override {
    SimFolder::SetUp();
    drive_ = dir_ / "drive_c";
    std::filesystem::create_directories(drive_ / "Dawnex" / "Orvelina");
    setenv("ORVI_DRIVE_C", drive_.c_str(), 1);
    vcl::SetDialogs(&dialogs);
  }
  void TearDown() override {
    form.reset();
    vcl::SetDialogs(nullptr);
    unsetenv("ORVI_DRIVE_C");
    SimFolder::TearDown();
  }
  template <class Form = TBaseForm>
  Form& Start() {
    auto f = std::make_unique<Form>();
    Form& ref = *f;
    form = std::move(f);
    form->FormCreate();
    return ref;
  }
  // Started, shown and active, so clicks and focus changes behave as for the operator; the
  // sequencer timer stopped when `still`, so tests step it by hand.
  TBaseForm& StartShown(bool still = false) {
    TBaseForm& f = Start();
    if (still) f.TimerSeqveser.SetEnabled(false);
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    return f;
  }
  // Shows `w` and makes it the active window (another window of the program, or the console's
  // own again).
  static void Activate(QWidget& w) {
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  // Processes events until `done` or the time-out.
  template <class F>
  bool WaitFor(F done, int ms = 10000) {  // generous: a loaded machine may be slow, never wrong
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(10);
    return done();
  }
  std::filesystem::path drive_;
  vcl::ScriptedDialogs dialogs;
  std::unique_ptr<TBaseForm> form;
};
