#include "pages/LevelsPage.h"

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
}

void LevelsPage::ScrollBarLevelAllChange() {
  host_.StoreStripSelection();
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  for (int c = 1; c <= 255; ++c)
    if (st_.Cell(SelectFlagsOfs + c) != 0)
      st_.ShowMemory()[static_cast<std::size_t>(adr + c)] = static_cast<std::uint8_t>(ScrollBarLevelAll->value());
  host_.ShowFaders();
}

void LevelsPage::CheckBoxBlackOutClick() {
  st_.Controls.BlackOut = CheckBoxBlackOut->isChecked();
  st_.data.PlayMode = false;
  if (st_.Controls.Output == OutputMode::Macros) return;
  host_.SetOutputMode(st_.Controls.BlackOut ? OutputMode::BlackOut : OutputMode::Scene);
}

void LevelsPage::SetBlackOut(bool on) {
  st_.Controls.BlackOut = on;
  CheckBoxBlackOut->setChecked(on);
}

}  // namespace orvi
