// The shell's open action and the window flash, on their own.
#include <gtest/gtest.h>

#include <QWidget>

#include "shell/shellopen.h"
#include "vcl/vcl_flash.h"

namespace {

TEST(ShellOpen, InjectedHandlerGetsTheTargetAsItStandsAndNullRestoresTheDesktop) {
  QStringList seen;
  shell::SetOpenHandler([&](const QString& target) {
    seen << target;
    return false;
  });
  const QString odd = "https://example.org/a b?c=\"d\";e&f|g`h`";
  EXPECT_FALSE(shell::ShellOpen(odd));  // the handler's own answer comes back
  EXPECT_EQ(seen, QStringList{odd});

  shell::SetOpenHandler(nullptr);
  // The desktop's opener is back: it refuses what is no URL before anything is started.
  EXPECT_FALSE(shell::ShellOpen("info@example.org"));
  EXPECT_FALSE(shell::ShellOpen(""));
  EXPECT_EQ(seen.size(), 1);
}

TEST(FlashWindow, EachInvertingCallFlipsTheLookOfThatWindowOnly) {
  QWidget a, b;
  auto* child = new QWidget(&a);

  EXPECT_FALSE(vcl::FlashWindow(child, true));  // a child flashes its window; returns the old look
  EXPECT_TRUE(vcl::FlashInverted(&a));
  EXPECT_TRUE(vcl::FlashInverted(child));
  EXPECT_FALSE(vcl::FlashInverted(&b));

  EXPECT_TRUE(vcl::FlashWindow(&a, true));
  EXPECT_FALSE(vcl::FlashInverted(&a));

  vcl::FlashWindow(&a, true);
  EXPECT_TRUE(vcl::FlashWindow(&a, false));  // without inversion: back to the normal look
  EXPECT_FALSE(vcl::FlashInverted(&a));
  EXPECT_FALSE(vcl::FlashWindow(&a, false));
  EXPECT_FALSE(vcl::FlashInverted(&a));

  EXPECT_FALSE(vcl::FlashWindow(nullptr, true));
  EXPECT_FALSE(vcl::FlashInverted(nullptr));
}

}  // namespace
