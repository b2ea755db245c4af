// A label as the layouts describe one: name, text, hint and text colour.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include "vcl/vcl_pages.h"

namespace vcl {

// No hint when `hint` is empty; the palette's text colour when `colour` is invalid.
inline QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QString& hint = {},
                         const QColor& colour = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  if (!hint.isEmpty()) label->setToolTip(hint);
  if (colour.isValid()) SetTextColour(label, colour);
  return label;
}

}  // namespace vcl
