// The page "График Канала": one channel's levels over a block of scenes as a bar chart, drawn
// with the arrow, line and pen tools; the channel, zoom, block and last-scene bars and the labels.
// The page writes straight into the scenes of the show, also while it plays.
#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>

#include "show/ConsoleState.h"
#include "pages/PageHost.h"
#include "show/Graph.h"
#include "vcl/vcl_speedbutton.h"

namespace orvi {

class GraphPage;

// The 512 x 256 drawing: hands its mouse and paint events to the page.
class GraphPaintBox : public QWidget {
 public:
  GraphPaintBox(GraphPage& page, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  GraphPage& page_;
};

class GraphPage : public QWidget {
  Q_OBJECT

 public:
  GraphPage(PageHost& host, ConsoleState& state, QWidget* parent = nullptr);

  // Draws the block into the drawing.
  void RepaintGrafik();
  // Labels and bar limits.
  void ReturnGrafikLabel();
  // The page's part of the window refresh: labels and limits, then the drawing.
  void Refresh();
  // The main window's mouse wheel on this page: the channel bar by one.
  void WheelStep(int wheelDelta);
  // Mouse-position labels and, while a button is held, the tool's write.
  void GrafikLabel(int X, int Y);

  void PaintBoxGrafikMouseDown(Qt::MouseButton button, int X, int Y);
  void PaintBoxGrafikMouseMove(int X, int Y);
  void PaintBoxGrafikMouseUp();
  // The drawing's paint event: draws the canvas from the show as it stands (what RepaintGrafik
  // draws, without asking for another paint).
  void PaintBoxGrafikPaint();

  void ScrollBarChanellGrafikChange();
  void ScrollBarGrafikAreaChange();
  void ScrollBarGrafikZoomChange();
  void ScrollBarMaxScenaGraficChange();

  // The empty show and Open: the zoom bar to `position` (its change operation runs when the
  // position changes), then a and N from the bar's position.
  void SetZoomPosition(int position);

  GraphTool Tool() const;
  // The edited channel, 1..255.
  std::uint8_t Channel() const;
  // The canvas as last drawn.
  const GraphCanvas& Canvas() const { return canvas_; }

  // `GrafHalfWidth` and `GrafScenesPerScreen`.
  GraphZoom Zoom;
  std::int32_t GrafAnchor = 1;
  std::uint8_t GrafMouseHeld = 0;

 private:
  // The labels, then the drawing: what each bar's change runs.
  void Redraw();
  int Block() const { return ScrollBarGrafikArea->value(); }

  GraphPaintBox* PaintBoxGrafik = nullptr;
  QScrollBar* ScrollBarChanellGrafik = nullptr;
  QScrollBar* ScrollBarGrafikZoom = nullptr;
  QScrollBar* ScrollBarGrafikArea = nullptr;
  QScrollBar* ScrollBarMaxScenaGrafic = nullptr;
  vcl::SpeedButton* SpeedButtonGrafArrow = nullptr;
  vcl::SpeedButton* SpeedButtonGrafLine = nullptr;
  vcl::SpeedButton* SpeedButtonGrafPen = nullptr;
  QLabel* LabelNameChanel = nullptr;
  QLabel* LabelScenaGrafikFrom = nullptr;
  QLabel* LabelScenaGrafikLast = nullptr;
  QLabel* LabelGrafZoom = nullptr;
  QLabel* LabelScenaGrafik = nullptr;
  QLabel* LabelLevelNewGrafik = nullptr;
  QLabel* LabelLevelDmxGrafik = nullptr;

  PageHost& host_;
  ConsoleState& st_;
  GraphCanvas canvas_{};
};

}  // namespace orvi
