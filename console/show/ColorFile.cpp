/*
 * Moves the seven display planes of ConsoleState between memory and a 16,384-byte file image
 * through one table of member pointers and offsets, so building and applying share a single
 * layout. Saving builds the image and writes it; loading reads into a local image and applies it,
 * or saves the current planes when nothing stands at the name.
 */
#include "show/ColorFile.h"

#include <algorithm>

#include "show/ShowFile.h"
#include "sysutils/sysutils.h"
#include "winpath/winpath.h"

namespace orvi {
namespace {

using Plane = std::array<std::uint8_t, DisplayPlaneSize>;

// Where each plane lies in the file.
struct PlaceInFile {
  Plane ConsoleState::*plane;
  std::size_t offset;
};
// Each offset plus 512 must stay within ColorFileBytes and no two ranges may overlap, or building
// and applying would clash.
constexpr PlaceInFile ColorFilePlanes[] = {
    {&ConsoleState::NameColorR, 0},     {&ConsoleState::NameColorG, 512},
    {&ConsoleState::NameColorB, 1024},  {&ConsoleState::SplitColorR, 2048},
    {&ConsoleState::SplitColorG, 2560}, {&ConsoleState::SplitColorB, 3072},
    {&ConsoleState::HintImage, 3584},
};

// Entries 0..510 take `value`.
constexpr std::size_t ClearedEntries = 511;
// fill_n over 511 entries leaves index 511 untouched.
void ClearPlane(Plane& plane, std::uint8_t value) { std::fill_n(plane.begin(), ClearedEntries, value); }


}  // namespace

void ClearNameColors(ConsoleState& state) {
  for (Plane* p : {&state.NameColorR, &state.NameColorG, &state.NameColorB}) ClearPlane(*p, 255);
}

void ClearHintImages(ConsoleState& state) { ClearPlane(state.HintImage, NoHintImage); }

void ClearSplitColors(ConsoleState& state, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ClearPlane(state.SplitColorR, r);
  ClearPlane(state.SplitColorG, g);
  ClearPlane(state.SplitColorB, b);
}

ColorFileImage BuildColorFileImage(const ConsoleState& state) {
  // Value-initialised, so the bytes between and after the planes are written as zeros.
  ColorFileImage image{};
  for (const PlaceInFile& p : ColorFilePlanes)
    std::copy((state.*p.plane).begin(), (state.*p.plane).end(), image.begin() + static_cast<std::ptrdiff_t>(p.offset));
  return image;
}

void ApplyColorFileImage(ConsoleState& state, const ColorFileImage& image) {
  for (const PlaceInFile& p : ColorFilePlanes)
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(p.offset), DisplayPlaneSize, (state.*p.plane).begin());
}

void SaveColorEdit(const ConsoleState& state, const std::string& fileName) {
  const ColorFileImage image = BuildColorFileImage(state);
  sysutils::WriteFileChecked(winpath::HostPathForWrite(fileName), image.data(), image.size());
}

ColorLoadResult LoadColorEdit(ConsoleState& state, const std::string& fileName) {
  const std::filesystem::path host = winpath::HostPathForWrite(fileName);
  // Only a missing file is created; anything else at the name is read, so a folder or a FIFO
  // gives the read error and is never replaced.
  if (!sysutils::NameTaken(host)) {
    // The new file holds whatever the planes hold at this moment.
    SaveColorEdit(state, fileName);
    return ColorLoadResult::Created;
  }
  ColorFileImage image{};
  sysutils::ReadRecords(host, image.data(), image.size());
  ApplyColorFileImage(state, image);
  return ColorLoadResult::Loaded;
}

}  // namespace orvi
