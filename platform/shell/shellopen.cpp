#include "shell/shellopen.h"

#include <QDesktopServices>
#include <QUrl>

namespace shell {

namespace {

bool DesktopOpen(const QString& target) {
  const QUrl url(target, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

OpenHandler& Handler() {
  static OpenHandler handler;
  return handler;
}

}  // namespace

bool ShellOpen(const QString& target) {
  const OpenHandler& handler = Handler();
  return handler ? handler(target) : DesktopOpen(target);
}

void SetOpenHandler(OpenHandler handler) { Handler() = std::move(handler); }

}  // namespace shell
