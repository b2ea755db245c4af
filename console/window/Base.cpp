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
#include <algorithm>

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

constexpr const char* HelpFile = "C:\\Dawnex\\DOC\\Helporvi.hlp";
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
  timer(TimerDataDmxToDsp, 100, &TBaseForm::TimerDataDmxToDspTimer, true);
  timer(TimerShouClock, 1000, &TBaseForm::TimerShouClockTimer, true);
  timer(TimerSeqveser, SequencerStartIntervalMs, &TBaseForm::TimerSeqveserTimer, true);
  timer(TimerColorLentaTempa, 100, &TBaseForm::TimerColorLentaTempaTimer, true);
  timer(TimerAvtoSave, AutosaveIntervalMs, &TBaseForm::TimerAvtoSaveTimer, true);

  files_ = std::make_unique<ShowFiles>(st_, *Konveyr, *this, this);
  engine_.AddOutput(ola_);
  Options->SetOnOlaChange([this](std::uint16_t universe) {
    const std::uint16_t port = files_->Ola().port;
    files_->SetOla(universe, port);
    ola_.Configure(universe, port);
  });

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

void TBaseForm::BuildWindow() {
  Menus = std::make_unique<MainMenu>(*this);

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
    if (pair != 0) v->addLayout(restorePairs_.MakeRow(sheet, pair));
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
  Options = new OptionsPage(st_, PageControlInput);
  PageControlInput->addTab(Options, "Опции");
  WindowColor = &Options->WindowColour();
  Coder = new CoderPage(st_, PageControlInput);
  PageControlInput->addTab(Coder, "DMX coder");
  vcl::OnSignal(PageControlInput, &QTabWidget::currentChanged, this, [this] { PageControlInputChange(); });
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
  ColorEdit = new ColorEditPage(*this, st_, PageControlTemp);
  PageControlTemp->setTabToolTip(PageControlTemp->insertTab(1, ColorEdit, "Цвет канала"), ColorEdit->toolTip());
  scenesLayout->addWidget(PageControlTemp);
  right->addWidget(scenes, 1);
  Konveyr = new KonveyrPanel(st_.Konveyr, *this, central);
  right->addWidget(Konveyr);
  row->addLayout(right, 2);
  setCentralWidget(central);

  Faders->AddRestorePair(restorePairs_);
  restorePairs_.Connect([this] { SpeedButtonMem1Click(); }, [this] { SpeedButtonUndo1Click(); });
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
  resize(1240, 760);
}

void TBaseForm::ConnectSequencer() {
  const auto run = [this](void (TBaseForm::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  Sequencer->SetActions({.tempoChanged = run(&TBaseForm::ScrollBarTempChange),
                         .sceneChanged =
                             [this](int scene, bool byOperator) {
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
  files_->SetNamedShow(namedShow);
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
  a.openNamedShow = [this] { return files_->OpenNamedShow(); };
  a.reopenLastShow = [this] { ReopenLastShow(); };
  a.refreshPages = [this] { ReturnPageControlAll(); };
  a.markShowReady = [this](bool recovered) { MarkShowReady(recovered); };
  // Not kept: the clock shows the interface's text itself each second while it is not open.
  a.showInterfaceStatus = [this] { AppendStatusText(QString::fromStdString(link_.InterfaceStatusText()), false); };
  a.loadColourFile = [this] { LoadColorEdit(); };
  a.showNameColours = [this] { UpdateColorEditAll(); };
  a.loadCoderTable = [this] { LoadCoderTable(); };
  a.showCoderTable = [this] { UpDateDmxCoder(); };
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
  a.colourFileLoaded = [this] { return colorFileLoaded_; };
  a.showReady = [this] { return showReady_; };
  a.settingsRead = [this] { return settingsRead_; };
  return a;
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
void TBaseForm::ExitItemClick() { close(); }

// ---- status line -------------------------------------------------------------------------------

void TBaseForm::OutStatus(const QString& text) { AppendStatusText(text, startingUp_); }

void TBaseForm::AppendStatusText(const QString& text, bool keep) {
  TimerStatus.SetEnabled(true);  // a running timer is not restarted: 5 s from the burst's first text
  StatusPanel0->setText(AppendStatus(StatusPanel0->text(), text));
  if (keep) startUpNotes_ = AppendStatus(startUpNotes_, text);
}

void TBaseForm::ShowClockStatus(const QString& text) {
  StatusPanel0->setText(startUpNotes_.isEmpty() ? text : AppendStatus(text, startUpNotes_));
}

void TBaseForm::TimerStatusTimer() {
  startUpNotes_.clear();
  StatusPanel0->setText(QString());
  TimerStatus.SetEnabled(false);
}

// ---- the empty show and undo -------------------------------------------------------------------

void TBaseForm::ClearAll() {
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

void TBaseForm::DisableRestoreButtons() {
  restorePairs_.EnableRestore(false);
  if (StaticForm) StaticForm->DisableRestore();
}

void TBaseForm::EndStaticEditing() {
  if (StaticForm && StaticForm->IsOpen()) StaticForm->close();
}

void TBaseForm::ToMemoryUndo() {
  OutStatus("  данные сохранены ");
  restorePairs_.EnableRestore(true);
  TakeUndoCopy(st_.data);
}

void TBaseForm::SpeedButtonMem1Click() { ToMemoryUndo(); }

void TBaseForm::SpeedButtonUndo1Click() {
  OutStatus(" данные возвращены ");
  restorePairs_.EnableRestore(false);
  RestoreUndoCopy(st_.data);
  ReturnPageControlAll();
}

// ---- page refresh ------------------------------------------------------------------------------

void TBaseForm::SetCaptionName(const QString& name) {
  captionName_ = name;
  vcl::SetCaption(this, QString::fromStdString(st_.CaptionPrefix) + name);
}

void TBaseForm::ReturnDataSystem() {
  if (const std::string& name = st_.Document.CaptionName(); !name.empty()) SetCaptionName(QString::fromStdString(name));
  Sequencer->SetTempoPosition(st_.Cell(HdrTempoPos));
  TempStatus();
  // The scene bar shows the stored scenes without running its change operation, so no refresh
  // moves the current scene or adds one. A stored scene past the bar's reach (one past the last
  // scene) is taken as that place, so the bar and the scene that is edited and played agree.
  const int last = st_.Cell(HdrLastScenePos);
  const int maximum = SequencerPage::SceneBarMaximum(last);
  const auto current = static_cast<std::uint8_t>(std::min<int>(st_.Cell(HdrCurScenePos), maximum));
  st_.Cell(HdrCurScenePos) = current;
  Sequencer->ShowScene(current, last);
  st_.DisplayedScene = current;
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
void TBaseForm::ReturnName() { Faders->ReturnName(); }
void TBaseForm::UpDateDmxCoder() { Coder->UpDateDmxCoder(); }

// ---- colour file and name colours --------------------------------------------------------------

void TBaseForm::LoadColorEdit() {
  const ColorLoadResult result = orvi::LoadColorEdit(st_, DefaultColorFilePath);
  colorFileLoaded_ = true;
  if (result == ColorLoadResult::Created) OutStatus(ColorFileMissingStatus);
}

void TBaseForm::SaveColorEdit() { orvi::SaveColorEdit(st_, DefaultColorFilePath); }
void TBaseForm::UpdateColorEditAll() { ColorEdit->UpdateColorEditAll(); }
void TBaseForm::Edit1DblClick(int k) { ColorEdit->UpdateScrollRGBtxt(k); }
QColor TBaseForm::WindowColour() const { return WindowColor->Colour(); }

// ---- timers: link poll, level monitor, tick inputs, blackout blink -----------------------------

vcl::VclTimer& TBaseForm::Timer(FormTimer timer) {
  switch (timer) {
    case FormTimer::Status: return TimerStatus;
    case FormTimer::DataDmxToDsp: return TimerDataDmxToDsp;
    case FormTimer::ShouClock: return TimerShouClock;
    case FormTimer::Seqveser: return TimerSeqveser;
    case FormTimer::ColorLentaTempa: return TimerColorLentaTempa;
    case FormTimer::AvtoSave: break;
  }
  return TimerAvtoSave;
}

void TBaseForm::TimerDataDmxToDspTimer() {
  // Also publish here: an event loop that never blocks (nested processing) emits no aboutToBlock.
  PublishTickInputs();
  ShowOlaStatus();
  // The USB output's poll opens or loses the interface: the caption says so at once.
  if (const bool open = link_.Opened(); open != interfaceShownOpen_) {
    interfaceShownOpen_ = open;
    scenes_.ShowInterfaceState();
  }
  if (!st_.data.PlayMode) Sequencer->SetPlaying(false);
  if (const PageRole* role = CurrentRole(); role && role->monitor) role->monitor();
}

void TBaseForm::PublishTickInputs() {
  std::array<AutomatOutput, 2> automats{};
  Avtomat->FillTickInputs(automats);
  engine_.Publish(BuildTickInputs(st_, automats));
}

void TBaseForm::ApplyOlaSettings() {
  const OlaSettings ola = files_->Ola();
  if (!ola.error.empty()) {
    qWarning("%s", ola.error.c_str());
    OutStatus(QString::fromStdString(ola.error));
  }
  Options->ShowOla(ola.universe != 0, ola.universe);
  ola_.Configure(ola.universe, ola.port);
}

void TBaseForm::ShowOlaStatus() {
  const OlaStatus status = ola_.Status();
  if (status.changes == olaStatusShown_) return;
  olaStatusShown_ = status.changes;
  const std::string text = OlaStatusText(status);
  qInfo("%s", text.c_str());
  Options->ShowOlaStatus(QString::fromStdString(text));
  if (status.state == OlaStatus::State::Connected || status.state == OlaStatus::State::Unreachable)
    OutStatus(QString::fromStdString(text));
}

void TBaseForm::ApplyBlink() {
  const BlinkChange change = engine_.TakeBlink();
  Faders->BlinkBlackOut(change.show, change.inverts);
}

// ---- mouse wheel and keys ----------------------------------------------------------------------

void TBaseForm::FormMouseWheel(int wheelDelta) {
  if (const PageRole* role = CurrentRole(); role && role->wheel) role->wheel(wheelDelta);
}

void TBaseForm::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  vcl::Guard(this, [this, delta] { FormMouseWheel(delta); });
  event->accept();
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* event) {
  return (watched == windowHandle() && keys_.Route(*event)) || QMainWindow::eventFilter(watched, event);
}

void TBaseForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) keys_.ActivationChanged(isActiveWindow());
  QMainWindow::changeEvent(event);
}

void TBaseForm::ShowKeyCode(int virtualKey) { Options->ShowKeyCode(virtualKey); }
void TBaseForm::SetPicture(int picture, bool on) { StaticPage->SetPicture(picture, on); }

void TBaseForm::BlackOutKey() {
  SetBlackOut(!st_.Controls.BlackOut);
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
bool TBaseForm::CtrlKeyDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

// ---- output mode and blackout ------------------------------------------------------------------

void TBaseForm::OutputButtonClicked(OutputMode mode) {
  switch (mode) {
    case OutputMode::Scene: SpeedButtonOnScenaClick(); break;
    case OutputMode::Macros: SpeedButtonMacrosOutClick(); break;
    case OutputMode::BlackOut: SpeedButtonBlackOutClick(); break;
  }
}

void TBaseForm::SetBlackOut(bool on) { Levels->SetBlackOut(on); }

void TBaseForm::SetOutputMode(OutputMode mode) {
  st_.Controls.Output = mode;
  Faders->SetOutputMode(mode);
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

// ---- what the pages and the secondary windows need of the window -------------------------------

void TBaseForm::ShowNameColour(int k, const QColor& colour) { Faders->ShowNameColour(k, colour); }
void TBaseForm::ShowSceneNumbers() { Sequencer->ShowSceneNumbers(st_.Cell(HdrCurScenePos), st_.Cell(HdrLastScenePos)); }
int TBaseForm::DisplayedScene() const { return Sequencer ? st_.DisplayedScene : st_.Cell(HdrCurScenePos); }
void TBaseForm::StoreStripSelection() { Faders->CheckBoxToMemory(); }
void TBaseForm::ShowStripSelection() { Faders->CheckBoxFromMemory(); }
void TBaseForm::ShowFaders() { Faders->ReturnScrollBars(); }
void TBaseForm::ShowRates() { Faders->ReturnRate(); }
std::uint8_t TBaseForm::RateStep(int position) { return Rate->TabRate(position); }
void TBaseForm::SetStaticEditing(bool on) { Sequencer->SetStaticEditing(on); }
void TBaseForm::SetCrossfade(CrossfadeMode mode) { Rate->SetCrossfade(mode); }

void TBaseForm::HotKeysOff() {
  st_.Konveyr.KeysOn = false;
  Konveyr->ShowKeysSwitch();
  StaticPage->KeyboardOff();
}

// ---- what the scene commands need of the window ------------------------------------------------

void TBaseForm::SetSceneEditingEnabled(bool enabled) {
  Sequencer->SetSceneEditing(enabled);
  Menus->SetSceneMenuEnabled(enabled);
}

void TBaseForm::SetPlaying(bool playing) { Sequencer->SetPlaying(playing); }
void TBaseForm::ShowPlayTime(bool playing, const QString& text) { Sequencer->ShowClock(playing, text); }
void TBaseForm::SetLamp(const QColor& colour) { Sequencer->SetLamp(colour); }
int TBaseForm::SceneOnBar() const { return Sequencer->Scene(); }
void TBaseForm::ShowAddedScene(int last) { Sequencer->ShowAddedScene(last); }
int TBaseForm::TempoOnBar() const { return Sequencer->TempoPosition(); }
void TBaseForm::ShowTempo(const QString& label) { Sequencer->ShowTempo(label); }
void TBaseForm::SetPasteTips(int scene) { Sequencer->SetPasteTips(scene); }
void TBaseForm::SetPasteEnabled(bool enabled) { Menus->SetPasteEnabled(enabled); }
void TBaseForm::SetAutoAdd(bool on) { Menus->SetAutoAdd(on); }
void TBaseForm::SpeedButtonScenHandClick() { Sequencer->SpeedButtonScenHandClick(); }

// ---- what the show files need of the window; the conveyor buttons ------------------------------

void TBaseForm::ZoomGraph(int position) { Grafik->SetZoomPosition(position); }
void TBaseForm::SpeedButtonKonvSpisBeginClick() { Konveyr->RunFromFirst(); }
void TBaseForm::SpeedButtonKonvSpisClick() { Konveyr->Run(); }
void TBaseForm::SpeedButtonKonvHandClick() { ModeStop(); }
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
  help::ShowContents(this, path ? *path : std::filesystem::path(HelpFile));
}
