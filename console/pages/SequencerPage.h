// The page "Секвенсер": tempo bar and label, beat lamp, Play and Stop, the show clock's two
// labels, the scene bar with its labels, the start-scene preset and "Кольцо". The page shows what
// the window hands it; its controls run the window's actions.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "vcl/vcl_speedbutton.h"

namespace orvi {

class StripMark;

class SequencerPage : public QWidget {
  Q_OBJECT

 public:
  explicit SequencerPage(QWidget* parent = nullptr);

  // What the page's controls run; the window fills them in.
  struct Actions {
    std::function<void()> tempoChanged;
    // The scene bar moved to `scene`; `byOperator`: by the operator's mouse, wheel or keys.
    std::function<void(int scene, bool byOperator)> sceneChanged;
    std::function<void()> play, playDoubleClick, stop;
    // The scene-list buttons.
    std::function<void()> newScene, copyScene, newScenePaste, pasteScene, deleteScene;
  };
  void SetActions(const Actions& actions);

  // The beat lamp's colour.
  void SetLamp(const QColor& color);
  QColor Lamp() const { return lamp_; }

  // The tempo bar: its position, moved by code (its change runs tempoChanged), and its label.
  int TempoPosition() const;
  void SetTempoPosition(int position);
  void ShowTempo(const QString& label);

  // The scene bar's reach with `last` the last scene: one past it, at most 255.
  static int SceneBarMaximum(int last) { return std::min(last + 1, 255); }
  // The scene the bar is on.
  int Scene() const;
  // The bar on scene `current` with its reach for `last`, running no change; the labels show both.
  void ShowScene(int current, int last);
  // The labels show the current and the last scene (numbered from 1).
  void ShowSceneNumbers(int current, int last);
  // A scene was added, `last` is now the last one: its label, and the bar reaches one past it.
  void ShowAddedScene(int last);
  // The start-scene preset: the scene bar moves to it.
  void SpeedButtonScenHandClick();

  // Play (or Stop) down.
  void SetPlaying(bool playing);
  // Play hidden while static pictures are edited.
  void SetStaticEditing(bool on);
  // Play disables the five scene-list buttons; Stop enables three and leaves the paste pair as it is.
  void SetSceneEditing(bool enabled);
  // Scene `scene` (numbered from 1) went to the buffer: the paste pair names it and is enabled.
  void SetPasteTips(int scene);
  // The show clock's text in the label of play or of pause.
  void ShowClock(bool playing, const QString& text);

 private:
  QScrollBar* ScrollBarTemp = nullptr;
  QLabel* LabelTemp = nullptr;
  StripMark* ShapeTempClikc = nullptr;
  vcl::SpeedButton* SpeedButtonPlay = nullptr;
  vcl::SpeedButton* SpeedButtonStop = nullptr;
  QLabel* LabelTimeShou = nullptr;
  QLabel* LabelTimePause = nullptr;
  QScrollBar* ScrollBarStep = nullptr;
  QLabel* LabelStep = nullptr;
  QLabel* LabelCoda = nullptr;
  QScrollBar* ScrollBarScenHand = nullptr;
  QLabel* LabelScenHand = nullptr;
  vcl::SpeedButton* SpeedButtonScenHand = nullptr;
  QCheckBox* CheckBoxRepeat = nullptr;
  vcl::SpeedButton* SpeedButtonNewScena = nullptr;
  vcl::SpeedButton* SpeedButtonScenaCopy = nullptr;
  vcl::SpeedButton* SpeedButtonNewScenaPaste = nullptr;
  vcl::SpeedButton* ButtonScenaPaste = nullptr;
  vcl::SpeedButton* SpeedButtonScenaDelete = nullptr;
  QColor lamp_;
  bool operatorSceneMove_ = false;  // the scene bar's next change is the operator's own move
};

}  // namespace orvi
