// A scroll bar as the layouts describe one: name, orientation, range, large change, position and
// hint; the small change is 1. Made before its change handler is connected.
#pragma once

#include <QScrollBar>
#include <QString>

namespace vcl {

inline QScrollBar* MakeScrollBar(QWidget* parent, const QString& name, Qt::Orientation o, int min, int max,
                                 int largeChange, int position, const QString& hint = {}) {
  auto* bar = new QScrollBar(o, parent);
  bar->setObjectName(name);
  bar->setRange(min, max);
  bar->setPageStep(largeChange);
  bar->setSingleStep(1);
  bar->setValue(position);
  if (!hint.isEmpty()) bar->setToolTip(hint);
  return bar;
}

}  // namespace vcl
