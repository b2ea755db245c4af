#include "window/SessionSteps.h"

#include <QtGlobal>
#include <algorithm>
#include <exception>
#include <utility>

#include "show/ShowMemory.h"
#include "vcl/vcl_guard.h"

namespace orvi {

namespace {

// When a shut-down step runs on one path.
enum class When { Never, Always, ColourFileLoaded, ShowReady, ShowReadyAndSettingsRead };

struct ShutDownStep {
  const char* name;  // a failure on a signal is logged under it
  When onClose;
  When onSignal;
  std::function<void()> SessionActions::*run;
};

// One table for both paths, each in its own order. The close offers the Save dialog; a signal has
// nobody to answer one and writes the autosave instead. Both write the colour file, which holds
// edits of its own (hint pictures, name and strip colours); one that failed to load is left as it
// is, not overwritten with these planes. Before the start-up has the show, memory holds no show of
// the operator's: a signal leaves the autosave file (perhaps a show kept by the last session) and
// the settings as they are. A close that got through every step ends a kept show: the operator
// had the Save dialog for it.
constexpr std::array<ShutDownStep, Session::ShutDownStepCount> ShutDownSteps{{
    {"colour file", When::ColourFileLoaded, When::ColourFileLoaded, &SessionActions::saveColourFile},
    {"stopping the output", When::Always, When::Always, &SessionActions::stopOutput},
    {"closing the interface", When::Always, When::Always, &SessionActions::closeInterface},
    {"Save dialog", When::Always, When::Never, &SessionActions::offerSave},
    {"autosave", When::Never, When::ShowReady, &SessionActions::keepShow},
    {"settings", When::Always, When::ShowReadyAndSettingsRead, &SessionActions::writeSettings},
    {"kept show", When::ShowReady, When::Never, &SessionActions::dropKeptShow},
}};

bool Runs(When when, const SessionActions& a) {
  switch (when) {
    case When::Never: return false;
    case When::Always: return true;
    case When::ColourFileLoaded: return a.colourFileLoaded();
    case When::ShowReady: return a.showReady();
    case When::ShowReadyAndSettingsRead: return a.showReady() && a.settingsRead();
  }
  return false;
}

}  // namespace

void SetStartValues(ConsoleState& state) {
  state.NameColorR.fill(230);
  state.NameColorG.fill(238);
  state.NameColorB.fill(245);
  for (int k = 1; k <= 512; ++k) state.CoderTab[k] = static_cast<std::uint16_t>(k);
  std::fill(state.ShowMemory().begin() + ChannelNamesOfs, state.ShowMemory().begin() + StaticPicturesOfs,
            std::uint8_t{0});
  state.Cell(HdrAvt1TempoPos) = 50;
  state.Cell(HdrAvt2TempoPos) = 50;
}

Session::Session(QWidget* window, ConsoleState& state, SessionActions actions)
    : window_(window), st_(state), act_(std::move(actions)) {}

void Session::StartUp() {
  // A show a signal kept comes back in place of the reopen; when it cannot, the show named on the
  // command line opens, and when there is none or it does not load, the reopen runs.
  bool recovered = false;
  bool named = false;
  struct Step {
    const char* name;
    bool fileStep;  // guarded: its failure is shown and the start-up goes on
    std::function<void()> run;
  };
  const Step steps[] = {
      {"interface", false, act_.openInterface},
      {"start values", false, [this] { SetStartValues(st_); }},
      {"name boxes", false, act_.showChannelNames},
      {"disk space", false, act_.showDiskSpace},
      {"empty show", false, act_.clearShow},
      {"output", false, act_.startOutput},
      {"settings", true, act_.readSettings},
      {"kept show", true, [&] { recovered = act_.recoverKeptShow(); }},
      {"named show", true, [&] {
         if (!recovered) named = act_.openNamedShow();
       }},
      {"last show", true, [&] {
         if (!recovered && !named) act_.reopenLastShow();
       }},
      {"page refresh", true, act_.refreshPages},
      {"show ready", false, [&] { act_.markShowReady(recovered); }},
      {"interface status", false, act_.showInterfaceStatus},
      {"colour file", true, act_.loadColourFile},
      {"name colours", true, act_.showNameColours},
      {"recoding table", true, act_.loadCoderTable},
      {"coder page", true, act_.showCoderTable},
      {"table name", false, act_.showCoderTableName},
  };
  for (const Step& s : steps) {
    if (s.fileStep) vcl::Guard(window_, s.run);
    else s.run();
  }
}

bool Session::Close() {
  if (closed_) return true;
  act_.endStaticEditing();
  for (std::size_t i = 0; i < ShutDownSteps.size(); ++i) {
    const ShutDownStep& s = ShutDownSteps[i];
    if (closeStepFailed_[i] || !Runs(s.onClose, act_)) continue;
    if (!vcl::Guard(window_, act_.*s.run)) {
      closeStepFailed_[i] = true;
      return false;
    }
  }
  closed_ = true;
  return true;
}

void Session::Signal() noexcept {
  for (const ShutDownStep& s : ShutDownSteps) {
    try {
      if (Runs(s.onSignal, act_)) (act_.*s.run)();
    } catch (const std::exception& e) {
      qWarning("%s: %s", s.name, e.what());
    } catch (...) {
      qWarning("%s failed", s.name);
    }
  }
}

}  // namespace orvi
