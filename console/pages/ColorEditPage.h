// The page "Цвет канала" (name colours, strip colours and hint pictures of the channels) and the
// group "Цвет формы" of the page "Опции" (the show's window colour, settings cells 138..141).
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <array>

#include "show/ConsoleState.h"
#include "pages/HintPictures.h"
#include "vcl/vcl_contrast.h"
#include "vcl/vcl_speedbutton.h"

namespace orvi {

// A name box's colour behind its text; unchanged colours are not set again.
void SetNameBoxColor(QLineEdit* box, const QColor& color);
QColor NameBoxColor(const QLineEdit* box);

using vcl::ContrastRatio;
using vcl::DisabledTextContrast;
// The colour of disabled texts on a window of colour `window`: grey toward black or white, as far
// as a readable contrast needs (DisabledTextContrast) and no farther, so it stays dimmer than text.
QColor DisabledTextColour(const QColor& window);

class ColorEditPage : public QWidget {
  Q_OBJECT

 public:
  ColorEditPage(ConsoleState& state, QWidget* parent = nullptr);

  // Name-colour editor: a double click on name box k makes the bars edit that channel.
  void UpdateScrollRGBtxt(int k);
  void ScrollBar31Change() { ColorBarChange(0); }
  void ScrollBar32Change() { ColorBarChange(1); }
  void ScrollBar33Change() { ColorBarChange(2); }
  void SpeedButton21Click();  // "OFF"

  // Strip colour and hint picture of the channel on ScrollBar35.
  void ScrollBar35Change();
  void ScrollBar36Change();
  void SpeedButton22Click();  // "setColor"

  // The channel whose name colour the bars edit; ColorSelNone for none.
  int SelectedChannel() const { return ColorSel; }

 private:
  // Bar 0, 1 or 2 (red, green, blue): the preview, then the name colour of ColorSel.
  void ColorBarChange(int component);
  void ShowChannelAndPicture();

  int ColorSel = 0;
  QScrollBar* ScrollBar35 = nullptr;
  QScrollBar* ScrollBar36 = nullptr;
  std::array<QScrollBar*, 3> ColorBars{};  // ScrollBar31, ScrollBar32, ScrollBar33
  StripMark* ShapeCltrey = nullptr;
  QLabel* LabelEditColor = nullptr;
  vcl::SpeedButton* SpeedButton21 = nullptr;
  vcl::SpeedButton* SpeedButton22 = nullptr;

  ConsoleState& st_;
};

// The window-colour controls, placed at the top of the group "Цвет формы".
class WindowColorGroup : public QWidget {
  Q_OBJECT

 public:
  WindowColorGroup(ConsoleState& state, QGroupBox* group);

  // The controls, the group and the main window in line with cells 138..141.
  void SetColorAll();
  void CheckBoxColorZamokClick();
  void ScrollBarRedChange() { ComponentChange(0); }
  void ScrollBarGreenChange() { ComponentChange(1); }
  void ScrollBarBlueChange() { ComponentChange(2); }
  // The colour the bars are on.
  QColor Colour() const;

 private:
  void ComponentChange(int component);

  QCheckBox* CheckBoxColorZamok = nullptr;
  std::array<QScrollBar*, 3> Bars{};  // ScrollBarRed, ScrollBarGreen, ScrollBarBlue

  ConsoleState& st_;
  QGroupBox* group_;
};

}  // namespace orvi
