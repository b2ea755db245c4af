// The page "Автоматы": two four-channel running-light automats, each with its channel, tempo and
// level bars, four pattern buttons, four lamps, a tempo lamp, its two run switches and its timer.
// The stepping arithmetic lives in Avtomat.h; each automat's switches, pattern, channel position
// and stepping state are in the console state, which the controls write and show.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QIcon>
#include <QSize>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <array>

#include "show/Avtomat.h"
#include "show/ConsoleState.h"
#include "vcl/vcl_speedbutton.h"
#include "vcl/vcl_timer.h"

namespace orvi {

// The face of pattern button `pattern` (1..4), at 1x and 2x: a cell per lamp (rows) and step
// (columns), bright where the pattern lights the lamp. One cell is PatternCell, the whole
// PatternPictureSize.
constexpr QSize PatternCell(3, 4);
constexpr QSize PatternPictureSize(8 * 3, AvtomatChannels * 4);
QIcon PatternPicture(int pattern);

// A lamp: a filled shape with curved corners and a coloured outline.
class AvtomatLamp : public QWidget {
 public:
  AvtomatLamp(const QColor& brush, const QColor& pen, QWidget* parent);
  QColor Brush() const { return brush_; }
  void SetBrush(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor brush_;
  QColor pen_;
};

// The controls of one automat; their objectNames carry the automat's number.
struct AvtomatControls {
  QLabel* LabelSeqCh = nullptr;            // LabelSeq1Ch
  QLabel* LabelSeqChName = nullptr;        // LabelSeq1ChName
  QScrollBar* ScrollBarChannel = nullptr;  // ScrollBarChannelAvtomat1
  QLabel* LabelTemp = nullptr;             // LabelTempAvtomat1
  AvtomatLamp* ShapeTempo = nullptr;       // ShapeAvtomat1
  QScrollBar* ScrollBarTemp = nullptr;     // ScrollBarTempAvtomat1
  std::array<AvtomatLamp*, AvtomatChannels> Lamps{};                 // ShapeAvt1Seq1 .. 4
  std::array<vcl::SpeedButton*, AvtomatPatterns> ModeButtons{};      // SpeedButtonAvto1Mode1 .. 4
  QLabel* LabelStep = nullptr;             // LabelStepAvtomat1
  QCheckBox* CheckBoxTogethe = nullptr;    // CheckBoxTogethe1 "С основным"
  QCheckBox* CheckBoxAvtomat = nullptr;    // CheckBoxAvtomat1 "Пуск самостоятельно"
  QScrollBar* ScrollBarDark = nullptr;     // ScrollBarDarkAvtomat1
  QScrollBar* ScrollBarBright = nullptr;   // ScrollBarBrightAvtomat1
};

class AvtomatPage : public QWidget {
  Q_OBJECT

 public:
  explicit AvtomatPage(ConsoleState& state, QWidget* parent = nullptr);

  // Handlers and operations of automat a (0 or 1); the numbered names below are the same.
  void ScrollBarTempAvtomatChange(int a);
  void ScrollBarChannelAvtomatChange(int a);
  void SpeedButtonAvtoModeClick(int a, int mode);  // mode 1..4
  void ScrollBarBrightAvtomatChange(int a);
  void ScrollBarDarkAvtomatChange(int a);
  void TimerTempAvtomatTimer(int a);
  void TempAvtomatStatus(int a);
  void JobAvtomat(int a);
  void DisplayAvtomat(int a);

  void TimerTempAvtomat1Timer() { TimerTempAvtomatTimer(0); }
  void TimerTempAvtomat2Timer() { TimerTempAvtomatTimer(1); }
  void DisplayAvtomat1() { DisplayAvtomat(0); }
  void DisplayAvtomat2() { DisplayAvtomat(1); }

  // Puts the settings cells of both automats on their controls.
  void ReturnAvtomat();
  // The page's part of the window refresh: the settings, then both automats' displays.
  void Refresh();

  // The pattern whose button is down (1..4).
  int Pattern(int a) const { return Run(a).Pattern; }
  const AvtomatState& Automat(int a) const { return Run(a).State; }

  vcl::VclTimer TimerTempAvtomat1{this};
  vcl::VclTimer TimerTempAvtomat2{this};
  vcl::VclTimer& Timer(int a) { return a == 0 ? TimerTempAvtomat1 : TimerTempAvtomat2; }

 private:
  std::array<AvtomatControls, AvtomatCount> Controls{};
  QWidget* BuildAutomat(int a);

  AvtomatRun& Run(int a) { return st_.Automats[static_cast<std::size_t>(a)]; }
  const AvtomatRun& Run(int a) const { return st_.Automats[static_cast<std::size_t>(a)]; }

  ConsoleState& st_;
};

}  // namespace orvi
