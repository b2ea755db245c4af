// The group "Конвейр потоков Шоу ": the 20 slot buttons of the show conveyor. Each is a toggle of
// its own; its font tells whether the slot holds a show (navy, bold) or not (red, regular).
// The slot, mode and key buttons write the conveyor's state whenever they change; code changes
// the state and has the panel show it. What a click does beyond the panel (load a show, ask for
// a file, play, stop, ask a question) the window does through KonveyrHost.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <array>
#include <string_view>

#include "pages/KonveyrHost.h"
#include "show/Konveyr.h"
#include "vcl/vcl_speedbutton.h"

namespace orvi {

class KonveyrPanel : public QGroupBox {
  Q_OBJECT

 public:
  KonveyrPanel(KonveyrState& state, KonveyrHost& host, QWidget* parent = nullptr);

  // The mode buttons' clicks: run from the first slot, run from the position (each loads the
  // next show and plays it); the clear asks first, then empties every slot.
  void RunFromFirst();
  void Run();
  void ClearSlots();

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
  // The label names what the conveyor loaded last.
  void ShowLoaded(const QString& text) { LabelKonveyr->setText(text); }

 private:
  KonveyrState& state_;
  KonveyrHost& host_;
  std::array<vcl::SpeedButton*, 20> Slots{};  // SpeedButton1 .. SpeedButton20
  QCheckBox* CheckBoxKeyKonveyr = nullptr;    // "Вкл": the slot keys of the keyboard map
  // Modes: run from the first slot, run from the position, manual, set-up (one of them down).
  vcl::SpeedButton* SpeedButtonKonvSpisBegin = nullptr;
  vcl::SpeedButton* SpeedButtonKonvSpis = nullptr;
  vcl::SpeedButton* SpeedButtonKonvHand = nullptr;
  vcl::SpeedButton* SpeedButtonKonvOff = nullptr;
  vcl::SpeedButton* SpeedButtonKonvNew = nullptr;  // clears all slots
  QLabel* LabelKonveyr = nullptr;                  // what the conveyor loaded last
};

}  // namespace orvi
