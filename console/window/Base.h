// The console's main window: it owns the console state, the output tick and the USB link, lays
// out the tool bar, the status bar and the three page sets, builds its units (the menus, the
// keyboard map, the show file and scene commands, the start-up and shut-down steps) and answers
// the hosts through which the pages and the units reach it, the page refresh among them.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSocketNotifier>
#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

#include "show/ConsoleState.h"
#include "output/OlaOutput.h"
#include "output/OutputTick.h"
#include "output/UsbLink.h"
#include "pages/KonveyrHost.h"
#include "pages/PageHost.h"
#include "pages/RestorePairs.h"
#include "window/SceneCommands.h"
#include "window/SequencerView.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_keys.h"
#include "window/KeyMap.h"
#include "window/OlaPanel.h"
#include "vcl/vcl_speedbutton.h"
#include "vcl/vcl_timer.h"
#include "window/SessionSteps.h"
#include "window/ShowFiles.h"
#include "window/StatusLine.h"

namespace orvi {
class AvtomatPage;
class ColorEditPage;
class WindowColorGroup;
class CoderPage;
class BlocCopyPage;
class FaderPage;
class EditXYPage;
class GraphPage;
class KonveyrPanel;
class LevelsPage;
class MainMenu;
class OptionsPage;
class RatePage;
class StaticPicturesPage;
class SequencerPage;
}  // namespace orvi

class TStaticForm;
class THandScanForm;

class TBaseForm : public QMainWindow,
                  public orvi::PageHost,
                  public orvi::KonveyrHost,
                  public orvi::ShowFilesHost,
                  public orvi::SceneHost,
                  public orvi::KeyHost {
  Q_OBJECT

 public:
  explicit TBaseForm(QWidget* parent = nullptr);
  ~TBaseForm() override;

  orvi::ConsoleState& State() { return st_; }
  orvi::UsbLink& Link() { return link_; }
  orvi::OutputEngine& Engine() { return engine_; }
  orvi::OlaOutput& Ola() { return ola_; }

  // Start-up (the program entry runs it once the window exists) and shut-down. `namedShow`: the
  // show file named on the command line, opened in place of the remembered show; empty for none.
  void FormCreate(const std::string& namedShow = {});
  // Runs the shut-down; false when a step failed and the window stays open.
  bool FormClose();
  // SIGTERM, SIGINT or SIGHUP: the shut-down's steps that need no answer, with no dialog
  // whatever is open: tick stopped, link closed, the show as it stands written to the autosave
  // file, the settings written. Failures are logged. The program entry then exits at once.
  void ShutDownOnSignal() noexcept;
  void ExitItemClick();
  void HelpItemClick();
  void AboutItemClick();

  // Status line.
  void OutStatus(const QString& text);
  void TimerStatusTimer();

  // The empty show and the undo level.
  void ClearAll();
  // A load or the empty show: the undo copy belongs to the show before, so neither window's
  // restore buttons offer it any more.
  void DisableRestoreButtons();
  void ToMemoryUndo();
  void SpeedButtonUndo1Click();

  // Page refresh.
  void ReturnPageControlAll();
  void ReturnDataSystem();
  void TempStatus() { scenes_.ShowTempo(); }

  // Scene and tempo bars of the sequencer page.
  // The scene bar moved; `byOperator`: by the operator's own move, which may add a scene.
  void ScrollBarStepChange(bool byOperator) { scenes_.SceneBarMoved(byOperator); }
  void ScrollBarTempChange() { scenes_.TempoBarMoved(); }

  // Transport, sequencer and show clock.
  void ModePlay() { scenes_.Play(); }
  void ModeStop() { scenes_.Stop(); }
  void SpeedButtonPlayClick() { scenes_.Play(); }
  void SpeedButtonPlayDblClick() { scenes_.PlayFromFirst(); }
  void SpeedButtonStopClick() { scenes_.Stop(); }
  void TimerShouClockTimer() { scenes_.ClockSecond(); }
  void TimerSeqveserTimer() { scenes_.SequencerStep(); }
  void TimerColorLentaTempaTimer() { scenes_.LampOff(); }
  void SpeedButtonScenHandClick();

  // Scene list: each edit is refused while playing and takes the undo copy first.
  void CopyPredScenaClick() { scenes_.CopyPrevious(); }
  void ClearScenaItemClick() { scenes_.Clear(); }
  void InsertScenaItemClick() { scenes_.Insert(); }
  void DeleteScenaItemClick() { scenes_.Delete(); }
  void CopyToBufferItemClick() { scenes_.CopyToBuffer(); }
  void PasteFromBufferItemClick() { scenes_.Paste(); }
  void SpeedButtonNewScenaPasteClick() { scenes_.InsertPaste(); }
  void AvtoDobScenaItemClick() { scenes_.ToggleAutoAdd(); }

  // Show file commands and the autosave.
  void SaveFileAs() { files_->SaveFileAs(); }
  void SaveFile() { files_->SaveFile(); }
  void NewItemClick() { files_->NewItemClick(); }
  void OpenItemClick() { files_->OpenItemClick(); }
  void SaveItemClick() { SaveFile(); }
  void SaveAsItemClick() { files_->SaveAsItemClick(); }
  void TimerAvtoSaveTimer() { files_->TimerAvtoSaveTimer(); }

  // Level monitor, mouse wheel. (The USB output's own thread polls the interface.)
  void TimerDataDmxToDspTimer();
  void FormMouseWheel(int wheelDelta);

  // Keyboard map (while "Включить клавиатуру" is ticked) and blackout.
  void FormKeyDown(const vcl::KeyInfo& key) { keys_.KeyDown(key); }
  void FormKeyUp(const vcl::KeyInfo& key) { keys_.KeyUp(key); }
  // The static-pictures window; its editing ends (the window closes) before the show is replaced
  // or the program ends.
  void ChaserItemClick();
  void EndStaticEditing();

  // Show conveyor: slot actions (manual mode loads the slot's show), assignment by a right press,
  // the step at each wrap of a run mode, and the clear of all slots.
  void KonveyrSlotJob(int slot) { files_->KonveyrSlotJob(slot); }
  void KonveyrJob() { files_->KonveyrJob(); }
  void SpeedButtonKonvNewClick();
  // The manual scanner window: its colour, the drag state cleared, shown and activated.
  void AreaItemClick();

  // Hands the tick every input it reads, built from the state and the automats' outputs.
  void PublishTickInputs();

  // The caption with the current prefix and `name`.
  void SetCaptionName(const QString& name);

  // Settings file: read once at start-up, written once as the last step of the shut-down.
  void ReadIniFile() {
    settingsRead_ = true;
    files_->ReadIniFile();
    olaPanel_->ApplySettings();
  }
  void WriteIniFile() { files_->WriteIniFile(); }
  void ClearNameChannelItemClick() { scenes_.ClearChannelNames(); }
  // Start-up: reopens the show the settings file named, when it named one.
  void ReopenLastShow() { files_->ReopenLastShow(); }
  // Start-up, in place of the reopen: brings back the show a signal kept in the autosave file,
  // with its held name, and says so. False when no show was kept.
  bool RecoverKeptShow() { return files_->RecoverKeptShow(); }
  // Shut-down: the Save dialog is always offered.
  void SaveFileAsAtExit() { SaveFileAs(); }

  // Start-up: the colour file, created from the current planes when it is missing.
  void LoadColorEdit();
  // Start-up: the remembered recoding table, or the identity written to the default file.
  void LoadCoderTable() { files_->LoadCoderTable(); }
  // Shut-down: the colour file.
  virtual void SaveColorEdit();
  // Menu "Установки": the three clears of the display planes, each after a confirmation.
  void itemColorClick() { scenes_.ClearNameColours(); }
  void itemGrafHintClick() { scenes_.ClearHintImages(); }
  void itemColSplitClick() { scenes_.ClearSplitColours(); }

  // What is no control of the window, for the tests and benchmarks: the secondary windows, the
  // timers, the show clock. The controls are found by object name.
  enum class FormTimer { Status, DataDmxToDsp, ShouClock, Seqveser, ColorLentaTempa, AvtoSave, Count };
  vcl::VclTimer& Timer(FormTimer timer) { return timers_[static_cast<std::size_t>(timer)]; }
  TStaticForm& StaticWindow() { return *StaticForm; }
  THandScanForm& HandScanWindow() { return *HandScanForm; }
  const orvi::ShowClock& PlayClock() const { return scenes_.Clock(); }
  // Whether Ctrl is taken as held.
  bool CtrlLatched() const { return keys_.CtrlLatched(); }

 private:
  // Controls the refresh and the tick read.
  QTabWidget* PageControlInput = nullptr;
  QTabWidget* PageControlUst = nullptr;
  QTabWidget* PageControlTemp = nullptr;
  std::unique_ptr<orvi::StatusLine> status_;  // StatusPanel0
  std::unique_ptr<orvi::MainMenu> Menus;
  orvi::FaderPage* Faders = nullptr;
  orvi::StaticPicturesPage* StaticPage = nullptr;
  orvi::LevelsPage* Levels = nullptr;
  orvi::RatePage* Rate = nullptr;
  std::unique_ptr<TStaticForm> StaticForm;
  // The manual scanner window; the pad's variables are in the state.
  std::unique_ptr<THandScanForm> HandScanForm;
  orvi::BlocCopyPage* BlocCopy = nullptr;
  orvi::OptionsPage* Options = nullptr;
  orvi::CoderPage* Coder = nullptr;
  orvi::SequencerPage* Sequencer = nullptr;
  orvi::GraphPage* Grafik = nullptr;
  orvi::EditXYPage* EditXY = nullptr;
  orvi::KonveyrPanel* Konveyr = nullptr;
  orvi::AvtomatPage* Avtomat = nullptr;
  orvi::ColorEditPage* ColorEdit = nullptr;        // "Цвет канала"
  orvi::WindowColorGroup* WindowColor = nullptr;  // in "Цвет формы"
  orvi::RestorePairs restorePairs_;  // SpeedButtonMem/Undo 1, 3, 4, 5

  // TimerStatus, TimerDataDmxToDsp, TimerShouClock, TimerSeqveser, TimerColorLentaTempa,
  // TimerAvtoSave, by FormTimer.
  std::array<vcl::VclTimer, static_cast<std::size_t>(FormTimer::Count)> timers_;

  // The show file commands; made once the conveyor panel stands.
  std::unique_ptr<orvi::ShowFiles> files_;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // What an input page does in the window's refresh, on the monitor tick and on the mouse wheel;
  // a page without an entry (or with an empty slot) does nothing there.
  struct PageRole {
    std::function<void()> refresh;
    std::function<void()> monitor;
    std::function<void(int)> wheel;
  };
  // The role of the input page on view, null when it has none.
  const PageRole* CurrentRole() const;

  // PageHost.
  void Status(const QString& text) override { OutStatus(text); }
  void KeepUndoCopy() override { ToMemoryUndo(); }
  void Refresh() override { ReturnPageControlAll(); }

  // KonveyrHost.
  void PickSlot(int slot) override { KonveyrSlotJob(slot); }
  void AssignSlot(int slot) override { files_->KonveyrSlotAssign(slot); }
  void LoadNextShow() override { KonveyrJob(); }
  void Play() override { ModePlay(); }
  void Stop() override { ModeStop(); }
  bool ConfirmWarning(const QString& question) override { return files_->ConfirmWarning(question); }

  // ShowFilesHost; its Status and Refresh are the PageHost ones above.
  void ShowCaption(const QString& name) override { SetCaptionName(name); }
  void ClearShow() override { ClearAll(); }
  void EndEditing() override { EndStaticEditing(); }
  void ForgetUndo() override { DisableRestoreButtons(); }
  void ShowTempo() override { TempStatus(); }
  void ZoomGraph(int position) override;
  void ShowWindowColours() override;

  void BuildWindow();
  void ConnectSequencer();
  // SceneHost; Status, KeepUndoCopy, Refresh and KonveyrJob are the ones above.
  void ShowClockStatus(const QString& text) override;
  void ShowCaptionPrefix() override { SetCaptionName(captionName_); }
  QColor WindowColour() const override;
  void ApplyBlink();

  orvi::ConsoleState st_;
  orvi::UsbLink link_;
  orvi::OlaOutput ola_;  // the engine's second output; the engine stops it
  orvi::OutputEngine engine_{link_};
  std::unique_ptr<orvi::OlaPanel> olaPanel_;  // made with the show file commands
  bool interfaceShownOpen_ = false;  // the interface state the caption last took
  // The transport, the show clock, the sequencer's step and the scene-list edits.
  orvi::SequencerView sequencerView_;  // the sequencer page and the menus, once they stand
  orvi::SceneCommands scenes_{this, st_, link_, *this, sequencerView_, Timer(FormTimer::Seqveser),
                             Timer(FormTimer::ColorLentaTempa)};
  std::unique_ptr<QSocketNotifier> blinkNotifier_;
  QMetaObject::Connection publishHook_;
  // The start-up's and the shut-down's steps, run by FormCreate, FormClose and ShutDownOnSignal.
  orvi::SessionActions StepActions();
  orvi::Session session_{this, st_, StepActions()};
  // The start-up loaded or created the colour file, so the exit may write it back.
  bool colorFileLoaded_ = false;
  // The settings file was read (its values are in memory), so writing it loses nothing.
  bool settingsRead_ = false;
  // The start-up has loaded or created the show: until then a signal writes no file, so a
  // show left in the autosave file by the last session stays there.
  bool showReady_ = false;
  // The signal path's autosave: the show as it stands to the autosave file, and the kept-show mark
  // when it has changes its own file lacks.
  void KeepShowForNextStart() { files_->KeepShowForNextStart(); }
  // The start-up has the show; `recovered`: it came back from the autosave file.
  void MarkShowReady(bool recovered) {
    showReady_ = true;
    files_->MarkShowReady(recovered);
  }
  // The start-up runs: its status texts are kept after each clock second's text.
  bool startingUp_ = false;
  // The name part of the caption, after the prefix.
  QString captionName_;
  // The input pages' roles, by the page on its tab.
  std::unordered_map<const QWidget*, PageRole> roles_;

  // KeyHost.
  void ShowKeyCode(int virtualKey) override;
  void PictureKey(int picture, bool on) override;
  void BlackOutKey() override;
  void PlayKey() override;
  void StopKey() override;
  bool KonveyrKeysOn() const override { return st_.Konveyr.KeysOn.Get(); }
  void SlotKey(int slot) override { KonveyrSlotJob(slot); }
  bool KeyPreview() const override { return st_.Controls.KeyPreview.Get(); }
  QAction* ShortcutOf(const QKeyEvent& event, const vcl::KeyInfo& key) const override;
  bool CtrlKeyDown() const override;
  // The window's key events go through it to the keyboard map and the menu shortcuts.
  orvi::KeyRouter keys_{*this, this};
};
