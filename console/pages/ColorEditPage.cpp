/*
 * Builds and drives two colour editors over ConsoleState. ColorEditPage edits a channel's name
 * colour with three bars, the channel being chosen through NameColourPicked. It writes the same
 * bars' colour into the strip colour of the channel on ScrollBar35, and stores a hint picture
 * number per channel. WindowColorGroup keeps the header cells for window colour on/off and for R,
 * G and B in step with its check box and bars, and paints the group and the main window from them.
 * Both pass edits through bar signals, so a bar set from code runs the same handler a user's move
 * does.
 */
#include "pages/ColorEditPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "vcl/vcl_label.h"
#include "vcl/vcl_scrollbar.h"
#include "show/ColorFile.h"
#include "pages/FaderPage.h"
#include "vcl/vcl_guard.h"

namespace orvi {
namespace {

// The colour behind a widget; unchanged colours are not set again (the refresh runs often).
void SetBackground(QWidget* w, QPalette::ColorRole role, const QColor& color) {
  // The WA_SetPalette test makes a widget that only inherits this colour from its parent still get
  // a palette of its own, so a later change of the parent's palette does not carry over to it.
  if (w->testAttribute(Qt::WA_SetPalette) && w->palette().color(role) == color) return;
  QPalette p = w->palette();
  p.setColor(role, color);
  w->setPalette(p);
}

// A window's colour and the disabled texts that go with it; unchanged colours are not set again.
void SetWindowColour(QWidget* w, const QColor& color) {
  // The window's palette also carries the disabled text roles, which child widgets without a
  // palette of their own inherit, so disabled labels and buttons inside stay readable on the new
  // colour.
  const QColor disabled = DisabledTextColour(color);
  constexpr QPalette::ColorRole texts[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
  QPalette p = w->palette();
  bool same = w->testAttribute(Qt::WA_SetPalette) && p.color(QPalette::Window) == color;
  for (QPalette::ColorRole role : texts) same = same && p.color(QPalette::Disabled, role) == disabled;
  if (same) return;
  p.setColor(QPalette::Window, color);
  for (QPalette::ColorRole role : texts) p.setColor(QPalette::Disabled, role, disabled);
  w->setPalette(p);
}

}  // namespace

QColor DisabledTextColour(const QColor& window) {
  // Toward whichever of black and white stands out more on this window, in small steps from a
  // grey of the window's own lightness.
  const int grey = qGray(window.rgb());
  // Ties go to black.
  const bool darker = ContrastRatio(window, Qt::black) >= ContrastRatio(window, Qt::white);
  const int pole = darker ? 0 : 255;
  for (int n = 0; n <= 64; ++n) {
    // Integer steps from the grey toward the pole: for grey 200 and pole 0, n = 1 gives 200 -
    // 200/64 = 197, n = 2 gives 194, and n = 64 gives exactly 0. The first step that reaches
    // DisabledTextContrast is therefore the dimmest readable grey.
    const int v = grey + (pole - grey) * n / 64;
    const QColor c(v, v, v);
    if (ContrastRatio(c, window) >= DisabledTextContrast) return c;
  }
  // Reached only when even the pole itself, tried at n = 64, misses the contrast; the pole is then
  // the nearest there is.
  return QColor(pole, pole, pole);
}

// The Base role is the colour a line edit paints behind its text.
void SetNameBoxColor(QLineEdit* box, const QColor& color) { SetBackground(box, QPalette::Base, color); }

QColor NameBoxColor(const QLineEdit* box) { return box->palette().color(QPalette::Base); }

// ---- the page "Цвет канала" -----------------------------------------------------------------

ColorEditPage::ColorEditPage(ConsoleState& state, QWidget* parent)
    : QWidget(parent), st_(state) {
  setObjectName("TabSheet2");
  setToolTip("Для установки цвета канала двойной клик на поле измения");
  auto* layout = new QVBoxLayout(this);
  ScrollBar35 =
      vcl::MakeScrollBar(this, "ScrollBar35", Qt::Horizontal, 1, ChannelCount, 10, 1, "Выбор канала для графической подсказки");
  ScrollBar36 = vcl::MakeScrollBar(this, "ScrollBar36", Qt::Horizontal, 0, 255, 10, 0,
                                   "Установка типа изображения сопоставимого с типом регулировки прибора");
  // The two bars named by what they choose.
  auto* choice = new QGridLayout;
  choice->addWidget(new vcl::Label("Канал", this), 0, 0);
  choice->addWidget(ScrollBar35, 0, 1);
  choice->addWidget(new vcl::Label("Картинка", this), 1, 0);
  choice->addWidget(ScrollBar36, 1, 1);
  choice->setColumnStretch(1, 1);
  layout->addLayout(choice);

  auto* mixer = new QGridLayout;
  // Each colour bar gets a fixed mark of its primary beside it; ShapeCltrey on the right shows the
  // mix of all three.
  const char* names[] = {"ScrollBar31", "ScrollBar32", "ScrollBar33"};
  const char* marks[] = {"ShapeRwr", "ShapeGwr", "ShapeBwr"};
  const QColor markColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    auto* mark = new StripMark(this);
    mark->setObjectName(marks[i]);
    mark->SetColor(markColours[i]);
    ColorBars[i] =
        vcl::MakeScrollBar(this, names[i], Qt::Horizontal, 128, 255, 10, 196, "Цвет пля для ввода имени канала ");
    // Bound right after the bar gets its start value, so building the page stores no colour.
    vcl::OnSignal(ColorBars[i], &QScrollBar::valueChanged, this, [this, i] { ColorBarChange(i); });
    mixer->addWidget(mark, i, 0);
    mixer->addWidget(ColorBars[i], i, 1);
  }
  ShapeCltrey = new StripMark(this);
  ShapeCltrey->setObjectName("ShapeCltrey");
  ShapeCltrey->setFixedSize(24, 48);
  ShapeCltrey->SetColor(QColor(196, 196, 196));
  mixer->addWidget(ShapeCltrey, 0, 2, 3, 1);
  mixer->setColumnStretch(1, 1);
  layout->addLayout(mixer);

  auto* row = new QHBoxLayout;
  LabelEditColor = new vcl::Label("Нет выбранного", this);
  LabelEditColor->setObjectName("LabelEditColor");
  row->addWidget(LabelEditColor, 1);
  SpeedButton21 = new vcl::SpeedButton(this);
  SpeedButton21->setObjectName("SpeedButton21");
  SpeedButton21->setText("OFF");
  SpeedButton21->setToolTip("Выключить изменение цвета");
  QPalette red = SpeedButton21->palette();
  red.setColor(QPalette::ButtonText, QColor(255, 0, 0));
  SpeedButton21->setPalette(red);
  SpeedButton21->SetOnClick([this] { SpeedButton21Click(); });
  SpeedButton21->setAutoRaise(false);  // raised, so both read as buttons
  SpeedButton22 = new vcl::SpeedButton(this);
  SpeedButton22->setObjectName("SpeedButton22");
  SpeedButton22->setText("setColor");
  SpeedButton22->setToolTip("Устанвить выбранный Цвет группы");
  SpeedButton22->SetOnClick([this] { SpeedButton22Click(); });
  SpeedButton22->setAutoRaise(false);
  row->addWidget(SpeedButton21);
  row->addWidget(SpeedButton22);
  layout->addLayout(row);
  layout->addStretch(1);

  // Bound last, so the start values set above run no handler.
  vcl::OnSignal(ScrollBar35, &QScrollBar::valueChanged, this, [this] { ScrollBar35Change(); });
  vcl::OnSignal(ScrollBar36, &QScrollBar::valueChanged, this, [this] { ScrollBar36Change(); });
  // A pick of name box k elsewhere makes these bars edit that channel.
  st_.NameColourPicked.Subscribe([this](int k) { UpdateScrollRGBtxt(k); });
}

void ColorEditPage::UpdateScrollRGBtxt(int k) {
  // ColorSel is set before the bars move, because each bar's handler writes into the channel
  // ColorSel names; the other order would write the new colours into the channel chosen before.
  ColorSel = st_.StripOffset + k;
  const auto c = static_cast<std::size_t>(ColorSel);
  // Each bar that moves stores its (range-limited) position back into the channel's colour.
  ColorBars[0]->setValue(st_.NameColorR[c]);
  // Until this bar and the next are set, the preview and NameColourChanged see the new red with
  // the old green and blue.
  ColorBars[1]->setValue(st_.NameColorG[c]);
  ColorBars[2]->setValue(st_.NameColorB[c]);
  LabelEditColor->setText(QString::number(ColorSel));
}

void ColorEditPage::ColorBarChange(int component) {
  // The preview follows the bars even when no channel is chosen.
  ShapeCltrey->SetColor(QColor(ColorBars[0]->value(), ColorBars[1]->value(), ColorBars[2]->value()));
  // Only a ColorSel that ColorSelNamesEntry accepts gets the colour stored and announced.
  if (!ColorSelNamesEntry(ColorSel)) return;
  // Indexed by component in the same order as ColorBars: 0 red, 1 green, 2 blue.
  std::array<std::uint8_t, DisplayPlaneSize>* planes[] = {&st_.NameColorR, &st_.NameColorG, &st_.NameColorB};
  (*planes[component])[static_cast<std::size_t>(ColorSel)] =
      static_cast<std::uint8_t>(ColorBars[static_cast<std::size_t>(component)]->value());
  st_.NameColourChanged.Emit(ColorSel);
}

void ColorEditPage::SpeedButton21Click() {
  // Only the selection is dropped; the bars keep their positions.
  ColorSel = ColorSelNone;
  LabelEditColor->setText("Нет выбора");
}

void ColorEditPage::ShowChannelAndPicture() {
  LabelEditColor->setText("Канал: " + QString::number(ScrollBar35->value()) + " - N: " +
                          QString::number(ScrollBar36->value()));
}

// Moving the channel does not load that channel's stored picture onto ScrollBar36; only the label
// changes.
void ColorEditPage::ScrollBar35Change() { ShowChannelAndPicture(); }

void ColorEditPage::ScrollBar36Change() {
  ShowChannelAndPicture();
  // The picture goes to the channel now on ScrollBar35, whatever picture that channel held.
  st_.HintImage[static_cast<std::size_t>(ScrollBar35->value())] = static_cast<std::uint8_t>(ScrollBar36->value());
}

void ColorEditPage::SpeedButton22Click() {
  // The same three bars also edit the name colour of ColorSel, so the strip colour taken here is
  // whatever that editing left on them.
  const auto c = static_cast<std::size_t>(ScrollBar35->value());
  st_.SplitColorR[c] = static_cast<std::uint8_t>(ColorBars[0]->value());
  st_.SplitColorG[c] = static_cast<std::uint8_t>(ColorBars[1]->value());
  st_.SplitColorB[c] = static_cast<std::uint8_t>(ColorBars[2]->value());
}

// ---- the group "Цвет формы" -----------------------------------------------------------------

WindowColorGroup::WindowColorGroup(ConsoleState& state, QGroupBox* group)
    : QWidget(group), st_(state), group_(group) {
  setObjectName("WindowColorControls");
  // Lets the group paint the Window colour of its palette, which SetColorAll sets.
  group_->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bars = new QHBoxLayout;
  const char* names[] = {"ScrollBarRed", "ScrollBarGreen", "ScrollBarBlue"};
  const char* hints[] = {"Красная компонента цвета базовой формы", "Зеленая компонента цвета базовой формы",
                         "Синяя компонента цвета базовой формы"};
  // Each bar under its component's letter, in that component's colour.
  const char* letters[] = {"R", "G", "B"};
  const char* letterColours[] = {"color: rgb(200, 0, 0);", "color: rgb(0, 140, 0);", "color: rgb(0, 0, 220);"};
  for (int i = 0; i < 3; ++i) {
    Bars[i] = vcl::MakeScrollBar(this, names[i], Qt::Vertical, 0, 255, 30, 180, hints[i]);
    Bars[i]->setMinimumHeight(160);
    vcl::OnSignal(Bars[i], &QScrollBar::valueChanged, this, [this, i] { ComponentChange(i); });
    auto* column = new QVBoxLayout;
    auto* letter = new vcl::Label(letters[i], this);
    letter->setObjectName(QString("LabelComponent") + letters[i]);
    letter->setStyleSheet(QString(letterColours[i]) + " font-weight: bold;");
    column->addWidget(letter, 0, Qt::AlignHCenter);
    column->addWidget(Bars[i], 1, Qt::AlignHCenter);
    bars->addLayout(column);
  }
  CheckBoxColorZamok = new QCheckBox("Вкл. цвет", this);
  CheckBoxColorZamok->setObjectName("CheckBoxColorZamok");
  CheckBoxColorZamok->setToolTip("Включить цвет");
  CheckBoxColorZamok->setChecked(true);
  // Runs on every real change, also from code.
  vcl::OnSignal(CheckBoxColorZamok, &QCheckBox::toggled, this, [this] { CheckBoxColorZamokClick(); });
  bars->addWidget(CheckBoxColorZamok);
  bars->addStretch(1);
  layout->addLayout(bars);
  // Three bars of the group that drive nothing.
  for (int i = 1; i <= 3; ++i)
    layout->addWidget(
        vcl::MakeScrollBar(this, QString("ScrollBarColorSpare%1").arg(i), Qt::Horizontal, -255, 255, 10, 0));
  // Assumes the group already has a box layout; the controls go first in it, above whatever the
  // group holds.
  static_cast<QBoxLayout*>(group_->layout())->insertWidget(0, this);
}

void WindowColorGroup::SetColorAll() {
  // The check box and the bars run their handlers when they move; those store the same cells back.
  if (st_.Cell(HdrColorOnPos) == 1) CheckBoxColorZamok->setChecked(true);
  // Cell values other than 0 and 1 leave the box as it was.
  if (st_.Cell(HdrColorOnPos) == 0) CheckBoxColorZamok->setChecked(false);
  // A bar that moves runs ComponentChange, which stores its cell and calls SetColorAll again; the
  // nested call finds that bar in place, so the nesting ends once every bar matches its cell.
  // Example: cells 10, 20, 30 with all bars at 180: setting red nests a call that sets green,
  // which nests one that sets blue.
  for (int i = 0; i < 3; ++i) Bars[static_cast<std::size_t>(i)]->setValue(st_.Cell(HdrColorRPos + i));
  const QColor rgb(st_.Cell(HdrColorRPos), st_.Cell(HdrColorGPos), st_.Cell(HdrColorBPos));
  SetWindowColour(group_, rgb);
  // With the colour off, the main window takes the application palette's Button colour.
  SetWindowColour(window(), st_.Cell(HdrColorOnPos) != 0 ? rgb : QApplication::palette().color(QPalette::Button));
}

QColor WindowColorGroup::Colour() const { return QColor(Bars[0]->value(), Bars[1]->value(), Bars[2]->value()); }

void WindowColorGroup::CheckBoxColorZamokClick() {
  // Stores exactly 1 or 0, the two values SetColorAll reads back.
  st_.Cell(HdrColorOnPos) = CheckBoxColorZamok->isChecked() ? 1 : 0;
  SetColorAll();
}

void WindowColorGroup::ComponentChange(int component) {
  // The cell is written first so that SetColorAll paints from it.
  st_.Cell(HdrColorRPos + component) = static_cast<std::uint8_t>(Bars[static_cast<std::size_t>(component)]->value());
  SetColorAll();
}

}  // namespace orvi
