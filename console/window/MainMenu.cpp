/*
 * Builds the main window's menu bar and tool bar through one helper that adds each item with its
 * shortcut and, when asked, a tool-bar button that runs the same TBaseForm handler. It keeps
 * pointers to the scene menu, both paste items, the auto-add item and its button, so the window
 * can switch them later. The auto-add item is rewired so that its check mark drives the flag in
 * the console state. MenuShortcut and Runnable let the key router find an item from a raw key
 * event and run it only as its menu would.
 */
#include "window/MainMenu.h"

#include <QStyle>
#include <QToolBar>

#include "vcl/vcl_guard.h"
#include "window/Base.h"

namespace orvi {

// Walks every QAction under the menu bar and returns the first whose shortcut matches exactly;
// items without a shortcut are skipped, so no key ever matches an empty sequence.
QAction* MenuShortcut(const QMenuBar& menus, const QKeyEvent& e, const vcl::KeyInfo& k) {
  // The key's letter as the keyboard map reads it, by the layout's Latin letters (Qt alone finds
  // Ctrl+S on a Cyrillic-only layout by no key at all).
  const int mapKey = vcl::QtKeyOf(k.key);
  // The keypad modifier is dropped so a keypad key matches the same shortcut as its main-keyboard
  // twin; when the map gives no Qt key (0), the event's own key is used.
  const QKeySequence pressed(QKeyCombination(e.modifiers() & ~Qt::KeypadModifier,
                                             static_cast<Qt::Key>(mapKey != 0 ? mapKey : e.key())));
  for (QAction* a : menus.findChildren<QAction*>())
    if (!a->shortcut().isEmpty() && a->shortcut().matches(pressed) == QKeySequence::ExactMatch) return a;
  return nullptr;
}

// The action's own enabled flag is not enough: SetSceneMenuEnabled(false) disables only the menu
// "Сцены", so its items stay enabled and would still run from their shortcuts without the menu
// check below.
bool Runnable(const QAction* a) {
  if (!a->isEnabled()) return false;
  for (const QObject* o : a->associatedObjects())
    if (const auto* menu = qobject_cast<const QMenu*>(o); menu && !menu->isEnabled()) return false;
  return true;
}

MainMenu::MainMenu(TBaseForm& window) : window_(window), st_(window.State()) {
  QMenuBar* bar = window.menuBar();
  QMenu* show = bar->addMenu("Шоу");
  show->setObjectName("MenuShow");
  QToolBar* tools = window.addToolBar("ToolBar");
  tools->setObjectName("ToolBar");
  tools->setMovable(false);
  // A menu item and, where it has one, its tool-bar button run the same handler.
  TBaseForm* const w = &window;
  // Returns the action so callers can keep it; a null handler leaves the item unconnected, and a
  // null button name adds no tool-bar button.
  auto command = [w, tools](QMenu* menu, const char* item, const char* text, const QKeySequence& keys,
                            const char* button, const char* hint, QStyle::StandardPixmap icon,
                            void (TBaseForm::*handler)()) {
    QAction* action = menu->addAction(text);
    // The object name is what findChild looks up later, as for the auto-add button below.
    action->setObjectName(item);
    action->setShortcut(keys);
    if (handler) vcl::OnSignal(action, &QAction::triggered, w, [w, handler] { (w->*handler)(); });
    if (!button) return action;
    // The button is parented to the tool bar, which owns it.
    auto* b = new vcl::SpeedButton(tools);
    b->setObjectName(button);
    b->setIcon(w->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->SetOnClick([w, handler] { (w->*handler)(); });
    tools->addWidget(b);
    return action;
  };
  command(show, "NewItem", "Создать новое Шоу", QKeySequence("Ctrl+N"), "SpeedButtonNEW", "Новое Шоу",
          QStyle::SP_FileIcon, &TBaseForm::NewItemClick);
  command(show, "OpenItem", "Открыть Шоу", QKeySequence("Ctrl+O"), "SpeedButtonOPEN", "Открыть Шоу",
          QStyle::SP_DialogOpenButton, &TBaseForm::OpenItemClick);
  command(show, "SaveAsItem", "Сохранить Шоу как ...", QKeySequence("Ctrl+W"), "SpeedButtonSAVEAS",
          "Записать Шоу под новым Именем ", QStyle::SP_DriveFDIcon, &TBaseForm::SaveAsItemClick);
  command(show, "SaveItem", "Сохранить Шоу", QKeySequence("Ctrl+S"), "SpeedButtonSAVE",
          "Сохранить существующее Шоу ", QStyle::SP_DialogSaveButton, &TBaseForm::SaveItemClick);
  show->addSeparator();
  command(show, "ExitItem", "Выход", QKeySequence("Ctrl+Q"), nullptr, nullptr, {}, &TBaseForm::ExitItemClick);
  tools->addSeparator();

  EditItem = bar->addMenu("Сцены");
  EditItem->setObjectName("EditItem");
  command(EditItem, "CopyPredScenaItem", "Копировать предыдущую сцену", QKeySequence("Ctrl+P"), "SpeedButtonCOPYPREDSCEN",
          "Копировать предыдущую Сцену", QStyle::SP_ArrowBack, &TBaseForm::CopyPredScenaClick);
  command(EditItem, "ClearScenaItem", "Очистить Сцену", QKeySequence("Ctrl+E"), "SpeedButtonCLEAR", "Новая сцена",
          QStyle::SP_DialogResetButton, &TBaseForm::ClearScenaItemClick);
  command(EditItem, "InsertScenaItem", "Создать новую Сцену", QKeySequence("Ctrl+Ins"), nullptr, nullptr, {},
          &TBaseForm::InsertScenaItemClick);
  command(EditItem, "DeleteScenaItem", "Удалить Сцену из Шоу ", QKeySequence("Ctrl+Del"), "SpeedButtonDELSCEN",
          "Удалить сцену", QStyle::SP_TrashIcon, &TBaseForm::DeleteScenaItemClick);
  command(EditItem, "CopyToBufferItem", "Копировать сцену в буфер", QKeySequence("Ctrl+C"), "SpeedButtonCOPY",
          "Копировать Сцену", QStyle::SP_FileDialogContentsView, &TBaseForm::CopyToBufferItemClick);
  // An empty key sequence gives this item no shortcut, so only the menu reaches it.
  PasteFromBufferItem = command(EditItem, "PasteFromBufferItem", "Заменить сценой  из буфера", {}, nullptr, nullptr, {},
                                &TBaseForm::PasteFromBufferItemClick);
  // Enabled with the other paste commands; it runs no operation.
  NewPasteFromBufferItem = command(EditItem, "NewPasteFromBufferItem", "Создать новую и заменить сценой из буфера",
                                   QKeySequence("Ctrl+V"), nullptr, nullptr, {}, nullptr);
  // Both paste items start disabled, before any scene is in the buffer.
  SetPasteEnabled(false);
  QMenu* options = bar->addMenu("Опции");
  options->setObjectName("MenuOptions");
  AvtoDobScenaItem = command(options, "AvtoDobScenaItem", "Разрешить автодобавление сцен", {}, "SpeedButtonAVTOPLUS",
                             "Автодобавление сцен ", QStyle::SP_ArrowUp, &TBaseForm::AvtoDobScenaItemClick);
  // Checkable, so each menu click makes Qt flip the check mark and emit toggled before triggered.
  AvtoDobScenaItem->setCheckable(true);
  command(options, "ChaserItem", "Запись и редактирование Статических картинок", {}, "SpeedButtonRECORD",
          "Запись статических картинок ", QStyle::SP_DialogApplyButton, &TBaseForm::ChaserItemClick);
  command(options, "AreaItem", "Поле для ручного управления лучем сканера", QKeySequence("Ctrl+A"), "SpeedButtonAREA",
          "Окно ручного управления сканера ", QStyle::SP_ComputerIcon, &TBaseForm::AreaItemClick);
  // Found by the name given in command above, so this must stay after the auto-add item is built.
  SpeedButtonAVTOPLUS = tools->findChild<vcl::SpeedButton*>("SpeedButtonAVTOPLUS");
  vcl::SpeedButtonGroup::MakeToggle(SpeedButtonAVTOPLUS);
  // The auto-add flag is state; the check mark and the button show it. A menu click toggles the
  // check mark first (Qt's own toggle), and that change is the switch; the button's click
  // toggles the flag in its handler.
  QObject::disconnect(AvtoDobScenaItem, &QAction::triggered, nullptr, nullptr);
  // Qt emits toggled only when the check state changes, so the setChecked in SetAutoAdd ends the
  // round after one return.
  vcl::OnSignal(AvtoDobScenaItem, &QAction::toggled, w, [this](bool on) { SetAutoAdd(on); });
  // Connected after the disconnect, so a menu click only writes the status text here; the button's
  // click still runs AvtoDobScenaItemClick.
  vcl::OnSignal(AvtoDobScenaItem, &QAction::triggered, w, [w] { w->OutStatus(AutoAddStatus); });
  tools->addSeparator();
  QMenu* settingsMenu = bar->addMenu("Установки");
  settingsMenu->setObjectName("MenuSettings");
  command(settingsMenu, "ClearNameChannelItem", "Очистить имена каналов", QKeySequence("Ctrl+I"), nullptr, nullptr, {},
          &TBaseForm::ClearNameChannelItemClick);
  command(settingsMenu, "itemColor", "Очистить цвета имен каналов", {}, nullptr, nullptr, {}, &TBaseForm::itemColorClick);
  command(settingsMenu, "itemGrafHint", "Очистить графическую подсказку каналов", {}, nullptr, nullptr, {},
          &TBaseForm::itemGrafHintClick);
  command(settingsMenu, "itemColSplit", "Очистить цвет условного разделения каналов", {}, nullptr, nullptr, {},
          &TBaseForm::itemColSplitClick);
  QMenu* helpMenu = bar->addMenu("Помощь");
  helpMenu->setObjectName("MenuHelp");
  // F1 is given as a key code, not as text.
  command(helpMenu, "HelpItem", "Справка", QKeySequence(Qt::Key_F1), "SpeedButtonHELP", "Help ",
          QStyle::SP_DialogHelpButton, &TBaseForm::HelpItemClick);
  command(helpMenu, "AboutItem", "О программе", {}, "SpeedButtonABOUT", "О программе ",
          QStyle::SP_MessageBoxInformation, &TBaseForm::AboutItemClick);
}

void MainMenu::SetPasteEnabled(bool enabled) {
  PasteFromBufferItem->setEnabled(enabled);
  NewPasteFromBufferItem->setEnabled(enabled);
}

void MainMenu::SetAutoAdd(bool on) {
  st_.Controls.AutoAdd = on;
  AvtoDobScenaItem->setChecked(on);  // a change comes back here once through toggled, with `on`
  // The button's pressed state follows the flag whichever side changed it.
  SpeedButtonAVTOPLUS->SetDown(on);
}

QAction* MainMenu::Shortcut(const QKeyEvent& event, const vcl::KeyInfo& key) const {
  // Searches the window's own menu bar, the one this constructor filled.
  return MenuShortcut(*window_.menuBar(), event, key);
}

}  // namespace orvi
