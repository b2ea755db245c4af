// The channel recoding table `CoderTab` and its file (extension "ovc"): the identity reset, the
// run-time row label of the page "DMX coder", and the 512-byte file of entries 0..255.
// Plain C++; the page runs the dialogs, the bars and the refresh.
//
// File format: entry i (i = 0..255) as an unsigned 16-bit little-endian word at bytes 2i, 2i+1;
// exactly 512 bytes, no header. It is read and written as four 128-byte records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "show/ShowMemory.h"

namespace orvi {

using CoderTable = std::array<std::uint16_t, DmxSlots>;  // entries 0..512, one per slot

constexpr std::size_t CoderFileBytes = 512;
constexpr int CoderFileEntries = 256;  // entries 0..255 are in the file

// The default table file, written at start-up when the remembered one is missing.
inline constexpr char DefaultCoderFilePath[] = "C:\\DAWNEX\\ORVELINA\\Orvi43.ovc";
inline constexpr char NoCoderFileStatus[] = "Нет файла кодера";

// Open and save dialogs of the table.
inline constexpr char CoderFileFilter[] = "Файлы перекодировки Orvelina  (*.ovc)|*.ovc";
inline constexpr char CoderFileDefaultExt[] = "*.ovc";

// The table's file names: what Open proposes and loads from, and what Save proposes and the
// settings file remembers (the last table really written, or the one loaded at start-up).
struct CoderFileNames {
  std::string open;
  std::string save;
};

// Entries 1..512 := 1..512; entry 0 (the start-code slot) is kept.
void SetCoderIdentity(CoderTable& tab);

// "Канал " value " выводится в канал " slot, no leading zeros, no trailing blank.
std::string CoderRowLabel(int value, int slot);

// Whether `fileName` (a stored "C:\..." path or a host path) names an existing file.
bool CoderFileExists(const std::string& fileName);

// Reads the first 512 bytes of `fileName` into entries 0..255, every word as it stands; bytes
// beyond 512 are ignored. A missing, unreadable or short file throws sysutils::EInOutError and
// leaves the table unchanged.
void LoadCoderFile(CoderTable& tab, const std::string& fileName);

// The start-up's default table when no remembered one exists: a file standing at
// DefaultCoderFilePath is the operator's and is loaded (a short or unreadable one throws and
// leaves the table unchanged); only when nothing is there is `tab` written to it, creating it.
enum class DefaultCoderResult { Loaded, Created };
DefaultCoderResult LoadOrCreateDefaultCoderFile(CoderTable& tab);

// Writes entries 0..255 as 512 bytes to `fileName`, replacing an existing file only once the new
// one is complete (a write-protected file is refused). Throws sysutils::EInOutError.
void SaveCoderFile(const CoderTable& tab, const std::string& fileName);

}  // namespace orvi
