/*
 * Builds the conveyor group and keeps its buttons in step with the shared KonveyrState. Slot and
 * mode toggles write Selected and Mode whenever they change, whether a click or code changed them,
 * while clicks that reach beyond the panel go to the window through KonveyrHost. The key switch is
 * tied both ways to KeysOn: the box sets it, and a subscription copies outside changes back into
 * the box. Whether a slot holds a show is recorded only in its text colour, so PaintFont and
 * Assigned must agree on AssignedColor.
 */
#include "pages/KonveyrPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QLabel>

#include "show/Settings.h"
#include "vcl/vcl_label.h"

namespace orvi {
namespace {

// Assigned compares a button's text colour with this exact value, so the colour is the only record
// of an assigned slot.
const QColor AssignedColor(0, 0, 128);
const QColor EmptyColor(255, 0, 0);

// The font and palette are copied, changed and set back, so the button's other font and colour
// attributes stay as they were.
void PaintFont(vcl::SpeedButton* b, bool assigned) {
  QFont f = b->font();
  f.setBold(assigned);
  b->setFont(f);
  QPalette p = b->palette();
  p.setColor(QPalette::ButtonText, assigned ? AssignedColor : EmptyColor);
  b->setPalette(p);
}

}  // namespace

KonveyrPanel::KonveyrPanel(KonveyrState& state, KonveyrHost& host, QWidget* parent)
    : QGroupBox("Конвейр потоков Шоу ", parent), state_(state), host_(host) {
  setObjectName("GroupBoxKonveyr");
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(0);
  // Slot n's button is stored at Slots[n - 1], and the lambdas capture n, so the host receives
  // 1-based slot numbers; slot 13, for example, goes to grid row 2, column 1.
  for (int n = 1; n <= KonveyrSlotCount; ++n) {
    auto* b = new vcl::SpeedButton(this);
    b->setObjectName(QString("SpeedButton%1").arg(n));
    vcl::SpeedButtonGroup::MakeToggle(b);
    b->setText("(пусто)");
    b->setToolTip("Имя введенного файла на кнопке  -  вводить Имя правой кнопкой");
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One text line plus 4 pixels high.
    b->setFixedHeight(b->fontMetrics().height() + 4);
    PaintFont(b, false);
    // toggled fires for code's SetDown as well as for clicks, so ShowSelection's writes come back
    // here with the same values.
    connect(b, &QAbstractButton::toggled, this,
            [this, n](bool down) { state_.Selected[static_cast<std::size_t>(n - 1)] = down; });
    b->SetOnClick([this, n] { host_.PickSlot(n); });
    // Only a right press asks the host for a file; a left click reaches PickSlot through
    // SetOnClick.
    b->SetOnMouseDown([this, n](Qt::MouseButton button) {
      if (button == Qt::RightButton) host_.AssignSlot(n);
    });
    // Slots 1..10 in the left column, 11..20 in the right, top to bottom.
    grid->addWidget(b, (n - 1) % 10, (n - 1) / 10);
    Slots[static_cast<std::size_t>(n - 1)] = b;
  }
  auto* modes = new QHBoxLayout;
  auto mode = [this, modes](const char* name, QStyle::StandardPixmap icon, const char* hint) {
    auto* b = new vcl::SpeedButton(this);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    modes->addWidget(b);
    return b;
  };
  SpeedButtonKonvSpisBegin = mode("SpeedButtonKonvSpisBegin", QStyle::SP_MediaSkipBackward,
                                  "Запустить Конвейр Шоу  с первой активной кнопки");
  SpeedButtonKonvSpis = mode("SpeedButtonKonvSpis", QStyle::SP_MediaSeekForward, "Запустить конвейр Шоу  с текущей позиции ");
  SpeedButtonKonvHand = mode("SpeedButtonKonvHand", QStyle::SP_MediaPause,
                             "Остановить Шоу   и  разрешить проигрывание выбранного Шоу");
  SpeedButtonKonvOff = mode("SpeedButtonKonvOff", QStyle::SP_MediaStop, "Остановить конвейр и разрешить набор конвейра Шоу");
  // The four mode buttons share one group; the clear button is made after this loop and is not in
  // it.
  auto* group = new vcl::SpeedButtonGroup(this);
  const std::pair<vcl::SpeedButton*, KonveyrMode> modeButtons[] = {
      {SpeedButtonKonvSpisBegin, KonveyrMode::RunFromFirst}, {SpeedButtonKonvSpis, KonveyrMode::Run},
      {SpeedButtonKonvHand, KonveyrMode::Hand}, {SpeedButtonKonvOff, KonveyrMode::Off}};
  for (const auto& [b, m] : modeButtons) {
    group->Add(b);
    // Only the button going down writes Mode, and the released one's toggled(false) is ignored, so
    // the signal order does not matter. The binding m is copied into the lambda by name, since
    // C++17 lambdas cannot capture structured bindings directly.
    connect(b, &QAbstractButton::toggled, this, [this, m = m](bool down) {
      if (down) state_.Mode = m;
    });
  }
  // Runs after the connections exist, so setting the stored mode's button down writes the same
  // Mode back; if no button matches, none is down.
  for (const auto& [b, m] : modeButtons)
    if (m == state_.Mode) b->SetDown(true);
  SpeedButtonKonvNew = mode("SpeedButtonKonvNew", QStyle::SP_DialogDiscardButton, "Очистить конвейр Шоу");
  SpeedButtonKonvSpisBegin->SetOnClick([this] { RunFromFirst(); });
  SpeedButtonKonvSpis->SetOnClick([this] { Run(); });
  // Manual and set-up both only stop playing; the mode itself is recorded by the toggled handlers.
  for (vcl::SpeedButton* b : {SpeedButtonKonvHand, SpeedButtonKonvOff}) b->SetOnClick([this] { host_.Stop(); });
  SpeedButtonKonvNew->SetOnClick([this] { ClearSlots(); });
  // The mode row spans both columns below row 10, where the key label and switch sit.
  grid->addLayout(modes, 11, 0, 1, 2);
  LabelKonveyr = new vcl::Label("No job", this);
  LabelKonveyr->setObjectName("LabelKonveyr");
  grid->addWidget(LabelKonveyr, 12, 0, 1, 2);
  auto* keys = new vcl::Label("Клавиатура", this);
  keys->setObjectName("LabelKovCheck");
  grid->addWidget(keys, 10, 0);
  CheckBoxKeyKonveyr = new QCheckBox("Вкл", this);
  CheckBoxKeyKonveyr->setObjectName("CheckBoxKeyKonveyr");
  CheckBoxKeyKonveyr->setToolTip("Включить горячие кнопки клавиатуру");
  connect(CheckBoxKeyKonveyr, &QCheckBox::toggled, this, [this](bool on) { state_.KeysOn.Set(on); });
  CheckBoxKeyKonveyr->setChecked(state_.KeysOn.Get());
  // An outside change sets the box; setChecked with an unchanged value emits no toggled, so this
  // box-to-state-to-box loop ends.
  state_.KeysOn.Subscribe([this](bool on) { CheckBoxKeyKonveyr->setChecked(on); });
  grid->addWidget(CheckBoxKeyKonveyr, 10, 1);
}

void KonveyrPanel::RunFromFirst() {
  // Set before Run, so LoadNextShow starts from the first slot.
  state_.Pos = 1;
  Run();
}

void KonveyrPanel::Run() {
  // The show is loaded before Play, so playing starts with it.
  host_.LoadNextShow();
  host_.Play();
}

void KonveyrPanel::ClearSlots() {
  // A No answer leaves the slots and the state untouched.
  if (!host_.ConfirmWarning("Удалить все файлы конвейра ? ")) return;
  state_.Clear();
  ShowSelection();
  // Every slot is painted as empty, with its caption taken from KonveyrClearedCaption.
  for (int n = 1; n <= KonveyrSlotCount; ++n) PaintSlot(n, false, QString::fromStdString(KonveyrClearedCaption(n)));
}

void KonveyrPanel::PaintStartSlot(int slot, std::string_view path) {
  // An empty path paints the slot as empty; the caption comes from KonveyrStartCaption in both
  // cases.
  PaintSlot(slot, !path.empty(), QString::fromStdString(KonveyrStartCaption(slot, path)));
}

void KonveyrPanel::PaintSlot(int slot, bool assigned, const QString& caption) {
  // slot must be 1..20, the range of Slots.
  vcl::SpeedButton* b = Slots[static_cast<std::size_t>(slot - 1)];
  PaintFont(b, assigned);
  b->setText(vcl::ButtonText(caption));
}

void KonveyrPanel::ShowSelection() {
  for (int n = 1; n <= KonveyrSlotCount; ++n)
    Slots[static_cast<std::size_t>(n - 1)]->SetDown(state_.Selected[static_cast<std::size_t>(n - 1)]);
}

bool KonveyrPanel::Assigned(int slot) const {
  return Slots[static_cast<std::size_t>(slot - 1)]->palette().color(QPalette::ButtonText) == AssignedColor;
}

}  // namespace orvi
