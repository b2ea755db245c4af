// The page "Опции": the USB interface's state (device texts, disk space), the DEMO switch, the
// OLA output's group "Сеть (OLA)" and the window-colour group.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "output/UsbLink.h"
#include "show/ConsoleState.h"

namespace vcl {
class SpinEdit;
}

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

  // "Сеть (OLA)": the box and the universe as the settings give them (no change handler runs),
  // the handler that gets every change the operator makes (universe 0: off), and the status text.
  void ShowOla(bool on, int universe);
  void SetOnOlaChange(std::function<void(std::uint16_t universe)> handler) { onOlaChange_ = std::move(handler); }
  void ShowOlaStatus(const QString& text);

 private:
  QLabel* LabelKolvoUSB = nullptr;
  QLabel* LabelTipFtdi = nullptr;
  QLabel* LabelUSBnomber = nullptr;
  QLabel* LabelDiskSize = nullptr;
  QLabel* LabelDiskFree = nullptr;
  QCheckBox* CheckBoxNoUSBconnect = nullptr;  // "Работа в DEMO режиме"
  QCheckBox* CheckBoxColorAvto = nullptr;     // "Менять цвет автоматически" (after each Save as)
  QLabel* LabelKeySp = nullptr;
  QGroupBox* GroupBoxOla = nullptr;           // "Сеть (OLA)"
  QCheckBox* CheckBoxOla = nullptr;           // "Передавать в OLA"
  vcl::SpinEdit* SpinEditOlaUniverse = nullptr;
  QLabel* LabelOlaStatus = nullptr;
  std::function<void(std::uint16_t)> onOlaChange_;
  bool showingOla_ = false;                   // ShowOla is setting the controls
  void OlaControlsChanged();
  QGroupBox* GroupBoxColor = nullptr;         // "Цвет формы"
  WindowColorGroup* windowColour_ = nullptr;
};

}  // namespace orvi
