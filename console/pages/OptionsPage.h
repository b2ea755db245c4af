// The page "Опции": the USB interface's state (device texts, disk space), the DEMO switch and the
// window-colour group.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace orvi {

class OptionsPage : public QWidget {
  Q_OBJECT

 public:
  explicit OptionsPage(QWidget* parent = nullptr);

  QLabel* LabelKolvoUSB = nullptr;
  QLabel* LabelTipFtdi = nullptr;
  QLabel* LabelUSBnomber = nullptr;
  QLabel* LabelDiskSize = nullptr;
  QLabel* LabelDiskFree = nullptr;
  QCheckBox* CheckBoxNoUSBconnect = nullptr;  // "Работа в DEMO режиме"
  QCheckBox* CheckBoxColorAvto = nullptr;     // "Менять цвет автоматически" (after each Save as)
  QLabel* LabelKeySp = nullptr;               // the code of the last key the keyboard map saw
  QGroupBox* GroupBoxColor = nullptr;         // "Цвет формы"; the window-colour controls go on top
};

}  // namespace orvi
