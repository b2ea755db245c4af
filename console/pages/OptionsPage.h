// The page "Опции": the USB interface's state (device texts, disk space), the DEMO switch and the
// window-colour group.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "output/UsbLink.h"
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
  // The interface's texts: how many devices there are, the description and serial of the one used.
  void ShowDeviceTexts(const UsbLink::DeviceTexts& texts);
  // The current drive's free space and size, in decimal megabytes.
  void ShowDiskSpace(std::int64_t freeBytes, std::int64_t totalBytes);

 private:
  QLabel* LabelKolvoUSB = nullptr;
  QLabel* LabelTipFtdi = nullptr;
  QLabel* LabelUSBnomber = nullptr;
  QLabel* LabelDiskSize = nullptr;
  QLabel* LabelDiskFree = nullptr;
  QCheckBox* CheckBoxNoUSBconnect = nullptr;  // "Работа в DEMO режиме"
  QCheckBox* CheckBoxColorAvto = nullptr;     // "Менять цвет автоматически" (after each Save as)
  QLabel* LabelKeySp = nullptr;
  QGroupBox* GroupBoxColor = nullptr;         // "Цвет формы"
  WindowColorGroup* windowColour_ = nullptr;
};

}  // namespace orvi
