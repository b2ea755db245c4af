#include "Dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace setup {

void MessageBoxErrorSink::ShowError(QWidget* owner, const QString& message) {
  QString text = message.trimmed();
  if (!text.isEmpty() && !text.endsWith('.')) text += '.';
  // The message may quote a file name from the medium: plain text, never markup (the format is
  // set before the text, which the box lays out at once).
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), QString(), QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.exec();
}

}  // namespace setup
