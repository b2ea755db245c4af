/*
 * Reads and writes the console's settings file through IniFile as strings: the conveyor slot paths
 * under keys File01, File02 and on, the last show and coder paths, and the OLA universe and port.
 * It also turns the OLA strings into numbers with an error text, and builds the slot captions,
 * which carry a keyboard letter only for slots 1..19.
 */
#include "show/Settings.h"

#include <algorithm>
#include <optional>

#include <cstdio>

#include "show/IniFile.h"
#include "show/ShowFile.h"
#include "winpath/winpath.h"

namespace orvi {
namespace {

constexpr char KonveyrSection[] = "Konveir";
constexpr char LastFileSection[] = "LastFile";
constexpr char PathKey[] = "Path";
constexpr char CoderKey[] = "Coder";
constexpr char OlaSection[] = "OLA";
constexpr char UniverseKey[] = "Universe";
constexpr char PortKey[] = "Port";

// The letters of slots 1..19, in the keyboard map's order; slot 20 has none.
constexpr char SlotLetters[] = "QWERTYUIOPASDFGHJKL";

std::string SlotKey(int slot) {
  char key[8];
  // "%02d" pads to two digits: slot 7 gives "File07", seven characters plus the NUL in the
  // eight-byte buffer.
  std::snprintf(key, sizeof key, "File%02d", slot);
  return key;
}

std::filesystem::path SettingsHostPath() {
  // The fixed path always maps onto drive C.
  return *winpath::ToHost(SettingsFilePath);
}

}  // namespace

SettingsValues ReadIniFile() {
  // Every key defaults to the empty string, so an unreadable file gives all-empty values and
  // ReadError says why.
  const IniFile ini(SettingsHostPath());
  SettingsValues v;
  for (int n = 1; n <= KonveyrSlotCount; ++n)
    v.KonveyrFiles[static_cast<std::size_t>(n - 1)] = ini.ReadString(KonveyrSection, SlotKey(n), "");
  v.LastShowPath = ini.ReadString(LastFileSection, PathKey, "");
  v.CoderPath = ini.ReadString(LastFileSection, CoderKey, "");
  v.OlaUniverse = ini.ReadString(OlaSection, UniverseKey, "");
  v.OlaPort = ini.ReadString(OlaSection, PortKey, "");
  v.ReadError = ini.ReadError();
  return v;
}

void WriteIniFile(const SettingsValues& values) {
  // The existing file is read first, so sections and keys not written here are kept when
  // UpdateFile replaces it.
  IniFile ini(SettingsHostPath());
  for (int n = 1; n <= KonveyrSlotCount; ++n)
    ini.WriteString(KonveyrSection, SlotKey(n), values.KonveyrFiles[static_cast<std::size_t>(n - 1)]);
  ini.WriteString(LastFileSection, PathKey, values.LastShowPath);
  ini.WriteString(LastFileSection, CoderKey, values.CoderPath);
  ini.WriteString(OlaSection, UniverseKey, values.OlaUniverse);
  ini.WriteString(OlaSection, PortKey, values.OlaPort);
  ini.UpdateFile();
}

namespace {

// A whole number in [low, high] with nothing else but blanks around it; `fallback` when empty.
std::optional<long> ReadNumber(std::string_view text, long low, long high, long fallback) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  if (text.empty()) return fallback;
  // More than six digits is refused before the loop, so value stays below 1,000,000; a sign or any
  // other character is refused too, as in "-1".
  if (text.size() > 6) return std::nullopt;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

OlaSettings ParseOlaSettings(std::string_view universe, std::string_view port) {
  OlaSettings s;
  const std::optional<long> u = ReadNumber(universe, 0, 65535, 0);
  // An empty universe means 0 and an empty port means OlaDefaultPort.
  const std::optional<long> p = ReadNumber(port, 1, 65535, OlaDefaultPort);
  if (!u) {
    s.error = "Orvi43.ini, [OLA] Universe=" + std::string(universe) +
              ": нужен номер вселенной от 1 до 65535 (0 - выключено); вывод в OLA выключен";
  } else if (!p) {
    s.error = "Orvi43.ini, [OLA] Port=" + std::string(port) +
              ": нужен порт olad от 1 до 65535; вывод в OLA выключен";
  }
  // The port is kept whenever it parsed, the universe only when both did; when both are bad only
  // the universe's error is reported.
  if (p) s.port = static_cast<std::uint16_t>(*p);
  if (u && p) s.universe = static_cast<std::uint16_t>(*u);
  return s;
}

std::string KonveyrAssignedCaption(int slot, std::string_view path) {
  const bool lettered = slot >= 1 && slot < KonveyrSlotCount;
  // Slot 1 gives "Q=" plus the name shortened to 7; slot 20 gives a blank in place of the letter.
  return (lettered ? std::string(1, SlotLetters[slot - 1]) + "=" : std::string(" ")) + ShortFileName(path, 7);
}

std::string KonveyrClearedCaption(int slot) {
  const bool lettered = slot >= 1 && slot < KonveyrSlotCount;
  return lettered ? std::string(1, SlotLetters[slot - 1]) + " (пусто)" : "(пусто)";
}

std::string KonveyrStartCaption(int slot, std::string_view path) {
  const bool lettered = slot >= 1 && slot < KonveyrSlotCount;
  const std::string letter = lettered ? std::string(1, SlotLetters[slot - 1]) : std::string();
  // An empty slot 1 reads "Q пусто"; a set slot shows 8 name characters, one more than the
  // assigned caption.
  if (path.empty()) return lettered ? letter + " пусто" : "пусто";
  return (lettered ? letter + "=" : " ") + ShortFileName(path, 8);
}

}  // namespace orvi
