// Tab widgets whose pages keep the repaints of their controls to themselves. Qt repaints a whole
// QTabWidget, frame and tab bar, whenever a layout request reaches it, and every label on a page
// whose text changes sends one up; and since a page is transparent, a control that changes on it
// also repaints the tab widget's frame and whatever holds the tab widget beneath it. The frame's
// long edge lines make the raster engine hand the drawing to its thread pool and wait for it.
#pragma once

#include <QLabel>

class QColor;
class QTabWidget;
class QWidget;

namespace vcl {

// For the tab widget and every page it holds now: each page paints the pane's colour beneath
// itself (the colour the style fills the pane with, so the look stays), and a layout request that
// reaches the tab widget passes the size change on to its parent without repainting it. The tab
// widget still lays itself out anew when it is shown, resized or given tabs.
void KeepRepaintsOnPages(QTabWidget* tabs);

// A label for a figure that changes several times a second, plain text like every label. On a
// page kept by KeepRepaintsOnPages it covers itself with the pane's colour and keeps a picture of
// each text it has shown, so a change is one copy instead of a text layout and a repaint of the
// page beneath; the pixels are those the label and the page draw. Elsewhere, or with a frame,
// margin or rich text, it paints as a QLabel does.
class FigureLabel : public QLabel {
 public:
  explicit FigureLabel(QWidget* parent = nullptr) : QLabel(parent) { setTextFormat(Qt::PlainText); }
  explicit FigureLabel(const QString& text, QWidget* parent = nullptr) : FigureLabel(parent) { setText(text); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The colour a page kept by KeepRepaintsOnPages paints beneath its controls, once it has painted;
// invalid for any other widget.
QColor PaneColourOf(const QWidget* page);
// The colour inside `tabs`' pane, which its pages show beneath their controls.
QColor PaneColour(const QTabWidget* tabs);
// The pane colour beneath `widget` when it is a page of a tab widget, else an invalid colour.
QColor PagePaneColour(const QWidget* widget);

// Sets a control's text colour through its palette. A style sheet gives the same look but routes
// every paint and every text change through the style-sheet machinery, too dear for labels that
// change several times a second.
void SetTextColour(QWidget* widget, const QColor& colour);

}  // namespace vcl
