#include "pages/ButtonPicture.h"

#include <QAbstractButton>

#include "vcl/vcl_speedbutton.h"

// The button pictures are compiled into this static library: make sure they are registered.
static void InitButtonPictures() { Q_INIT_RESOURCE(buttons); }

namespace orvi {

QIcon ButtonPicture(const QString& name) {
  static const bool registered = (InitButtonPictures(), true);
  (void)registered;
  QIcon icon;
  icon.addFile(":/buttons/" + name + ".xpm");
  icon.addFile(":/buttons/" + name + "@2x.xpm");
  return icon;
}

void SetPicture(QAbstractButton* button, const QString& name, const QSize& size) {
  button->setIcon(ButtonPicture(name));
  button->setIconSize(size);
}

void MakeRaised(vcl::SpeedButton* button, const QSize& size) {
  button->setAutoRaise(false);
  button->setMinimumSize(size);
}

}  // namespace orvi
