// The group "Конвейр потоков Шоу ": the 20 slot buttons of the show conveyor. Each is a toggle of
// its own; its font tells whether the slot holds a show (navy, bold) or not (red, regular).
#pragma once

#include <QGroupBox>
#include <array>
#include <string_view>

#include "vcl_speedbutton.h"

namespace orvi {

class KonveyrPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit KonveyrPanel(QWidget* parent = nullptr);

  // Paints slot `slot` (1..20) as the start-up read does: its caption from `path` and the font of
  // an assigned or empty slot. The down state is not touched.
  void PaintStartSlot(int slot, std::string_view path);
  // Whether slot `slot` is painted as assigned.
  bool Assigned(int slot) const;

  std::array<vcl::SpeedButton*, 20> Slots{};  // SpeedButton1 .. SpeedButton20
};

}  // namespace orvi
