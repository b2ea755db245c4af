// The page "Уровни": the level bar for the selected channels of the current scene, the manual
// switch and the blackout switch.
#pragma once

#include <QCheckBox>
#include <QScrollBar>
#include <QWidget>

#include "show/ConsoleState.h"
#include "pages/PageHost.h"

namespace orvi {

class LevelsPage : public QWidget {
  Q_OBJECT

 public:
  LevelsPage(PageHost& host, ConsoleState& state, QWidget* parent = nullptr);

  // The bar's level into every selected channel of the current scene; the faders show it.
  void ScrollBarLevelAllChange();
  // The blackout box: its state, playing stops, and the output mode follows unless it is "M".
  // The box follows the state when a button or the key sets it.
  void CheckBoxBlackOutClick();

 private:
  PageHost& host_;
  ConsoleState& st_;
  QScrollBar* ScrollBarLevelAll = nullptr;
  QCheckBox* CheckBoxManual = nullptr;
  QCheckBox* CheckBoxBlackOut = nullptr;
};

}  // namespace orvi
