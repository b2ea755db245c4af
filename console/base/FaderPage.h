// The page "Фэйдера": 27 channel strips over channels 1..255, the strip bar, the level monitor
// with its fast and slow modes and its "DMX" / "%" switch, and the remember / restore pair.
#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <array>

#include "ConsoleState.h"
#include "vcl_speedbutton.h"

class TBaseForm;

namespace orvi {

// A level as the monitor shows it: the level itself, or in percent the exact ceiling of
// 100 * level / 255.
std::uint8_t LevelForDisplay(std::uint8_t level, bool percent);

class FaderPage : public QWidget {
  Q_OBJECT

 public:
  FaderPage(TBaseForm& form, ConsoleState& state, QWidget* parent = nullptr);

  // Fader k (1..27) writes channel StripOffset + k of the current scene, not while playing.
  void ScrollBarChange(int k);
  void ReturnScrollBars();
  void ScrolbarVertPosChange();
  void NamberDmx();
  // One tick of the level monitor's page part; `line` is the last sent line.
  void MonitorTick(const std::array<std::uint8_t, 513>& line);
  void StripBy(int delta, bool jumpUp, bool jumpDown);

  QScrollBar* ScrolbarVertPos = nullptr;
  std::array<QLabel*, 27> NumberLabels{};   // Label01c .. Label27c
  std::array<QScrollBar*, 27> Faders{};     // ScrollBar1 .. ScrollBar27
  std::array<QLabel*, 27> Figures{};        // Label1 .. Label27
  vcl::SpeedButton* SpeedButtonOutLevel255 = nullptr;
  vcl::SpeedButton* SpeedButtonOutLevel100 = nullptr;
  vcl::SpeedButton* SpeedButtonLevel255 = nullptr;
  vcl::SpeedButton* SpeedButtonMem1 = nullptr;
  vcl::SpeedButton* SpeedButtonUndo1 = nullptr;
  int MonitorGroup = 1;

 private:
  TBaseForm& form_;
  ConsoleState& st_;
};

}  // namespace orvi
