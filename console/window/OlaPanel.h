// The OLA output as the operator sets and sees it: the settings file's values applied (a bad one
// said in the status line), the "Опции" page's changes taken at once and remembered, and each
// change of the output's status shown once on the page, in the status line and the log.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "output/OlaOutput.h"
#include "pages/OptionsPage.h"
#include "window/ShowFiles.h"

namespace orvi {

class OlaPanel {
 public:
  // `status` appends a text to the status line.
  OlaPanel(OptionsPage& page, OlaOutput& ola, ShowFiles& files, std::function<void(const QString&)> status);

  // The settings as the settings file gave them, on the page and in the output.
  void ApplySettings();
  // The output's status, when it changed since it was last shown.
  void ShowStatus();

 private:
  OptionsPage& page_;
  OlaOutput& ola_;
  ShowFiles& files_;
  std::function<void(const QString&)> status_;
  std::uint64_t shown_ = 0;  // the status change last shown
};

}  // namespace orvi
