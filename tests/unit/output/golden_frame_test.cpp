// Whole frames, byte for byte: a table of tick inputs and the exact USB frame each tick gives.
// Each expected frame is written as hex bytes with runs ("00*252" is 252 zero bytes), so a fault
// anywhere in the line (a slot moved, a stale override, an escape too many) shows as a diff.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "output/DmxLine.h"
#include "output/UsbFrame.h"

using namespace orvi;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  std::vector<std::uint8_t> out;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    const std::size_t star = token.find('*');
    const auto value = static_cast<std::uint8_t>(std::stoul(token.substr(0, star), nullptr, 16));
    const std::size_t count = star == std::string::npos ? 1 : std::stoul(token.substr(star + 1));
    out.insert(out.end(), count, value);
  }
  return out;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char buf[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
    out += (i == 0 ? "" : " ") + std::string(buf);
  }
  return out;
}

void SetPicture(TickInputs& in, int k, int slot, std::uint8_t level) {
  in.staticPictures[512 * k + slot] = 1;
  in.staticPictures[512 * k + 256 + slot] = level;
}

// One tick as the output tick runs it: assembly, overrides, recoding, frame.
std::vector<std::uint8_t> TickFrame(DmxLineArray& line, const TickInputs& in) {
  SborDmxStroki(line, in);
  ManualDmx(line, in);
  DmxLineArray sent{};
  Recode(line, in, sent);
  std::vector<std::uint8_t> frame(UsbFrameMax);
  frame.resize(BuildUsbFrame(sent, frame.data()));
  return frame;
}

struct Step {
  const char* what;
  std::function<void(TickInputs&)> change;  // applied to the inputs of the ticks before
  const char* frame;
};

}  // namespace

// One run of ticks: each step changes the inputs and the line carries over from tick to tick.
TEST(GoldenFrames, ATableOfTicksGivesTheseExactFrames) {
  const Step steps[] = {
      {"the empty show", [](TickInputs&) {}, "FF F0 00*513 FF F1 FF FF"},
      {"levels jump: 255 is escaped, F0 and 01 are not",
       [](TickInputs& in) {
         in.sceneLevels[1] = 255;
         in.sceneLevels[2] = 0xF0;
         in.sceneLevels[255] = 1;
       },
       "FF F0 00 FF F7 F0 00*252 01 00*257 FF F1 FF FF"},
      {"channel 3 fades toward 40 by 16 a tick",
       [](TickInputs& in) {
         in.fadeSteps[3] = 16;
         in.sceneLevels[3] = 40;
       },
       "FF F0 00 FF F7 F0 10 00*251 01 00*257 FF F1 FF FF"},
      {"the fade goes on", [](TickInputs&) {}, "FF F0 00 FF F7 F0 20 00*251 01 00*257 FF F1 FF FF"},
      {"and stops at its level", [](TickInputs&) {}, "FF F0 00 FF F7 F0 28 00*251 01 00*257 FF F1 FF FF"},
      {"picture 1 sets the start code and channel 4",
       [](TickInputs& in) {
         SetPicture(in, 0, 0, 7);
         SetPicture(in, 0, 4, 0xFF);
         in.pictureOn[0] = true;
       },
       "FF F0 07 FF F7 F0 28 FF F7 00*250 01 00*257 FF F1 FF FF"},
      {"recoding: slot 1 takes channel 255, slot 255 takes channel 1",
       [](TickInputs& in) {
         in.coderTab[1] = 255;
         in.coderTab[255] = 1;
       },
       "FF F0 07 01 F0 28 FF F7 00*250 FF F7 00*257 FF F1 FF FF"},
      {"blackout darkens all but the M picture, start code included",
       [](TickInputs& in) {
         in.pictureOn[0] = false;
         in.coderTab = IdentityCoderTab();
         SetPicture(in, 15, 10, 0x33);
         in.macrosOut = true;
         in.blackout = true;
       },
       "FF F0 00*10 33 00*502 FF F1 FF FF"},
      {"blackout off: the line was dark, so the fading channel starts again from 0",
       [](TickInputs& in) {
         in.blackout = false;
         in.macrosOut = false;
       },
       "FF F0 00 FF F7 F0 10 00*251 01 00*257 FF F1 FF FF"},
  };
  TickInputs in;
  in.coderTab = IdentityCoderTab();
  in.fadeSteps.fill(255);
  DmxLineArray line{};
  for (const Step& s : steps) {
    s.change(in);
    const std::vector<std::uint8_t> expected = Bytes(s.frame);
    ASSERT_GE(expected.size(), UsbFrameMin) << s.what;
    EXPECT_EQ(Hex(TickFrame(line, in)), Hex(expected)) << s.what;
  }
}
