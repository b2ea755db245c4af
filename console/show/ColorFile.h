// The per-channel display planes (name colours, strip colours, hint pictures): their clears and
// the colour file that keeps them between runs. Plain C++; the windows paint the planes.
//
// File format: 16,384 bytes, no header, read and written as 128 records of 128 bytes. Each plane
// holds entries 0..511 in 512 bytes: NameColorR at 0, NameColorG at 512, NameColorB at 1024,
// SplitColorR at 2048, SplitColorG at 2560, SplitColorB at 3072, HintImage at 3584. Bytes
// 1536..2047 and 4096..16383 are written as zeros and ignored when read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "show/ConsoleState.h"

namespace orvi {

constexpr std::size_t ColorFileBytes = 16384;
using ColorFileImage = std::array<std::uint8_t, ColorFileBytes>;

inline constexpr char DefaultColorFilePath[] = "C:\\DAWNEX\\ORVELINA\\Orvi43.col";
inline constexpr char ColorFileMissingStatus[] = "Файл -Color- не найден  ";

// Hint pictures: numbers 0..141 name a picture of the list; any higher number shows none.
constexpr int HintImageCount = 142;
constexpr std::uint8_t NoHintImage = 255;  // what the clear writes

// `ColorSel` when the colour bars edit no channel's name colour.
constexpr int ColorSelNone = 1000;
// Whether `colorSel` names a plane entry, so the bars may write that entry's name colour.
constexpr bool ColorSelNamesEntry(int colorSel) { return colorSel >= 0 && colorSel < DisplayPlaneSize; }

// The clears set entries 0..510 of their planes (entry 511 keeps its value).
void ClearNameColors(ConsoleState& state);  // white name boxes
void ClearHintImages(ConsoleState& state);  // no picture
void ClearSplitColors(ConsoleState& state, std::uint8_t r, std::uint8_t g, std::uint8_t b);

ColorFileImage BuildColorFileImage(const ConsoleState& state);
void ApplyColorFileImage(ConsoleState& state, const ColorFileImage& image);

// Writes the planes to `fileName` (a "C:\..." or host path), replacing an existing file only
// once the new one is complete; a write-protected file is refused. Throws sysutils::EInOutError.
void SaveColorEdit(const ConsoleState& state, const std::string& fileName);

enum class ColorLoadResult { Loaded, Created };
// An existing file is read whole and only then sets the planes; a short or unreadable one
// throws sysutils::EInOutError and leaves them as they were. A missing file is created from the
// current planes (Created; the caller reports it).
ColorLoadResult LoadColorEdit(ConsoleState& state, const std::string& fileName);

}  // namespace orvi
