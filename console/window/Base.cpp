/*
 * Main console window. It builds the three tab groups (input pages, channel settings, scene
 * control), the conveyor panel and the window timers, then hooks the output engine, the OLA panel
 * and the keyboard watcher. Start-up and shut-down run through session_, which calls back into
 * StepActions for each step. The current input tab is looked up in roles_ to choose what runs on
 * refresh, on the 100 ms monitor tick and on the wheel. The tick inputs are published from st_ at
 * the end of every event batch and on the 100 ms timer.
 */
#include "window/Base.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include "help/help.h"
#include "pages/AvtomatPage.h"
#include "pages/BlocCopyPage.h"
#include "pages/CoderPage.h"
#include "pages/ColorEditPage.h"
#include "pages/EditXYPage.h"
#include "pages/FaderPage.h"
#include "pages/GraphPage.h"
#include "pages/KonveyrPanel.h"
#include "pages/LevelsPage.h"
#include "pages/OptionsPage.h"
#include "pages/RatePage.h"
#include "pages/SequencerPage.h"
#include "pages/StaticPicturesPage.h"
#include "show/ColorFile.h"
#include "show/IniFile.h"
#include "show/ShowFile.h"
#include "sysutils/sysutils.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_pages.h"
#include "vcl/vcl_wheel.h"
#include "window/About.h"
#include "window/HandScan.h"
#include "window/MainMenu.h"
#include "window/Static.h"
#include "winpath/winpath.h"

using namespace orvi;

namespace {

// Used as given when winpath::ToHost yields no host path for it.
constexpr const char* HelpFile = "C:\\Dawnex\\DOC\\Helporvi.hlp";

}  // namespace

// BuildWindow must run first: files_ and olaPanel_ below dereference Konveyr and Options, which it
// creates.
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
  keys_.Watch(windowHandle());

  // Window timers: interval, handler (inside the error guard), enabled from the start or not.
  // The window is each timer's parent, so a failing handler's error box belongs to the window.
  const struct {
    FormTimer timer;
    int ms;
    void (TBaseForm::*handler)();
    bool enabled;
  } timers[] = {{FormTimer::Status, 5000, &TBaseForm::TimerStatusTimer, false},
                {FormTimer::DataDmxToDsp, 100, &TBaseForm::TimerDataDmxToDspTimer, true},
                {FormTimer::ShouClock, 1000, &TBaseForm::TimerShouClockTimer, true},
                {FormTimer::Seqveser, SequencerStartIntervalMs, &TBaseForm::TimerSeqveserTimer, true},
                {FormTimer::ColorLentaTempa, 100, &TBaseForm::TimerColorLentaTempaTimer, true},
                {FormTimer::AvtoSave, AutosaveIntervalMs, &TBaseForm::TimerAvtoSaveTimer, true}};
  // Each entry names a member timer, got by Timer(which); all of them are reparented to the window
  // here. Only the status timer starts disabled.
  for (const auto& [which, ms, handler, enabled] : timers) {
    vcl::VclTimer& t = Timer(which);
    t.setParent(this);
    t.SetInterval(ms);
    t.SetOnTimer([this, handler] { (this->*handler)(); });
    t.SetEnabled(enabled);
  }

  // Takes the conveyor panel by reference and the window as parent of its dialogs.
  files_ = std::make_unique<ShowFiles>(st_, *Konveyr, *this, this);
  // The OLA output is added to the engine before the panel that shows its status exists.
  engine_.AddOutput(ola_);
  olaPanel_ = std::make_unique<OlaPanel>(*Options, ola_, *files_, [this](const QString& text) { OutStatus(text); });

  // The blackout blink: the tick posts, this thread applies.
  if (engine_.BlinkEventFd() >= 0) {
    // Without a valid event fd no notifier is made, and ApplyBlink never runs.
    blinkNotifier_ = std::make_unique<QSocketNotifier>(engine_.BlinkEventFd(), QSocketNotifier::Read);
    vcl::OnSignal(blinkNotifier_.get(), &QSocketNotifier::activated, this, [this] { ApplyBlink(); });
  }
  // Every batch of dispatched events ends with one publish of the tick's inputs, so the tick sees
  // each edit whole.
  publishHook_ = vcl::OnSignal(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                               this, [this] { PublishTickInputs(); });
}

TBaseForm::~TBaseForm() {
  // The aboutToBlock hook is cut first, so no publish reaches a half-destroyed window. Output then
  // stops before the USB link closes.
  disconnect(publishHook_);
  engine_.Stop();
  link_.CloseUsbDevise();
}

void TBaseForm::BuildWindow() {
  Menus = std::make_unique<MainMenu>(*this);
  // The status line keeps the status timer; TimerStatusTimer clears the line when it fires.
  status_ = std::make_unique<StatusLine>(*statusBar(), Timer(FormTimer::Status));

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
    if (pair != 0) v->addLayout(restorePairs_.MakeRow(sheet, pair));
    v->addWidget(makePage(sheet), stretch);
    if (pair != 0) v->addStretch(1);
    PageControlInput->addTab(sheet, caption);
    return sheet;
  };
  // Pair numbers 3, 4 and 5 give those sheets a restore row. The copy sheet's page has stretch 0
  // and keeps its own height, the trailing stretch taking the rest. Automats have pair 0, so there
  // is no row and the page fills the sheet.
  QWidget* grafikSheet = addSheet("TabSheetGrafik", "График Канала", 3, 1,
                                  [this](QWidget* s) { return Grafik = new GraphPage(*this, st_, s); });
  QWidget* editXYSheet = addSheet("TabSheetEditXY", "Редактор луча", 4, 1,
                                  [this](QWidget* s) { return EditXY = new EditXYPage(*this, st_, s); });
  addSheet("TabSheetBlocCopy", "Копирование", 5, 0,
           [this](QWidget* s) { return BlocCopy = new BlocCopyPage(*this, st_, s); });
  QWidget* avtomatSheet = addSheet("TabSheetAvtomat", "Автоматы", 0, 1,
                                   [this](QWidget* s) { return Avtomat = new AvtomatPage(st_, s); });
  Options = new OptionsPage(st_, PageControlInput);
  PageControlInput->addTab(Options, "Опции");
  // A pointer into the Options page; ShowWindowColours and WindowColour go through it.
  WindowColor = &Options->WindowColour();
  Coder = new CoderPage(st_, PageControlInput);
  PageControlInput->addTab(Coder, "DMX coder");
  // Every input tab switch reruns the full refresh, so the newly shown page is filled from current
  // data.
  vcl::OnSignal(PageControlInput, &QTabWidget::currentChanged, this, [this] { ReturnPageControlAll(); });
  // The input tabs and the right column share the width 3 : 2.
  row->addWidget(PageControlInput, 3);

  auto* right = new QVBoxLayout;
  auto* settings = new QGroupBox(" Установки каналов и Клавиатуры  ", central);
  settings->setObjectName("GroupBoxSettings");
  auto* settingsLayout = new QVBoxLayout(settings);
  PageControlUst = new QTabWidget(settings);
  PageControlUst->setObjectName("PageControlUst");
  StaticPage = new StaticPicturesPage(st_, PageControlUst);
  PageControlUst->addTab(StaticPage, "Стат. картины");
  Levels = new LevelsPage(*this, st_, PageControlUst);
  PageControlUst->addTab(Levels, "Уровни");
  Rate = new RatePage(*this, st_, PageControlUst);
  PageControlUst->addTab(Rate, "Плавность");
  settingsLayout->addWidget(PageControlUst);
  right->addWidget(settings, 1);

  auto* scenes = new QGroupBox("Управление сценами", central);
  scenes->setObjectName("GroupBoxScenes");
  auto* scenesLayout = new QVBoxLayout(scenes);
  PageControlTemp = new QTabWidget(scenes);
  PageControlTemp->setObjectName("PageControlTemp");
  Sequencer = new SequencerPage(PageControlTemp);
  PageControlTemp->addTab(Sequencer, "Секвенсер");
  sequencerView_.Attach(*Sequencer, *Menus);
  // These subscriptions keep the sequencer's scene numbers and static-editing state in step with
  // st_ after the page exists.
  st_.SceneNumbersChanged.Subscribe(
      [this] { Sequencer->ShowSceneNumbers(st_.Cell(HdrCurScenePos), st_.Cell(HdrLastScenePos)); });
  st_.StaticEditingChanged.Subscribe([this] { Sequencer->SetStaticEditing(st_.data.StaticEdit.has_value()); });
  ColorEdit = new ColorEditPage(st_, PageControlTemp);
  // The sequencer sits at index 0, so the colour page goes right after it; insertTab's returned
  // index gets the page's tooltip.
  PageControlTemp->setTabToolTip(PageControlTemp->insertTab(1, ColorEdit, "Цвет канала"), ColorEdit->toolTip());
  scenesLayout->addWidget(PageControlTemp);
  right->addWidget(scenes, 1);
  Konveyr = new KonveyrPanel(st_.Konveyr, *this, central);
  right->addWidget(Konveyr);
  row->addLayout(right, 2);
  setCentralWidget(central);

  Faders->AddRestorePair(restorePairs_);
  // Remember stores an undo level taken by the window; restore brings it back and refreshes the
  // pages.
  restorePairs_.Connect([this] { ToMemoryUndo(); }, [this] { SpeedButtonUndo1Click(); });
  st_.Undo.WindowOffers.Subscribe([this](bool on) { restorePairs_.EnableRestore(on); });
  // What each input page does in the refresh, on the monitor tick and on the mouse wheel.
  roles_[Faders] = {[this] {
                      Faders->Refresh();
                      Faders->ShowNameColours();
                    },
                    [this] { Faders->MonitorTick(engine_.MonitorLine()); },
                    [this](int delta) { Faders->WheelStep(delta); }};
  roles_[grafikSheet] = {[this] { Grafik->Refresh(); }, nullptr, [this](int delta) { Grafik->WheelStep(delta); }};
  roles_[editXYSheet] = {[this] { EditXY->Refresh(); }, nullptr, [this](int delta) { EditXY->WheelStep(delta); }};
  roles_[avtomatSheet] = {[this] { Avtomat->Refresh(); }, nullptr, nullptr};
  // A control that changes on a page repaints itself and its page only.
  for (QTabWidget* tabs : {PageControlInput, PageControlUst, PageControlTemp}) vcl::KeepRepaintsOnPages(tabs);
  ConnectSequencer();
  resize(1240, 760);
}

void TBaseForm::ConnectSequencer() {
  // Wraps a member handler into a plain callable for the sequencer's action table.
  const auto run = [this](void (TBaseForm::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  Sequencer->SetActions({.tempoChanged = run(&TBaseForm::ScrollBarTempChange),
                         .sceneChanged =
                             [this](int scene, bool byOperator) {
                               // The scene is stored before the step handler runs, so the handler
                               // sees the new scene.
                               st_.DisplayedScene = scene;
                               ScrollBarStepChange(byOperator);
                             },
                         .play = run(&TBaseForm::SpeedButtonPlayClick),
                         .playDoubleClick = run(&TBaseForm::SpeedButtonPlayDblClick),
                         .stop = run(&TBaseForm::SpeedButtonStopClick),
                         .newScene = run(&TBaseForm::InsertScenaItemClick),
                         .copyScene = run(&TBaseForm::CopyToBufferItemClick),
                         .newScenePaste = run(&TBaseForm::SpeedButtonNewScenaPasteClick),
                         .pasteScene = run(&TBaseForm::PasteFromBufferItemClick),
                         .deleteScene = run(&TBaseForm::DeleteScenaItemClick)});
}

// ---- start-up and shut-down --------------------------------------------------------------------

void TBaseForm::FormCreate(const std::string& namedShow) {
  // The show name is set before StartUp, so the openNamedShow step finds it.
  files_->SetNamedShow(namedShow);
  // Passed to the status line by OutStatus only while the session's start-up steps run.
  startingUp_ = true;
  session_.StartUp();
  startingUp_ = false;
}

// What each start-up and shut-down step does here; the order and the rules are the session's.
SessionActions TBaseForm::StepActions() {
  SessionActions a;
  a.openInterface = [this] {
    link_.InitUsbDevise();
    Options->ShowDeviceTexts(link_.Texts());
  };
  a.showChannelNames = [this] { Faders->ReturnName(); };
  a.showDiskSpace = [this] {
    const sysutils::DiskSpace disk = sysutils::QueryDiskSpace(winpath::DriveC());
    Options->ShowDiskSpace(disk.free, disk.total);
  };
  a.clearShow = [this] { ClearAll(); };
  // Inputs are published before the engine starts, so its first tick has them.
  a.startOutput = [this] {
    PublishTickInputs();
    engine_.Start();
  };
  a.readSettings = [this] { ReadIniFile(); };
  a.recoverKeptShow = [this] { return RecoverKeptShow(); };
  a.openNamedShow = [this] { return files_->OpenNamedShow(); };
  a.reopenLastShow = [this] { ReopenLastShow(); };
  a.refreshPages = [this] { ReturnPageControlAll(); };
  a.markShowReady = [this](bool recovered) { MarkShowReady(recovered); };
  // Not kept: the clock shows the interface's text itself each second while it is not open.
  a.showInterfaceStatus = [this] { status_->Append(QString::fromStdString(link_.InterfaceStatusText()), false); };
  a.loadColourFile = [this] { LoadColorEdit(); };
  a.showNameColours = [this] { Faders->ShowNameColours(); };
  a.loadCoderTable = [this] { LoadCoderTable(); };
  a.showCoderTable = [this] { Coder->UpDateDmxCoder(); };
  a.showCoderTableName = [this] {
    Coder->ShowTableName(QString::fromStdString(winpath::FileNamePart(st_.CoderFiles.save)));
  };
  a.endStaticEditing = [this] { EndStaticEditing(); };
  a.saveColourFile = [this] { SaveColorEdit(); };
  a.stopOutput = [this] { engine_.Stop(); };
  a.closeInterface = [this] { link_.CloseUsbDevise(); };
  a.offerSave = [this] { SaveFileAsAtExit(); };
  a.keepShow = [this] { KeepShowForNextStart(); };
  a.writeSettings = [this] { WriteIniFile(); };
  a.dropKeptShow = [this] { st_.Document.DropKept(); };
  // These flags are queried by the session, not pushed by it.
  a.colourFileLoaded = [this] { return colorFileLoaded_; };
  a.showReady = [this] { return showReady_; };
  a.settingsRead = [this] { return settingsRead_; };
  return a;
}

bool TBaseForm::FormClose() { return session_.Close(); }

void TBaseForm::closeEvent(QCloseEvent* event) {
  // The session decides; a refused close leaves the window open and the hook connected.
  if (FormClose()) {
    disconnect(publishHook_);
    event->accept();
  } else {
    event->ignore();
  }
}

// Only forwards to the session.
void TBaseForm::ShutDownOnSignal() noexcept { session_.Signal(); }
void TBaseForm::ExitItemClick() { close(); }

// ---- status line -------------------------------------------------------------------------------

void TBaseForm::OutStatus(const QString& text) { status_->Append(text, startingUp_); }
void TBaseForm::ShowClockStatus(const QString& text) { status_->ShowClock(text); }
void TBaseForm::TimerStatusTimer() { status_->Clear(); }

// ---- the empty show and undo -------------------------------------------------------------------

void TBaseForm::ClearAll() {
  // Static editing ends before the data is cleared. Then the engine is asked to clear, undo is
  // forgotten, and each tab group returns to its first page.
  EndStaticEditing();
  ClearShowData(st_.data);
  engine_.RequestClear();
  DisableRestoreButtons();
  SetCaptionName(NoFileNameCaption);
  Faders->CheckBoxFromMemory();
  Faders->ResetBank();
  PageControlInput->setCurrentWidget(Faders);
  PageControlUst->setCurrentWidget(StaticPage);
  PageControlTemp->setCurrentWidget(Sequencer);
  TempStatus();
  Grafik->SetZoomPosition(GraphZoomEmptyShow);
}

void TBaseForm::DisableRestoreButtons() { st_.Undo.Forget(); }

void TBaseForm::EndStaticEditing() {
  if (StaticForm && StaticForm->IsOpen()) StaticForm->close();
}

void TBaseForm::ToMemoryUndo() {
  OutStatus("  данные сохранены ");
  // Stores the whole show data as an undo level tagged as taken by the window.
  st_.Undo.Take(st_.data, UndoLevel::By::Window);
}

void TBaseForm::SpeedButtonUndo1Click() {
  OutStatus(" данные возвращены ");
  st_.Undo.Restore(st_.data, UndoLevel::By::Window);
  ReturnPageControlAll();
}

// ---- page refresh ------------------------------------------------------------------------------

void TBaseForm::SetCaptionName(const QString& name) {
  // Kept without the caption prefix, which only the shown caption gets.
  captionName_ = name;
  vcl::SetCaption(this, QString::fromStdString(st_.CaptionPrefix) + name);
}

void TBaseForm::ReturnDataSystem() {
  // An empty document name leaves the current caption as it is.
  if (const std::string& name = st_.Document.CaptionName(); !name.empty()) SetCaptionName(QString::fromStdString(name));
  scenes_.ShowStoredScene();
}

void TBaseForm::ReturnPageControlAll() {
  ReturnDataSystem();
  ShowWindowColours();
  ReturnDataSystem();
  // Only the current input page refreshes; the others refresh when their tab becomes current.
  if (const PageRole* role = CurrentRole(); role && role->refresh) role->refresh();
}

const TBaseForm::PageRole* TBaseForm::CurrentRole() const {
  // Pages with no role, the options and coder tabs, yield nullptr, so refresh, monitor and wheel
  // do nothing on them.
  const auto role = roles_.find(PageControlInput->currentWidget());
  return role == roles_.end() ? nullptr : &role->second;
}

void TBaseForm::ShowWindowColours() { WindowColor->SetColorAll(); }

// ---- colour file and name colours --------------------------------------------------------------

void TBaseForm::LoadColorEdit() {
  const ColorLoadResult result = orvi::LoadColorEdit(st_, DefaultColorFilePath);
  // Set whatever the result, so the session sees the load step as done even when a new file was
  // created.
  colorFileLoaded_ = true;
  if (result == ColorLoadResult::Created) OutStatus(ColorFileMissingStatus);
}

void TBaseForm::SaveColorEdit() { orvi::SaveColorEdit(st_, DefaultColorFilePath); }
QColor TBaseForm::WindowColour() const { return WindowColor->Colour(); }

// ---- timers: link poll, level monitor, tick inputs, blackout blink -----------------------------

void TBaseForm::TimerDataDmxToDspTimer() {
  // Also publish here: an event loop that never blocks (nested processing) emits no aboutToBlock.
  PublishTickInputs();
  olaPanel_->ShowStatus();
  // The USB output's poll opens or loses the interface: the caption says so at once.
  if (const bool open = link_.Opened(); open != interfaceShownOpen_) {
    interfaceShownOpen_ = open;
    scenes_.ShowInterfaceState();
  }
  // Outside play mode the sequencer's play state is reset on every tick.
  if (!st_.data.PlayMode) Sequencer->SetPlaying(false);
  if (const PageRole* role = CurrentRole(); role && role->monitor) role->monitor();
}

void TBaseForm::PublishTickInputs() {
  // The automats' outputs are computed from st_ first, then both go into one input set for the
  // engine.
  engine_.Publish(BuildTickInputs(st_, AutomatOutputs(st_)));
}

void TBaseForm::ApplyBlink() {
  // The engine hands over the pending blink state; the faders page shows it and the inverted
  // channels.
  const BlinkChange change = engine_.TakeBlink();
  Faders->BlinkBlackOut(change.show, change.inverts);
}

// ---- mouse wheel and keys ----------------------------------------------------------------------

void TBaseForm::FormMouseWheel(int wheelDelta) {
  if (const PageRole* role = CurrentRole(); role && role->wheel) role->wheel(wheelDelta);
}

void TBaseForm::wheelEvent(QWheelEvent* event) {
  // Only the vertical wheel counts. The event is accepted, so it does not travel on to parent
  // widgets.
  const int delta = event->angleDelta().y();
  vcl::Guard(this, [this, delta] { FormMouseWheel(delta); });
  event->accept();
}

void TBaseForm::changeEvent(QEvent* event) {
  // The keyboard watcher is told each time the window gains or loses activation.
  if (event->type() == QEvent::ActivationChange) keys_.ActivationChanged(isActiveWindow());
  QMainWindow::changeEvent(event);
}

void TBaseForm::ShowKeyCode(int virtualKey) { Options->ShowKeyCode(virtualKey); }
void TBaseForm::PictureKey(int picture, bool on) { StaticPage->SetPicture(picture, on); }

void TBaseForm::BlackOutKey() {
  // Toggles blackout from its current control value and leaves play mode.
  st_.SetBlackOut(!st_.Controls.BlackOut.Get());
  st_.data.PlayMode = false;
}

void TBaseForm::PlayKey() {
  Sequencer->SetPlaying(false);
  ModePlay();
}

void TBaseForm::StopKey() {
  Sequencer->SetPlaying(true);
  ModeStop();
}

QAction* TBaseForm::ShortcutOf(const QKeyEvent& event, const vcl::KeyInfo& key) const { return Menus->Shortcut(event, key); }
// Reads the live modifier state rather than that of any event.
bool TBaseForm::CtrlKeyDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

void TBaseForm::SpeedButtonScenHandClick() { Sequencer->SpeedButtonScenHandClick(); }

// ---- what the show files need of the window; the conveyor's clear -----------------------------

void TBaseForm::ZoomGraph(int position) { Grafik->SetZoomPosition(position); }
void TBaseForm::SpeedButtonKonvNewClick() { Konveyr->ClearSlots(); }

// ---- secondary windows, help and about ---------------------------------------------------------

void TBaseForm::ChaserItemClick() { StaticForm->Open(); }
void TBaseForm::AreaItemClick() { HandScanForm->Open(); }

void TBaseForm::AboutItemClick() {
  // A fresh window on every request, freed when it closes (also when showing it fails).
  const std::unique_ptr<TAboutForm> about = std::make_unique<TAboutForm>(this);
  about->exec();
}

void TBaseForm::HelpItemClick() {
  const auto path = winpath::ToHost(HelpFile);
  // Falls back to the literal path when the conversion gives none.
  help::ShowContents(this, path ? *path : std::filesystem::path(HelpFile));
}
