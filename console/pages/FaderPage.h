// The page "Фэйдера": 27 channel strips over channels 1..255, the strip bar, the level monitor
// with its fast and slow modes and its "DMX" / "%" switch, and the remember / restore pair.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <array>

#include "show/ConsoleState.h"
#include "pages/PageHost.h"
#include "pages/HintPictures.h"
#include "pages/LevelFigures.h"
#include "pages/RestorePairs.h"
#include "vcl/vcl_speedbutton.h"

class QFocusEvent;

namespace orvi {

// A level as the monitor shows it: the level itself, or in percent the exact ceiling of
// 100 * level / 255.
std::uint8_t LevelForDisplay(std::uint8_t level, bool percent);

class FaderPage : public QWidget {
  Q_OBJECT

 public:
  FaderPage(PageHost& host, ConsoleState& state, QWidget* parent = nullptr);

  // Fader k (1..27) holds its level in the state and writes channel StripOffset + k of the
  // current scene, not while playing.
  void ScrollBarChange(int k);
  void ReturnScrollBars();
  void ScrolbarVertPosChange();
  void NamberDmx();
  // One tick of the level monitor's page part; `line` is the last sent line.
  void MonitorTick(const std::array<std::uint8_t, DmxSlots>& line);
  // Strip k's hint picture (picture n of the list; none for 142 and more) and colour mark;
  // k outside 1..27 does nothing.
  void SetGobo(int k, std::uint8_t n);
  void ShapeColor(int k, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void StripBy(int delta, bool jumpUp, bool jumpDown);
  // The main window's mouse wheel on this page: the strip bar by one, or to an end for a fast turn.
  void WheelStep(int wheelDelta);
  // The page's part of the window refresh: faders, rate bars, names and selection boxes.
  void Refresh();

  // Rate bars: bar k stores the step of its position for its channel; the reload shows the stored
  // steps and stores nothing.
  void ScrollBarRateChange(int k);
  void ReturnRate();
  // Selection column: the operator's tick of box k (1..27), the boxes from the visible flags, the
  // clear / set / invert buttons. The boxes follow the state's ticks.
  void CheckBoxClick(int k);
  void CheckBoxFromMemory();
  void SpeedButtonOffAllCheckClick();
  void ButtonResetFlagVyborClick();
  void SpeedButtonOnVisCheckClick();
  void SpeedButtonInvClick(int firstBox);  // 1, 6, 11, 16, 21
  // Level presets of the current scene: all channels to 0, the visible ones to 0, 127, 255.
  void SpeedButtonAllScrl0Click();
  void SpeedButtonVisClick(std::uint8_t level);
  // Name boxes: show the visible names; store all 27 when the focus leaves one. Each box stores
  // what is typed into it at once, into the record of the channel it was loaded with, so no
  // reload of the boxes loses a name being typed.
  void ReturnName();
  void StoreTypedName(int k);
  void SaveEditAll();
  void Edit2Exit();
  void Edit1Click();
  // The name boxes take their channels' name colours: all of them, or the box showing channel c
  // (none when c is not on view). The page follows each name colour's change.
  void ShowNameColours();
  void ShowNameColour(int c);
  // The strip bar back on the first channels.
  void ResetBank();
  // The blackout blink: "BO" shown when `show`, then turned over `inverts` times.
  void BlinkBlackOut(bool show, std::uint32_t inverts);
  // The page's remember / restore pair joins the window's pairs.
  void AddRestorePair(RestorePairs& pairs);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool NewNameFocus(const QFocusEvent& event);
  // The output mode's button down (its group puts the others up).
  void SetOutputMode(OutputMode mode);

  // The channel whose name box k (index k - 1) shows, as the last reload set it.
  std::array<int, StripCount> NameChannels{};
  std::array<QLabel*, StripCount> NumberLabels{};   // Label01c .. Label27c
  std::array<QScrollBar*, StripCount> Faders{};     // ScrollBar1 .. ScrollBar27
  LevelFigures* Figures = nullptr;          // Label1 .. Label27
  std::array<GoboImage*, StripCount> Images{};      // Image1 .. Image27
  std::array<StripMark*, StripCount> Shapes{};      // Shape1 .. Shape27
  std::array<QScrollBar*, StripCount> RateBars{};   // ScrollBarRate01 .. ScrollBarRate27
  std::array<QCheckBox*, StripCount> CheckBoxes{};  // CheckBox1 .. CheckBox27
  vcl::SpeedButton* SpeedButtonOutLevel255 = nullptr;
  vcl::SpeedButton* SpeedButtonOutLevel100 = nullptr;
  vcl::SpeedButton* SpeedButtonLevel255 = nullptr;
  int MonitorGroup = 1;

  PageHost& host_;
  ConsoleState& st_;
  QScrollBar* ScrolbarVertPos = nullptr;
  std::array<QLineEdit*, StripCount> NameEdits{};  // Edit1 .. Edit27
  vcl::SpeedButton* SpeedButtonMem1 = nullptr;
  vcl::SpeedButton* SpeedButtonUndo1 = nullptr;
  // Output mode: normal, blackout with picture M, blackout (one of them down).
  vcl::SpeedButton* SpeedButtonOnScena = nullptr;
  vcl::SpeedButton* SpeedButtonMacrosOut = nullptr;
  vcl::SpeedButton* SpeedButtonBlackOut = nullptr;
};

}  // namespace orvi
