#include "vcl/vcl_flash.h"

#include <QApplication>
#include <QVariant>

namespace vcl {

namespace {

// The state travels with the window itself, so it ends with the window.
constexpr const char* kInvertedProperty = "vclFlashInverted";

}  // namespace

bool FlashInverted(const QWidget* widget) {
  return widget && widget->window()->property(kInvertedProperty).toBool();
}

bool FlashWindow(QWidget* widget, bool invert) {
  if (!widget) return false;
  QWidget* window = widget->window();
  const bool was = FlashInverted(window);
  const bool now = invert && !was;
  window->setProperty(kInvertedProperty, now);
  if (now) QApplication::alert(window);
  return was;
}

}  // namespace vcl
