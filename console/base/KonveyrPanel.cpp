/*
 * Builds the group's grid of toggle slot buttons and repaints one slot's caption and font on
 * request. The text colour is the only record of whether a slot is assigned: PaintStartSlot sets
 * it through PaintFont, and Assigned reads it back by comparing against AssignedColor, so the two
 * colours must stay distinct.
 */
#include "KonveyrPanel.h"

#include <QGridLayout>

#include "Settings.h"

namespace orvi {
namespace {

const QColor AssignedColor(0, 0, 128);
const QColor EmptyColor(255, 0, 0);

// Assigned slots get bold navy text and empty ones regular red; any other colour reads as empty in
// Assigned.
void PaintFont(vcl::SpeedButton* b, bool assigned) {
  QFont f = b->font();
  f.setBold(assigned);
  b->setFont(f);
  QPalette p = b->palette();
  p.setColor(QPalette::ButtonText, assigned ? AssignedColor : EmptyColor);
  b->setPalette(p);
}

}  // namespace

KonveyrPanel::KonveyrPanel(QWidget* parent) : QGroupBox("Конвейр потоков Шоу ", parent) {
  setObjectName("GroupBoxKonveyr");
  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  for (int n = 1; n <= KonveyrSlotCount; ++n) {
    auto* b = new vcl::SpeedButton(this);
    b->setObjectName(QString("SpeedButton%1").arg(n));
    vcl::SpeedButtonGroup::MakeToggle(b);
    b->setText("(пусто)");
    b->setToolTip("Имя введенного файла на кнопке  -  вводить Имя правой кнопкой");
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PaintFont(b, false);
    // Slots 1..10 in the left column, 11..20 in the right, top to bottom.
    grid->addWidget(b, (n - 1) % 10, (n - 1) / 10);
    // Slot n is stored at index n-1, so the public slot numbers 1..20 map to indexes 0..19.
    Slots[static_cast<std::size_t>(n - 1)] = b;
  }
}

void KonveyrPanel::PaintStartSlot(int slot, std::string_view path) {
  // `slot` is not range-checked here; callers must pass 1..20.
  vcl::SpeedButton* b = Slots[static_cast<std::size_t>(slot - 1)];
  PaintFont(b, !path.empty());
  b->setText(QString::fromStdString(KonveyrStartCaption(slot, path)));
}

bool KonveyrPanel::Assigned(int slot) const {
  return Slots[static_cast<std::size_t>(slot - 1)]->palette().color(QPalette::ButtonText) == AssignedColor;
}

}  // namespace orvi
