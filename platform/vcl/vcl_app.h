// What both programs set up on their application before they build a window: Qt's own texts in
// the language of every window of the program (the buttons of message boxes, the file dialogs),
// and texts that stay readable on any window colour.
#pragma once

namespace vcl {

// Installs Qt's Russian translation (qtbase_ru.qm from Qt's translations folder) once. False,
// with a note on standard error, when it cannot be loaded: Qt's texts then stay English.
bool UseRussianQtTexts();

// UseRussianQtTexts and UseReadableStyle; a QApplication must exist.
void SetUpApplication();

}  // namespace vcl
