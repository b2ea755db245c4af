// The main window's menu bar and tool bar: the five menus with their items and shortcuts, and the
// tool-bar buttons; each item and button runs the window's handler. The window switches the
// scene menu, the paste items and the auto-add mark through it, and finds a key's item here.
#pragma once

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "vcl/vcl_keys.h"
#include "vcl/vcl_speedbutton.h"

class TBaseForm;

namespace orvi {

struct ConsoleState;

// The status text of a switch of the auto-add flag.
inline constexpr const char* AutoAddStatus = " Автодобавление сцен ";

// The item of `menus` whose shortcut the key is, by the key's letter as the keyboard map reads it,
// so that the shortcuts work alike on every layout; null when it is none's.
QAction* MenuShortcut(const QMenuBar& menus, const QKeyEvent& event, const vcl::KeyInfo& key);
// An item runs from its shortcut as it would from its menu: enabled, in a menu that is enabled.
bool Runnable(const QAction* item);

class MainMenu {
 public:
  // Builds the menus into the window's menu bar and the buttons into a tool bar of its own.
  explicit MainMenu(TBaseForm& window);

  // The menu "Сцены": off while playing.
  void SetSceneMenuEnabled(bool enabled) { EditItem->setEnabled(enabled); }
  // Both paste items, on once the buffer holds a scene.
  void SetPasteEnabled(bool enabled);
  // The auto-add flag; its check mark and its button show it.
  void SetAutoAdd(bool on);
  QAction* Shortcut(const QKeyEvent& event, const vcl::KeyInfo& key) const;

 private:
  TBaseForm& window_;
  ConsoleState& st_;
  QMenu* EditItem = nullptr;  // the menu "Сцены"
  QAction* PasteFromBufferItem = nullptr;
  QAction* NewPasteFromBufferItem = nullptr;
  QAction* AvtoDobScenaItem = nullptr;
  vcl::SpeedButton* SpeedButtonAVTOPLUS = nullptr;
};

}  // namespace orvi
