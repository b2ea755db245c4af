// The page "Стат. картины": the sixteen switches that hold the static pictures on at output, and
// the switch of the keyboard map. Each switch writes its state on every change.
#pragma once

#include <QCheckBox>
#include <QWidget>
#include <array>

#include "show/ConsoleState.h"

namespace orvi {

// Picture k (0..15) is held by the key of PictureKeyNames[k] ("1".."8", Space, Z X C V B N M).
inline constexpr std::array<const char*, 16> PictureBoxNames = {
    "CheckBoxChs1", "CheckBoxChs2", "CheckBoxChs3", "CheckBoxChs4", "CheckBoxChs5", "CheckBoxChs6",
    "CheckBoxChs7", "CheckBoxChs8", "CheckBoxChsSpace", "CheckBoxChsZ", "CheckBoxChsX", "CheckBoxChsC",
    "CheckBoxChsV", "CheckBoxChsB", "CheckBoxChsN", "CheckBoxChsM"};

class StaticPicturesPage : public QWidget {
  Q_OBJECT

 public:
  explicit StaticPicturesPage(ConsoleState& state, QWidget* parent = nullptr);

  // Picture k (0..15) on or off by code.
  void SetPicture(int k, bool on);

 private:
  ConsoleState& st_;
  std::array<QCheckBox*, 16> Pictures{};  // picture 0..15
  QCheckBox* CheckBoxFlashOn = nullptr;   // "Включить клавиатуру"
};

}  // namespace orvi
