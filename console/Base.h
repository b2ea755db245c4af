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
#include "UsbLink.h"
#include "vcl_speedbutton.h"
#include "vcl_timer.h"

namespace orvi {
class FaderPage;
class OptionsPage;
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

  // Start-up and shut-down steps whose features arrive later; each does nothing yet.
  virtual void ReadIniFile() {}
  virtual void ReopenLastShow() {}
  virtual void ReturnName() {}
  virtual void LoadColorEdit() {}
  virtual void UpdateColorEditAll() {}
  virtual void LoadCoderTable() {}
  virtual void UpDateDmxCoder() {}
  virtual void SaveColorEdit() {}
  virtual void SaveFileAsAtExit() {}
  virtual void WriteIniFile() {}

  // Controls the refresh, the tick and the tests reach by name.
  QTabWidget* PageControlInput = nullptr;
  QTabWidget* PageControlUst = nullptr;
  QTabWidget* PageControlTemp = nullptr;
  QLabel* StatusPanel0 = nullptr;
  orvi::FaderPage* Faders = nullptr;
  orvi::OptionsPage* Options = nullptr;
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

  // File name held for saving and the open dialog's file name.
  QString SaveDialogShouFileName = "Unit_001";
  QString OpenDialogShouFileName;
  // Sequencer interval of the current tempo, in ms.
  int SeqIntervalMs = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void BuildWindow();
  QWidget* BuildSequencerPage();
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
