// The console's main window: it owns the console state, the output tick and the USB link, builds
// the menus, the tool bar, the status bar and the three page sets, and runs start-up, shut-down
// and the page refresh.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>

#include "ConsoleState.h"
#include "OutputTick.h"
#include "Sequencer.h"
#include "UsbLink.h"
#include "vcl_dialogs.h"
#include "vcl_speedbutton.h"
#include "vcl_timer.h"

namespace orvi {
class FaderPage;
class KonveyrPanel;
class OptionsPage;
class SequencerPage;
}  // namespace orvi

class TBaseForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TBaseForm(QWidget* parent = nullptr);
  ~TBaseForm() override;

  orvi::ConsoleState& State() { return st_; }
  orvi::UsbLink& Link() { return link_; }
  orvi::OutputEngine& Engine() { return engine_; }

  // Start-up (the program entry runs it once the window exists) and shut-down.
  void FormCreate();
  bool FormCloseQuery() { return true; }
  // Runs the shut-down; false when a step failed and the window stays open.
  bool FormClose();
  void ExitItemClick();
  void HelpItemClick();
  void AboutItemClick();

  // Status line.
  void OutStatus(const QString& text);
  void TimerStatusTimer();

  // The empty show and the undo level.
  void ClearAll();
  void ToMemoryUndo();
  void SpeedButtonMem1Click();
  void SpeedButtonUndo1Click();

  // Page refresh.
  void ReturnPageControlAll();
  void ReturnDataSystem();
  void PageControlInputChange();
  void SetColorAll();
  void TempStatus();

  // Scene and tempo bars of the sequencer page.
  void ScrollBarStepChange();
  void ScrollBarTempChange();

  // Transport, sequencer and show clock.
  void ModePlay();
  void ModeStop();
  void SpeedButtonPlayClick();
  void SpeedButtonPlayDblClick();
  void SpeedButtonStopClick();
  void TimerShouClockTimer();
  void TimerSeqveserTimer();
  void TimerColorLentaTempaTimer();
  void ScrollBarScenHandChange();
  void SpeedButtonScenHandClick();

  // Show file commands and the autosave.
  void BlocOpenFile();
  void SaveFileAs();
  void SaveFile();
  void NewItemClick();
  void OpenItemClick();
  void SaveItemClick() { SaveFile(); }
  void SaveAsItemClick();
  void TimerAvtoSaveTimer();

  // Link poll, level monitor, mouse wheel.
  void TimerPollingTimer();
  void TimerDataDmxToDspTimer();
  void FormMouseWheel(int wheelDelta);

  // Whether selection box k (1..27) of the fader bank is ticked.
  bool StripSelected(int k) const;

  // Hands the tick every input it reads, taken from the state and the controls.
  void PublishTickInputs();

  // The caption with the current prefix and `name`.
  void SetCaptionName(const QString& name);

  // Settings file: read once at start-up, written once as the last step of the shut-down.
  virtual void ReadIniFile();
  virtual void WriteIniFile();
  // Start-up: reopens the show the settings file named, when it named one.
  virtual void ReopenLastShow();
  // Shut-down: the Save dialog is always offered.
  virtual void SaveFileAsAtExit() { SaveFileAs(); }

  // Start-up and shut-down steps whose features arrive later; each does nothing yet.
  virtual void ReturnName() {}
  virtual void LoadColorEdit() {}
  virtual void UpdateColorEditAll() {}
  virtual void LoadCoderTable() {}
  virtual void UpDateDmxCoder() {}
  virtual void SaveColorEdit() {}

  // Controls the refresh, the tick and the tests reach by name.
  QTabWidget* PageControlInput = nullptr;
  QTabWidget* PageControlUst = nullptr;
  QTabWidget* PageControlTemp = nullptr;
  QLabel* StatusPanel0 = nullptr;
  orvi::FaderPage* Faders = nullptr;
  orvi::OptionsPage* Options = nullptr;
  orvi::SequencerPage* Sequencer = nullptr;
  orvi::KonveyrPanel* Konveyr = nullptr;
  QScrollBar* ScrollBarTemp = nullptr;
  QLabel* LabelTemp = nullptr;
  QLabel* LabelStep = nullptr;
  QScrollBar* ScrollBarStep = nullptr;
  QLabel* LabelCoda = nullptr;
  std::array<QRadioButton*, 3> RadioGroupRate{};
  QCheckBox* CheckBoxManual = nullptr;
  QScrollBar* ScrollBarLevelAll = nullptr;
  std::array<vcl::SpeedButton*, 4> UndoButtons{};  // SpeedButtonUndo1, 3, 4, 5
  std::array<vcl::SpeedButton*, 4> MemButtons{};   // SpeedButtonMem1, 3, 4, 5
  vcl::SpeedButton* SpeedButtonStop = nullptr;
  vcl::SpeedButton* SpeedButtonPlay = nullptr;

  vcl::VclTimer TimerStatus;
  vcl::VclTimer TimerPolling;
  vcl::VclTimer TimerDataDmxToDsp;
  vcl::VclTimer TimerShouClock;
  vcl::VclTimer TimerSeqveser;
  vcl::VclTimer TimerColorLentaTempa;
  vcl::VclTimer TimerAvtoSave;

  orvi::ShowClock Clock;

  // The show's dialogs: the Save dialog's file name is the name held for saving, the Open
  // dialog's the loader's input. The recoding table's pair is remembered in the settings file.
  vcl::OpenDialog OpenDialogShou;
  vcl::SaveDialog SaveDialogShou;
  vcl::OpenDialog OpenDialogCoder;
  vcl::SaveDialog SaveDialogCoder;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void BuildWindow();
  void BuildMenusAndTools();
  void ConnectSequencer();
  void SetSceneEditingEnabled(bool enabled);
  QWidget* BuildRatePage();
  QWidget* BuildLevelsPage();
  void ScrollBarLevelAllChange();
  void ApplyBlink();
  int CrossfadeModeIndex() const;

  orvi::ConsoleState st_;
  orvi::UsbLink link_;
  orvi::OutputEngine engine_{link_};
  std::unique_ptr<QSocketNotifier> blinkNotifier_;
  QMetaObject::Connection publishHook_;
  // Shut-down steps that failed once; the next close skips them so the operator can leave.
  std::array<bool, 6> closeStepFailed_{};
  bool closed_ = false;
};
