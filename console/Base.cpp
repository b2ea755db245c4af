#include "Base.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "base/FaderPage.h"
#include "base/OptionsPage.h"
#include "help.h"
#include "sysutils.h"
#include "vcl_dialogs.h"
#include "vcl_guard.h"
#include "vcl_wheel.h"
#include "winpath.h"

using namespace orvi;

namespace {

constexpr const char* HelpFile = "C:\\Dawnex\\DOC\\Helporvi.hlp";

QScrollBar* MakeBar(QWidget* parent, const char* name, Qt::Orientation o, int min, int max,
                    int page) {
  auto* bar = new QScrollBar(o, parent);
  bar->setObjectName(name);
  bar->setRange(min, max);
  bar->setPageStep(page);
  bar->setSingleStep(1);
  return bar;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  if (!hint.isEmpty()) label->setToolTip(hint);
  return label;
}

}  // namespace

TBaseForm::TBaseForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("BaseForm");
  setWindowTitle("ORVELINA");
  BuildWindow();
  vcl::RouteWheelToWindow(this);

  TimerStatus.SetInterval(5000);
  TimerStatus.SetOnTimer([this] { vcl::Guard(this, [this] { TimerStatusTimer(); }); });
  TimerPolling.SetInterval(1000);
  TimerPolling.SetOnTimer([this] { vcl::Guard(this, [this] { TimerPollingTimer(); }); });
  TimerDataDmxToDsp.SetInterval(100);
  TimerDataDmxToDsp.SetOnTimer([this] { vcl::Guard(this, [this] { TimerDataDmxToDspTimer(); }); });
  TimerDataDmxToDsp.SetEnabled(true);

  // The blackout blink: the tick posts, this thread applies.
  if (engine_.BlinkEventFd() >= 0) {
    blinkNotifier_ = std::make_unique<QSocketNotifier>(engine_.BlinkEventFd(), QSocketNotifier::Read);
    connect(blinkNotifier_.get(), &QSocketNotifier::activated, this, [this] { ApplyBlink(); });
  }
  // Every batch of dispatched events ends with one publish of the tick's inputs, so the tick sees
  // each edit whole.
  publishHook_ = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         this, [this] { PublishTickInputs(); });
}

TBaseForm::~TBaseForm() {
  disconnect(publishHook_);
  engine_.Stop();
  link_.CloseUsbDevise();
}

void TBaseForm::BuildWindow() {
  // Menus.
  QMenu* show = menuBar()->addMenu("Шоу");
  show->setObjectName("MenuShow");
  QAction* exitItem = show->addAction("Выход");
  exitItem->setObjectName("ExitItem");
  exitItem->setShortcut(QKeySequence("Ctrl+Q"));
  connect(exitItem, &QAction::triggered, this, vcl::Guarded(this, [this](bool) { ExitItemClick(); }));
  QMenu* helpMenu = menuBar()->addMenu("Помощь");  // "Справка" and, with the About window, "О программе"
  helpMenu->setObjectName("MenuHelp");
  QAction* helpItem = helpMenu->addAction("Справка");
  helpItem->setObjectName("HelpItem");
  helpItem->setShortcut(QKeySequence(Qt::Key_F1));
  connect(helpItem, &QAction::triggered, this, vcl::Guarded(this, [this](bool) { HelpItemClick(); }));

  // Tool bar.
  QToolBar* tools = addToolBar("ToolBar");
  tools->setObjectName("ToolBar");
  tools->setMovable(false);
  auto* helpButton = new vcl::SpeedButton(tools);
  helpButton->setObjectName("SpeedButtonHELP");
  helpButton->setText("?");
  helpButton->setToolTip("Help ");
  helpButton->SetOnClick([this] { vcl::Guard(this, [this] { HelpItemClick(); }); });
  tools->addWidget(helpButton);

  // Status bar: panel 0, 200 pixels.
  StatusPanel0 = new QLabel("empty", this);
  StatusPanel0->setObjectName("StatusPanel0");
  StatusPanel0->setFixedWidth(200);
  statusBar()->setObjectName("StatusBar");
  statusBar()->addWidget(StatusPanel0);

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);

  PageControlInput = new QTabWidget(central);
  PageControlInput->setObjectName("PageControlInput");
  Faders = new FaderPage(*this, st_, PageControlInput);
  PageControlInput->addTab(Faders, "Фэйдера");
  // Pages whose editors arrive later carry their remember / restore pair already.
  struct LaterPage { const char* name; const char* caption; int pair; };
  const LaterPage laterPages[] = {{"TabSheetGrafik", "График Канала", 3}, {"TabSheetEditXY", "Редактор луча", 4},
                                  {"TabSheetBlocCopy", "Копирование", 5}, {"TabSheetAvtomat", "Автоматы", 0}};
  for (const LaterPage& p : laterPages) {
    auto* page = new QWidget(PageControlInput);
    page->setObjectName(p.name);
    PageControlInput->addTab(page, p.caption);
    if (p.pair == 0) continue;
    auto* pairRow = new QHBoxLayout;
    auto* mem = new vcl::SpeedButton(page);
    mem->setObjectName(QString("SpeedButtonMem%1").arg(p.pair));
    mem->setText("M+");
    auto* undo = new vcl::SpeedButton(page);
    undo->setObjectName(QString("SpeedButtonUndo%1").arg(p.pair));
    undo->setText("M-");
    pairRow->addWidget(mem);
    if (p.pair == 4) {
      pairRow->addWidget(new QLabel("Запомнить", page));
      pairRow->addWidget(new QLabel("картинку ", page));
    }
    pairRow->addWidget(undo);
    if (p.pair == 4) {
      pairRow->addWidget(new QLabel("Вернуть", page));
    } else {
      mem->setToolTip("Запомнить Сцену");
      undo->setToolTip("Вернуть прежнюю сцену");
    }
    pairRow->addStretch(1);
    auto* v = new QVBoxLayout(page);
    v->addLayout(pairRow);
    v->addStretch(1);
    MemButtons[static_cast<std::size_t>(p.pair - 2)] = mem;
    UndoButtons[static_cast<std::size_t>(p.pair - 2)] = undo;
  }
  Options = new OptionsPage(PageControlInput);
  PageControlInput->addTab(Options, "Опции");
  auto* coderPage = new QWidget(PageControlInput);
  coderPage->setObjectName("TabSheetCoder");
  PageControlInput->addTab(coderPage, "DMX coder");
  connect(PageControlInput, &QTabWidget::currentChanged, this,
          vcl::Guarded(this, [this](int) { PageControlInputChange(); }));
  row->addWidget(PageControlInput, 3);

  auto* right = new QVBoxLayout;
  auto* settings = new QGroupBox(" Установки каналов и Клавиатуры  ", central);
  settings->setObjectName("GroupBoxSettings");
  auto* settingsLayout = new QVBoxLayout(settings);
  PageControlUst = new QTabWidget(settings);
  PageControlUst->setObjectName("PageControlUst");
  auto* pictures = new QWidget(PageControlUst);
  pictures->setObjectName("TabSheetStatic");
  PageControlUst->addTab(pictures, "Стат. картины");
  PageControlUst->addTab(BuildLevelsPage(), "Уровни");
  PageControlUst->addTab(BuildRatePage(), "Плавность");
  settingsLayout->addWidget(PageControlUst);
  right->addWidget(settings, 1);

  auto* scenes = new QGroupBox("Управление сценами", central);
  scenes->setObjectName("GroupBoxScenes");
  auto* scenesLayout = new QVBoxLayout(scenes);
  PageControlTemp = new QTabWidget(scenes);
  PageControlTemp->setObjectName("PageControlTemp");
  PageControlTemp->addTab(BuildSequencerPage(), "Секвенсер");
  scenesLayout->addWidget(PageControlTemp);
  right->addWidget(scenes, 1);
  row->addLayout(right, 2);
  setCentralWidget(central);

  MemButtons[0] = Faders->SpeedButtonMem1;
  UndoButtons[0] = Faders->SpeedButtonUndo1;
  for (auto* b : MemButtons) b->SetOnClick([this] { vcl::Guard(this, [this] { SpeedButtonMem1Click(); }); });
  for (auto* b : UndoButtons) {
    b->SetOnClick([this] { vcl::Guard(this, [this] { SpeedButtonUndo1Click(); }); });
    b->setEnabled(false);
  }
  resize(1240, 760);
}

QWidget* TBaseForm::BuildSequencerPage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheetSeqvenser");
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel("Темп", page), 0, 0);
  ScrollBarTemp = MakeBar(page, "ScrollBarTemp", Qt::Horizontal, 10, 170, 10);
  ScrollBarTemp->setValue(44);
  ScrollBarTemp->setToolTip("Установка времени перехода на следующую сцену");
  connect(ScrollBarTemp, &QScrollBar::valueChanged, this,
          vcl::Guarded(this, [this](int) { ScrollBarTempChange(); }));
  grid->addWidget(ScrollBarTemp, 0, 1);
  LabelTemp = MakeLabel(page, "LabelTemp", "");
  grid->addWidget(LabelTemp, 0, 2);
  grid->addWidget(new QLabel("Сцена", page), 1, 0);
  ScrollBarStep = MakeBar(page, "ScrollBarStep", Qt::Horizontal, 0, 1, 10);
  ScrollBarStep->setToolTip("Установка текущей сцены");
  connect(ScrollBarStep, &QScrollBar::valueChanged, this,
          vcl::Guarded(this, [this](int) { ScrollBarStepChange(); }));
  grid->addWidget(ScrollBarStep, 1, 1);
  LabelStep = MakeLabel(page, "LabelStep", "1", "Номер текущей сцены");
  LabelCoda = MakeLabel(page, "LabelCoda", "2", "Максимальное кол-во сцен");
  auto* counts = new QHBoxLayout;
  counts->addWidget(LabelStep);
  counts->addWidget(new QLabel("/", page));
  counts->addWidget(LabelCoda);
  grid->addLayout(counts, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(2, 1);
  return page;
}

QWidget* TBaseForm::BuildRatePage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheetRate");
  auto* layout = new QVBoxLayout(page);
  auto* group = new QGroupBox("Плавность перехода  сцен ", page);
  group->setObjectName("RadioGroupRate");
  auto* g = new QVBoxLayout(group);
  const char* items[] = {"Фейдера", "Автомат", "Выкл"};
  for (int i = 0; i < 3; ++i) {
    RadioGroupRate[i] = new QRadioButton(items[i], group);
    RadioGroupRate[i]->setObjectName(QString("RadioGroupRate%1").arg(i));
    g->addWidget(RadioGroupRate[i]);
  }
  RadioGroupRate[0]->setChecked(true);
  layout->addWidget(group);
  layout->addStretch(1);
  return page;
}

QWidget* TBaseForm::BuildLevelsPage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheetLevels");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Изменение выделенных уровней", page));
  ScrollBarLevelAll = MakeBar(page, "ScrollBarLevelAll", Qt::Horizontal, 0, 255, 16);
  ScrollBarLevelAll->setValue(127);
  ScrollBarLevelAll->setToolTip("Общий абсолютный уровень каналов");
  connect(ScrollBarLevelAll, &QScrollBar::valueChanged, this,
          vcl::Guarded(this, [this](int) { ScrollBarLevelAllChange(); }));
  layout->addWidget(ScrollBarLevelAll);
  CheckBoxManual = new QCheckBox("Ручное управление", page);
  CheckBoxManual->setObjectName("CheckBoxManual");
  layout->addWidget(CheckBoxManual);
  layout->addStretch(1);
  return page;
}

// ---- start-up and shut-down ---------------------------------------------------------------

void TBaseForm::FormCreate() {
  // 1-2. The link and its device texts.
  link_.InitUsbDevise();
  TimerPolling.SetEnabled(true);
  const UsbLink::DeviceTexts texts = link_.Texts();
  Options->LabelKolvoUSB->setText(QString::fromStdString(texts.UsbCountText));
  Options->LabelTipFtdi->setText(QString::fromStdString(texts.UsbDescText));
  Options->LabelUSBnomber->setText(QString::fromStdString(texts.UsbSerialText));
  // 3-6. Name colours, the identity recoding table, no channel names, automat tempi.
  st_.NameColorR.fill(230);
  st_.NameColorG.fill(238);
  st_.NameColorB.fill(245);
  for (int k = 1; k <= 512; ++k) st_.CoderTab[k] = static_cast<std::uint16_t>(k);
  std::fill(st_.ShowMemory().begin() + ChannelNamesOfs, st_.ShowMemory().begin() + StaticPicturesOfs,
            std::uint8_t{0});
  st_.Cell(HdrAvt1TempoPos) = 50;
  st_.Cell(HdrAvt2TempoPos) = 50;
  // 7. Name boxes.
  ReturnName();
  // 8. Disk space of the current drive, in decimal megabytes.
  const sysutils::DiskSpace disk = sysutils::QueryDiskSpace(winpath::DriveC());
  Options->LabelDiskFree->setText("Свободно на диске" + QString::number(disk.free / 1000000) + " Mb");
  Options->LabelDiskSize->setText("Размер диска  " + QString::number(disk.total / 1000000) + " Mb");
  // 9-10. The empty show, then the output tick.
  ClearAll();
  PublishTickInputs();
  engine_.Start();
  // 11-18. Files: a failing step ends the sequence with its message; the window still opens.
  vcl::Guard(this, [this] {
    ReadIniFile();
    ReopenLastShow();
    ReturnPageControlAll();
    OutStatus(QString::fromStdString(link_.InterfaceStatusText()));
    LoadColorEdit();
    UpdateColorEditAll();
    LoadCoderTable();
    UpDateDmxCoder();
  });
}

bool TBaseForm::FormClose() {
  if (closed_) return true;
  // Each step runs unless it failed on an earlier close: a failure shows its message and keeps
  // the window open once, and the next close goes past it.
  const std::array<std::function<void()>, 5> steps = {
      [this] { SaveColorEdit(); },
      [this] { engine_.Stop(); },
      [this] {
        link_.CloseUsbDevise();
        TimerPolling.SetEnabled(false);
      },
      [this] { SaveFileAsAtExit(); },
      [this] { WriteIniFile(); },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (closeStepFailed_[i]) continue;
    if (!vcl::Guard(this, steps[i])) {
      closeStepFailed_[i] = true;
      return false;
    }
  }
  closed_ = true;
  return true;
}

void TBaseForm::closeEvent(QCloseEvent* event) {
  if (FormClose()) {
    disconnect(publishHook_);
    event->accept();
  } else {
    event->ignore();
  }
}

void TBaseForm::ExitItemClick() { close(); }

void TBaseForm::HelpItemClick() {
  const auto path = winpath::ToHost(HelpFile);
  help::ShowContents(this, path ? *path : std::filesystem::path(HelpFile));
}

// ---- status line --------------------------------------------------------------------------

void TBaseForm::OutStatus(const QString& text) {
  TimerStatus.SetEnabled(true);  // a running timer is not restarted: 5 s from the burst's first text
  StatusPanel0->setText(StatusPanel0->text() + text);
}

void TBaseForm::TimerStatusTimer() {
  StatusPanel0->setText(QString());
  TimerStatus.SetEnabled(false);
}

// ---- the empty show and undo --------------------------------------------------------------

void TBaseForm::ClearAll() {
  ClearShowData(st_.data);
  engine_.RequestClear();
  for (auto* b : UndoButtons)
    if (b) b->setEnabled(false);
  setWindowTitle(QString::fromStdString(st_.CaptionPrefix) + " Нет имени файла ");
  if (Faders->ScrolbarVertPos->value() != 0) Faders->ScrolbarVertPos->setValue(0);
  PageControlInput->setCurrentIndex(0);
  PageControlUst->setCurrentIndex(0);
  PageControlTemp->setCurrentIndex(0);
  TempStatus();
}

void TBaseForm::ToMemoryUndo() {
  OutStatus("  данные сохранены ");
  for (auto* b : UndoButtons)
    if (b) b->setEnabled(true);
  TakeUndoCopy(st_.data);
}

void TBaseForm::SpeedButtonMem1Click() { ToMemoryUndo(); }

void TBaseForm::SpeedButtonUndo1Click() {
  OutStatus(" данные возвращены ");
  for (auto* b : UndoButtons)
    if (b) b->setEnabled(false);
  RestoreUndoCopy(st_.data);
  ReturnPageControlAll();
}

// ---- page refresh -------------------------------------------------------------------------

void TBaseForm::SetCaptionName(const QString& name) {
  setWindowTitle(QString::fromStdString(st_.CaptionPrefix) + name);
}

void TBaseForm::ReturnDataSystem() {
  if (!SaveDialogShouFileName.isEmpty()) SetCaptionName(SaveDialogShouFileName);
  else if (!OpenDialogShouFileName.isEmpty()) SetCaptionName(OpenDialogShouFileName);
  ScrollBarTemp->setValue(st_.Cell(HdrTempoPos));
  TempStatus();
  LabelStep->setText(QString::number(st_.Cell(HdrCurScenePos) + 1));
  // The maximum first, so a stored current scene within 0..last + 1 survives the refresh.
  ScrollBarStep->setMaximum(std::min(st_.Cell(HdrLastScenePos) + 1, 255));
  ScrollBarStep->setValue(st_.Cell(HdrCurScenePos));
  LabelCoda->setText(QString::number(st_.Cell(HdrLastScenePos) + 1));
}

void TBaseForm::ReturnPageControlAll() {
  ReturnDataSystem();
  SetColorAll();
  ReturnDataSystem();
  if (PageControlInput->currentIndex() == 0) {
    Faders->ReturnScrollBars();
    // Rate bars, names, selection boxes and name colours join here with their features.
  }
}

void TBaseForm::PageControlInputChange() { ReturnPageControlAll(); }

void TBaseForm::SetColorAll() {}

void TBaseForm::TempStatus() {
  const int t = st_.Cell(HdrTempoPos);
  SeqIntervalMs = t * t;
  LabelTemp->setText(QString::number(t));
}

void TBaseForm::ScrollBarStepChange() {
  if (st_.data.PlayMode) return;
  st_.Cell(HdrCurScenePos) = static_cast<std::uint8_t>(ScrollBarStep->value());
  ReturnPageControlAll();
}

void TBaseForm::ScrollBarTempChange() {
  st_.Cell(HdrTempoPos) = static_cast<std::uint8_t>(ScrollBarTemp->value());
  TempStatus();
}

void TBaseForm::ScrollBarLevelAllChange() {
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  for (int c = 1; c <= 255; ++c)
    if (st_.Cell(SelectFlagsOfs + c) != 0)
      st_.ShowMemory()[static_cast<std::size_t>(adr + c)] =
          static_cast<std::uint8_t>(ScrollBarLevelAll->value());
  Faders->ReturnScrollBars();
}

// ---- link poll, monitor, wheel ------------------------------------------------------------

void TBaseForm::TimerPollingTimer() { link_.TimerPollingTimer(); }

void TBaseForm::TimerDataDmxToDspTimer() {
  // Also publish here: an event loop that never blocks (nested processing) emits no aboutToBlock.
  PublishTickInputs();
  if (!st_.data.PlayMode && SpeedButtonStop) SpeedButtonStop->SetDown(true);
  if (PageControlInput->currentIndex() != 0) return;
  Faders->MonitorTick(engine_.MonitorLine());
}

void TBaseForm::FormMouseWheel(int wheelDelta) {
  if (PageControlInput->currentIndex() == 0)
    Faders->StripBy(wheelDelta > 0 ? 1 : wheelDelta < 0 ? -1 : 0, wheelDelta > 250, wheelDelta < -250);
}

void TBaseForm::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  vcl::Guard(this, [this, delta] { FormMouseWheel(delta); });
  event->accept();
}

bool TBaseForm::StripSelected(int) const { return false; }

int TBaseForm::CrossfadeModeIndex() const {
  for (int i = 0; i < 3; ++i)
    if (RadioGroupRate[i]->isChecked()) return i;
  return 0;
}

void TBaseForm::PublishTickInputs() {
  TickInputs in;
  const ShowImage& m = st_.ShowMemory();
  const int adr = RaschetAdr(m[HdrCurScenePos]);
  std::copy_n(m.begin() + adr, 256, in.sceneLevels.begin());
  std::copy_n(m.begin() + FadeStepsOfs, 256, in.fadeSteps.begin());
  std::copy_n(st_.AutoStep.begin(), 256, in.autoStep.begin());
  in.playMode = st_.data.PlayMode;
  in.crossfade = static_cast<CrossfadeMode>(CrossfadeModeIndex());
  std::copy_n(m.begin() + StaticPicturesOfs, in.staticPictures.size(), in.staticPictures.begin());
  in.manual = CheckBoxManual->isChecked();
  in.stripOffset = st_.StripOffset;
  for (int k = 1; k <= StripCount; ++k) {
    in.stripSelected[k - 1] = StripSelected(k);
    in.faders[k - 1] = static_cast<std::uint8_t>(Faders->Faders[k - 1]->value());
  }
  std::copy_n(m.begin() + SelectFlagsOfs, 256, in.selectFlags.begin());
  std::copy_n(st_.CoderTab.begin(), 256, in.coderTab.begin());
  in.demo = Options->CheckBoxNoUSBconnect->isChecked();
  engine_.Publish(in);
}

void TBaseForm::ApplyBlink() {
  engine_.TakeBlink();  // the blackout button arrives with the blackout switch
}
