#include "Dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace setup {

void MessageBoxErrorSink::ShowError(QWidget* owner, const QString& message) {
  QString text = message.trimmed();
  if (!text.isEmpty() && !text.endsWith('.')) text += '.';
  QMessageBox::critical(owner, QCoreApplication::applicationName(), text);
}

}  // namespace setup
