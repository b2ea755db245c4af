/*
 * Builds the fade page, with three crossfade mode items and a rate bar. The mode items are tied
 * both ways to the console state's Crossfade control. A bar position picks a row of the shared
 * rate table. Moving the bar records the position in RateShown, which drives the label. It then
 * writes the row's step into the header cell and into the fade step of every selected channel, and
 * emits RatesChanged.
 */
#include "pages/RatePage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "show/Channels.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_scrollbar.h"

namespace orvi {

RatePage::RatePage(PageHost& host, ConsoleState& state, QWidget* parent)
    : QWidget(parent), host_(host), st_(state) {
  setObjectName("TabSheetRate");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Плавность перехода  сцен ", this);
  group->setObjectName("RadioGroupRate");
  auto* g = new QVBoxLayout(group);
  const char* items[] = {"Фейдера", "Автомат", "Выкл"};
  for (int i = 0; i < 3; ++i) {
    RadioGroupRate[i] = new QRadioButton(items[i], group);
    RadioGroupRate[i]->setObjectName(QString("RadioGroupRate%1").arg(i));
    g->addWidget(RadioGroupRate[i]);
  }
  RadioGroupRate[0]->setChecked(true);
  layout->addWidget(group);
  auto* all = new QHBoxLayout;
  ScrollBarRateLeuel = vcl::MakeScrollBar(this, "ScrollBarRateLeuel", Qt::Horizontal, 0, 7, 10, 7,
                                          "Время изменения уровня выбранных каналов DMX ");
  vcl::OnSignal(ScrollBarRateLeuel, &QScrollBar::valueChanged, this, [this] { ScrollBarRateLeuelChange(); });
  all->addWidget(ScrollBarRateLeuel, 1);
  LabelRate = new vcl::Label("2 sec", this);
  LabelRate->setObjectName("LabelRate");
  LabelRate->setToolTip("Время изменения уровня всех каналов DMX  в секундах");
  all->addWidget(LabelRate);
  layout->addLayout(all);
  layout->addStretch(1);
  // Each item writes the mode on every change, by the operator or by code.
  for (std::size_t i = 0; i < RadioGroupRate.size(); ++i)
    vcl::OnSignal(RadioGroupRate[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // Items in one group are exclusive, so a change fires toggled on both the item turning off
      // and the one turning on; only the one turning on writes its index as the mode.
      if (on) st_.Controls.Crossfade.Set(static_cast<std::uint8_t>(i));
    });
  // The items and the label follow the state.
  st_.Controls.Crossfade.Subscribe([this](std::uint8_t mode) { RadioGroupRate[mode]->setChecked(true); });
  // The label shows the row's text, e.g. position 3 gives the row {8, "2"} and the text "2".
  st_.Controls.RateShown.Subscribe([this](int position) { LabelRate->setText(orvi::TabRate(position).label); });
}

// RateShown is set first, so the label follows through its subscription; the step is then
// returned, e.g. position 4 gives step 20.
std::uint8_t RatePage::TabRate(int position) {
  st_.Controls.RateShown.Set(position);
  return orvi::TabRate(position).step;
}

void RatePage::ScrollBarRateLeuelChange() {
  const std::uint8_t step = TabRate(ScrollBarRateLeuel->value());
  // The header cell keeps the step last chosen on the bar.
  st_.Cell(HdrSelRatePos) = step;
  st_.StoreStripSelection();
  // Channels 1..255 are scanned; a nonzero select flag marks a channel as selected, and unselected
  // channels keep their own fade steps.
  for (int c = 1; c <= 255; ++c)
    if (st_.Cell(SelectFlagsOfs + c) != 0) st_.Cell(FadeStepsOfs + c) = step;
  // The signal is emitted only after every cell is written, so its listeners read the complete new
  // rates.
  st_.RatesChanged.Emit();
}

}  // namespace orvi
