#include "vcl/vcl_guard.h"

#include <QtGlobal>

#include "vcl/vcl_dialogs.h"

namespace vcl {

void ShowErrorMessage(QWidget* owner, const QString& message) noexcept {
  try {
    UseDialogs().Error(owner, message);
  } catch (...) {
    // The box itself failed (out of memory, a test double that throws): the message still
    // reaches the log instead of the event loop.
    qWarning("error box failed: %s", qUtf8Printable(message));
  }
}

void ShowException(QWidget* owner, const std::exception& e) noexcept {
  ShowErrorMessage(owner, QString::fromUtf8(e.what()));
}

void ShowUnknownException(QWidget* owner) noexcept { ShowErrorMessage(owner, QStringLiteral("Unexpected error")); }

}  // namespace vcl
