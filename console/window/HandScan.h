// The manual scanner window: a 256 x 256 pad that steers a scanner beam with the mouse. While a
// button is held on the pad, each marked channel of the selection takes the pad's X level and the
// next channel its Y level in the current scene (not while playing); with "Приоритет" ticked the
// same levels also override those channels in the output, until the window is next activated or
// deactivated.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QWidget>

#include "show/ConsoleState.h"
#include "pages/PageHost.h"
#include "show/ScanPad.h"

namespace orvi {

// The pad: it paints its cross-hatching over whatever lies below (the marker) and hands its mouse
// events to the window.
class PadShape : public QWidget {
  Q_OBJECT

 public:
  explicit PadShape(QWidget* parent);

 signals:
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The yellow circle that marks the dragged point.
class MarkerShape : public QWidget {
  Q_OBJECT

 public:
  explicit MarkerShape(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvi

class THandScanForm : public QWidget {
  Q_OBJECT

 public:
  // Created hidden; the pad's variables live in the console state; `host` opens the window and
  // hands the levels to the tick.
  THandScanForm(orvi::PageHost& host, orvi::ConsoleState& state);

  void FormCreate();
  void FormActivate();
  void FormDeactivate();
  // Opening from the main window: the window colour, the drag state cleared, shown and activated.
  void Open();
  void CheckBoxManualAreaClick();
  void ShapeXYMouseDown(int x, int y);
  void ShapeXYMouseMove(int x, int y);
  void ShapeXYMouseUp();
  void calcMouse();

 protected:
  bool event(QEvent* e) override;
  // Escape closes (hides) the window as its close box does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  orvi::PageHost& host_;
  orvi::ConsoleState& st_;

  QGroupBox* GroupBoxXY = nullptr;
  orvi::PadShape* ShapeXY = nullptr;
  orvi::MarkerShape* ShapeCentr = nullptr;
  QCheckBox* CheckBoxManualArea = nullptr;
  QCheckBox* CheckBoxY = nullptr;
  QCheckBox* CheckBoxX = nullptr;
  QCheckBox* CheckBoxX_Y = nullptr;
  QFrame* Bevel1 = nullptr;
  QFrame* Bevel2 = nullptr;
};
