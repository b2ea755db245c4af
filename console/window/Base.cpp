#include "window/Base.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "vcl/vcl_label.h"
#include "vcl/vcl_scrollbar.h"
#include "window/About.h"
#include "show/Channels.h"
#include "show/SceneList.h"
#include "show/IniFile.h"
#include "show/Settings.h"
#include "show/ShowFile.h"
#include "show/CoderFile.h"
#include "show/ColorFile.h"
#include "pages/ColorEditPage.h"
#include "pages/AvtomatPage.h"
#include "pages/CoderPage.h"
#include "pages/BlocCopyPage.h"
#include "pages/ButtonPicture.h"
#include "pages/EditXYPage.h"
#include "window/Static.h"
#include "window/HandScan.h"
#include "pages/FaderPage.h"
#include "pages/StaticPicturesPage.h"
#include "vcl/vcl_keys.h"
#include "vcl/vcl_pages.h"
#include "pages/GraphPage.h"
#include "pages/KonveyrPanel.h"
#include "window/KeyMap.h"
#include "pages/OptionsPage.h"
#include "pages/SequencerPage.h"
#include "help/help.h"
#include "sysutils/sysutils.h"
#include "vcl/vcl_dialogs.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_wheel.h"
#include "winpath/winpath.h"

using namespace orvi;

namespace {

constexpr const char* HelpFile = "C:\\Dawnex\\DOC\\Helporvi.hlp";
constexpr const char* AutoAddStatus = " Автодобавление сцен ";
// What the status panel reads before its first text; no status text, so the first one replaces it.
constexpr const char* StatusPlaceholder = "empty";

// The status panel's text with one more text after it, a blank between the two unless one of
// them already has one there.
QString AppendStatus(const QString& shown, const QString& text) {
  if (text.isEmpty()) return shown;
  if (shown == QLatin1String(StatusPlaceholder)) return text;
  if (shown.isEmpty() || shown.back().isSpace() || text.front().isSpace()) return shown + text;
  return shown + ' ' + text;
}

// The remember / restore pair SpeedButtonMem<pair> / SpeedButtonUndo<pair> of an input sheet;
// the scene editor's pair (4) carries its texts on the raised buttons themselves instead of tool
// tips, so a click on a text acts.
QHBoxLayout* MakePairRow(QWidget* sheet, int pair, vcl::SpeedButton*& mem, vcl::SpeedButton*& undo) {
  auto* row = new QHBoxLayout;
  mem = new vcl::SpeedButton(sheet);
  mem->setObjectName(QString("SpeedButtonMem%1").arg(pair));
  undo = new vcl::SpeedButton(sheet);
  undo->setObjectName(QString("SpeedButtonUndo%1").arg(pair));
  if (pair == 4) {
    mem->setText("M+  Запомнить картинку ");
    undo->setText("M-  Вернуть");
    for (vcl::SpeedButton* b : {mem, undo}) MakeRaised(b);
  } else {
    mem->setText("M+");
    undo->setText("M-");
    mem->setToolTip("Запомнить Сцену");
    undo->setToolTip("Вернуть прежнюю сцену");
  }
  row->addWidget(mem);
  row->addWidget(undo);
  row->addStretch(1);
  return row;
}

}  // namespace

TBaseForm::TBaseForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("BaseForm");
  setWindowTitle("ORVELINA");
  BuildWindow();
  vcl::RouteWheelToWindow(this);
  HandScanForm = std::make_unique<THandScanForm>(*this, st_);
  StaticForm = std::make_unique<TStaticForm>(*this, st_);
  // The keyboard map looks at the window's key events before they go to the control with the
  // focus: each key once, and only the keys of this window.
  winId();
  windowHandle()->installEventFilter(this);

  // Window timers: interval, handler (inside the error guard), enabled from the start or not.
  // The window is each timer's parent, so a failing handler's error box belongs to the window.
  const auto timer = [this](vcl::VclTimer& t, int ms, void (TBaseForm::*handler)(), bool enabled) {
    t.setParent(this);
    t.SetInterval(ms);
    t.SetOnTimer([this, handler] { (this->*handler)(); });
    t.SetEnabled(enabled);
  };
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
    d->PathMustExist = true;
  }
  SaveDialogShou.OverwritePrompt = true;

  // The blackout blink: the tick posts, this thread applies.
  if (engine_.BlinkEventFd() >= 0) {
    blinkNotifier_ = std::make_unique<QSocketNotifier>(engine_.BlinkEventFd(), QSocketNotifier::Read);
    vcl::OnSignal(blinkNotifier_.get(), &QSocketNotifier::activated, this, [this] { ApplyBlink(); });
  }
  // Every batch of dispatched events ends with one publish of the tick's inputs, so the tick sees
  // each edit whole.
  publishHook_ = vcl::OnSignal(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                               this, [this] { PublishTickInputs(); });
}

TBaseForm::~TBaseForm() {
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
    if (handler)
      vcl::OnSignal(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    if (!button) return action;
    auto* b = new vcl::SpeedButton(tools);
    b->setObjectName(button);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    b->SetOnClick([this, handler] { (this->*handler)(); });
    tools->addWidget(b);
    return action;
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

  EditItem = menuBar()->addMenu("Сцены");
  EditItem->setObjectName("EditItem");
  command(EditItem, "CopyPredScenaItem", "Копировать предыдущую сцену", QKeySequence("Ctrl+P"), "SpeedButtonCOPYPREDSCEN",
          "Копировать предыдущую Сцену", QStyle::SP_ArrowBack, &TBaseForm::CopyPredScenaClick);
  command(EditItem, "ClearScenaItem", "Очистить Сцену", QKeySequence("Ctrl+E"), "SpeedButtonCLEAR", "Новая сцена",
          QStyle::SP_DialogResetButton, &TBaseForm::ClearScenaItemClick);
  command(EditItem, "InsertScenaItem", "Создать новую Сцену", QKeySequence("Ctrl+Ins"), nullptr, nullptr, {},
          &TBaseForm::InsertScenaItemClick);
  command(EditItem, "DeleteScenaItem", "Удалить Сцену из Шоу ", QKeySequence("Ctrl+Del"), "SpeedButtonDELSCEN",
          "Удалить сцену", QStyle::SP_TrashIcon, &TBaseForm::DeleteScenaItemClick);
  command(EditItem, "CopyToBufferItem", "Копировать сцену в буфер", QKeySequence("Ctrl+C"), "SpeedButtonCOPY",
          "Копировать Сцену", QStyle::SP_FileDialogContentsView, &TBaseForm::CopyToBufferItemClick);
  PasteFromBufferItem = command(EditItem, "PasteFromBufferItem", "Заменить сценой  из буфера", {}, nullptr, nullptr, {},
                                &TBaseForm::PasteFromBufferItemClick);
  // Enabled with the other paste commands; it runs no operation.
  NewPasteFromBufferItem = command(EditItem, "NewPasteFromBufferItem", "Создать новую и заменить сценой из буфера",
                                   QKeySequence("Ctrl+V"), nullptr, nullptr, {}, nullptr);
  PasteFromBufferItem->setEnabled(false);
  NewPasteFromBufferItem->setEnabled(false);
  QMenu* options = menuBar()->addMenu("Опции");
  options->setObjectName("MenuOptions");
  AvtoDobScenaItem = command(options, "AvtoDobScenaItem", "Разрешить автодобавление сцен", {}, "SpeedButtonAVTOPLUS",
                             "Автодобавление сцен ", QStyle::SP_ArrowUp, &TBaseForm::AvtoDobScenaItemClick);
  AvtoDobScenaItem->setCheckable(true);
  command(options, "ChaserItem", "Запись и редактирование Статических картинок", {}, "SpeedButtonRECORD",
          "Запись статических картинок ", QStyle::SP_DialogApplyButton, &TBaseForm::ChaserItemClick);
  command(options, "AreaItem", "Поле для ручного управления лучем сканера", QKeySequence("Ctrl+A"), "SpeedButtonAREA",
          "Окно ручного управления сканера ", QStyle::SP_ComputerIcon, &TBaseForm::AreaItemClick);
  vcl::SpeedButtonGroup::MakeToggle(findChild<vcl::SpeedButton*>("SpeedButtonAVTOPLUS"));
  // The auto-add flag is state; the check mark and the button show it. A menu click toggles the
  // check mark first (Qt's own toggle), and that change is the switch; the button's click
  // toggles the flag in its handler.
  disconnect(AvtoDobScenaItem, &QAction::triggered, nullptr, nullptr);
  vcl::OnSignal(AvtoDobScenaItem, &QAction::toggled, this, [this](bool on) { SetAutoAdd(on); });
  vcl::OnSignal(AvtoDobScenaItem, &QAction::triggered, this, [this] { OutStatus(AutoAddStatus); });
  tools->addSeparator();
  QMenu* settingsMenu = menuBar()->addMenu("Установки");
  settingsMenu->setObjectName("MenuSettings");
  command(settingsMenu, "ClearNameChannelItem", "Очистить имена каналов", QKeySequence("Ctrl+I"), nullptr, nullptr, {},
          &TBaseForm::ClearNameChannelItemClick);
  command(settingsMenu, "itemColor", "Очистить цвета имен каналов", {}, nullptr, nullptr, {}, &TBaseForm::itemColorClick);
  command(settingsMenu, "itemGrafHint", "Очистить графическую подсказку каналов", {}, nullptr, nullptr, {},
          &TBaseForm::itemGrafHintClick);
  command(settingsMenu, "itemColSplit", "Очистить цвет условного разделения каналов", {}, nullptr, nullptr, {},
          &TBaseForm::itemColSplitClick);
  QMenu* helpMenu = menuBar()->addMenu("Помощь");
  helpMenu->setObjectName("MenuHelp");
  command(helpMenu, "HelpItem", "Справка", QKeySequence(Qt::Key_F1), "SpeedButtonHELP", "Help ",
          QStyle::SP_DialogHelpButton, &TBaseForm::HelpItemClick);
  command(helpMenu, "AboutItem", "О программе", {}, "SpeedButtonABOUT", "О программе ",
          QStyle::SP_MessageBoxInformation, &TBaseForm::AboutItemClick);
}

void TBaseForm::BuildWindow() {
  BuildMenusAndTools();

  // Status bar: panel 0, at least 200 pixels, takes the rest of the bar so that a long text reads
  // whole; a text longer than the window is cut rather than widening it.
  StatusPanel0 = new vcl::Label(StatusPlaceholder, this);
  StatusPanel0->setObjectName("StatusPanel0");
  StatusPanel0->setMinimumWidth(200);
  statusBar()->setObjectName("StatusBar");
  statusBar()->addWidget(StatusPanel0, 1);

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);

  PageControlInput = new QTabWidget(central);
  PageControlInput->setObjectName("PageControlInput");
  Faders = new FaderPage(*this, st_, PageControlInput);
  PageControlInput->addTab(Faders, "Фэйдера");
  // An input sheet: its remember / restore pair on top (none for pair 0), then its page; below a
  // page with a pair the rest of the sheet's height stays empty.
  const auto addSheet = [this](const char* name, const char* caption, int pair, int stretch, auto makePage) {
    auto* sheet = new QWidget(PageControlInput);
    sheet->setObjectName(name);
    auto* v = new QVBoxLayout(sheet);
    if (pair != 0) {
      const auto i = static_cast<std::size_t>(pair - 2);
      v->addLayout(MakePairRow(sheet, pair, MemButtons[i], UndoButtons[i]));
    }
    v->addWidget(makePage(sheet), stretch);
    if (pair != 0) v->addStretch(1);
    PageControlInput->addTab(sheet, caption);
    return sheet;
  };
  QWidget* grafikSheet = addSheet("TabSheetGrafik", "График Канала", 3, 1,
                                  [this](QWidget* s) { return Grafik = new GraphPage(*this, st_, s); });
  QWidget* editXYSheet = addSheet("TabSheetEditXY", "Редактор луча", 4, 1,
                                  [this](QWidget* s) { return EditXY = new EditXYPage(*this, st_, s); });
  addSheet("TabSheetBlocCopy", "Копирование", 5, 0,
           [this](QWidget* s) { return BlocCopy = new BlocCopyPage(*this, st_, s); });
  QWidget* avtomatSheet = addSheet("TabSheetAvtomat", "Автоматы", 0, 1,
                                   [this](QWidget* s) { return Avtomat = new AvtomatPage(st_, s); });
  Options = new OptionsPage(PageControlInput);
  PageControlInput->addTab(Options, "Опции");
  WindowColor = new WindowColorGroup(st_, Options->GroupBoxColor);
  Coder = new CoderPage(*this, st_, PageControlInput);
  PageControlInput->addTab(Coder, "DMX coder");
  vcl::OnSignal(PageControlInput, &QTabWidget::currentChanged, this, [this] { PageControlInputChange(); });
  row->addWidget(PageControlInput, 3);

  auto* right = new QVBoxLayout;
  auto* settings = new QGroupBox(" Установки каналов и Клавиатуры  ", central);
  settings->setObjectName("GroupBoxSettings");
  auto* settingsLayout = new QVBoxLayout(settings);
  PageControlUst = new QTabWidget(settings);
  PageControlUst->setObjectName("PageControlUst");
  StaticPage = new StaticPicturesPage(PageControlUst);
  PageControlUst->addTab(StaticPage, "Стат. картины");
  vcl::OnSignal(StaticPage->CheckBoxFlashOn, &QCheckBox::toggled, this, [this] { CheckBoxFlashOnClick(); });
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
  ColorEdit = new ColorEditPage(*this, st_, PageControlTemp);
  PageControlTemp->setTabToolTip(PageControlTemp->insertTab(1, ColorEdit, "Цвет канала"), ColorEdit->toolTip());
  scenesLayout->addWidget(PageControlTemp);
  right->addWidget(scenes, 1);
  Konveyr = new KonveyrPanel(st_.Konveyr, central);
  right->addWidget(Konveyr);
  row->addLayout(right, 2);
  setCentralWidget(central);

  MemButtons[0] = Faders->SpeedButtonMem1;
  UndoButtons[0] = Faders->SpeedButtonUndo1;
  for (auto* b : MemButtons) b->SetOnClick([this] { SpeedButtonMem1Click(); });
  for (auto* b : UndoButtons) {
    b->SetOnClick([this] { SpeedButtonUndo1Click(); });
    b->setEnabled(false);
  }
  // What each input page does in the refresh, on the monitor tick and on the mouse wheel.
  roles_[Faders] = {[this] {
                      Faders->Refresh();
                      UpdateColorEditAll();
                    },
                    [this] { Faders->MonitorTick(engine_.MonitorLine()); },
                    [this](int delta) { Faders->WheelStep(delta); }};
  roles_[grafikSheet] = {[this] { Grafik->Refresh(); }, nullptr, [this](int delta) { Grafik->WheelStep(delta); }};
  roles_[editXYSheet] = {[this] { EditXY->Refresh(); }, nullptr, [this](int delta) { EditXY->WheelStep(delta); }};
  roles_[avtomatSheet] = {[this] { Avtomat->Refresh(); }, nullptr, nullptr};
  // A control that changes on a page repaints itself and its page only.
  for (QTabWidget* tabs : {PageControlInput, PageControlUst, PageControlTemp}) vcl::KeepRepaintsOnPages(tabs);
  ConnectSequencer();
  ConnectKonveyr();
  ConnectControlStates();
  resize(1240, 760);
}

void TBaseForm::ConnectSequencer() {
  ScrollBarTemp = Sequencer->ScrollBarTemp;
  LabelTemp = Sequencer->LabelTemp;
  ScrollBarStep = Sequencer->ScrollBarStep;
  LabelStep = Sequencer->LabelStep;
  LabelCoda = Sequencer->LabelCoda;
  SpeedButtonPlay = Sequencer->SpeedButtonPlay;
  SpeedButtonStop = Sequencer->SpeedButtonStop;
  vcl::OnSignal(ScrollBarTemp, &QScrollBar::valueChanged, this, [this] { ScrollBarTempChange(); });
  vcl::OnSignal(ScrollBarStep, &QScrollBar::valueChanged, this, [this](int scene) {
    st_.DisplayedScene = scene;
    ScrollBarStepChange();
  });
  // Mouse, wheel and keys on the scene bar come as actions before the value follows; only such a
  // move of the operator's may add a scene.
  vcl::OnSignal(ScrollBarStep, &QAbstractSlider::actionTriggered, this,
                [this] { operatorSceneMove_ = ScrollBarStep->sliderPosition() != ScrollBarStep->value(); });
  vcl::OnSignal(Sequencer->ScrollBarScenHand, &QScrollBar::valueChanged, this, [this] { ScrollBarScenHandChange(); });
  SpeedButtonPlay->SetOnClick([this] { SpeedButtonPlayClick(); });
  SpeedButtonPlay->SetOnDoubleClick([this] { SpeedButtonPlayDblClick(); });
  SpeedButtonStop->SetOnClick([this] { SpeedButtonStopClick(); });
  Sequencer->SpeedButtonScenHand->SetOnClick([this] { SpeedButtonScenHandClick(); });
  const std::pair<vcl::SpeedButton*, void (TBaseForm::*)()> list[] = {
      {Sequencer->SpeedButtonNewScena, &TBaseForm::InsertScenaItemClick},
      {Sequencer->SpeedButtonScenaCopy, &TBaseForm::CopyToBufferItemClick},
      {Sequencer->SpeedButtonNewScenaPaste, &TBaseForm::SpeedButtonNewScenaPasteClick},
      {Sequencer->ButtonScenaPaste, &TBaseForm::PasteFromBufferItemClick},
      {Sequencer->SpeedButtonScenaDelete, &TBaseForm::DeleteScenaItemClick}};
  for (const auto& [button, handler] : list)
    button->SetOnClick([this, h = handler] { (this->*h)(); });
}

void TBaseForm::ConnectControlStates() {
  // Each box, switch and radio item writes its state on every change, by the operator or by code.
  for (std::size_t k = 0; k < StaticPage->Pictures.size(); ++k)
    vcl::OnSignal(StaticPage->Pictures[k], &QCheckBox::toggled, this,
                  [this, k](bool on) { st_.Controls.PictureOn[k] = on; });
  for (std::size_t i = 0; i < RadioGroupRate.size(); ++i)
    vcl::OnSignal(RadioGroupRate[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) st_.Controls.Crossfade = static_cast<std::uint8_t>(i);
    });
  vcl::OnSignal(CheckBoxManual, &QCheckBox::toggled, this, [this](bool on) { st_.Controls.Manual = on; });
  vcl::OnSignal(Options->CheckBoxNoUSBconnect, &QCheckBox::toggled, this,
                [this](bool on) { st_.Controls.Demo = on; });
  vcl::OnSignal(Options->CheckBoxColorAvto, &QCheckBox::toggled, this,
                [this](bool on) { st_.Controls.ColorAuto = on; });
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
  auto* all = new QHBoxLayout;
  ScrollBarRateLeuel = vcl::MakeScrollBar(page, "ScrollBarRateLeuel", Qt::Horizontal, 0, 7, 10, 7,
                                          "Время изменения уровня выбранных каналов DMX ");
  vcl::OnSignal(ScrollBarRateLeuel, &QScrollBar::valueChanged, this, [this] { ScrollBarRateLeuelChange(); });
  all->addWidget(ScrollBarRateLeuel, 1);
  LabelRate = new vcl::Label("2 sec", page);
  LabelRate->setObjectName("LabelRate");
  LabelRate->setToolTip("Время изменения уровня всех каналов DMX  в секундах");
  all->addWidget(LabelRate);
  layout->addLayout(all);
  layout->addStretch(1);
  return page;
}

QWidget* TBaseForm::BuildLevelsPage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheetLevels");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new vcl::Label("Изменение выделенных уровней", page));
  ScrollBarLevelAll = vcl::MakeScrollBar(page, "ScrollBarLevelAll", Qt::Horizontal, 0, 255, 16, 127,
                                         "Общий абсолютный уровень каналов");
  vcl::OnSignal(ScrollBarLevelAll, &QScrollBar::valueChanged, this, [this] { ScrollBarLevelAllChange(); });
  layout->addWidget(ScrollBarLevelAll);
  CheckBoxManual = new QCheckBox("Ручное управление", page);
  CheckBoxManual->setObjectName("CheckBoxManual");
  layout->addWidget(CheckBoxManual);
  CheckBoxBlackOut = new QCheckBox("BlackOut", page);
  CheckBoxBlackOut->setObjectName("CheckBoxBlackOut");
  vcl::OnSignal(CheckBoxBlackOut, &QCheckBox::toggled, this, [this] { CheckBoxBlackOutClick(); });
  layout->addWidget(CheckBoxBlackOut);
  layout->addStretch(1);
  return page;
}

// ---- start-up and shut-down ---------------------------------------------------------------

void TBaseForm::FormCreate() { session_.StartUp(); }

// What each start-up and shut-down step does here; the order and the rules are the session's.
SessionActions TBaseForm::StepActions() {
  SessionActions a;
  a.openInterface = [this] {
    link_.InitUsbDevise();
    TimerPolling.SetEnabled(true);
    Options->ShowDeviceTexts(link_.Texts());
  };
  a.showChannelNames = [this] { ReturnName(); };
  a.showDiskSpace = [this] {
    const sysutils::DiskSpace disk = sysutils::QueryDiskSpace(winpath::DriveC());
    Options->ShowDiskSpace(disk.free, disk.total);
  };
  a.clearShow = [this] { ClearAll(); };
  a.startOutput = [this] {
    PublishTickInputs();
    engine_.Start();
  };
  a.readSettings = [this] { ReadIniFile(); };
  a.recoverKeptShow = [this] { return RecoverKeptShow(); };
  a.reopenLastShow = [this] { ReopenLastShow(); };
  a.refreshPages = [this] { ReturnPageControlAll(); };
  a.markShowReady = [this](bool recovered) { MarkShowReady(recovered); };
  a.showInterfaceStatus = [this] { OutStatus(QString::fromStdString(link_.InterfaceStatusText())); };
  a.loadColourFile = [this] { LoadColorEdit(); };
  a.showNameColours = [this] { UpdateColorEditAll(); };
  a.loadCoderTable = [this] { LoadCoderTable(); };
  a.showCoderTable = [this] { UpDateDmxCoder(); };
  a.showCoderTableName = [this] {
    Coder->ShowTableName(QString::fromStdString(winpath::FileNamePart(SaveDialogCoder.FileName.toStdString())));
  };
  a.endStaticEditing = [this] { EndStaticEditing(); };
  a.saveColourFile = [this] { SaveColorEdit(); };
  a.stopOutput = [this] { engine_.Stop(); };
  a.closeInterface = [this] {
    link_.CloseUsbDevise();
    TimerPolling.SetEnabled(false);
  };
  a.offerSave = [this] { SaveFileAsAtExit(); };
  a.keepShow = [this] { KeepShowForNextStart(); };
  a.writeSettings = [this] { WriteIniFile(); };
  a.colourFileLoaded = [this] { return colorFileLoaded_; };
  a.showReady = [this] { return showReady_; };
  a.settingsRead = [this] { return settingsRead_; };
  return a;
}

void TBaseForm::LoadCoderTable() {
  if (CoderFileExists(SaveDialogCoder.FileName.toStdString())) {
    LoadCoderFile(st_.CoderTab, OpenDialogCoder.FileName.toStdString());
    return;
  }
  SetCoderIdentity(st_.CoderTab);
  OutStatus(NoCoderFileStatus);
  OpenDialogCoder.FileName = DefaultCoderFilePath;
  SaveDialogCoder.FileName = DefaultCoderFilePath;
  LoadOrCreateDefaultCoderFile(st_.CoderTab);
}

void TBaseForm::UpDateDmxCoder() { Coder->UpDateDmxCoder(); }

// ---- display planes -----------------------------------------------------------------------

void TBaseForm::LoadColorEdit() {
  const ColorLoadResult result = orvi::LoadColorEdit(st_, DefaultColorFilePath);
  colorFileLoaded_ = true;
  if (result == ColorLoadResult::Created) OutStatus(ColorFileMissingStatus);
}

void TBaseForm::SaveColorEdit() { orvi::SaveColorEdit(st_, DefaultColorFilePath); }

void TBaseForm::UpdateColorEditAll() { ColorEdit->UpdateColorEditAll(); }

void TBaseForm::Edit1DblClick(int k) { ColorEdit->UpdateScrollRGBtxt(k); }

void TBaseForm::itemColorClick() {
  if (vcl::UseDialogs().AskYesNo(this, "Очистить цвета имен каналов?") != vcl::Answer::Yes) return;
  ClearNameColors(st_);
  ReturnPageControlAll();
}

void TBaseForm::itemGrafHintClick() {
  if (vcl::UseDialogs().AskYesNo(this, "Очистить графическую подсказку каналов?") != vcl::Answer::Yes) return;
  ClearHintImages(st_);
  ReturnPageControlAll();
}

void TBaseForm::itemColSplitClick() {
  if (vcl::UseDialogs().AskYesNo(this, "Очистить цветовые границы каналов?") != vcl::Answer::Yes) return;
  const auto& bars = WindowColor->Bars;
  ClearSplitColors(st_, static_cast<std::uint8_t>(bars[0]->value()), static_cast<std::uint8_t>(bars[1]->value()),
                   static_cast<std::uint8_t>(bars[2]->value()));
  ReturnPageControlAll();
}

bool TBaseForm::FormClose() { return session_.Close(); }

void TBaseForm::closeEvent(QCloseEvent* event) {
  if (FormClose()) {
    disconnect(publishHook_);
    event->accept();
  } else {
    event->ignore();
  }
}

void TBaseForm::ShutDownOnSignal() noexcept { session_.Signal(); }

void TBaseForm::KeepShowForNextStart() {
  WriteAutosaveFile();
  // The autosave now holds the show; when it has changes its own file lacks, the mark says
  // so and the next start takes the show from there.
  if (HasUnsavedChanges(st_.data, savedImage_))
    WriteKeptShowMark({SaveDialogShou.FileName.toStdString(), st_.data.HasFileName});
  else
    RemoveKeptShowMark();
}

void TBaseForm::MarkShowReady(bool recovered) {
  showReady_ = true;
  if (recovered) savedImage_.reset();  // its own file lacks what it kept
  else KeepSavedImage();
}

void TBaseForm::ExitItemClick() { close(); }

void TBaseForm::AboutItemClick() {
  // A fresh window on every request, freed when it closes (also when showing it fails).
  const std::unique_ptr<TAboutForm> about = std::make_unique<TAboutForm>(this);
  about->exec();
}

void TBaseForm::HelpItemClick() {
  const auto path = winpath::ToHost(HelpFile);
  help::ShowContents(this, path ? *path : std::filesystem::path(HelpFile));
}

// ---- status line --------------------------------------------------------------------------

void TBaseForm::OutStatus(const QString& text) {
  TimerStatus.SetEnabled(true);  // a running timer is not restarted: 5 s from the burst's first text
  StatusPanel0->setText(AppendStatus(StatusPanel0->text(), text));
}

void TBaseForm::TimerStatusTimer() {
  keptShowNote_.clear();
  StatusPanel0->setText(QString());
  TimerStatus.SetEnabled(false);
}

// ---- the empty show and undo --------------------------------------------------------------

void TBaseForm::ClearAll() {
  EndStaticEditing();
  ClearShowData(st_.data);
  engine_.RequestClear();
  DisableRestoreButtons();
  vcl::SetCaption(this, QString::fromStdString(st_.CaptionPrefix) + " Нет имени файла ");
  Faders->CheckBoxFromMemory();
  if (Faders->ScrolbarVertPos->value() != 0) Faders->ScrolbarVertPos->setValue(0);
  PageControlInput->setCurrentWidget(Faders);
  PageControlUst->setCurrentWidget(StaticPage);
  PageControlTemp->setCurrentWidget(Sequencer);
  TempStatus();
  Grafik->SetZoomPosition(GraphZoomEmptyShow);
}

void TBaseForm::DisableRestoreButtons() {
  for (auto* b : UndoButtons)
    if (b) b->setEnabled(false);
  if (StaticForm) StaticForm->SpeedButtonUndoSt->setEnabled(false);
}

void TBaseForm::EndStaticEditing() {
  if (StaticForm && StaticForm->IsOpen()) StaticForm->close();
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
  vcl::SetCaption(this, QString::fromStdString(st_.CaptionPrefix) + name);
}

void TBaseForm::ReturnDataSystem() {
  if (!SaveDialogShou.FileName.isEmpty()) SetCaptionName(SaveDialogShou.FileName);
  else if (!OpenDialogShou.FileName.isEmpty()) SetCaptionName(OpenDialogShou.FileName);
  ScrollBarTemp->setValue(st_.Cell(HdrTempoPos));
  TempStatus();
  // The scene bar shows the stored scenes without running its change operation, so no refresh
  // moves the current scene or adds one. A stored scene past the bar's reach (one past the last
  // scene) is taken as that place, so the bar and the scene that is edited and played agree.
  const int maximum = std::min(st_.Cell(HdrLastScenePos) + 1, 255);
  const auto current = static_cast<std::uint8_t>(std::min<int>(st_.Cell(HdrCurScenePos), maximum));
  st_.Cell(HdrCurScenePos) = current;
  LabelStep->setText(QString::number(current + 1));
  {
    const QSignalBlocker quiet(ScrollBarStep);
    ScrollBarStep->setMaximum(maximum);
    ScrollBarStep->setValue(current);
  }
  st_.DisplayedScene = current;
  LabelCoda->setText(QString::number(st_.Cell(HdrLastScenePos) + 1));
}

void TBaseForm::ReturnPageControlAll() {
  ReturnDataSystem();
  SetColorAll();
  ReturnDataSystem();
  if (const PageRole* role = CurrentRole(); role && role->refresh) role->refresh();
}

const TBaseForm::PageRole* TBaseForm::CurrentRole() const {
  const auto role = roles_.find(PageControlInput->currentWidget());
  return role == roles_.end() ? nullptr : &role->second;
}

void TBaseForm::PageControlInputChange() { ReturnPageControlAll(); }

void TBaseForm::SetColorAll() { WindowColor->SetColorAll(); }

void TBaseForm::TempStatus() {
  const TempoSetting tempo = orvi::TempStatus(st_.ShowMemory());
  TimerSeqveser.SetInterval(tempo.IntervalMs);  // the same interval does not restart the period
  LabelTemp->setText(QString::fromStdString(tempo.Label));
}

void TBaseForm::ScrollBarStepChange() {
  const bool byOperator = std::exchange(operatorSceneMove_, false);
  // While playing the refresh only puts the bar back on the playing scene.
  if (!st_.data.PlayMode) {
    st_.Cell(HdrCurScenePos) = static_cast<std::uint8_t>(ScrollBarStep->value());
    if (byOperator && st_.Controls.AutoAdd && AutoAddScene(st_.ShowMemory())) {
      LabelCoda->setText(QString::number(st_.Cell(HdrLastScenePos) + 1));
      if (st_.Cell(HdrLastScenePos) <= 254) ScrollBarStep->setMaximum(st_.Cell(HdrLastScenePos) + 1);
    }
  }
  ReturnPageControlAll();
}

void TBaseForm::ScrollBarTempChange() {
  st_.Cell(HdrTempoPos) = static_cast<std::uint8_t>(ScrollBarTemp->value());
  TempStatus();
}

void TBaseForm::ScrollBarLevelAllChange() {
  Faders->CheckBoxToMemory();
  const int adr = RaschetAdr(st_.Cell(HdrCurScenePos));
  for (int c = 1; c <= 255; ++c)
    if (st_.Cell(SelectFlagsOfs + c) != 0)
      st_.ShowMemory()[static_cast<std::size_t>(adr + c)] =
          static_cast<std::uint8_t>(ScrollBarLevelAll->value());
  Faders->ReturnScrollBars();
}

// ---- transport, sequencer, show clock -----------------------------------------------------

void TBaseForm::SetSceneEditingEnabled(bool enabled) {
  // Play disables all five buttons; Stop enables three and leaves the paste pair as it is.
  for (auto* b : {Sequencer->SpeedButtonNewScena, Sequencer->SpeedButtonScenaCopy, Sequencer->SpeedButtonScenaDelete})
    b->setEnabled(enabled);
  if (!enabled) {
    Sequencer->SpeedButtonNewScenaPaste->setEnabled(false);
    Sequencer->ButtonScenaPaste->setEnabled(false);
  }
  EditItem->setEnabled(enabled);
}

// ---- scene list ---------------------------------------------------------------------------

void TBaseForm::SceneListEdit(const std::function<void()>& edit) {
  if (st_.data.PlayMode) return;
  ToMemoryUndo();
  edit();
  ReturnPageControlAll();
}

void TBaseForm::CopyPredScenaClick() { SceneListEdit([this] { CopyPredScena(st_.ShowMemory()); }); }
void TBaseForm::ClearScenaItemClick() { SceneListEdit([this] { ClearScena(st_.ShowMemory()); }); }
void TBaseForm::InsertScenaItemClick() { SceneListEdit([this] { InsertNewScena(st_.ShowMemory()); }); }

void TBaseForm::DeleteScenaItemClick() {
  SceneListEdit([this] {
    DeleteScena(st_.ShowMemory());
    ReturnPageControlAll();
  });
}

void TBaseForm::PasteFromBufferItemClick() { SceneListEdit([this] { LoadFromPaste(st_.data); }); }

void TBaseForm::SpeedButtonNewScenaPasteClick() {
  SceneListEdit([this] {
    InsertNewScena(st_.ShowMemory());
    LoadFromPaste(st_.data);
  });
}

void TBaseForm::CopyToBufferItemClick() {
  if (st_.data.PlayMode) return;
  const QString scene = QString::number(st_.Cell(HdrCurScenePos) + 1);
  Sequencer->SpeedButtonNewScenaPaste->setToolTip("Создать новую сцену после текущей и скопировать в нее сцену " + scene +
                                                 " из буфера");
  Sequencer->ButtonScenaPaste->setToolTip("Заменить текущую сцену Сценой " + scene + " из буфера");
  PasteFromBufferItem->setEnabled(true);
  NewPasteFromBufferItem->setEnabled(true);
  Sequencer->SpeedButtonNewScenaPaste->setEnabled(true);
  Sequencer->ButtonScenaPaste->setEnabled(true);
  SaveToPaste(st_.data);
  OutStatus(" Записать в буфер ");
  ReturnPageControlAll();
}

void TBaseForm::AvtoDobScenaItemClick() {
  SetAutoAdd(!st_.Controls.AutoAdd);
  OutStatus(AutoAddStatus);
}

void TBaseForm::SetAutoAdd(bool on) {
  st_.Controls.AutoAdd = on;
  AvtoDobScenaItem->setChecked(on);  // a change comes back here once through toggled, with `on`
  if (auto* b = findChild<vcl::SpeedButton*>("SpeedButtonAVTOPLUS")) b->SetDown(on);
}

void TBaseForm::ModePlay() {
  st_.data.PlayMode = true;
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
  st_.Cell(HdrCurScenePos) = 0;
}

void TBaseForm::SpeedButtonStopClick() { ModeStop(); }

void TBaseForm::TimerShouClockTimer() {
  const ClockSecondTexts texts = ShowClockTexts(st_.Controls.Demo,
                                                link_.Opened(), link_.InterfaceStatusText());
  st_.CaptionPrefix = texts.CaptionPrefix;
  StatusPanel0->setText(QString::fromStdString(texts.StatusPanel) + keptShowNote_);
  Clock.CountSecond();
  const bool playing = st_.data.PlayMode;
  QLabel* label = playing ? Sequencer->LabelTimeShou : Sequencer->LabelTimePause;
  label->setText(QString::fromStdString(ShowClockLabel(Clock, playing)));
}

void TBaseForm::TimerSeqveserTimer() {
  TimerColorLentaTempa.SetEnabled(true);
  Sequencer->SetLamp(st_.Controls.Output == OutputMode::Macros ? QColor(255, 0, 0)
                     : st_.Controls.BlackOut                    ? QColor(0, 0, 0)
                                                                : QColor(0, 255, 0));
  if (!st_.data.PlayMode) return;
  const SceneAdvance step = AdvanceScene(st_.ShowMemory());
  // At the wrap a run mode of the conveyor loads its next show, which plays from scene 0.
  if (step.Wrapped && st_.Konveyr.LoadsAtWrap()) KonveyrJob();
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

void TBaseForm::SpeedButtonScenHandClick() { ScrollBarStep->setValue(Sequencer->ScrollBarScenHand->value()); }

// ---- show file, new show, autosave --------------------------------------------------------

bool TBaseForm::BlocOpenFile() {
  EndStaticEditing();
  const QString name = OpenDialogShou.FileName;
  const bool loaded = orvi::BlocOpenFile(st_.data, name.toStdString()) == LoadResult::Loaded;
  if (!loaded) {
    OutStatus(ShowNotFoundStatus);
  } else {
    SetCaptionName(name);
    SaveDialogShou.FileName = name;
    KeepSavedImage();
  }
  DisableRestoreButtons();
  return loaded;
}

bool TBaseForm::RecoverKeptShow() {
  const std::optional<KeptShow> kept = TakeKeptShowMark();
  if (!kept || LoadKeptShow(st_.data, *kept) == LoadResult::NotFound) return false;
  SaveDialogShou.FileName = QString::fromStdString(kept->fileName);
  SetCaptionName(SaveDialogShou.FileName);
  DisableRestoreButtons();
  OutStatus(KeptShowStatus);
  // The start-up's texts give way to the clock's within a second, often before the window is
  // even painted; this one stays for the whole status burst, so the operator sees it.
  keptShowNote_ = KeptShowStatus;
  return true;
}

void TBaseForm::OpenItemClick() {
  if (!OpenDialogShou.Execute(this)) return;
  const bool loaded = BlocOpenFile();
  TempStatus();
  Grafik->SetZoomPosition(GraphZoomPositionAfterOpen(st_.ShowMemory()));
  ReturnPageControlAll();
  if (loaded) KeepSavedImage();  // the refresh brings the shown names and steps into their forms
}

void TBaseForm::SaveFileAs() {
  if (!SaveDialogShou.Execute(this)) return;
  SetCaptionName(SaveDialogShou.FileName);
  SaveShowFile(st_.data, SaveDialogShou.FileName.toStdString());
  KeepSavedImage();
}

void TBaseForm::SaveAsItemClick() {
  SaveFileAs();
  if (!st_.Controls.ColorAuto) return;
  AutoColorChange(st_.ShowMemory());
  SetColorAll();
}

void TBaseForm::SaveFile() {
  if (!st_.data.HasFileName) {
    SaveFileAs();
    return;
  }
  SetCaptionName(SaveDialogShou.FileName);
  SaveShowFile(st_.data, SaveDialogShou.FileName.toStdString());
  KeepSavedImage();
}

void TBaseForm::NewItemClick() {
  if (vcl::UseDialogs().AskYesNo(this, "Создать новое ШОУ?") != vcl::Answer::Yes) return;
  SaveFileAs();
  ClearAll();
  SetCaptionName(NoFileNameCaption);
  ReturnPageControlAll();
  KeepSavedImage();  // the empty show has nothing to lose
}

void TBaseForm::TimerAvtoSaveTimer() {
  const std::string status = AutosaveStatusText(SaveDialogShou.FileName.toStdString());
  if (!status.empty()) OutStatus(QString::fromStdString(status));
  WriteAutosaveFile();
}

void TBaseForm::WriteAutosaveFile() { WriteAutosave(st_.data); }

// ---- settings file ------------------------------------------------------------------------

void TBaseForm::ReadIniFile() {
  settingsRead_ = true;
  const SettingsValues values = orvi::ReadIniFile();
  st_.Konveyr.Files = values.KonveyrFiles;
  OpenDialogShou.FileName = QString::fromStdString(values.LastShowPath);
  SaveDialogCoder.FileName = QString::fromStdString(values.CoderPath);
  OpenDialogCoder.FileName = SaveDialogCoder.FileName;
  for (int n = 1; n <= KonveyrSlotCount; ++n) Konveyr->PaintStartSlot(n, st_.Konveyr.File(n));
  // A settings file that stands there but cannot be read reads as empty, and says so.
  if (!values.ReadError.empty()) throw sysutils::EInOutError(5, values.ReadError);
}

void TBaseForm::ReopenLastShow() {
  if (!OpenDialogShou.FileName.isEmpty()) BlocOpenFile();
}

void TBaseForm::WriteIniFile() {
  SettingsValues values;
  values.KonveyrFiles = st_.Konveyr.Files;
  values.LastShowPath = SaveDialogShou.FileName.toStdString();
  values.CoderPath = SaveDialogCoder.FileName.toStdString();
  orvi::WriteIniFile(values);
}

// ---- link poll, monitor, wheel ------------------------------------------------------------

vcl::VclTimer& TBaseForm::Timer(FormTimer timer) {
  switch (timer) {
    case FormTimer::Status: return TimerStatus;
    case FormTimer::Polling: return TimerPolling;
    case FormTimer::DataDmxToDsp: return TimerDataDmxToDsp;
    case FormTimer::ShouClock: return TimerShouClock;
    case FormTimer::Seqveser: return TimerSeqveser;
    case FormTimer::ColorLentaTempa: return TimerColorLentaTempa;
    case FormTimer::AvtoSave: break;
  }
  return TimerAvtoSave;
}

void TBaseForm::TimerPollingTimer() { link_.TimerPollingTimer(); }

void TBaseForm::TimerDataDmxToDspTimer() {
  // Also publish here: an event loop that never blocks (nested processing) emits no aboutToBlock.
  PublishTickInputs();
  if (!st_.data.PlayMode && SpeedButtonStop) SpeedButtonStop->SetDown(true);
  if (const PageRole* role = CurrentRole(); role && role->monitor) role->monitor();
}

void TBaseForm::FormMouseWheel(int wheelDelta) {
  if (const PageRole* role = CurrentRole(); role && role->wheel) role->wheel(wheelDelta);
}

void TBaseForm::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  vcl::Guard(this, [this, delta] { FormMouseWheel(delta); });
  event->accept();
}

void TBaseForm::ReturnName() { Faders->ReturnName(); }

void TBaseForm::ClearNameChannelItemClick() {
  if (vcl::UseDialogs().AskYesNo(this, "Очистить имена каналов?") == vcl::Answer::Yes) ClearNames(st_.ShowMemory());
  ReturnName();
}

std::uint8_t TBaseForm::TabRate(int position) {
  const RateRow row = orvi::TabRate(position);
  LabelRate->setText(row.label);
  return row.step;
}

void TBaseForm::ScrollBarRateLeuelChange() {
  const std::uint8_t step = TabRate(ScrollBarRateLeuel->value());
  st_.Cell(HdrSelRatePos) = step;
  Faders->CheckBoxToMemory();
  for (int c = 1; c <= 255; ++c)
    if (st_.Cell(SelectFlagsOfs + c) != 0) st_.Cell(FadeStepsOfs + c) = step;
  Faders->ReturnRate();
}

void TBaseForm::PublishTickInputs() {
  std::array<AutomatOutput, 2> automats{};
  Avtomat->FillTickInputs(automats);
  engine_.Publish(BuildTickInputs(st_, automats));
}

void TBaseForm::ApplyBlink() {
  const BlinkChange change = engine_.TakeBlink();
  vcl::SpeedButton* b = Faders->SpeedButtonBlackOut;
  bool visible = change.show ? true : b->isVisible();
  if (change.inverts % 2 == 1) visible = !visible;
  b->setVisible(visible);
}

// ---- what the pages and the secondary windows need of the window ---------------------------

void TBaseForm::OutputButtonClicked(OutputMode mode) {
  switch (mode) {
    case OutputMode::Scene: SpeedButtonOnScenaClick(); break;
    case OutputMode::Macros: SpeedButtonMacrosOutClick(); break;
    case OutputMode::BlackOut: SpeedButtonBlackOutClick(); break;
  }
}

void TBaseForm::ShowNameColour(int k, const QColor& colour) {
  SetNameBoxColor(Faders->NameEdits[static_cast<std::size_t>(k - 1)], colour);
}

void TBaseForm::ShowSceneNumbers() {
  LabelStep->setText(QString::number(st_.Cell(HdrCurScenePos) + 1));
  LabelCoda->setText(QString::number(st_.Cell(HdrLastScenePos) + 1));
}

int TBaseForm::DisplayedScene() const { return ScrollBarStep ? st_.DisplayedScene : st_.Cell(HdrCurScenePos); }

void TBaseForm::StoreStripSelection() { Faders->CheckBoxToMemory(); }
void TBaseForm::ShowStripSelection() { Faders->CheckBoxFromMemory(); }
void TBaseForm::ShowFaders() { Faders->ReturnScrollBars(); }
void TBaseForm::SetStaticEditing(bool on) { SpeedButtonPlay->setVisible(!on); }

void TBaseForm::SetCrossfade(CrossfadeMode mode) { RadioGroupRate[static_cast<std::size_t>(mode)]->setChecked(true); }

// ---- keyboard map and blackout ------------------------------------------------------------

void TBaseForm::FormKeyDown(const vcl::KeyInfo& k) {
  Options->LabelKeySp->setText("NomberKey is " + QString::number(k.virtualKey));
  const KeyCommand command = KeyCommandOf(k.key);
  switch (command.action) {
    case KeyAction::Ctrl:
      CtrlHeld = true;
      break;
    case KeyAction::Picture:
      SetPicture(command.index, true);
      keyHeldPicture_[static_cast<std::size_t>(command.index)] = true;
      break;
    case KeyAction::BlackOut:
      SetBlackOut(!st_.Controls.BlackOut);
      st_.data.PlayMode = false;
      break;
    case KeyAction::Play:
      SpeedButtonStop->SetDown(true);
      ModePlay();
      break;
    case KeyAction::Stop:
      SpeedButtonPlay->SetDown(true);
      ModeStop();
      break;
    case KeyAction::KonveyrSlot:
      if (st_.Konveyr.KeysOn) KonveyrSlotJob(command.index);
      break;
    case KeyAction::None:
      break;
  }
}

void TBaseForm::FormKeyUp(const vcl::KeyInfo& k) {
  const KeyCommand command = KeyCommandOf(k.key);
  if (command.action == KeyAction::Ctrl) {
    CtrlHeld = false;
  } else if (command.action == KeyAction::Picture) {
    keyHeldPicture_[static_cast<std::size_t>(command.index)] = false;
    if (!CtrlHeld) SetPicture(command.index, false);
  }
}

void TBaseForm::SetPicture(int picture, bool on) {
  const auto k = static_cast<std::size_t>(picture);
  st_.Controls.PictureOn[k] = on;
  StaticPage->Pictures[k]->setChecked(on);
}

// ---- show conveyor ------------------------------------------------------------------------

void TBaseForm::ConnectKonveyr() {
  for (int n = 1; n <= KonveyrSlotCount; ++n) {
    vcl::SpeedButton* b = Konveyr->Slots[static_cast<std::size_t>(n - 1)];
    b->SetOnClick([this, n] { KonveyrSlotJob(n); });
    b->SetOnMouseDown([this, n](Qt::MouseButton button) {
      if (button == Qt::RightButton) KonveyrSlotAssign(n);
    });
  }
  const std::pair<vcl::SpeedButton*, void (TBaseForm::*)()> modes[] = {
      {Konveyr->SpeedButtonKonvSpisBegin, &TBaseForm::SpeedButtonKonvSpisBeginClick},
      {Konveyr->SpeedButtonKonvSpis, &TBaseForm::SpeedButtonKonvSpisClick},
      {Konveyr->SpeedButtonKonvHand, &TBaseForm::SpeedButtonKonvHandClick},
      {Konveyr->SpeedButtonKonvOff, &TBaseForm::SpeedButtonKonvHandClick},
      {Konveyr->SpeedButtonKonvNew, &TBaseForm::SpeedButtonKonvNewClick}};
  for (const auto& [button, handler] : modes)
    button->SetOnClick([this, h = handler] { (this->*h)(); });
}

QString TBaseForm::ConvertorFileName() const {
  return QString::fromStdString(ShortFileName(OpenDialogShou.FileName.toStdString(), 7));
}

void TBaseForm::KonveyrSlotAssign(int slot) {
  if (!OpenDialogShou.Execute(this)) return;
  st_.Konveyr.Files[static_cast<std::size_t>(slot - 1)] = OpenDialogShou.FileName.toStdString();
  Konveyr->PaintSlot(slot, true,
                     QString::fromStdString(KonveyrAssignedCaption(slot, OpenDialogShou.FileName.toStdString())));
}

void TBaseForm::KonveyrSlotJob(int slot) {
  const bool load = st_.Konveyr.Pick(slot);
  Konveyr->ShowSelection();
  if (!load) return;
  OpenDialogShou.FileName = QString::fromStdString(st_.Konveyr.File(slot));
  ManualLoad();
}

void TBaseForm::ManualLoad() {
  const bool loaded = BlocOpenFile();
  st_.Cell(HdrCurScenePos) = 0;
  Konveyr->LabelKonveyr->setText(ConvertorFileName());
  ReturnPageControlAll();
  if (loaded) KeepSavedImage();
}

void TBaseForm::KonveyrJob() {
  const KonveyrChoice choice = st_.Konveyr.Next();
  if (choice.slot > 0) {
    OpenDialogShou.FileName = QString::fromStdString(st_.Konveyr.File(choice.slot));
    BlocOpenFile();  // an error ends the step here: position and label stay for the next try
  }
  st_.Cell(HdrCurScenePos) = 0;
  if (choice.slot > 0) Konveyr->LabelKonveyr->setText(QString::number(choice.slot) + " " + ConvertorFileName());
  st_.Konveyr.Take(choice);
}

void TBaseForm::SpeedButtonKonvSpisBeginClick() {
  st_.Konveyr.Pos = 1;
  KonveyrJob();
  ModePlay();
}

void TBaseForm::SpeedButtonKonvSpisClick() {
  KonveyrJob();
  ModePlay();
}

void TBaseForm::SpeedButtonKonvHandClick() { ModeStop(); }

void TBaseForm::SpeedButtonKonvNewClick() {
  if (vcl::UseDialogs().AskYesNo(this, "Удалить все файлы конвейра ? ", vcl::BoxKind::Warning) != vcl::Answer::Yes)
    return;
  st_.Konveyr.Clear();
  Konveyr->ShowSelection();
  for (int n = 1; n <= KonveyrSlotCount; ++n) Konveyr->PaintSlot(n, false, QString::fromStdString(KonveyrClearedCaption(n)));
}

void TBaseForm::CheckBoxFlashOnClick() { st_.Controls.KeyPreview = StaticPage->CheckBoxFlashOn->isChecked(); }

void TBaseForm::HotKeysOff() {
  st_.Konveyr.KeysOn = false;
  Konveyr->ShowKeysSwitch();
  StaticPage->CheckBoxFlashOn->setChecked(false);
}

void TBaseForm::CheckBoxBlackOutClick() {
  st_.Controls.BlackOut = CheckBoxBlackOut->isChecked();
  st_.data.PlayMode = false;
  if (st_.Controls.Output == OutputMode::Macros) return;
  SetOutputMode(st_.Controls.BlackOut ? OutputMode::BlackOut : OutputMode::Scene);
}

void TBaseForm::SetBlackOut(bool on) {
  st_.Controls.BlackOut = on;
  CheckBoxBlackOut->setChecked(on);  // a change runs CheckBoxBlackOutClick
}

void TBaseForm::SetOutputMode(OutputMode mode) {
  st_.Controls.Output = mode;
  vcl::SpeedButton* const buttons[] = {Faders->SpeedButtonOnScena, Faders->SpeedButtonMacrosOut, Faders->SpeedButtonBlackOut};
  buttons[static_cast<std::size_t>(mode)]->SetDown(true);  // the group puts the others up
}

// A click has put its button down already (the group raised the others).
void TBaseForm::SpeedButtonOnScenaClick() {
  st_.Controls.Output = OutputMode::Scene;
  SetBlackOut(false);
}
void TBaseForm::SpeedButtonBlackOutClick() {
  st_.Controls.Output = OutputMode::BlackOut;
  SetBlackOut(true);
}
void TBaseForm::SpeedButtonMacrosOutClick() {
  st_.Controls.Output = OutputMode::Macros;
  SetBlackOut(true);
}

QAction* TBaseForm::MenuShortcut(const QKeyEvent& e, const vcl::KeyInfo& k) const {
  // The letter of the physical key, as the keyboard map has it, so that the shortcuts work alike on
  // every layout (Qt alone finds Ctrl+S on a Cyrillic-only layout by no key at all).
  const int physical = vcl::QtKeyOf(k.key);
  const QKeySequence pressed(QKeyCombination(e.modifiers() & ~Qt::KeypadModifier,
                                             static_cast<Qt::Key>(physical != 0 ? physical : e.key())));
  for (QAction* a : menuBar()->findChildren<QAction*>())
    if (!a->shortcut().isEmpty() && a->shortcut().matches(pressed) == QKeySequence::ExactMatch) return a;
  return nullptr;
}

namespace {

// An item runs from its shortcut as it would from its menu: enabled, in a menu that is enabled.
bool Runnable(const QAction* a) {
  if (!a->isEnabled()) return false;
  for (const QObject* o : a->associatedObjects())
    if (const auto* menu = qobject_cast<const QMenu*>(o); menu && !menu->isEnabled()) return false;
  return true;
}

}  // namespace

bool TBaseForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched != windowHandle() ||
      (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
    return QMainWindow::eventFilter(watched, event);
  const auto& e = static_cast<const QKeyEvent&>(*event);
  const vcl::KeyInfo k = vcl::ReadKey(e);
  // A menu shortcut goes to the menu alone, whatever has the focus: no control may claim it as
  // its own key, and a press the menu did not take (its item disabled) reaches no control either.
  QAction* const shortcut =
      type != QEvent::KeyRelease && k.key != vcl::Key::KeyCtrl ? MenuShortcut(e, k) : nullptr;
  if (type == QEvent::ShortcutOverride) {
    if (!shortcut) return QMainWindow::eventFilter(watched, event);
    // Taken from Qt's own shortcuts, which go by the layout's letter: the press runs the item here,
    // once, on every layout.
    event->accept();
    return true;
  }
  // Key preview: the map acts, then the control with the focus gets the key as usual.
  if (st_.Controls.KeyPreview) {
    if (type == QEvent::KeyPress) {
      releases_.Press(k);
      if (!shortcut) vcl::Guard(this, [&] { FormKeyDown(k); });
    } else if (!k.autoRepeat) {
      releases_.Release(k);  // taken as the key going up once no repeat follows
    }
  }
  if (shortcut && (!k.autoRepeat || shortcut->autoRepeat()) && Runnable(shortcut))
    vcl::Guard(this, [&] { shortcut->trigger(); });
  return shortcut || QMainWindow::eventFilter(watched, event);
}

void TBaseForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    // Keys go to another window from here on, or came back: the Ctrl latch follows the real key.
    releases_.Flush();
    // The keys still down go up where the keyboard is now: their pictures go off here, as their
    // releases would (with Ctrl held they stay latched). A key still down when the keyboard comes
    // back acts again with its next press.
    if (!isActiveWindow()) {
      for (std::size_t p = 0; p < keyHeldPicture_.size(); ++p)
        if (std::exchange(keyHeldPicture_[p], false) && !CtrlHeld) SetPicture(static_cast<int>(p), false);
    }
    CtrlHeld = isActiveWindow() && (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
  }
  QMainWindow::changeEvent(event);
}

void TBaseForm::ChaserItemClick() { StaticForm->Open(); }

void TBaseForm::AreaItemClick() { HandScanForm->Open(); }
