// The page "Редактор луча": the path of one scanner channel pair over a range of scenes, drawn
// on a 256 x 256 pad and edited with the mouse, the shift, mirror, size and rotation buttons, the
// copy into further pairs and the figure generators. The arithmetic lives in XYPath / XYFigures.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <array>

#include "show/ConsoleState.h"
#include "pages/PageHost.h"
#include "show/XYFigures.h"
#include "show/XYPath.h"
#include "vcl/vcl_speedbutton.h"
#include "vcl/vcl_spinedit.h"
#include "vcl/vcl_timer.h"

class QPainter;

namespace orvi {

class EditXYPage;

// The pad: base (white, black outline), grid and path drawn in this order on one surface; it
// takes the pad's mouse events. Its hint shows only while ShowHint is on.
class XYPad : public QWidget {
  Q_OBJECT

 public:
  XYPad(EditXYPage& page, QWidget* parent);
  bool ShowHint = false;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  EditXYPage& page_;
};

class EditXYPage : public QWidget {
  Q_OBJECT

 public:
  EditXYPage(PageHost& host, ConsoleState& state, QWidget* parent = nullptr);

  // The pair P and the range F..T as the controls give them now.
  XYPath Path() const;

  void ReLabelEdiXY();
  void ReturnEditXY();
  // The page's part of the window refresh: the labels, and while stopped the pad redrawn (a
  // refresh ends a point drag).
  void Refresh();
  void GrideXY(QPainter& p) const;
  void VisibleXY(QPainter& p) const;
  void SearchScena(int x, int y);

  void ScrollBarEditXYCh1Change();
  void CheckBoxEditXYAllScenesClick() { ReLabelEdiXY(); }
  void SpinEditESSfromChange();
  void SpinEditESStoChange();
  // Pad mouse; positions in pad pixels (row 0 at the top).
  void PaintBoxXYMouseDown(Qt::MouseButton button, QPoint pos);
  void PaintBoxXYMouseMove(QPoint pos);
  void PaintBoxXYMouseUp();

  // Point operations 1..8 on the whole path, then the redraw.
  void ButtonRepeat(int op);
  // Mouse-down of a shift or size button (SpeedButtonEditPosRight/Left/Up/DownMouseDown,
  // SpeedButtonEditRazmerMene/MoreMouseDown): op at once, then repeated while held.
  void RepeatButtonMouseDown(int op);
  // Mouse-up of the six repeating buttons.
  void SpeedButtonEditPosLeftMouseUp();
  // Mouse-down of SpeedButtonGorizontMirror (5) and SpeedButtonVerticalMirror (6): once per press.
  void MirrorButtonMouseDown(int op);
  void TimerRepeatButtonTimer();
  void RotateArea(int angle);
  void SpeedButtonRotateLeftClick() { RotateArea(ScrollBarRotate->value()); }
  void SpeedButtonEditXYcopyClick();
  // The nine figure buttons (SpeedButtonEditXYmadeLineClick .. SpeedButtonEditSpiralClick).
  void SpeedButtonEditXYmadeClick(XYFigure figure);
  // The main window's mouse wheel on this page: the pair selector by one.
  void WheelStep(int wheelDelta);

  vcl::VclTimer TimerRepeatButton;

  int XYMouseMode = 0;           // 0 no pad button, 1 left (point drag), 2 right
  int FoundScene = XYNoScene;    // scene under the pointer since the last press
  int RepeatCode = 0;            // the operation held for auto-repeat, 0 none

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildPad();
  QWidget* BuildOperations();
  Qt::MouseButton repeatMouseButton_ = Qt::LeftButton;  // the mouse button holding the repeat
  QWidget* BuildPairs();
  QWidget* BuildFigures();
  QPoint PadLevel(QPoint pos) const;
  void SetPadHint(bool on);
  // The pair, rotation and figure labels.
  void ShowLabels();

  QLabel* LabelHeading = nullptr;
  std::array<QScrollBar*, 4> ScrollBarEditXYCh{};  // ScrollBarEditXYCh1 .. ScrollBarEditXYCh4
  std::array<QCheckBox*, 3> CheckBoxEditXY{};      // CheckBoxEditXY2 .. CheckBoxEditXY4
  std::array<QLabel*, 4> LabelXYareaFirrtName{};
  std::array<QLabel*, 4> LabelXYareaSecondName{};
  vcl::SpinEdit* SpinEditESSfrom = nullptr;
  vcl::SpinEdit* SpinEditESSto = nullptr;
  QCheckBox* CheckBoxEditXYAllScenes = nullptr;
  QCheckBox* CheckBoxAllScen = nullptr;
  QScrollBar* ScrollBarEditMaxX = nullptr;
  QScrollBar* ScrollBarEditWide = nullptr;
  QScrollBar* ScrollBarRotate = nullptr;
  XYPad* PaintBoxXY = nullptr;
  QLabel* LabelESPosX = nullptr;
  QLabel* LabelESPosY = nullptr;
  QLabel* LabelEXYscena = nullptr;
  QLabel* LabelEditRL = nullptr;
  QLabel* LabelmadeFigure = nullptr;
  vcl::SpeedButton* SpeedButtonRotateLeft = nullptr;
  vcl::SpeedButton* SpeedButtonEditXYcopy = nullptr;

  PageHost& host_;
  ConsoleState& st_;
};

}  // namespace orvi
