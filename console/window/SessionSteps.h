// The main window's start-up and shut-down as lists of named steps. The window hands in what each
// step does; the lists hold the order, the failure rule, which shut-down path runs a step and
// when a step is skipped.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "show/ConsoleState.h"

namespace orvi {

// What the window does at each step of the start-up and of the shut-down.
struct SessionActions {
  // Start-up.
  std::function<void()> openInterface;  // the link opened, its poll on, the device texts shown
  std::function<void()> showChannelNames;
  std::function<void()> showDiskSpace;
  std::function<void()> clearShow;    // the empty show
  std::function<void()> startOutput;  // the tick's inputs published, then the tick started
  std::function<void()> readSettings;
  std::function<bool()> recoverKeptShow;  // true when the show a signal kept came back
  std::function<bool()> openNamedShow;    // the show named on the command line; true when it loaded
  std::function<void()> reopenLastShow;
  std::function<void()> refreshPages;
  std::function<void(bool recovered)> markShowReady;
  std::function<void()> showInterfaceStatus;
  std::function<void()> loadColourFile;
  std::function<void()> showNameColours;
  std::function<void()> loadCoderTable;
  std::function<void()> showCoderTable;
  std::function<void()> showCoderTableName;

  // Shut-down. The close first ends the static-pictures editing, so the operator's show is back
  // before anything is saved.
  std::function<void()> endStaticEditing;
  std::function<void()> saveColourFile;
  std::function<void()> stopOutput;
  std::function<void()> closeInterface;  // the link closed, its poll off
  std::function<void()> offerSave;       // the Save dialog
  std::function<void()> keepShow;        // the autosave with the kept-show mark
  std::function<void()> writeSettings;
  std::function<void()> dropKeptShow;    // a show a signal kept is not brought back any more
  // What a shut-down step may be skipped by.
  std::function<bool()> colourFileLoaded;
  std::function<bool()> showReady;
  std::function<bool()> settingsRead;
};

// The values the state starts with before any file is read: name colours, the identity
// recoding table, no channel names, the automats' tempi.
void SetStartValues(ConsoleState& state);

class Session {
 public:
  // `window` owns the error boxes of the failing steps.
  Session(QWidget* window, ConsoleState& state, SessionActions actions);

  // Each file step shows its own failure (the message names the file) and the steps after it
  // still run, so one bad file never keeps the others from loading.
  void StartUp();
  // The window's close. A failing step shows its message and keeps the window open (false); the
  // next close goes past it. Once done, a close does nothing more and returns true.
  bool Close();
  // A signal: only the steps that need no answer, with no dialog. A failure goes to the log and
  // the next step still runs.
  void Signal() noexcept;

  static constexpr std::size_t ShutDownStepCount = 7;

 private:
  QWidget* window_;
  ConsoleState& st_;
  SessionActions act_;
  // Shut-down steps that failed on a close; the next close skips them so the operator can leave.
  std::array<bool, ShutDownStepCount> closeStepFailed_{};
  bool closed_ = false;
};

}  // namespace orvi
