/*
 * Builds the levels page and writes the level bar's value into the show memory of the current
 * scene. The manual box writes Controls.Manual on every change. The blackout box is tied both ways
 * to Controls.BlackOut.
 */
#include "pages/LevelsPage.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_scrollbar.h"

namespace orvi {

LevelsPage::LevelsPage(PageHost& host, ConsoleState& state, QWidget* parent)
    : QWidget(parent), host_(host), st_(state) {
  setObjectName("TabSheetLevels");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new vcl::Label("Изменение выделенных уровней", this));
  ScrollBarLevelAll = vcl::MakeScrollBar(this, "ScrollBarLevelAll", Qt::Horizontal, 0, 255, 16, 127,
                                         "Общий абсолютный уровень каналов");
  vcl::OnSignal(ScrollBarLevelAll, &QScrollBar::valueChanged, this, [this] { ScrollBarLevelAllChange(); });
  layout->addWidget(ScrollBarLevelAll);
  CheckBoxManual = new QCheckBox("Ручное управление", this);
  CheckBoxManual->setObjectName("CheckBoxManual");
  layout->addWidget(CheckBoxManual);
  CheckBoxBlackOut = new QCheckBox("BlackOut", this);
  CheckBoxBlackOut->setObjectName("CheckBoxBlackOut");
  vcl::OnSignal(CheckBoxBlackOut, &QCheckBox::toggled, this, [this] { CheckBoxBlackOutClick(); });
  layout->addWidget(CheckBoxBlackOut);
  layout->addStretch(1);
  // The box writes its state on every change, by the operator or by code.
  vcl::OnSignal(CheckBoxManual, &QCheckBox::toggled, this, [this](bool on) { st_.Controls.Manual = on; });
  // The blackout box follows the state, also when a button or the key sets it.
  st_.Controls.BlackOut.Subscribe([this](bool on) {
    // With the box's signals blocked, a change that comes from the state does not call SetBlackOut
    // a second time.
    const QSignalBlocker quiet(CheckBoxBlackOut);
    CheckBoxBlackOut->setChecked(on);
  });
}

void LevelsPage::ScrollBarLevelAllChange() {
  // Runs first, so the select flags read below are the ones StoreStripSelection leaves.
  st_.StoreStripSelection();
  // Channel c's level sits at adr + c, for c from 1 to 255; with adr 1000, channel 3 is byte 1003.
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  for (int c = 1; c <= 255; ++c)
    if (st_.Cell(SelectFlagsOfs + c) != 0)
      st_.ShowMemory()[static_cast<std::size_t>(adr + c)] = static_cast<std::uint8_t>(ScrollBarLevelAll->value());
  // Emitted once after the loop, not once per channel.
  st_.LevelsChanged.Emit();
}

void LevelsPage::CheckBoxBlackOutClick() { st_.SetBlackOut(CheckBoxBlackOut->isChecked()); }

}  // namespace orvi
