// The page "DMX coder": thirty rows over the recoding table (a window offset bar chooses which
// slots they show), the page-step buttons of the row bars, the identity reset, and the Open and
// Save buttons of the table file.
#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <array>

#include "show/ConsoleState.h"
#include "vcl/vcl_dialogs.h"
#include "vcl/vcl_speedbutton.h"

namespace orvi {

class CoderPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int RowCount = 30;

  explicit CoderPage(ConsoleState& state, QWidget* parent = nullptr);

  // Row bars to the table entries on view (a bar limits an entry to 1..255 and, when its
  // position moves, stores the limited value), then every row label.
  void UpDateDmxCoder();
  void ScrollBarCoderPosChange();
  // Row k (1..30), the `ScrollBarCoder`kk change: entry p + k := the bar's position.
  void ScrollBarCoderChange(int k);
  void SpeedButtonResetCoderClick();
  // The page step of the thirty row bars.
  void SpeedButtonLarge(int step);
  void SpeedButtonOpenCoderTabClick();
  void SpeedButtonSaveCoderTabClick();
  // The label under the rows names the table's file.
  void ShowTableName(const QString& name);

 private:
  std::array<QLabel*, RowCount> RowLabels{};      // Labelcoder01 .. Labelcoder30
  std::array<QScrollBar*, RowCount> RowBars{};    // ScrollBarCoder01 .. ScrollBarCoder30
  QScrollBar* ScrollBarCoderPos = nullptr;
  vcl::SpeedButton* SpeedButtonOpenCoderTab = nullptr;
  vcl::SpeedButton* SpeedButtonSaveCoderTab = nullptr;
  std::array<vcl::SpeedButton*, 6> StepButtons{};  // SpeedButtonCoderCh3, 4, 6, 8, 12, 16
  vcl::SpeedButton* SpeedButtonResetCoder = nullptr;
  QLabel* LabelCoder = nullptr;

  void SetRowLabel(int k, int value);

  ConsoleState& st_;
  vcl::OpenDialog openDialog_;
  vcl::SaveDialog saveDialog_;
};

}  // namespace orvi
