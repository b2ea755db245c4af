// The libftdi1 backend: the paths this machine can run without an FTDI interface attached (or
// without any USB access). What its statuses do to the link is tested with the link.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "d2xx/ftd2xx.h"

namespace {

class RealBackend : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (GetParam() == nullptr) {
      unsetenv("ORVI_D2XX_SIM");
    } else {
      setenv("ORVI_D2XX_SIM", GetParam(), 1);
    }
  }
  void TearDown() override { unsetenv("ORVI_D2XX_SIM"); }
};

// An empty ORVI_D2XX_SIM selects the real backend as an unset one does.
INSTANTIATE_TEST_SUITE_P(Environment, RealBackend, ::testing::Values(nullptr, ""));

TEST_P(RealBackend, WithoutAnInterfaceListsNoneAndOpensNone) {
  DWORD count = 99;
  ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
  if (count != 0) GTEST_SKIP() << "an FTDI interface is attached";
  char text[FT_LIST_TEXT_MAX];
  EXPECT_EQ(FT_ListDevices(reinterpret_cast<PVOID>(std::uintptr_t{0}), text, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER),
            FT_DEVICE_NOT_FOUND);
  FT_HANDLE handle = reinterpret_cast<FT_HANDLE>(std::uintptr_t{1});
  EXPECT_EQ(FT_Open(0, &handle), FT_DEVICE_NOT_FOUND);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(FT_Write(handle, text, 1, &count), FT_INVALID_HANDLE);
}

}  // namespace
