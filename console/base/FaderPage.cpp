/*
 * Builds the fader page: 27 rows of a channel number, a fader (0..255) and an output figure, a
 * vertical strip bar that moves which channels the rows address, and side buttons for the
 * monitor's unit and speed and for remember / restore. Row k always addresses channel StripOffset
 * + k. ScrollBarChange writes that cell of the current scene in show memory, ReturnScrollBars
 * reads the same cell back into the fader, and MonitorTick shows that channel of the last sent
 * line. Moving the strip bar stores StripOffset, refreshes every page through the form and then
 * renumbers the rows.
 */
#include "FaderPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Base.h"
#include "vcl_guard.h"

namespace orvi {

// Example: level 128 gives (12800 + 254) / 255 = 51, level 255 gives 100 and level 0 gives 0.
std::uint8_t LevelForDisplay(std::uint8_t level, bool percent) {
  if (!percent) return level;
  return static_cast<std::uint8_t>((100 * level + 254) / 255);
}

FaderPage::FaderPage(TBaseForm& form, ConsoleState& state, QWidget* parent)
    : QWidget(parent), form_(form), st_(state) {
  setObjectName("TabSheetScroll");
  auto* page = new QVBoxLayout(this);
  page->addWidget(new QLabel("Канал             Уровень             Выход", this));
  auto* outer = new QHBoxLayout;
  page->addLayout(outer, 1);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(1);
  grid->setHorizontalSpacing(6);
  QFont bold = font();
  bold.setBold(true);
  // Row k sits in grid row k - 1, and the three arrays use the same k - 1 index.
  for (int k = 1; k <= 27; ++k) {
    auto* number = new QLabel(QString("%1").arg(k, 2, 10, QChar('0')), this);
    number->setObjectName(QString("Label%1c").arg(k, 2, 10, QChar('0')));
    number->setFont(bold);
    number->setStyleSheet("color: navy;");
    number->setToolTip("Номер канала в строке DMX");
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance("255") + 4);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* fader = new QScrollBar(Qt::Horizontal, this);
    fader->setObjectName(QString("ScrollBar%1").arg(k));
    fader->setRange(0, 255);
    fader->setPageStep(10);
    fader->setSingleStep(1);
    fader->setMinimumWidth(200);
    fader->setToolTip("Уровень канала DMX высттавленный пользователем в текущем шаге");
    // k is captured by value, so each fader always writes its own strip's channel.
    connect(fader, &QScrollBar::valueChanged, this,
            vcl::Guarded(this, [this, k](int) { ScrollBarChange(k); }));

    auto* figure = new QLabel("255", this);
    figure->setObjectName(QString("Label%1").arg(k));
    figure->setFont(bold);
    figure->setStyleSheet("color: red;");
    figure->setToolTip("Реальный уровень канала DMX на выходе");
    figure->setMinimumWidth(figure->fontMetrics().horizontalAdvance("255") + 6);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grid->addWidget(number, k - 1, 0);
    grid->addWidget(fader, k - 1, 1);
    grid->addWidget(figure, k - 1, 2);
    NumberLabels[k - 1] = number;
    Faders[k - 1] = fader;
    Figures[k - 1] = figure;
  }
  grid->setColumnStretch(1, 1);
  outer->addLayout(grid, 1);

  ScrolbarVertPos = new QScrollBar(Qt::Vertical, this);
  ScrolbarVertPos->setObjectName("ScrolbarVertPos");
  // With 27 strips, the top offset of 228 puts the last strip on channel 228 + 27 = 255.
  ScrolbarVertPos->setRange(0, 228);
  ScrolbarVertPos->setPageStep(20);
  ScrolbarVertPos->setSingleStep(1);
  connect(ScrolbarVertPos, &QScrollBar::valueChanged, this,
          vcl::Guarded(this, [this](int) { ScrolbarVertPosChange(); }));
  outer->addWidget(ScrolbarVertPos);

  auto* side = new QVBoxLayout;
  auto makeButton = [this](const char* name, const QString& text, const QString& hint) {
    auto* b = new vcl::SpeedButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumWidth(44);
    return b;
  };
  SpeedButtonOutLevel255 = makeButton("SpeedButtonOutLevel255", "DMX", "Уровень в стандарте DMX512  0-255");
  SpeedButtonOutLevel100 = makeButton("SpeedButtonOutLevel100", "%", "Уровень в процентах");
  auto* displayGroup = new vcl::SpeedButtonGroup(this, false);
  displayGroup->Add(SpeedButtonOutLevel255);
  displayGroup->Add(SpeedButtonOutLevel100);
  // DMX starts as the display unit, and MonitorTick reads the "%" button to choose percent.
  SpeedButtonOutLevel255->SetDown(true);
  SpeedButtonLevel255 = makeButton("SpeedButtonLevel255", "»", "Скорость презаписи данных на мониторе");
  vcl::SpeedButtonGroup::MakeToggle(SpeedButtonLevel255);
  // Down means fast mode, where every tick rewrites all 27 figures.
  SpeedButtonLevel255->SetDown(true);
  SpeedButtonMem1 = makeButton("SpeedButtonMem1", "M+", "Запомнить Сцену");
  SpeedButtonUndo1 = makeButton("SpeedButtonUndo1", "M-", "Вернуть прежнюю сцену");
  for (auto* b : {SpeedButtonOutLevel255, SpeedButtonOutLevel100, SpeedButtonLevel255})
    side->addWidget(b);
  side->addSpacing(16);
  side->addWidget(SpeedButtonMem1);
  side->addWidget(SpeedButtonUndo1);
  side->addStretch(1);
  outer->addLayout(side);
}

void FaderPage::ScrollBarChange(int k) {
  // During play the faders follow the playback, so their changes must not reach the show memory.
  if (st_.data.PlayMode) return;
  // Example: scene base adr, offset 10 and k = 3 write cell adr + 13, the scene's channel 13.
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  st_.ShowMemory()[static_cast<std::size_t>(adr + st_.StripOffset + k)] =
      static_cast<std::uint8_t>(Faders[k - 1]->value());
}

void FaderPage::ReturnScrollBars() {
  // Without the Manual box, every strip is reloaded.
  const bool manual = form_.CheckBoxManual && form_.CheckBoxManual->isChecked();
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  for (int k = 1; k <= 27; ++k) {
    // Strips whose selection box is ticked keep their fader under manual control; the selection
    // boxes arrive with the selection column, so none is ticked yet.
    const bool held = manual && form_.StripSelected(k);
    if (held) continue;
    Faders[k - 1]->setValue(st_.ShowMemory()[static_cast<std::size_t>(adr + st_.StripOffset + k)]);
  }
}

void FaderPage::ScrolbarVertPosChange() {
  // The bar's range 0..228 keeps the value inside a byte.
  st_.StripOffset = static_cast<std::uint8_t>(ScrolbarVertPos->value());
  // StripOffset is set first because the refresh and the renumbering both read it.
  form_.ReturnPageControlAll();
  NamberDmx();
}

void FaderPage::NamberDmx() {
  // Example: offset 228 numbers the rows 229..255.
  for (int k = 1; k <= 27; ++k) NumberLabels[k - 1]->setText(QString::number(st_.StripOffset + k));
}

void FaderPage::MonitorTick(const std::array<std::uint8_t, 513>& line) {
  const bool percent = SpeedButtonOutLevel100->Down();
  auto show = [&](int k) {
    Figures[k - 1]->setText(QString::number(LevelForDisplay(line[st_.StripOffset + k], percent)));
  };
  if (SpeedButtonLevel255->Down()) {
    for (int k = 1; k <= 27; ++k) show(k);
  } else {
    // Slow mode: the group runs 2, 3, …, 9, 1 and each tick updates only strips 3g-2..3g, so nine
    // ticks cover all 27, for example group 9 gives strips 25..27.
    MonitorGroup = MonitorGroup + 1 >= 10 ? 1 : MonitorGroup + 1;
    for (int k = 3 * MonitorGroup - 2; k <= 3 * MonitorGroup; ++k) show(k);
  }
}

// A jump down wins when both jump flags are set. QScrollBar clamps the value to its range, and a
// change reaches ScrolbarVertPosChange through valueChanged.
void FaderPage::StripBy(int delta, bool jumpUp, bool jumpDown) {
  int pos = ScrolbarVertPos->value() + delta;
  if (jumpUp) pos = ScrolbarVertPos->maximum();
  if (jumpDown) pos = ScrolbarVertPos->minimum();
  ScrolbarVertPos->setValue(pos);
}

}  // namespace orvi
