// The X server's keyboard layout, read through Xlib's XKB on the display Qt's xcb platform opened.
// Apart from vcl_keys.cpp: the X headers' macros (KeyPress, None, Bool) clash with Qt's names.
#include <QGuiApplication>

#include "vcl/vcl_keys.h"

#include <X11/XKBlib.h>

namespace vcl {

std::optional<LayoutKey> X11LayoutKey(quint32 keycode, quint32 state) {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* const display = x11 ? x11->display() : nullptr;
  if (!display || keycode > 255) return std::nullopt;
  // Read at every key: a layout set while the console runs (setxkbmap) counts from its next key.
  XkbDescPtr xkb = XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd);
  if (!xkb) return std::nullopt;
  std::optional<LayoutKey> key;
  if (xkb->map && keycode >= xkb->min_key_code && keycode <= xkb->max_key_code) {
    const auto code = static_cast<KeyCode>(keycode);
    const int groups = XkbKeyNumGroups(xkb, code);
    key.emplace();
    for (int g = 0; g < groups; ++g) key->groups.push_back(static_cast<quint32>(XkbKeySymEntry(xkb, code, 0, g)));
    // The group of the event, brought into the key's groups as the server does it.
    int group = XkbGroupForCoreState(state);
    if (groups > 0 && group >= groups) {
      const unsigned char info = XkbKeyGroupInfo(xkb, code);
      switch (XkbOutOfRangeGroupAction(info)) {
        case XkbClampIntoRange: group = groups - 1; break;
        case XkbRedirectIntoRange:
          group = XkbOutOfRangeGroupNumber(info) < groups ? XkbOutOfRangeGroupNumber(info) : 0;
          break;
        default: group %= groups; break;
      }
    }
    key->active = group;
  }
  XkbFreeKeyboard(xkb, 0, True);
  return key;
}

}  // namespace vcl
