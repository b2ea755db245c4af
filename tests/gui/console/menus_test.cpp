// The menu shortcut lookup by the keyboard map's key, and when an item may run from its shortcut.
#include <QKeyEvent>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "window/MainMenu.h"

using vcl::Key;

// MenuShortcut matches the keyboard map's key rather than the event's key(): the first case's
// event says A, but the map says Q and ExitItem is found. A key the map does not know falls back
// to key(); the keypad modifier is disregarded, yet one extra modifier such as Shift defeats the
// match.
TEST(MenuShortcut, TakesTheMapsKeyAndTheModifiersExactly) {
  QMenuBar bar;
  QMenu* menu = bar.addMenu("Menu");
  const struct { const char* item; const char* keys; } items[] = {
      {"ExitItem", "Ctrl+Q"}, {"AreaItem", "Ctrl+A"}, {"DeleteScenaItem", "Ctrl+Del"}, {"HelpItem", "F1"}};
  for (const auto& i : items) menu->addAction(i.item)->setShortcut(QKeySequence(i.keys));
  // An item with no shortcut must never be found.
  menu->addAction("PasteFromBufferItem");  // no shortcut

  const struct {
    const char* what;
    int key;  // Qt's key() of the event
    Qt::KeyboardModifiers mods;
    Key mapKey;  // the key as the keyboard map reads it
    const char* item;  // "" for none
  } cases[] = {
      {"the map's Q where key() says A", Qt::Key_A, Qt::ControlModifier, Key::KeyQ, "ExitItem"},
      {"a key the map does not know goes by its own key", Qt::Key_Delete, Qt::ControlModifier, Key::Other,
       "DeleteScenaItem"},
      {"the keypad's Del", Qt::Key_Delete, Qt::ControlModifier | Qt::KeypadModifier, Key::Other, "DeleteScenaItem"},
      {"no modifier", Qt::Key_F1, Qt::NoModifier, Key::Other, "HelpItem"},
      {"the letter without Ctrl", Qt::Key_Q, Qt::NoModifier, Key::KeyQ, ""},
      {"one modifier more", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, Key::KeyQ, ""},
  };
  for (const auto& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
    // The second and third fields of KeyInfo are 0 and false; only the map's key varies.
    const QAction* found = orvi::MenuShortcut(bar, event, vcl::KeyInfo{c.mapKey, 0, false});
    EXPECT_EQ(found ? found->text() : QString(), QString(c.item)) << c.what;
  }
}

// Runnable is true only when both the item and the menu holding it are enabled; each case changes
// one of the two.
TEST(MenuShortcut, AnItemRunsOnlyWhenItAndItsMenuAreEnabled) {
  QMenuBar bar;
  QMenu* menu = bar.addMenu("Menu");
  QAction* item = menu->addAction("Item");
  const struct { bool item; bool menu; bool runs; } cases[] = {
      {true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    item->setEnabled(c.item);
    menu->setEnabled(c.menu);
    EXPECT_EQ(orvi::Runnable(item), c.runs) << "item " << c.item << " menu " << c.menu;
  }
}
