// Console window tests run under the offscreen platform with scripted dialogs.
#include <QApplication>
#include <gtest/gtest.h>

#include "vcl/vcl_app.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::SetUpApplication();  // as the console sets up its application
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
