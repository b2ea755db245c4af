// The shell's open action (ShellExecute with "open"): a web address, a "mailto:" address or another
// URL goes to the desktop's default handler. The target is passed to the opener as one argument,
// never through a shell command line. Built only with ORVI_HAVE_QT.
#pragma once

#include <QString>
#include <functional>

namespace shell {

// Hands the URL to the current open handler; true when the handler accepted it. The default
// handler is QDesktopServices::openUrl; it refuses a text that is no valid URL with a scheme.
bool ShellOpen(const QString& target);

// Replaces the desktop's opener, e.g. with a recorder in tests; nullptr restores the default.
using OpenHandler = std::function<bool(const QString& target)>;
void SetOpenHandler(OpenHandler handler);

}  // namespace shell
