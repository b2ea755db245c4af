// The page "Секвенсер": tempo bar and label, beat lamp, Play and Stop, the show clock's two
// labels, the scene bar with its labels, the start-scene preset and "Кольцо". The page holds the
// controls; the main window connects them to its transport and refresh.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>

#include "vcl/vcl_speedbutton.h"

namespace orvi {

class SequencerPage : public QWidget {
  Q_OBJECT

 public:
  explicit SequencerPage(QWidget* parent = nullptr);

  // The beat lamp's colour.
  void SetLamp(const QColor& color);
  QColor Lamp() const { return lamp_; }

  QScrollBar* ScrollBarTemp = nullptr;
  QLabel* LabelTemp = nullptr;
  QFrame* ShapeTempClikc = nullptr;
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
  // The scene-list buttons.
  vcl::SpeedButton* SpeedButtonNewScena = nullptr;
  vcl::SpeedButton* SpeedButtonScenaCopy = nullptr;
  vcl::SpeedButton* SpeedButtonNewScenaPaste = nullptr;
  vcl::SpeedButton* ButtonScenaPaste = nullptr;
  vcl::SpeedButton* SpeedButtonScenaDelete = nullptr;

 private:
  QColor lamp_;
};

}  // namespace orvi
