// The installer's one dialog: the default error handler's message box. Behind an interface so
// tests read the messages without a display.
#pragma once

#include <QString>
#include <QWidget>

namespace setup {

class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
  // Shows an exception's message, as the application's default error handler does.
  virtual void ShowError(QWidget* owner, const QString& message) = 0;
};

// A modal message box with the application title and the stop icon.
class MessageBoxErrorSink : public ErrorSink {
 public:
  void ShowError(QWidget* owner, const QString& message) override;
};

}  // namespace setup
