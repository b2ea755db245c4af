/*
 * Fills the label with its page's pane colour, where one is set, before QLabel draws the text.
 */
#include "vcl/vcl_opaquelabel.h"

#include <QPaintEvent>
#include <QPainter>

#include "vcl/vcl_pages.h"

namespace vcl {

void OpaqueLabel::paintEvent(QPaintEvent* event) {
  const QColor under = PaneColourOf(parentWidget());
  // An auto-filled label paints its own background, and no pane colour leaves the label
  // transparent.
  const bool cover = under.isValid() && !autoFillBackground();
  setAttribute(Qt::WA_OpaquePaintEvent, cover);
  if (cover) {
    QPainter painter(this);
    for (const QRect& r : event->region()) painter.fillRect(r, under);
  }
  QLabel::paintEvent(event);
}

}  // namespace vcl
