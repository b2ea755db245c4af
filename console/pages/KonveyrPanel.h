// The group "Конвейр потоков Шоу ": the 20 slot buttons of the show conveyor. Each is a toggle of
// its own; its font tells whether the slot holds a show (navy, bold) or not (red, regular).
// The slot, mode and key buttons write the conveyor's state whenever they change; code changes
// the state and has the panel show it.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <array>
#include <string_view>

#include "show/Konveyr.h"
#include "vcl/vcl_speedbutton.h"

namespace orvi {

class KonveyrPanel : public QGroupBox {
  Q_OBJECT

 public:
  KonveyrPanel(KonveyrState& state, QWidget* parent = nullptr);

  // Paints slot `slot` (1..20) as the start-up read does: its caption from `path` and the font of
  // an assigned or empty slot. The down state is not touched.
  void PaintStartSlot(int slot, std::string_view path);
  // Paints slot `slot` as assigned (navy, bold) or not (red, regular) with `caption`.
  void PaintSlot(int slot, bool assigned, const QString& caption);
  // Whether slot `slot` is painted as assigned.
  bool Assigned(int slot) const;
  // The slot buttons show the state's selection.
  void ShowSelection();
  // "Вкл" shows the state's slot keys switch.
  void ShowKeysSwitch() { CheckBoxKeyKonveyr->setChecked(state_.KeysOn); }

  std::array<vcl::SpeedButton*, 20> Slots{};  // SpeedButton1 .. SpeedButton20
  QCheckBox* CheckBoxKeyKonveyr = nullptr;    // "Вкл": the slot keys of the keyboard map
  // Modes: run from the first slot, run from the position, manual, set-up (one of them down).
  vcl::SpeedButton* SpeedButtonKonvSpisBegin = nullptr;
  vcl::SpeedButton* SpeedButtonKonvSpis = nullptr;
  vcl::SpeedButton* SpeedButtonKonvHand = nullptr;
  vcl::SpeedButton* SpeedButtonKonvOff = nullptr;
  vcl::SpeedButton* SpeedButtonKonvNew = nullptr;  // clears all slots
  QLabel* LabelKonveyr = nullptr;                  // what the conveyor loaded last

 private:
  KonveyrState& state_;
};

}  // namespace orvi
