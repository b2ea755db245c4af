// The console's help viewer. The help file is HTML in UTF-8 (whatever its name ends with): a
// contents section at the top, topics reached through internal anchors. The viewer shows that
// text alone: it loads no picture, style sheet or page from anywhere else and follows only links
// to the text's own anchors.
#pragma once

#include <filesystem>

class QWidget;

namespace help {

// Opens the help file at its contents in the viewer window (one window, reused while it lives;
// not modal). The window's title is the document's title, or "Справка". A file that is missing,
// unreadable or not a UTF-8 text of reasonable size is reported in an error box through
// vcl::UseDialogs() and nullptr is returned. `file` is a host path: callers map "C:\..." first.
QWidget* ShowContents(QWidget* parent, const std::filesystem::path& file);

}  // namespace help
