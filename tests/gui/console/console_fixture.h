// A console main window with its own drive C and simulated interface folder.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Base.h"
#include "sim_fixture.h"
#include "vcl_dialogs.h"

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
  // Processes events until `done` or the time-out.
  template <class F>
  bool WaitFor(F done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(10);
    return done();
  }
  std::filesystem::path drive_;
  vcl::ScriptedDialogs dialogs;
  std::unique_ptr<TBaseForm> form;
};
