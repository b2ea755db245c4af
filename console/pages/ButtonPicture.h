// Pictures on buttons, drawn at 1x and at 2x for high-density screens, and the raised face that
// makes a picture button read as a button.
#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

class QAbstractButton;

namespace vcl {
class SpeedButton;
}

namespace orvi {

// The picture `name` of the button pictures (name.xpm and name@2x.xpm).
QIcon ButtonPicture(const QString& name);
void SetPicture(QAbstractButton* button, const QString& name, const QSize& size = {16, 16});
// A raised button at least `size` large: big enough for a finger or a quick mouse.
void MakeRaised(vcl::SpeedButton* button, const QSize& size = {32, 32});

}  // namespace orvi
