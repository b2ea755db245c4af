// The page "Опции": the USB interface's state (device texts, disk space), the DEMO switch and the
// window-colour group.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "show/ConsoleState.h"

namespace orvi {

class WindowColorGroup;

class OptionsPage : public QWidget {
  Q_OBJECT

 public:
  explicit OptionsPage(ConsoleState& state, QWidget* parent = nullptr);

  // The code of the last key the keyboard map saw.
  void ShowKeyCode(int code);
  // The window-colour controls at the top of "Цвет формы".
  WindowColorGroup& WindowColour() const { return *windowColour_; }

  QLabel* LabelKolvoUSB = nullptr;
  QLabel* LabelTipFtdi = nullptr;
  QLabel* LabelUSBnomber = nullptr;
  QLabel* LabelDiskSize = nullptr;
  QLabel* LabelDiskFree = nullptr;

 private:
  QCheckBox* CheckBoxNoUSBconnect = nullptr;  // "Работа в DEMO режиме"
  QCheckBox* CheckBoxColorAvto = nullptr;     // "Менять цвет автоматически" (after each Save as)
  QLabel* LabelKeySp = nullptr;
  QGroupBox* GroupBoxColor = nullptr;         // "Цвет формы"
  WindowColorGroup* windowColour_ = nullptr;
};

}  // namespace orvi
