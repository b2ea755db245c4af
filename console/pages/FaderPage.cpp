#include "pages/FaderPage.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QSignalBlocker>
#include <QValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "show/Channels.h"
#include "show/Graph.h"
#include "show/IniFile.h"
#include "pages/ButtonPicture.h"
#include "pages/ColorEditPage.h"
#include "vcl/vcl_pages.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_scrollbar.h"

namespace orvi {
namespace {

// What the operator is told when a name box refuses `input`: the first character the record's
// code page lacks, or else the length.
QString NameRefusal(const QString& input) {
  for (const char32_t c : input.toUcs4()) {
    const QString ch = QString::fromUcs4(&c, 1);
    if (!NameRecordText(ch.toStdString()))
      return " Символа \"" + ch + "\" нет в кодировке имён каналов (Windows-1251): он не набран ";
  }
  return " Имя канала - не больше 16 символов ";
}

// A name box takes only what its record can hold: characters of the record's code page, at most
// 16 of them. A typed or pasted text with anything else is refused as a whole, and `refused`
// tells the operator why (the box's text stays as it was).
class NameValidator : public QValidator {
 public:
  NameValidator(std::function<void(const QString&)> refused, QObject* parent)
      : QValidator(parent), refused_(std::move(refused)) {}
  State validate(QString& input, int&) const override {
    if (NameRecordText(input.toStdString())) return Acceptable;
    refused_(NameRefusal(input));
    return Invalid;
  }

 private:
  std::function<void(const QString&)> refused_;
};

}  // namespace

std::uint8_t LevelForDisplay(std::uint8_t level, bool percent) {
  return percent ? LevelToPercent(level) : level;
}

FaderPage::FaderPage(PageHost& host, ConsoleState& state, QWidget* parent)
    : QWidget(parent), host_(host), st_(state) {
  setObjectName("TabSheetScroll");
  auto* page = new QVBoxLayout(this);
  auto* outer = new QHBoxLayout;
  page->addLayout(outer, 1);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(0);
  grid->setHorizontalSpacing(6);
  // The headings stand in the grid's first row, each centred over its own column, so they follow
  // the columns at every width. Narrow controls stand centred in a column as wide as its heading.
  enum Column { Number, Fader, Figure, Picture, Mark, Name, Rate, Select, Invert };
  const std::pair<Column, const char*> headings[] = {
      {Number, "Канал"}, {Fader, "Уровень"}, {Figure, "Выход"}, {Picture, "Тип"}, {Mark, "Границы"},
      {Name, "Имя  канала"}, {Rate, "Время изменения"}, {Select, "Выбор"}};
  for (const auto& [column, text] : headings) {
    QLabel* heading = vcl::MakeLabel(this, {}, QString::fromUtf8(text));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    grid->addWidget(heading, 0, column);
  }
  for (int k = 1; k <= StripCount; ++k) grid->setRowStretch(k, 1);  // the strips share the page's height
  QFont bold = font();
  bold.setBold(true);
  for (int k = 1; k <= StripCount; ++k) {
    auto* number = new vcl::Label(QString("%1").arg(k, 2, 10, QChar('0')), this);
    number->setObjectName(QString("Label%1c").arg(k, 2, 10, QChar('0')));
    number->setFont(bold);
    vcl::SetTextColour(number, Qt::darkBlue);
    number->setToolTip("Номер канала в строке DMX");
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance("255") + 4);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* fader = new vcl::ScrollBar(Qt::Horizontal, this);
    fader->setObjectName(QString("ScrollBar%1").arg(k));
    fader->setRange(0, LevelMax);
    fader->setPageStep(10);
    fader->setSingleStep(1);
    fader->setMinimumWidth(200);
    fader->setToolTip("Уровень канала DMX высттавленный пользователем в текущем шаге");
    vcl::OnSignal(fader, &QScrollBar::valueChanged, this, [this, k] { ScrollBarChange(k); });

    auto* name = new QLineEdit(this);
    name->setObjectName(QString("Edit%1").arg(k));
    name->setMaxLength(NameLength);
    name->setToolTip("Имя канала. Максимальное число символов - 16. Для изменения цвета дабл-клик");
    name->setFixedWidth(name->fontMetrics().horizontalAdvance("WWWWWWWWWWWW"));
    name->setFixedHeight(name->fontMetrics().height() + 4);  // strip rows stay compact
    name->setValidator(new NameValidator(
        [this](const QString& why) {
          QApplication::beep();
          host_.Status(why);
        },
        name));
    // Only a click puts the focus into a name box: a box that took it on its own would type the
    // keys that the keyboard map also plays.
    name->setFocusPolicy(Qt::ClickFocus);
    name->installEventFilter(this);
    vcl::OnSignal(name, &QLineEdit::textEdited, this, [this, k] { StoreTypedName(k); });

    auto* rate = new vcl::ScrollBar(Qt::Horizontal, this);
    rate->setObjectName(QString("ScrollBarRate%1").arg(k, 2, 10, QChar('0')));
    rate->setRange(0, 7);
    rate->setPageStep(2);
    rate->setSingleStep(1);
    rate->setValue(5);
    rate->setFixedWidth(70);
    rate->setToolTip("Время изменения уровня DMX канала");
    vcl::OnSignal(rate, &QScrollBar::valueChanged, this, [this, k] { ScrollBarRateChange(k); });

    auto* box = new QCheckBox(this);
    box->setObjectName(QString("CheckBox%1").arg(k));
    box->setToolTip(k == 1 ? "Индивидуальный выбор канала для режимов и блоков: Флэш, Ручной, Уровни, Время"
                           : "Индивидуальный выбор канала ");
    // The operator's tick; the boxes follow the state's ticks without running it.
    vcl::OnSignal(box, &QCheckBox::toggled, this, [this, k] { CheckBoxClick(k); });

    // Row 0 holds the headings; the hint picture and the strip colour mark stand before the name box.
    Images[k - 1] = new GoboImage(this);
    Images[k - 1]->setObjectName(QString("Image%1").arg(k));
    Shapes[k - 1] = new StripMark(this);
    Shapes[k - 1]->setObjectName(QString("Shape%1").arg(k));
    grid->addWidget(number, k, Number);
    grid->addWidget(fader, k, Fader);
    grid->addWidget(Images[k - 1], k, Picture, Qt::AlignHCenter);
    grid->addWidget(Shapes[k - 1], k, Mark, Qt::AlignHCenter);
    grid->addWidget(name, k, Name);
    grid->addWidget(rate, k, Rate, Qt::AlignHCenter);
    grid->addWidget(box, k, Select, Qt::AlignHCenter);
    NumberLabels[k - 1] = number;
    Faders[k - 1] = fader;
    NameEdits[k - 1] = name;
    NameChannels[k - 1] = k;
    RateBars[k - 1] = rate;
    CheckBoxes[k - 1] = box;
  }
  // The level monitor's figures: one widget over the strips' rows, which repaints a figure only
  // when it changes and never asks the page for a new layout.
  Figures = new LevelFigures(grid, Figure, bold, this);
  grid->addWidget(Figures, 1, Figure, StripCount, 1, Qt::AlignHCenter);
  // The invert buttons, each as tall as the five rows it inverts (boxes 26 and 27 have none); a
  // raised panel shows how far each one reaches.
  for (int first = 1; first <= 21; first += 5) {
    auto* inv = new vcl::SpeedButton(this);
    inv->setObjectName(QString("SpeedButtonInv%1").arg(first));
    SetPicture(inv, "invert", {9, 16});
    inv->setAutoRaise(false);
    inv->setToolTip("Инвертирует состояние флажков в поле  Выбор ");
    inv->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    inv->SetOnClick([this, first] { SpeedButtonInvClick(first); });
    grid->addWidget(inv, first, Invert, 5, 1);
  }
  grid->setColumnStretch(Fader, 1);
  outer->addLayout(grid, 1);

  ScrolbarVertPos = new vcl::ScrollBar(Qt::Vertical, this);
  ScrolbarVertPos->setObjectName("ScrolbarVertPos");
  ScrolbarVertPos->setRange(0, StripOffsetMax);
  ScrolbarVertPos->setPageStep(20);
  ScrolbarVertPos->setSingleStep(1);
  vcl::OnSignal(ScrolbarVertPos, &QScrollBar::valueChanged, this, [this] { ScrolbarVertPosChange(); });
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
  SpeedButtonOutLevel255->SetDown(true);
  SpeedButtonLevel255 = makeButton("SpeedButtonLevel255", {}, "Скорость презаписи данных на мониторе");
  SetPicture(SpeedButtonLevel255, "monitorfast");
  vcl::SpeedButtonGroup::MakeToggle(SpeedButtonLevel255);
  SpeedButtonLevel255->SetDown(true);
  SpeedButtonMem1 = makeButton("SpeedButtonMem1", "M+", "Запомнить Сцену");
  SpeedButtonUndo1 = makeButton("SpeedButtonUndo1", "M-", "Вернуть прежнюю сцену");
  for (auto* b : {SpeedButtonOutLevel255, SpeedButtonOutLevel100, SpeedButtonLevel255})
    side->addWidget(b);
  side->addSpacing(16);
  side->addWidget(SpeedButtonMem1);
  side->addWidget(SpeedButtonUndo1);
  side->addSpacing(16);
  // Picture buttons without captions.
  struct Command { const char* name; const char* picture; const char* hint; std::function<void()> click; };
  const Command selection[] = {
      {"SpeedButtonOffAllCheck", "offallcheck", "Сбросить все флажки в столбце Выбор ", [this] { SpeedButtonOffAllCheckClick(); }},
      {"SpeedButtonOffVisCheck", "offvischeck", "Сбросить все видимые флажки в столбце Выбор ", [this] { ButtonResetFlagVyborClick(); }},
      {"SpeedButtonOnVisCheck", "onvischeck", "Включить все видимые флажки в столбце Выбор ", [this] { SpeedButtonOnVisCheckClick(); }},
  };
  const Command presets[] = {
      {"SpeedButtonAllScrl0", "allscrl0", "Установить уровни все каналов сцены  в '0'", [this] { SpeedButtonAllScrl0Click(); }},
      {"SpeedButtonVis0", "vis0", "Установить уровни видимых каналов в '0' ", [this] { SpeedButtonVisClick(0); }},
      {"SpeedButtonVis127", "vis127", "Установить уровни видимых каналов в '127' ", [this] { SpeedButtonVisClick(127); }},
      {"SpeedButtonVis255", "vis255", "Установить уровни видимых каналов в '255' ", [this] { SpeedButtonVisClick(LevelMax); }},
  };
  auto addCommands = [&](const auto& commands) {
    for (const Command& c : commands) {
      vcl::SpeedButton* b = makeButton(c.name, {}, QString::fromUtf8(c.hint));
      SetPicture(b, c.picture);
      b->SetOnClick(c.click);
      side->addWidget(b);
    }
  };
  addCommands(selection);
  side->addSpacing(16);
  addCommands(presets);
  side->addSpacing(16);
  SpeedButtonOnScena = makeButton("SpeedButtonOnScena", "On", "Разрешить нормальную работу ");
  SpeedButtonMacrosOut = makeButton("SpeedButtonMacrosOut", "M",
                                    "Выключает все каналы  и включает  каналы статической каркинки =M= ");
  SpeedButtonBlackOut = makeButton("SpeedButtonBlackOut", "BO", "");
  auto* modeGroup = new vcl::SpeedButtonGroup(this, false);
  for (auto* b : {SpeedButtonOnScena, SpeedButtonMacrosOut, SpeedButtonBlackOut}) {
    modeGroup->Add(b);
    side->addWidget(b);
  }
  SpeedButtonOnScena->SetDown(true);
  SpeedButtonOnScena->SetOnClick([this] { st_.ChooseOutput(OutputMode::Scene); });
  SpeedButtonMacrosOut->SetOnClick([this] { st_.ChooseOutput(OutputMode::Macros); });
  SpeedButtonBlackOut->SetOnClick([this] { st_.ChooseOutput(OutputMode::BlackOut); });
  side->addStretch(1);
  outer->addLayout(side);

  // The page follows the facts it shows.
  st_.Controls.Output.Subscribe([this](OutputMode mode) { SetOutputMode(mode); });
  st_.Controls.StripSelected.Subscribe([this](const StripTicks& ticks) {
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      const QSignalBlocker quiet(CheckBoxes[i]);
      CheckBoxes[i]->setChecked(ticks[i]);
    }
  });
  st_.LevelsChanged.Subscribe([this] { ReturnScrollBars(); });
  st_.RatesChanged.Subscribe([this] { ReturnRate(); });
  st_.NameColourChanged.Subscribe([this](int c) { ShowNameColour(c); });
  st_.NamesChanged.Subscribe([this] { ReturnName(); });
}

void FaderPage::ScrollBarChange(int k) {
  const auto level = static_cast<std::uint8_t>(Faders[k - 1]->value());
  st_.Controls.Faders[static_cast<std::size_t>(k - 1)] = level;
  if (st_.data.PlayMode) return;
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  st_.ShowMemory()[static_cast<std::size_t>(adr + st_.StripOffset + k)] = level;
}

void FaderPage::ReturnScrollBars() {
  ConsoleControls& c = st_.Controls;
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  for (int k = 1; k <= StripCount; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // Strips whose selection box is ticked keep their fader under manual control.
    const bool held = c.Manual && c.StripSelected.Get()[i];
    if (held) continue;
    c.Faders[i] = st_.ShowMemory()[static_cast<std::size_t>(adr + st_.StripOffset + k)];
    Faders[i]->setValue(c.Faders[i]);  // a change runs ScrollBarChange
  }
}

void FaderPage::ScrolbarVertPosChange() {
  st_.StripOffset = static_cast<std::uint8_t>(ScrolbarVertPos->value());
  host_.Refresh();
  NamberDmx();
}

void FaderPage::NamberDmx() {
  for (int k = 1; k <= StripCount; ++k) NumberLabels[k - 1]->setText(QString::number(st_.StripOffset + k));
}

void FaderPage::SetGobo(int k, std::uint8_t n) {
  if (k >= 1 && k <= StripCount) Images[static_cast<std::size_t>(k - 1)]->SetPicture(n);
}

void FaderPage::ShapeColor(int k, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (k >= 1 && k <= StripCount) Shapes[static_cast<std::size_t>(k - 1)]->SetColor(QColor(red, green, blue));
}

void FaderPage::MonitorTick(const std::array<std::uint8_t, DmxSlots>& line) {
  // Pictures and colour marks follow their planes on every tick, in both monitor modes.
  for (int k = 1; k <= StripCount; ++k) SetGobo(k, st_.HintImage[static_cast<std::size_t>(st_.StripOffset + k)]);
  for (int k = 1; k <= StripCount; ++k) {
    const auto c = static_cast<std::size_t>(st_.StripOffset + k);
    ShapeColor(k, st_.SplitColorR[c], st_.SplitColorG[c], st_.SplitColorB[c]);
  }
  const bool percent = SpeedButtonOutLevel100->Down();
  auto show = [&](int k) { Figures->SetFigure(k, LevelForDisplay(line[st_.StripOffset + k], percent)); };
  if (SpeedButtonLevel255->Down()) {
    for (int k = 1; k <= StripCount; ++k) show(k);
  } else {
    MonitorGroup = MonitorGroup + 1 >= 10 ? 1 : MonitorGroup + 1;
    for (int k = 3 * MonitorGroup - 2; k <= 3 * MonitorGroup; ++k) show(k);
  }
}

void FaderPage::StripBy(int delta, bool jumpUp, bool jumpDown) {
  int pos = ScrolbarVertPos->value() + delta;
  if (jumpUp) pos = ScrolbarVertPos->maximum();
  if (jumpDown) pos = ScrolbarVertPos->minimum();
  ScrolbarVertPos->setValue(pos);
}

void FaderPage::WheelStep(int wheelDelta) {
  StripBy(wheelDelta > 0 ? 1 : wheelDelta < 0 ? -1 : 0, wheelDelta > 250, wheelDelta < -250);
}

void FaderPage::Refresh() {
  ReturnScrollBars();
  ReturnRate();
  ReturnName();
  CheckBoxFromMemory();
}

// ---- rate bars ----------------------------------------------------------------------------

void FaderPage::ScrollBarRateChange(int k) {
  const int position = RateBars[k - 1]->value();
  st_.Controls.RateShown.Set(position);
  st_.Cell(FadeStepsOfs + st_.StripOffset + k) = orvi::TabRate(position).step;
}

void FaderPage::ReturnRate() {
  // The bars show the stored steps without storing them: a step between two table steps stays as
  // loaded, and only the operator's move of a bar stores one.
  for (int k = 1; k <= StripCount; ++k) {
    const QSignalBlocker quiet(RateBars[k - 1]);
    RateBars[k - 1]->setValue(RateStepToPosition(st_.Cell(FadeStepsOfs + st_.StripOffset + k)));
  }
}

// ---- selection column ---------------------------------------------------------------------

void FaderPage::CheckBoxClick(int k) { st_.SelectStrip(k, CheckBoxes[k - 1]->isChecked()); }

void FaderPage::CheckBoxFromMemory() { st_.ShowStripSelection(); }

void FaderPage::SpeedButtonOffAllCheckClick() {
  host_.Status(" Все флажки Установлены ");
  std::fill_n(st_.ShowMemory().begin() + SelectFlagsOfs, 256, std::uint8_t{0});
  CheckBoxFromMemory();
}

void FaderPage::ButtonResetFlagVyborClick() {
  std::fill_n(st_.ShowMemory().begin() + SelectFlagsOfs + st_.StripOffset + 1, StripCount, std::uint8_t{0});
  CheckBoxFromMemory();
}

void FaderPage::SpeedButtonOnVisCheckClick() {
  std::fill_n(st_.ShowMemory().begin() + SelectFlagsOfs + st_.StripOffset + 1, StripCount, std::uint8_t{1});
  CheckBoxFromMemory();
}

void FaderPage::SpeedButtonInvClick(int firstBox) {
  for (int k = firstBox; k < firstBox + 5; ++k) st_.SelectStrip(k, !st_.Controls.StripSelected.Get()[static_cast<std::size_t>(k - 1)]);
  st_.StoreStripSelection();
}

// ---- level presets ------------------------------------------------------------------------

void FaderPage::SpeedButtonAllScrl0Click() {
  if (st_.data.PlayMode) return;
  host_.Status(" Вся сцена установлена в 0");
  std::fill_n(st_.ShowMemory().begin() + RaschetAdr(st_.Cell(HdrCurScenePos)), SceneSize, std::uint8_t{0});
  ReturnScrollBars();
}

void FaderPage::SpeedButtonVisClick(std::uint8_t level) {
  if (st_.data.PlayMode) return;
  host_.Status(level == 0 ? QString(" Установлено в 0 ") : " Установлено в " + QString::number(level));
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  std::fill_n(st_.ShowMemory().begin() + adr + st_.StripOffset + 1, StripCount, level);
  ReturnScrollBars();
}

// ---- name boxes ---------------------------------------------------------------------------

void FaderPage::ReturnName() {
  for (int k = 1; k <= StripCount; ++k) {
    QLineEdit* box = NameEdits[static_cast<std::size_t>(k - 1)];
    int& loaded = NameChannels[static_cast<std::size_t>(k - 1)];
    const int channel = st_.StripOffset + k;
    const QString name = QString::fromStdString(Cp1251ToUtf8(LoadEdit(st_.ShowMemory(), channel)));
    // The box being typed in keeps its text and cursor while its record holds what it shows.
    QString typed = box->text();
    while (typed.endsWith(' ')) typed.chop(1);
    if (box->hasFocus() && loaded == channel && typed == name) continue;
    // A box that already shows the name from its start is left alone: no repaint.
    if (!box->hasFocus() && loaded == channel && box->text() == name && box->cursorPosition() == 0) continue;
    box->setText(name);
    // A long name shows its start, where a block copy puts its number; the box being typed in
    // keeps the cursor at the end.
    if (!box->hasFocus()) box->setCursorPosition(0);
    loaded = channel;
  }
}

void FaderPage::StoreTypedName(int k) {
  const auto i = static_cast<std::size_t>(k - 1);
  if (const std::optional<std::string> name = NameRecordText(NameEdits[i]->text().toStdString()))
    StoreName(st_.ShowMemory(), NameChannels[i], *name);
}

void FaderPage::SaveEditAll() {
  for (int k = 1; k <= StripCount; ++k) StoreTypedName(k);
}

void FaderPage::Edit2Exit() {
  SaveEditAll();
  SpacesToNul(st_.ShowMemory());
}

void FaderPage::Edit1Click() {
  // Typing a name must play no hot key.
  st_.HotKeysOff();
}

bool FaderPage::NewNameFocus(const QFocusEvent& event) {
  // Focus given back to the box it left (window switch, menu, popup) is no new focus; any other
  // way into a name box than the click switches the hot keys off as the click does.
  switch (event.reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
      return false;
    default:
      return true;
  }
}

bool FaderPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    // `Edit1DblClick` .. `Edit27DblClick`: the colour bars take the box's channel.
    const auto box = std::find(NameEdits.begin(), NameEdits.end(), watched);
    if (box != NameEdits.end()) {
      const int k = static_cast<int>(box - NameEdits.begin()) + 1;
      vcl::Guard(this, [this, k] { st_.NameColourPicked.Emit(k); });
    }
  }
  if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress ||
      event->type() == QEvent::FocusIn) {
    for (QLineEdit* e : NameEdits) {
      if (watched != e) continue;
      if (event->type() == QEvent::FocusOut) vcl::Guard(this, [this] { Edit2Exit(); });
      else if (event->type() == QEvent::MouseButtonPress || NewNameFocus(static_cast<QFocusEvent&>(*event)))
        vcl::Guard(this, [this] { Edit1Click(); });
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FaderPage::ShowNameColour(int c) {
  const int k = c - st_.StripOffset;
  if (k < 1 || k > StripCount) return;
  const auto i = static_cast<std::size_t>(c);
  SetNameBoxColor(NameEdits[static_cast<std::size_t>(k - 1)], QColor(st_.NameColorR[i], st_.NameColorG[i], st_.NameColorB[i]));
}

void FaderPage::ShowNameColours() {
  for (int k = 1; k <= StripCount; ++k) ShowNameColour(st_.StripOffset + k);
}

void FaderPage::ResetBank() {
  if (ScrolbarVertPos->value() != 0) ScrolbarVertPos->setValue(0);
}

void FaderPage::SetOutputMode(OutputMode mode) {
  vcl::SpeedButton* const buttons[] = {SpeedButtonOnScena, SpeedButtonMacrosOut, SpeedButtonBlackOut};
  buttons[static_cast<std::size_t>(mode)]->SetDown(true);
}

void FaderPage::BlinkBlackOut(bool show, std::uint32_t inverts) {
  bool visible = show ? true : SpeedButtonBlackOut->isVisible();
  if (inverts % 2 == 1) visible = !visible;
  SpeedButtonBlackOut->setVisible(visible);
}

void FaderPage::AddRestorePair(RestorePairs& pairs) { pairs.Add(SpeedButtonMem1, SpeedButtonUndo1); }

}  // namespace orvi
