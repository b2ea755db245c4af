/*
 * Shows a window of RowCount rows of the channel recoding table: the vertical bar sets an offset,
 * and row k edits table entry offset + k, with its horizontal bar giving the output channel and
 * its label the text from CoderRowLabel. Moving a row bar writes the table at once. Moving the
 * offset, resetting or loading rewrites every bar and label from the table through UpDateDmxCoder.
 * Step buttons set how far a page click moves the row bars, and the open and save buttons read and
 * write the table file under names kept in the console state.
 */
#include "pages/CoderPage.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "show/CoderFile.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_scrollbar.h"

namespace orvi {
namespace {

// The page steps offered by the step buttons, in button order; StartPageStep is the fifth of them,
// which is why StepButtons[4] starts down.
constexpr int PageSteps[6] = {3, 4, 6, 8, 12, 16};
constexpr int StartPageStep = 12;

}  // namespace

CoderPage::CoderPage(ConsoleState& state, QWidget* parent)
    : QWidget(parent), st_(state) {
  setObjectName("TabSheetCoder");
  // Both dialogs of the table file; the file names they show are the state's.
  for (vcl::FileDialog* d : std::initializer_list<vcl::FileDialog*>{&openDialog_, &saveDialog_}) {
    d->Filter = CoderFileFilter;
    d->DefaultExt = CoderFileDefaultExt;
  }

  auto* page = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  page->addLayout(top, 1);

  auto* rows = new QGridLayout;
  rows->setVerticalSpacing(0);
  rows->setHorizontalSpacing(6);
  // Each row starts as the identity, row k on channel k; its object names carry k padded to two
  // digits, its label to three.
  for (int k = 1; k <= RowCount; ++k) {
    const QString kk = QString("%1").arg(k, 2, 10, QChar('0'));
    const QString kkk = QString("%1").arg(k, 3, 10, QChar('0'));
    auto* label = new vcl::Label("Канал " + kkk + " выводится в канал " + kkk + " ", this);
    label->setObjectName("Labelcoder" + kk);
    auto* bar = new vcl::ScrollBar(Qt::Horizontal, this);
    bar->setObjectName("ScrollBarCoder" + kk);
    bar->setRange(1, ChannelCount);
    bar->setSingleStep(1);
    bar->setPageStep(StartPageStep);
    bar->setValue(k);
    bar->setFixedHeight(16);
    bar->setToolTip("Устанавливаем из какого канала будет пееренаправлятся в какой канал DMX");
    // Connected after setValue(k), so building the rows writes nothing into the table.
    vcl::OnSignal(bar, &QScrollBar::valueChanged, this, [this, k] { ScrollBarCoderChange(k); });
    rows->addWidget(label, k - 1, 0);
    rows->addWidget(bar, k - 1, 1);
    RowLabels[static_cast<std::size_t>(k - 1)] = label;
    RowBars[static_cast<std::size_t>(k - 1)] = bar;
  }
  rows->setColumnStretch(1, 1);
  top->addLayout(rows, 1);

  ScrollBarCoderPos = new vcl::ScrollBar(Qt::Vertical, this);
  ScrollBarCoderPos->setObjectName("ScrollBarCoderPos");
  // Offsets 0..225 let the rows reach table entries 1 through 225 + RowCount.
  ScrollBarCoderPos->setRange(0, 225);
  ScrollBarCoderPos->setSingleStep(1);
  ScrollBarCoderPos->setPageStep(20);
  ScrollBarCoderPos->setToolTip("Установка изменяемого канала");
  vcl::OnSignal(ScrollBarCoderPos, &QScrollBar::valueChanged, this, [this] { ScrollBarCoderPosChange(); });
  top->addWidget(ScrollBarCoderPos);

  auto* side = new QVBoxLayout;
  auto makeButton = [this, side](const char* name, const QString& hint) {
    auto* b = new vcl::SpeedButton(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setMinimumWidth(32);
    side->addWidget(b);
    return b;
  };
  SpeedButtonOpenCoderTab = makeButton("SpeedButtonOpenCoderTab", "Загрузить таблицу");
  SpeedButtonOpenCoderTab->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  SpeedButtonOpenCoderTab->SetOnClick([this] { SpeedButtonOpenCoderTabClick(); });
  SpeedButtonSaveCoderTab = makeButton("SpeedButtonSaveCoderTab", "Сохранить таблицу");
  SpeedButtonSaveCoderTab->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  SpeedButtonSaveCoderTab->SetOnClick([this] { SpeedButtonSaveCoderTabClick(); });
  side->addSpacing(8);

  // At most one step button down; clicking the one that is down raises it.
  auto* stepGroup = new vcl::SpeedButtonGroup(this, true);
  for (std::size_t i = 0; i < StepButtons.size(); ++i) {
    const int step = PageSteps[i];
    const QByteArray name = "SpeedButtonCoderCh" + QByteArray::number(step);
    vcl::SpeedButton* b = makeButton(name.constData(), "Измение канала на ...");
    b->setText(QString::number(step));
    b->setStyleSheet("color: teal; font-weight: bold;");
    b->SetOnClick([this, step] { SpeedButtonLarge(step); });
    stepGroup->Add(b);
    StepButtons[i] = b;
  }
  StepButtons[4]->SetDown(true);  // "12"
  side->addStretch(1);

  SpeedButtonResetCoder = makeButton("SpeedButtonResetCoder", "Сбросить все установки 1=1, 2=2 и т.д.");
  SpeedButtonResetCoder->setText("R");
  SpeedButtonResetCoder->setStyleSheet("color: red; font-weight: bold;");
  SpeedButtonResetCoder->SetOnClick([this] { SpeedButtonResetCoderClick(); });
  top->addLayout(side);

  LabelCoder = new vcl::Label("Имя Кодера", this);
  LabelCoder->setObjectName("LabelCoder");
  page->addWidget(LabelCoder);
  page->addWidget(new vcl::Label("Таблица перекодировок каналов  строки DMX512. на выходе программы", this));
}

void CoderPage::ShowTableName(const QString& name) { LabelCoder->setText(name); }

void CoderPage::SetRowLabel(int k, int value) {
  // The label text comes from CoderRowLabel, given the bar's value and the table entry offset + k
  // that the row stands for.
  RowLabels[static_cast<std::size_t>(k - 1)]->setText(
      QString::fromStdString(CoderRowLabel(value, ScrollBarCoderPos->value() + k)));
}

void CoderPage::UpDateDmxCoder() {
  const int p = ScrollBarCoderPos->value();
  // A bar that moves runs its row change, which stores the limited value into the table.
  for (int k = 1; k <= RowCount; ++k)
    RowBars[static_cast<std::size_t>(k - 1)]->setValue(st_.CoderTab[static_cast<std::size_t>(p + k)]);
  // Labels are set in a second pass because a bar whose value is unchanged emits no valueChanged
  // and would otherwise keep the text of the previous offset.
  for (int k = 1; k <= RowCount; ++k) SetRowLabel(k, st_.CoderTab[static_cast<std::size_t>(p + k)]);
}

void CoderPage::ScrollBarCoderPosChange() { UpDateDmxCoder(); }

// Writes the bar position into entry offset + k at once, e.g. offset 20 with row 3 at 7 stores 7
// in entry 23, then refreshes only that row's label.
void CoderPage::ScrollBarCoderChange(int k) {
  const int position = RowBars[static_cast<std::size_t>(k - 1)]->value();
  st_.CoderTab[static_cast<std::size_t>(ScrollBarCoderPos->value() + k)] = static_cast<std::uint16_t>(position);
  SetRowLabel(k, position);
}

void CoderPage::SpeedButtonResetCoderClick() {
  SetCoderIdentity(st_.CoderTab);
  UpDateDmxCoder();
}

// Sets the page step of every row bar, so a click in a bar's trough moves its channel by `step`;
// the offset bar keeps its page step of 20.
void CoderPage::SpeedButtonLarge(int step) {
  for (QScrollBar* bar : RowBars) bar->setPageStep(step);
}

// Cancelling leaves the name and the table alone; a chosen name is stored before the load, and the
// rows are then redrawn from the loaded table.
void CoderPage::SpeedButtonOpenCoderTabClick() {
  CoderFileNames& names = st_.CoderFiles;
  const std::optional<QString> chosen = openDialog_.Execute(QString::fromStdString(names.open), window());
  if (!chosen) return;
  names.open = chosen->toStdString();
  LoadCoderFile(st_.CoderTab, names.open);
  UpDateDmxCoder();
}

void CoderPage::SpeedButtonSaveCoderTabClick() {
  CoderFileNames& names = st_.CoderFiles;
  const std::optional<QString> chosen = saveDialog_.Execute(QString::fromStdString(names.save), window());
  if (!chosen) return;
  // The settings file remembers the save name at exit: it changes only once the table is written.
  SaveCoderFile(st_.CoderTab, chosen->toStdString());
  names.save = chosen->toStdString();
  // The next open dialog starts at the file just saved.
  names.open = names.save;
}

}  // namespace orvi
