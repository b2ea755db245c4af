// Labels and captions that show their text as it stands. Texts from files, shows, settings and
// the interface reach labels, boxes and captions, and Qt would read one that looks like HTML as
// markup and load its pictures from disk (a FIFO blocks, a device never ends); so every label of
// the windows is a Label, plain text unless it is given another format on purpose.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include "vcl/vcl_pages.h"

namespace vcl {

// A QLabel whose text format is plain text from the start.
class Label : public QLabel {
 public:
  explicit Label(QWidget* parent = nullptr) : QLabel(parent) { setTextFormat(Qt::PlainText); }
  explicit Label(const QString& text, QWidget* parent = nullptr) : Label(parent) { setText(text); }
};

// A label as the layouts describe one: name, text, hint and text colour.
// No hint when `hint` is empty; the palette's text colour when `colour` is invalid.
template <class L = Label>
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QString& hint = {},
                  const QColor& colour = {}) {
  auto* label = new L(text, parent);
  label->setObjectName(name);
  if (!hint.isEmpty()) label->setToolTip(hint);
  if (colour.isValid()) SetTextColour(label, colour);
  return label;
}

// Sets a window's caption to `text` exactly: Qt takes "[*]" in a caption for the place of the
// modified mark and drops it; doubled, it shows as it stands.
inline void SetCaption(QWidget* window, const QString& text) {
  window->setWindowTitle(QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

// A button caption that shows `text` as it stands: "&" would mark a mnemonic and vanish.
inline QString ButtonText(const QString& text) { return QString(text).replace(u'&', QStringLiteral("&&")); }

}  // namespace vcl
