/*
 * Converts the recoding table to and from its 512-byte file: entries 0..255 go out and come back
 * as little-endian word pairs, while entries above 255 live only in memory. Every path passes
 * through winpath before the sysutils existence check, read or write, and the start-up default
 * picks loading or saving by whether its name is taken.
 */
#include "show/CoderFile.h"

#include "show/ShowFile.h"
#include "sysutils/sysutils.h"
#include "winpath/winpath.h"

namespace orvi {

void SetCoderIdentity(CoderTable& tab) {
  for (std::size_t k = 1; k < tab.size(); ++k) tab[k] = static_cast<std::uint16_t>(k);
}

std::string CoderRowLabel(int value, int slot) {
  return "Канал " + std::to_string(value) + " выводится в канал " + std::to_string(slot);
}

bool CoderFileExists(const std::string& fileName) {
  const auto host = winpath::MapStoredPath(fileName);
  // A path that cannot be mapped counts as missing, with no disk check at all.
  return host && sysutils::FileExists(*host);
}

void LoadCoderFile(CoderTable& tab, const std::string& fileName) {
  // Read whole before any entry changes, so a short file never leaves half a table behind.
  std::array<std::uint8_t, CoderFileBytes> bytes{};
  sysutils::ReadRecords(winpath::HostPathForWrite(fileName), bytes.data(), bytes.size());
  // Low byte first: bytes 0x2C, 0x01 at 2i and 2i + 1 give entry i = 0x012C = 300.
  for (std::size_t i = 0; i < CoderFileEntries; ++i)
    tab[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

DefaultCoderResult LoadOrCreateDefaultCoderFile(CoderTable& tab) {
  if (sysutils::NameTaken(winpath::HostPathForWrite(DefaultCoderFilePath))) {
    LoadCoderFile(tab, DefaultCoderFilePath);
    return DefaultCoderResult::Loaded;
  }
  SaveCoderFile(tab, DefaultCoderFilePath);
  return DefaultCoderResult::Created;
}

void SaveCoderFile(const CoderTable& tab, const std::string& fileName) {
  std::array<std::uint8_t, CoderFileBytes> bytes{};
  for (std::size_t i = 0; i < CoderFileEntries; ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(tab[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(tab[i] >> 8);
  }
  sysutils::WriteFileChecked(winpath::HostPathForWrite(fileName), bytes.data(), bytes.size());
}

}  // namespace orvi
