// The shell's open action (ShellExecute with "open"): a web address, a "mailto:" address or another
// URL goes to the desktop's default handler. The target is passed to the opener as one argument,
// never through a shell command line. Built only with ORVI_HAVE_QT.
#pragma once

#include <QString>
#include <functional>

namespace shell {

// Hands the URL to the current open handler; true when the handler accepted it. The default
// handler starts the desktop's opener (xdg-open) with the URL, with default signal dispositions;
// it refuses a text that is no valid URL with a scheme, and says false when no opener starts.
bool ShellOpen(const QString& target);

// Replaces the desktop's opener, e.g. with a recorder in tests; nullptr restores the default.
using OpenHandler = std::function<bool(const QString& target)>;
void SetOpenHandler(OpenHandler handler);

}  // namespace shell
