// The shut-down table on its own: which steps each path runs, in what order, what a signal skips,
// and what a failing step does on each path.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "show/ConsoleState.h"
#include "sysutils/sysutils.h"
#include "vcl/vcl_dialogs.h"
#include "window/SessionSteps.h"

using namespace orvi;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

// Actions that note their step and throw where told to; the skip conditions as given.
struct Recorder {
  // Each step's name is appended to `ran` in call order. A name in `failing` makes that step throw
  // EInOutError with the text "<name> failed".
  std::vector<std::string> ran;
  std::set<std::string> failing;
  // All three conditions start true, so every step runs unless a case clears one.
  bool colourFileLoaded = true;
  bool showReady = true;
  bool settingsRead = true;

  // The lambda captures this and the name. The Recorder must therefore outlive any Session built
  // from its actions.
  std::function<void()> Step(const char* name) {
    return [this, name] {
      ran.push_back(name);
      if (failing.count(name)) throw sysutils::EInOutError(5, std::string(name) + " failed");
    };
  }
  // The step names match the strings in the expected tables. The three conditions read the
  // Recorder's flags at call time, not when the actions are built.
  SessionActions Actions() {
    SessionActions a;
    a.endStaticEditing = Step("end editing");
    a.saveColourFile = Step("colour file");
    a.stopOutput = Step("stop output");
    a.closeInterface = Step("close interface");
    a.offerSave = Step("Save dialog");
    a.keepShow = Step("autosave");
    a.writeSettings = Step("settings");
    a.dropKeptShow = Step("kept show");
    a.colourFileLoaded = [this] { return colourFileLoaded; };
    a.showReady = [this] { return showReady; };
    a.settingsRead = [this] { return settingsRead; };
    return a;
  }
};

using Steps = std::vector<std::string>;

class SessionStepsTest : public ::testing::Test {
 protected:
  // ScriptedDialogs is installed for each test, so any error box is recorded and none blocks. It
  // is removed in TearDown.
  void SetUp() override { vcl::SetDialogs(&dialogs); }
  void TearDown() override { vcl::SetDialogs(nullptr); }
  vcl::ScriptedDialogs dialogs;
  ConsoleState state;
};

}  // namespace

TEST_F(SessionStepsTest, EachPathRunsItsStepsInItsOrderAndASignalSkipsWhatIsNotYetLoaded) {
  struct Case {
    const char* what;
    bool signal;
    bool colourFileLoaded, showReady, settingsRead;
    Steps expected;
  };
  // A signal never runs end editing, the Save dialog or the kept-show drop, and runs autosave
  // instead. A close never runs autosave. Clearing colourFileLoaded drops the colour file on both
  // paths. With the show and settings not ready, a close drops only "kept show", while a signal
  // drops autosave and settings.
  const Case cases[] = {
      {"close", false, true, true, true,
       {"end editing", "colour file", "stop output", "close interface", "Save dialog", "settings", "kept show"}},
      {"close, colour file not loaded", false, false, true, true,
       {"end editing", "stop output", "close interface", "Save dialog", "settings", "kept show"}},
      {"close before the show and the settings", false, true, false, false,
       {"end editing", "colour file", "stop output", "close interface", "Save dialog", "settings"}},
      {"signal", true, true, true, true,
       {"colour file", "stop output", "close interface", "autosave", "settings"}},
      {"signal, colour file not loaded", true, false, true, true,
       {"stop output", "close interface", "autosave", "settings"}},
      {"signal, settings not read", true, true, true, false,
       {"colour file", "stop output", "close interface", "autosave"}},
      {"signal before the show", true, false, false, true, {"stop output", "close interface"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    r.colourFileLoaded = c.colourFileLoaded;
    r.showReady = c.showReady;
    r.settingsRead = c.settingsRead;
    Session session(nullptr, state, r.Actions());
    if (c.signal) session.Signal();
    else EXPECT_TRUE(session.Close());
    EXPECT_EQ(r.ran, c.expected);
  }
  // No path shows any dialog when no step fails.
  EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(SessionStepsTest, ASignalLogsAFailureAndGoesOnWhereACloseStopsOnceAndThenGoesPastIt) {
  Recorder r;
  // Three failing steps on the signal path: all five signal steps still run, in order, and no
  // dialog appears.
  r.failing = {"colour file", "stop output", "autosave"};
  Session signalled(nullptr, state, r.Actions());
  signalled.Signal();
  EXPECT_EQ(r.ran, (Steps{"colour file", "stop output", "close interface", "autosave", "settings"}));
  EXPECT_TRUE(dialogs.Calls().empty());

  r.ran.clear();
  // The close stops at the failing step and returns false, and one error box shows the exception's
  // text.
  r.failing = {"close interface"};
  Session closed(nullptr, state, r.Actions());
  EXPECT_FALSE(closed.Close());
  EXPECT_EQ(dialogs.Texts(Kind::Error), std::vector<QString>{"close interface failed"});
  EXPECT_EQ(r.ran, (Steps{"end editing", "colour file", "stop output", "close interface"}));
  r.ran.clear();
  // The second close runs the earlier steps again but not close interface, which failed before,
  // and then runs to the end.
  EXPECT_TRUE(closed.Close());
  EXPECT_EQ(r.ran, (Steps{"end editing", "colour file", "stop output", "Save dialog", "settings", "kept show"}));
  r.ran.clear();
  EXPECT_TRUE(closed.Close());  // done: nothing runs again
  EXPECT_TRUE(r.ran.empty());
}
