// The scene commands of the main window: play and stop, the show clock, the sequencer's step
// with its lamp, the scene and tempo bars, the scene-list edits and the menu clears of the
// channels' names, colours and hints. They work on the console state; what is the window's
// (status line, undo copy, refresh, the conveyor's step) they ask of the window through
// SceneHost, and they show their state on the sequencer page and the menus through SceneView.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "output/UsbLink.h"
#include "show/ConsoleState.h"
#include "show/Sequencer.h"
#include "vcl/vcl_timer.h"

namespace orvi {

class SceneHost {
 public:
  // Status line: `text` is appended.
  virtual void Status(const QString& text) = 0;
  // Status line: the show clock's text of the second replaces what it reads.
  virtual void ShowClockStatus(const QString& text) = 0;
  // The caption again, with the new `CaptionPrefix`.
  virtual void ShowCaptionPrefix() = 0;
  // The undo copy of the show, taken before an edit.
  virtual void KeepUndoCopy() = 0;
  // The whole window shows the state again.
  virtual void Refresh() = 0;
  // The conveyor's step at the wrap of a run mode: its next show is loaded.
  virtual void KonveyrJob() = 0;
  // The window colour, which the cleared split colours take.
  virtual QColor WindowColour() const = 0;

 protected:
  ~SceneHost() = default;
};

// What the scene commands show on the sequencer page and the menus, and read of its bars.
class SceneView {
 public:
  virtual void SetPlaying(bool playing) = 0;
  // The scene buttons and the menu "Сцены".
  virtual void SetSceneEditingEnabled(bool enabled) = 0;
  virtual void ShowPlayTime(bool playing, const QString& text) = 0;
  virtual void SetLamp(const QColor& colour) = 0;
  virtual int SceneOnBar() const = 0;
  // The scene bar stands on `current` of the scenes up to `last`, without running its change.
  virtual void ShowScene(int current, int last) = 0;
  virtual void ShowAddedScene(int last) = 0;
  virtual int TempoOnBar() const = 0;
  virtual void SetTempoOnBar(int position) = 0;
  virtual void ShowTempo(const QString& label) = 0;
  virtual void SetPasteTips(int scene) = 0;
  virtual void SetPasteEnabled(bool enabled) = 0;
  virtual void SetAutoAdd(bool on) = 0;

 protected:
  ~SceneView() = default;
};

class SceneCommands {
 public:
  // `window` owns the questions' boxes and gives the lamp's colour when off; `stepTimer` runs the
  // sequencer's step at the tempo's interval, `lampTimer` puts the lamp off after a step.
  SceneCommands(QWidget* window, ConsoleState& state, const UsbLink& link, SceneHost& host, SceneView& view,
                vcl::VclTimer& stepTimer, vcl::VclTimer& lampTimer);

  // Transport: the show clock starts again from 0 on each.
  void Play();
  void Stop();
  // A double click on play: plays from scene 0.
  void PlayFromFirst();
  // One second of the show clock: caption prefix, status line and the clock's label.
  void ClockSecond();
  // The caption prefix for the interface's state as it is now (the DEMO box, the link open); the
  // caption follows when the prefix changes.
  void ShowInterfaceState();
  // The sequencer's step: the lamp lights; while playing the next scene, with the conveyor's
  // load at the wrap and the fade steps towards the new scene.
  void SequencerStep();
  void LampOff();
  // The scene bar moved; `byOperator`: by the operator's own move, which may add a scene.
  void SceneBarMoved(bool byOperator);
  void TempoBarMoved();
  // The tempo's interval to the step timer, its label to the page.
  void ShowTempo();
  // The tempo and scene bars show the stored tempo and scenes, with the tempo's interval and label.
  void ShowStoredScene();

  // Scene list: each edit is refused while playing and takes the undo copy first.
  void CopyPrevious();
  void Clear();
  void Insert();
  void Delete();
  void Paste();
  void InsertPaste();
  void CopyToBuffer();
  void ToggleAutoAdd();

  // The menu clears, each after a confirmation.
  void ClearNameColours();
  void ClearHintImages();
  void ClearSplitColours();
  void ClearChannelNames();

  const ShowClock& Clock() const { return clock_; }

 private:
  ClockSecondTexts InterfaceTexts() const;
  void TakeCaptionPrefix(const std::string& prefix);
  void Edit(const std::function<void()>& edit);
  bool Confirmed(const char* question) const;

  QWidget* window_;
  ConsoleState& st_;
  const UsbLink& link_;
  SceneHost& host_;
  SceneView& view_;
  vcl::VclTimer& stepTimer_;
  vcl::VclTimer& lampTimer_;
  ShowClock clock_;
  std::string tempoShown_;  // the tempo label's text as last handed to the page
};

}  // namespace orvi
