// The "Опции" page's group "Сеть (OLA)": the settings file's [OLA] values shown and applied at
// start (a bad one said in the status line, the output left off), every change applied at once,
// the output's status shown once per change, and the values written back at exit.
#include <QCheckBox>
#include <QLabel>

#include "console_fixture.h"
#include "vcl/vcl_spinedit.h"

using namespace orvi;

namespace {

class OlaOptions : public Console {
 protected:
  void Settings(const std::string& ola) {
    std::ofstream(drive_ / "Dawnex" / "Orvelina" / "Orvi43.ini") << "[OLA]\n" << ola;
  }
  // The [OLA] section as the exit writes it.
  std::string Written(TBaseForm& f) {
    f.WriteIniFile();
    const std::string ini = ReadAll(drive_ / "Dawnex" / "Orvelina" / "Orvi43.ini");
    const std::size_t at = ini.find("[OLA]");
    const std::size_t end = ini.find("\n\n", at);
    return ini.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
  static QCheckBox* Box(const TBaseForm& f) { return Named<QCheckBox>(f, "CheckBoxOla"); }
  static vcl::SpinEdit* Universe(const TBaseForm& f) { return Named<vcl::SpinEdit>(f, "SpinEditOlaUniverse"); }
  static QLabel* StatusText(const TBaseForm& f) { return Named<QLabel>(f, "LabelOlaStatus"); }
  // No olad listens on this port (a port of the loopback that nothing has bound).
  const std::string port = "1";
};

}  // namespace

TEST_F(OlaOptions, TheSettingsSwitchItOnAndEveryChangeTakesEffectAtOnce) {
  Settings("Universe=5\nPort=" + port + "\n");
  TBaseForm& f = Start();
  EXPECT_TRUE(Box(f)->isChecked());
  EXPECT_EQ(Universe(f)->Value(), 5);
  EXPECT_EQ(f.Ola().Status().universe, 5);
  EXPECT_EQ(f.Ola().Status().port, 1);
  // olad is not there: the page and the status line say so, once.
  ASSERT_TRUE(WaitFor([&] { return StatusText(f)->text() == "OLA: нет связи с olad"; }));
  EXPECT_EQ(StatusPanel0(f)->text().count("OLA: нет связи с olad"), 1);

  Box(f)->setChecked(false);
  EXPECT_EQ(f.Ola().Status().state, OlaStatus::State::Off);
  ASSERT_TRUE(WaitFor([&] { return StatusText(f)->text() == "OLA: выключено"; }));
  EXPECT_EQ(Written(f), "[OLA]\nUniverse=0\nPort=1\n");

  Universe(f)->SetValue(9);
  EXPECT_EQ(f.Ola().Status().state, OlaStatus::State::Off);  // still off: the box is not ticked
  Box(f)->setChecked(true);
  EXPECT_EQ(f.Ola().Status().universe, 9);
  EXPECT_NE(f.Ola().Status().state, OlaStatus::State::Off);
  EXPECT_EQ(Written(f), "[OLA]\nUniverse=9\nPort=1\n");
}

TEST_F(OlaOptions, ABadValueIsSaidAtStartLeavesTheOutputOffAndStaysForTheOperator) {
  struct Case {
    const char* ola;
    const char* said;
  } cases[] = {
      {"Universe=abc\nPort=9010\n", "[OLA] Universe=abc"},
      {"Universe=2\nPort=99999\n", "[OLA] Port=99999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ola);
    Settings(c.ola);
    TBaseForm& f = Start();
    EXPECT_TRUE(StatusPanel0(f)->text().contains(c.said)) << StatusPanel0(f)->text().toStdString();
    EXPECT_FALSE(Box(f)->isChecked());
    EXPECT_EQ(f.Ola().Status().state, OlaStatus::State::Off);
    EXPECT_EQ(Written(f), std::string("[OLA]\n") + c.ola);
    form.reset();
  }
}

TEST_F(OlaOptions, NoOlaSectionLeavesItOffAndWritesTheDefaults) {
  TBaseForm& f = Start();
  EXPECT_FALSE(Box(f)->isChecked());
  EXPECT_EQ(Universe(f)->Value(), 1);
  EXPECT_EQ(StatusText(f)->text(), "OLA: выключено");
  EXPECT_EQ(Written(f), "[OLA]\nUniverse=0\nPort=9010\n");
}
