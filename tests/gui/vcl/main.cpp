// GUI tests run without a display: the offscreen platform, one QApplication for all tests, set up
// as the programs set up theirs.
#include <QApplication>
#include <gtest/gtest.h>

#include "vcl/vcl_app.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::SetUpApplication();  // as the programs set up theirs
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
