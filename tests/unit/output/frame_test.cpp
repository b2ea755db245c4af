/*
 * Checks BuildUsbFrame, which puts the DmxSlots slots of a line between an FF F0 header and an FF
 * F1 FF FF trailer and sends each FF slot as the pair FF F7. Unframe undoes this, so any line can
 * be compared after a round trip.
 */
#include <gtest/gtest.h>

#include <vector>

#include "output/UsbFrame.h"

using namespace orvi;

namespace {

std::vector<std::uint8_t> Frame(const DmxLineArray& line) {
  // Only the length that BuildUsbFrame returns is kept; the rest of the 0xEE-filled buffer is
  // dropped.
  std::vector<std::uint8_t> out(UsbFrameMax + 16, 0xEE);
  out.resize(BuildUsbFrame(line, out.data()));
  return out;
}

// Reverses the framing; fails the test on any 0xFF outside its pairs.
DmxLineArray Unframe(const std::vector<std::uint8_t>& f) {
  EXPECT_GE(f.size(), UsbFrameMin);
  EXPECT_EQ(f[0], 0xFF);
  EXPECT_EQ(f[1], 0xF0);
  EXPECT_EQ(std::vector<std::uint8_t>(f.end() - 4, f.end()),
            (std::vector<std::uint8_t>{0xFF, 0xF1, 0xFF, 0xFF}));
  DmxLineArray line{};
  std::size_t slot = 0;
  // Reads up to the 4-byte trailer; slots past the line are counted but not stored, so an extra
  // slot fails the count check.
  for (std::size_t i = 2; i < f.size() - 4; ++i) {
    std::uint8_t v = f[i];
    if (v == 0xFF) {
      EXPECT_EQ(f[i + 1], 0xF7) << "at " << i;
      ++i;
    }
    if (slot < line.size()) line[slot] = v;
    ++slot;
  }
  EXPECT_EQ(slot, static_cast<std::size_t>(DmxSlots));
  return line;
}

}  // namespace

TEST(UsbFrame, LengthsAndBytes) {
  DmxLineArray zero{};
  std::vector<std::uint8_t> f = Frame(zero);
  // 519 is 2 header bytes, 513 slots and 4 trailer bytes; each FF slot adds one byte, so one gives
  // 520 and all 513 give 1032.
  ASSERT_EQ(f.size(), 519u);
  EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 2, f.end() - 4), std::vector<std::uint8_t>(513, 0));

  DmxLineArray one{};
  one[1] = 255;
  f = Frame(one);
  ASSERT_EQ(f.size(), 520u);
  EXPECT_EQ(std::vector<std::uint8_t>(f.begin(), f.begin() + 6),
            (std::vector<std::uint8_t>{0xFF, 0xF0, 0x00, 0xFF, 0xF7, 0x00}));

  DmxLineArray full;
  full.fill(255);
  EXPECT_EQ(Frame(full).size(), 1032u);
}

TEST(UsbFrame, EveryLineSurvivesTheEscaping) {
  for (int seed = 0; seed < 8; ++seed) {
    DmxLineArray line;
    for (int i = 0; i < DmxSlots; ++i)
      line[i] = static_cast<std::uint8_t>((i * (seed * 37 + 11) + seed) % 3 == 0 ? 0xFF : i * seed);
    EXPECT_EQ(Unframe(Frame(line)), line) << "seed " << seed;
  }
}
