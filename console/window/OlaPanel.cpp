/*
 * Links the settings file, the "Опции" page and the OLA output. ApplySettings pushes the stored
 * values to the page and the output; the page's callback saves a new universe and applies it while
 * keeping the stored port; ShowStatus reports each change of the output's status once.
 */
#include "window/OlaPanel.h"

#include <string>
#include <utility>

namespace orvi {

OlaPanel::OlaPanel(OptionsPage& page, OlaOutput& ola, ShowFiles& files, std::function<void(const QString&)> status)
    : page_(page), ola_(ola), files_(files), status_(std::move(status)) {
  // The stored port is kept, so only the universe changes; the pair is saved before the output is
  // reconfigured.
  page_.SetOnOlaChange([this](std::uint16_t universe) {
    const std::uint16_t port = files_.Ola().port;
    files_.SetOla(universe, port);
    ola_.Configure(universe, port);
  });
}

void OlaPanel::ApplySettings() {
  const OlaSettings ola = files_.Ola();
  if (!ola.error.empty()) {
    qWarning("%s", ola.error.c_str());
    status_(QString::fromStdString(ola.error));
  }
  // Universe 0 shows the output as off.
  page_.ShowOla(ola.universe != 0, ola.universe);
  ola_.Configure(ola.universe, ola.port);
}

void OlaPanel::ShowStatus() {
  const OlaStatus status = ola_.Status();
  // The output's change count is compared with the last count shown; shown_ starts at 0, so a
  // status with 0 changes is never shown.
  if (status.changes == shown_) return;
  shown_ = status.changes;
  const std::string text = OlaStatusText(status);
  qInfo("%s", text.c_str());
  page_.ShowOlaStatus(QString::fromStdString(text));
  // Only connected and unreachable states reach the status line; the others go to the page and log
  // only.
  if (status.state == OlaStatus::State::Connected || status.state == OlaStatus::State::Unreachable)
    status_(QString::fromStdString(text));
}

}  // namespace orvi
