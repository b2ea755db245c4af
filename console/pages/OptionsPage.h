// The page "Опции": the USB interface's state (device texts, disk space), the DEMO switch and the
// window-colour group.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "output/UsbLink.h"

namespace orvi {

class OptionsPage : public QWidget {
  Q_OBJECT

 public:
  explicit OptionsPage(QWidget* parent = nullptr);

  // The interface's texts: how many devices there are, the description and serial of the one used.
  void ShowDeviceTexts(const UsbLink::DeviceTexts& texts);
  // The current drive's free space and size, in decimal megabytes.
  void ShowDiskSpace(std::int64_t freeBytes, std::int64_t totalBytes);

  QCheckBox* CheckBoxNoUSBconnect = nullptr;  // "Работа в DEMO режиме"
  QCheckBox* CheckBoxColorAvto = nullptr;     // "Менять цвет автоматически" (after each Save as)
  QLabel* LabelKeySp = nullptr;               // the code of the last key the keyboard map saw
  QGroupBox* GroupBoxColor = nullptr;         // "Цвет формы"; the window-colour controls go on top

 private:
  QLabel* LabelKolvoUSB = nullptr;
  QLabel* LabelTipFtdi = nullptr;
  QLabel* LabelUSBnomber = nullptr;
  QLabel* LabelDiskSize = nullptr;
  QLabel* LabelDiskFree = nullptr;
};

}  // namespace orvi
