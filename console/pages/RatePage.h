// The page "Плавность": the crossfade mode of the scenes and the fade rate bar for the selected
// channels, with the fade time of its position.
#pragma once

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <cstdint>

#include "show/ConsoleState.h"
#include "pages/PageHost.h"

namespace orvi {

class RatePage : public QWidget {
  Q_OBJECT

 public:
  RatePage(PageHost& host, ConsoleState& state, QWidget* parent = nullptr);

  // The fade step of a rate bar position; the label shows its fade time.
  std::uint8_t TabRate(int position);
  // The bar's step as the rate of all selected channels; the fader page's rate bars show it.
  // The crossfade items and the label follow the state.
  void ScrollBarRateLeuelChange();

 private:
  PageHost& host_;
  ConsoleState& st_;
  std::array<QRadioButton*, 3> RadioGroupRate{};
  QScrollBar* ScrollBarRateLeuel = nullptr;
  QLabel* LabelRate = nullptr;
};

}  // namespace orvi
