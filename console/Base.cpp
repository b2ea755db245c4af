/*
 * Runs the console's main window: it builds the menus, tool bar, tab pages and timers, and keeps
 * the show state st_, the USB link link_ and the output engine engine_. Menu commands, buttons,
 * scroll bars and window timers edit st_ and refresh the pages from it. Their handlers mostly run
 * inside vcl::Guard, so a failure shows its message instead of leaving the handler.
 * PublishTickInputs copies a snapshot of st_ and the controls into a TickInputs and hands it to
 * the engine, both from the event loop's aboutToBlock and from the 100 ms monitor timer. The
 * constructor only builds. FormCreate opens the link, sets up the empty show, starts the tick and
 * loads the files. FormClose runs the shut-down steps, and a step that failed is skipped on the
 * next close.
 */
#include "Base.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "About.h"
#include "IniFile.h"
#include "Settings.h"
#include "ShowFile.h"
#include "base/FaderPage.h"
#include "base/KonveyrPanel.h"
#include "base/OptionsPage.h"
#include "base/SequencerPage.h"
#include "help.h"
#include "sysutils.h"
#include "vcl_dialogs.h"
#include "vcl_guard.h"
#include "vcl_wheel.h"
#include "winpath.h"

using namespace orvi;

namespace {

constexpr const char* HelpFile = "C:\\Dawnex\\DOC\\Helporvi.hlp";

// Builds a scroll bar with the given range and page step and a single step of 1, so arrow clicks
// move it one level at a time.
QScrollBar* MakeBar(QWidget* parent, const char* name, Qt::Orientation o, int min, int max,
                    int page) {
  auto* bar = new QScrollBar(o, parent);
  bar->setObjectName(name);
  bar->setRange(min, max);
  bar->setPageStep(page);
  bar->setSingleStep(1);
  return bar;
}

}  // namespace

TBaseForm::TBaseForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("BaseForm");
  setWindowTitle("ORVELINA");
  BuildWindow();
  vcl::RouteWheelToWindow(this);

  // Window timers: interval, handler (inside the error guard), enabled from the start or not.
  const auto timer = [this](vcl::VclTimer& t, int ms, void (TBaseForm::*handler)(), bool enabled) {
    t.SetInterval(ms);
    t.SetOnTimer([this, handler] { vcl::Guard(this, [this, handler] { (this->*handler)(); }); });
    t.SetEnabled(enabled);
  };
  // The status timer starts off. OutStatus switches it on with the first text, and
  // TimerStatusTimer clears the panel and switches it off again.
  timer(TimerStatus, 5000, &TBaseForm::TimerStatusTimer, false);
  timer(TimerPolling, 1000, &TBaseForm::TimerPollingTimer, false);  // switched on by the start-up
  timer(TimerDataDmxToDsp, 100, &TBaseForm::TimerDataDmxToDspTimer, true);
  timer(TimerShouClock, 1000, &TBaseForm::TimerShouClockTimer, true);
  timer(TimerSeqveser, SequencerStartIntervalMs, &TBaseForm::TimerSeqveserTimer, true);
  timer(TimerColorLentaTempa, 100, &TBaseForm::TimerColorLentaTempaTimer, true);
  timer(TimerAvtoSave, AutosaveIntervalMs, &TBaseForm::TimerAvtoSaveTimer, true);

  SaveDialogShou.FileName = ShowInitialFileName;
  for (vcl::FileDialog* d : std::initializer_list<vcl::FileDialog*>{&OpenDialogShou, &SaveDialogShou}) {
    d->Filter = ShowFileFilter;
    d->DefaultExt = ShowFileDefaultExt;
  }
  SaveDialogShou.OverwritePrompt = true;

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
  // The publish hook is dropped first, so no event batch during teardown publishes to an engine
  // that is stopping. The tick is stopped before the link is closed, in the same order FormClose's
  // steps use.
  disconnect(publishHook_);
  engine_.Stop();
  link_.CloseUsbDevise();
}

void TBaseForm::BuildMenusAndTools() {
  QMenu* show = menuBar()->addMenu("Шоу");
  show->setObjectName("MenuShow");
  QToolBar* tools = addToolBar("ToolBar");
  tools->setObjectName("ToolBar");
  tools->setMovable(false);
  // A menu item and, where it has one, its tool-bar button run the same handler.
  auto command = [this, tools](QMenu* menu, const char* item, const char* text, const QKeySequence& keys,
                               const char* button, const char* hint, QStyle::StandardPixmap icon,
                               void (TBaseForm::*handler)()) {
    QAction* action = menu->addAction(text);
    action->setObjectName(item);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, vcl::Guarded(this, [this, handler](bool) { (this->*handler)(); }));
    if (!button) return;
    auto* b = new vcl::SpeedButton(tools);
    b->setObjectName(button);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    b->SetOnClick([this, handler] { vcl::Guard(this, [this, handler] { (this->*handler)(); }); });
    tools->addWidget(b);
  };
  command(show, "NewItem", "Создать новое Шоу", QKeySequence("Ctrl+N"), "SpeedButtonNEW", "Новое Шоу",
          QStyle::SP_FileIcon, &TBaseForm::NewItemClick);
  command(show, "OpenItem", "Открыть Шоу", QKeySequence("Ctrl+O"), "SpeedButtonOPEN", "Открыть Шоу",
          QStyle::SP_DialogOpenButton, &TBaseForm::OpenItemClick);
  command(show, "SaveAsItem", "Сохранить Шоу как ...", QKeySequence("Ctrl+W"), "SpeedButtonSAVEAS",
          "Записать Шоу под новым Именем ", QStyle::SP_DriveFDIcon, &TBaseForm::SaveAsItemClick);
  command(show, "SaveItem", "Сохранить Шоу", QKeySequence("Ctrl+S"), "SpeedButtonSAVE",
          "Сохранить существующее Шоу ", QStyle::SP_DialogSaveButton, &TBaseForm::SaveItemClick);
  show->addSeparator();
  command(show, "ExitItem", "Выход", QKeySequence("Ctrl+Q"), nullptr, nullptr, {}, &TBaseForm::ExitItemClick);
  tools->addSeparator();
  QMenu* helpMenu = menuBar()->addMenu("Помощь");
  helpMenu->setObjectName("MenuHelp");
  command(helpMenu, "HelpItem", "Справка", QKeySequence(Qt::Key_F1), "SpeedButtonHELP", "Help ",
          QStyle::SP_DialogHelpButton, &TBaseForm::HelpItemClick);
  command(helpMenu, "AboutItem", "О программе", {}, "SpeedButtonABOUT", "О программе ",
          QStyle::SP_MessageBoxInformation, &TBaseForm::AboutItemClick);
}

void TBaseForm::BuildWindow() {
  BuildMenusAndTools();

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
    // Only pair 4 (the beam editor) gets text labels beside its buttons; the other pairs get
    // tooltips instead.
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
    // For example, the copy page has pair 5, so it goes into slot 3. Every slot must be filled
    // before the handler loop below runs through all of them.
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
  Sequencer = new SequencerPage(PageControlTemp);
  PageControlTemp->addTab(Sequencer, "Секвенсер");
  scenesLayout->addWidget(PageControlTemp);
  right->addWidget(scenes, 1);
  Konveyr = new KonveyrPanel(central);
  right->addWidget(Konveyr);
  row->addLayout(right, 2);
  setCentralWidget(central);

  // Slot 0 is filled only after all pages exist. Every remember button then shares one handler and
  // every restore button another, and restore starts disabled until something has been remembered.
  MemButtons[0] = Faders->SpeedButtonMem1;
  UndoButtons[0] = Faders->SpeedButtonUndo1;
  for (auto* b : MemButtons) b->SetOnClick([this] { vcl::Guard(this, [this] { SpeedButtonMem1Click(); }); });
  for (auto* b : UndoButtons) {
    b->SetOnClick([this] { vcl::Guard(this, [this] { SpeedButtonUndo1Click(); }); });
    b->setEnabled(false);
  }
  ConnectSequencer();
  resize(1240, 760);
}

// Copies the sequencer page's controls into the window's own members, which the refresh and timer
// code use. It then connects their change and click signals to the window's guarded handlers, so
// ConnectSequencer must run after Sequencer is built.
void TBaseForm::ConnectSequencer() {
  ScrollBarTemp = Sequencer->ScrollBarTemp;
  LabelTemp = Sequencer->LabelTemp;
  ScrollBarStep = Sequencer->ScrollBarStep;
  LabelStep = Sequencer->LabelStep;
  LabelCoda = Sequencer->LabelCoda;
  SpeedButtonPlay = Sequencer->SpeedButtonPlay;
  SpeedButtonStop = Sequencer->SpeedButtonStop;
  auto onChange = [this](QScrollBar* bar, void (TBaseForm::*handler)()) {
    connect(bar, &QScrollBar::valueChanged, this, vcl::Guarded(this, [this, handler](int) { (this->*handler)(); }));
  };
  onChange(ScrollBarTemp, &TBaseForm::ScrollBarTempChange);
  onChange(ScrollBarStep, &TBaseForm::ScrollBarStepChange);
  onChange(Sequencer->ScrollBarScenHand, &TBaseForm::ScrollBarScenHandChange);
  SpeedButtonPlay->SetOnClick([this] { vcl::Guard(this, [this] { SpeedButtonPlayClick(); }); });
  SpeedButtonPlay->SetOnDoubleClick([this] { vcl::Guard(this, [this] { SpeedButtonPlayDblClick(); }); });
  SpeedButtonStop->SetOnClick([this] { vcl::Guard(this, [this] { SpeedButtonStopClick(); }); });
  Sequencer->SpeedButtonScenHand->SetOnClick([this] { vcl::Guard(this, [this] { SpeedButtonScenHandClick(); }); });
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
    // The radio buttons' order is what CrossfadeModeIndex returns, and PublishTickInputs casts
    // that index to CrossfadeMode. Reordering the items changes which mode the tick receives.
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
  // The bar covers 0 to 255, one output level per step, and starts in the middle at 127. Moving it
  // writes its value into every selected channel of the current scene (see
  // ScrollBarLevelAllChange).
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
  // Recoding entries 1 to 512 map each channel to itself, and entry 0 is left as it is. The
  // channel-name bytes between ChannelNamesOfs and StaticPicturesOfs are zeroed.
  for (int k = 1; k <= 512; ++k) st_.CoderTab[k] = static_cast<std::uint16_t>(k);
  std::fill(st_.ShowMemory().begin() + ChannelNamesOfs, st_.ShowMemory().begin() + StaticPicturesOfs,
            std::uint8_t{0});
  st_.Cell(HdrAvt1TempoPos) = 50;
  st_.Cell(HdrAvt2TempoPos) = 50;
  // 7. Name boxes.
  ReturnName();
  // 8. Disk space of the current drive, in decimal megabytes.
  const sysutils::DiskSpace disk = sysutils::QueryDiskSpace(winpath::DriveC());
  // Decimal megabytes: for example, 250,000,000,000 free bytes / 1,000,000 gives "250000 Mb". The
  // integer division drops any remainder.
  Options->LabelDiskFree->setText("Свободно на диске" + QString::number(disk.free / 1000000) + " Mb");
  Options->LabelDiskSize->setText("Размер диска  " + QString::number(disk.total / 1000000) + " Mb");
  // 9-10. The empty show, then the output tick.
  ClearAll();
  // The first snapshot is published before Start, so the tick's first frame already sees the empty
  // show rather than no inputs.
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
  // Once every step has passed, later calls return true at once without repeating any step.
  closed_ = true;
  return true;
}

void TBaseForm::closeEvent(QCloseEvent* event) {
  if (FormClose()) {
    // Only an accepted close drops the publish hook, so a refused close keeps publishing edits to
    // the tick.
    disconnect(publishHook_);
    event->accept();
  } else {
    event->ignore();
  }
}

void TBaseForm::ExitItemClick() { close(); }

void TBaseForm::AboutItemClick() {
  // A fresh window on every request, freed when it closes (also when showing it fails).
  const std::unique_ptr<TAboutForm> about = std::make_unique<TAboutForm>(this);
  about->exec();
}

void TBaseForm::HelpItemClick() {
  const auto path = winpath::ToHost(HelpFile);
  // If winpath can't map the Windows path to a host path, the help is opened with the Windows path
  // unchanged.
  help::ShowContents(this, path ? *path : std::filesystem::path(HelpFile));
}

// ---- status line --------------------------------------------------------------------------

void TBaseForm::OutStatus(const QString& text) {
  TimerStatus.SetEnabled(true);  // a running timer is not restarted: 5 s from the burst's first text
  // Texts pile up: each call appends to whatever the panel shows until TimerStatusTimer clears it.
  // The once-a-second show clock also overwrites the panel.
  StatusPanel0->setText(StatusPanel0->text() + text);
}

void TBaseForm::TimerStatusTimer() {
  StatusPanel0->setText(QString());
  TimerStatus.SetEnabled(false);
}

// ---- the empty show and undo --------------------------------------------------------------

void TBaseForm::ClearAll() {
  // Clears the show data, asks the engine to clear its own state and disables undo, because the
  // copy belongs to the discarded show. It then resets the title, the vertical position and all
  // three tab controls to their first page.
  ClearShowData(st_.data);
  engine_.RequestClear();
  for (auto* b : UndoButtons)
    if (b) b->setEnabled(false);
  setWindowTitle(QString::fromStdString(st_.CaptionPrefix) + " Нет имени файла ");
  // The bar is set only when it is not already at 0.
  if (Faders->ScrolbarVertPos->value() != 0) Faders->ScrolbarVertPos->setValue(0);
  PageControlInput->setCurrentIndex(0);
  PageControlUst->setCurrentIndex(0);
  PageControlTemp->setCurrentIndex(0);
  // Re-reads the tempo from the cleared show, so the sequencer interval and its label match the
  // new data.
  TempStatus();
}

// One level of undo: each remember replaces the single copy and enables restore. Restore uses that
// copy and disables the buttons again until the next remember.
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
  // The restored data reaches the controls only through this refresh.
  ReturnPageControlAll();
}

// ---- page refresh -------------------------------------------------------------------------

void TBaseForm::SetCaptionName(const QString& name) {
  setWindowTitle(QString::fromStdString(st_.CaptionPrefix) + name);
}

void TBaseForm::ReturnDataSystem() {
  // The save dialog's name wins over the open dialog's. With neither set, the title stays as it
  // is.
  if (!SaveDialogShou.FileName.isEmpty()) SetCaptionName(SaveDialogShou.FileName);
  else if (!OpenDialogShou.FileName.isEmpty()) SetCaptionName(OpenDialogShou.FileName);
  ScrollBarTemp->setValue(st_.Cell(HdrTempoPos));
  TempStatus();
  // Scene positions are stored from 0 and shown from 1, so stored position 4 appears as "5".
  LabelStep->setText(QString::number(st_.Cell(HdrCurScenePos) + 1));
  // The maximum first, so a stored current scene within 0..last + 1 survives the refresh.
  ScrollBarStep->setMaximum(std::min(st_.Cell(HdrLastScenePos) + 1, 255));
  ScrollBarStep->setValue(st_.Cell(HdrCurScenePos));
  LabelCoda->setText(QString::number(st_.Cell(HdrLastScenePos) + 1));
}

// Header fields are refreshed, then colours, then header fields again. The faders are reloaded
// from the show only while the fader page (index 0) is on top.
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
  const TempoSetting tempo = orvi::TempStatus(st_.ShowMemory());
  // TempoSetting supplies both the sequencer period and its label, so a tempo change retimes the
  // step timer and relabels it together.
  TimerSeqveser.SetInterval(tempo.IntervalMs);  // the same interval does not restart the period
  LabelTemp->setText(QString::fromStdString(tempo.Label));
}

void TBaseForm::ScrollBarStepChange() {
  // While playing the refresh only puts the bar back on the playing scene.
  if (!st_.data.PlayMode) st_.Cell(HdrCurScenePos) = static_cast<std::uint8_t>(ScrollBarStep->value());
  ReturnPageControlAll();
}

void TBaseForm::ScrollBarTempChange() {
  // The bar's value is stored in the show header, and TempStatus then derives the sequencer
  // interval and label from it.
  st_.Cell(HdrTempoPos) = static_cast<std::uint8_t>(ScrollBarTemp->value());
  TempStatus();
}

void TBaseForm::ScrollBarLevelAllChange() {
  // Writes the bar's level into every channel 1 to 255 whose select flag is set, inside the
  // current scene's block at RaschetAdr. For example, with level 200 and flags on channels 3 and
  // 7, bytes adr+3 and adr+7 become 200. The faders are then reloaded.
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  for (int c = 1; c <= 255; ++c)
    if (st_.Cell(SelectFlagsOfs + c) != 0)
      st_.ShowMemory()[static_cast<std::size_t>(adr + c)] =
          static_cast<std::uint8_t>(ScrollBarLevelAll->value());
  Faders->ReturnScrollBars();
}

// ---- transport, sequencer, show clock -----------------------------------------------------

void TBaseForm::SetSceneEditingEnabled(bool) {
  // The scene-list buttons and the menu "Сцены" join here with the scene-list editor.
}

void TBaseForm::ModePlay() {
  st_.data.PlayMode = true;
  // Both play and stop reset the show clock, so each mode change starts its elapsed time from
  // zero.
  Clock.Reset();
  SpeedButtonPlay->SetDown(true);
  SetSceneEditingEnabled(false);
}

void TBaseForm::ModeStop() {
  st_.data.PlayMode = false;
  Clock.Reset();
  SpeedButtonStop->SetDown(true);
  SetSceneEditingEnabled(true);
}

void TBaseForm::SpeedButtonPlayClick() { ModePlay(); }

void TBaseForm::SpeedButtonPlayDblClick() {
  ModePlay();
  // Starts play and puts the current scene at position 0, which the step label shows as 1.
  st_.Cell(HdrCurScenePos) = 0;
}

void TBaseForm::SpeedButtonStopClick() { ModeStop(); }

void TBaseForm::TimerShouClockTimer() {
  const ClockSecondTexts texts = ShowClockTexts(Options->CheckBoxNoUSBconnect->isChecked(),
                                                link_.Opened(), link_.InterfaceStatusText());
  // Each second rebuilds the title prefix and replaces the status panel from the demo box and the
  // link state, which also wipes any text OutStatus appended. The elapsed time goes to the play
  // label while playing and to the pause label otherwise.
  st_.CaptionPrefix = texts.CaptionPrefix;
  StatusPanel0->setText(QString::fromStdString(texts.StatusPanel));
  Clock.CountSecond();
  const bool playing = st_.data.PlayMode;
  QLabel* label = playing ? Sequencer->LabelTimeShou : Sequencer->LabelTimePause;
  label->setText(QString::fromStdString(ShowClockLabel(Clock, playing)));
}

void TBaseForm::TimerSeqveserTimer() {
  // The lamp is lit on every step, even when stopped, and TimerColorLentaTempa (100 ms) turns it
  // back to the button colour. So it flashes once per sequencer step.
  TimerColorLentaTempa.SetEnabled(true);
  // Red while "M" is down, black under blackout: both switches arrive with the keyboard map.
  Sequencer->SetLamp(QColor(0, 255, 0));
  if (!st_.data.PlayMode) return;
  const SceneAdvance step = AdvanceScene(st_.ShowMemory());
  // At the wrap the conveyor's run buttons load the next show here, once the conveyor exists.
  ComputeAutoStep(step.Previous, st_.ShowMemory(), TimerSeqveser.Interval(), st_.AutoStep);
  ReturnPageControlAll();
}

void TBaseForm::TimerColorLentaTempaTimer() {
  TimerColorLentaTempa.SetEnabled(false);
  Sequencer->SetLamp(palette().color(QPalette::Button));
}

void TBaseForm::ScrollBarScenHandChange() {
  Sequencer->LabelScenHand->setText(QString::fromStdString(ScenHandLabel(Sequencer->ScrollBarScenHand->value())));
}

// Moving the step bar fires ScrollBarStepChange, which stores the scene (when not playing) and
// refreshes the pages. So this button jumps to the scene chosen on the hand bar.
void TBaseForm::SpeedButtonScenHandClick() { ScrollBarStep->setValue(Sequencer->ScrollBarScenHand->value()); }

// ---- show file, new show, autosave --------------------------------------------------------

void TBaseForm::BlocOpenFile() {
  const QString name = OpenDialogShou.FileName;
  // A missing file changes only the status line. Otherwise the opened name also becomes the save
  // name, so a plain Save writes back to the file just opened.
  if (orvi::BlocOpenFile(st_.data, name.toStdString()) == LoadResult::NotFound) {
    OutStatus(ShowNotFoundStatus);
  } else {
    SetCaptionName(name);
    SaveDialogShou.FileName = name;
  }
  // Undo is disabled in either outcome.
  for (auto* b : UndoButtons) b->setEnabled(false);
}

void TBaseForm::OpenItemClick() {
  if (!OpenDialogShou.Execute(this)) return;
  BlocOpenFile();
  TempStatus();
  // The graph's zoom bar takes GraphZoomPositionAfterOpen here once the channel graph exists.
  ReturnPageControlAll();
}

void TBaseForm::SaveFileAs() {
  // A cancelled dialog writes nothing and leaves the header text alone. Otherwise the header
  // template is stamped into the show image before the save.
  if (!SaveDialogShou.Execute(this)) return;
  std::copy(HeaderTemplate.begin(), HeaderTemplate.end(), st_.ShowMemory().begin() + ShowHeaderTextOfs);
  SetCaptionName(SaveDialogShou.FileName);
  SaveShowFile(st_.data, SaveDialogShou.FileName.toStdString());
}

void TBaseForm::SaveAsItemClick() {
  SaveFileAs();
  // The colour change runs whether or not the dialog above was cancelled, whenever the auto-colour
  // box is checked.
  if (!Options->CheckBoxColorAvto->isChecked()) return;
  AutoColorChange(st_.ShowMemory());
  SetColorAll();
}

void TBaseForm::SaveFile() {
  // A show that has never had a file name goes through Save As, and its dialog decides whether
  // anything is written.
  if (!st_.data.HasFileName) {
    SaveFileAs();
    return;
  }
  SetCaptionName(SaveDialogShou.FileName);
  SaveShowFile(st_.data, SaveDialogShou.FileName.toStdString());
}

void TBaseForm::NewItemClick() {
  // Anything but Yes leaves the show untouched. After Yes the save dialog is offered, and the show
  // is cleared whether or not that dialog was cancelled.
  if (vcl::UseDialogs().AskYesNo(this, "Создать новое ШОУ?") != vcl::Answer::Yes) return;
  SaveFileAs();
  ClearAll();
  SetCaptionName(NoFileNameCaption);
  ReturnPageControlAll();
}

void TBaseForm::TimerAvtoSaveTimer() {
  const std::string status = AutosaveStatusText(SaveDialogShou.FileName.toStdString());
  // The status line is touched only when there is text to show, while the autosave image is
  // written on every tick of the timer.
  if (!status.empty()) OutStatus(QString::fromStdString(status));
  WriteAutosave(st_.ShowMemory());
}

// ---- settings file ------------------------------------------------------------------------

void TBaseForm::ReadIniFile() {
  const SettingsValues values = orvi::ReadIniFile();
  // The last show path becomes the open dialog's name, which ReopenLastShow then loads. Conveyor
  // slots 1 to KonveyrSlotCount are painted from list entries 0 to count minus 1.
  st_.KonveyrFiles = values.KonveyrFiles;
  OpenDialogShou.FileName = QString::fromStdString(values.LastShowPath);
  SaveDialogCoder.FileName = QString::fromStdString(values.CoderPath);
  OpenDialogCoder.FileName = SaveDialogCoder.FileName;
  for (int n = 1; n <= KonveyrSlotCount; ++n) Konveyr->PaintStartSlot(n, st_.KonveyrFiles[static_cast<std::size_t>(n - 1)]);
}

void TBaseForm::ReopenLastShow() {
  if (!OpenDialogShou.FileName.isEmpty()) BlocOpenFile();
}

void TBaseForm::WriteIniFile() {
  SettingsValues values;
  values.KonveyrFiles = st_.KonveyrFiles;
  // The save dialog's name is stored as the last show, so the next start reopens whichever show
  // was last opened or saved.
  values.LastShowPath = SaveDialogShou.FileName.toStdString();
  values.CoderPath = SaveDialogCoder.FileName.toStdString();
  orvi::WriteIniFile(values);
}

// ---- link poll, monitor, wheel ------------------------------------------------------------

void TBaseForm::TimerPollingTimer() { link_.TimerPollingTimer(); }

void TBaseForm::TimerDataDmxToDspTimer() {
  // Also publish here: an event loop that never blocks (nested processing) emits no aboutToBlock.
  PublishTickInputs();
  if (!st_.data.PlayMode && SpeedButtonStop) SpeedButtonStop->SetDown(true);
  if (PageControlInput->currentIndex() != 0) return;
  // The level monitor runs only while the fader page is on top. Other pages get the publish and
  // the stop-button update but no monitor refresh.
  Faders->MonitorTick(engine_.MonitorLine());
}

void TBaseForm::FormMouseWheel(int wheelDelta) {
  // Only the sign of the delta picks the direction. The flags mark large turns: for example, 120
  // gives StripBy(1, false, false), 360 gives StripBy(1, true, false) and -360 gives StripBy(-1,
  // false, true).
  if (PageControlInput->currentIndex() == 0)
    Faders->StripBy(wheelDelta > 0 ? 1 : wheelDelta < 0 ? -1 : 0, wheelDelta > 250, wheelDelta < -250);
}

void TBaseForm::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  vcl::Guard(this, [this, delta] { FormMouseWheel(delta); });
  // The event is always accepted, so a wheel turn never passes on to a parent widget.
  event->accept();
}

bool TBaseForm::StripSelected(int) const { return false; }

int TBaseForm::CrossfadeModeIndex() const {
  // Returns the index of the checked radio button, or 0 (the first mode) if none is checked.
  for (int i = 0; i < 3; ++i)
    if (RadioGroupRate[i]->isChecked()) return i;
  return 0;
}

void TBaseForm::PublishTickInputs() {
  TickInputs in;
  const ShowImage& m = st_.ShowMemory();
  // The scene levels come from the block of the current scene stored in the header. Fade steps,
  // select flags and the recoding table are copied 256 entries each, while the static pictures are
  // copied whole.
  const int adr = RaschetAdr(m[HdrCurScenePos]);
  std::copy_n(m.begin() + adr, 256, in.sceneLevels.begin());
  std::copy_n(m.begin() + FadeStepsOfs, 256, in.fadeSteps.begin());
  std::copy_n(st_.AutoStep.begin(), 256, in.autoStep.begin());
  in.playMode = st_.data.PlayMode;
  in.crossfade = static_cast<CrossfadeMode>(CrossfadeModeIndex());
  std::copy_n(m.begin() + StaticPicturesOfs, in.staticPictures.size(), in.staticPictures.begin());
  in.manual = CheckBoxManual->isChecked();
  in.stripOffset = st_.StripOffset;
  // Strips are numbered from 1 and the tick's arrays from 0, so strip k is stored at index k - 1.
  for (int k = 1; k <= StripCount; ++k) {
    in.stripSelected[k - 1] = StripSelected(k);
    in.faders[k - 1] = static_cast<std::uint8_t>(Faders->Faders[k - 1]->value());
  }
  std::copy_n(m.begin() + SelectFlagsOfs, 256, in.selectFlags.begin());
  std::copy_n(st_.CoderTab.begin(), 256, in.coderTab.begin());
  in.demo = Options->CheckBoxNoUSBconnect->isChecked();
  // Each call builds the whole snapshot from scratch, so the engine always receives every input
  // together rather than one changed field.
  engine_.Publish(in);
}

void TBaseForm::ApplyBlink() {
  engine_.TakeBlink();  // the blackout button arrives with the blackout switch
}
