#include "show/Settings.h"

#include <algorithm>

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

// The letters of slots 1..19, in the keyboard map's order; slot 20 has none.
constexpr char SlotLetters[] = "QWERTYUIOPASDFGHJKL";

std::string SlotKey(int slot) {
  char key[8];
  std::snprintf(key, sizeof key, "File%02d", slot);
  return key;
}

std::filesystem::path SettingsHostPath() {
  // The fixed path always maps onto drive C.
  return *winpath::ToHost(SettingsFilePath);
}

}  // namespace

SettingsValues ReadIniFile() {
  const IniFile ini(SettingsHostPath());
  SettingsValues v;
  for (int n = 1; n <= KonveyrSlotCount; ++n)
    v.KonveyrFiles[static_cast<std::size_t>(n - 1)] = ini.ReadString(KonveyrSection, SlotKey(n), "");
  v.LastShowPath = ini.ReadString(LastFileSection, PathKey, "");
  v.CoderPath = ini.ReadString(LastFileSection, CoderKey, "");
  v.ReadError = ini.ReadError();
  return v;
}

void WriteIniFile(const SettingsValues& values) {
  IniFile ini(SettingsHostPath());
  for (int n = 1; n <= KonveyrSlotCount; ++n)
    ini.WriteString(KonveyrSection, SlotKey(n), values.KonveyrFiles[static_cast<std::size_t>(n - 1)]);
  ini.WriteString(LastFileSection, PathKey, values.LastShowPath);
  ini.WriteString(LastFileSection, CoderKey, values.CoderPath);
  ini.UpdateFile();
}

std::string KonveyrAssignedCaption(int slot, std::string_view path) {
  const bool lettered = slot >= 1 && slot < KonveyrSlotCount;
  return (lettered ? std::string(1, SlotLetters[slot - 1]) + "=" : std::string(" ")) + ShortFileName(path, 7);
}

std::string KonveyrClearedCaption(int slot) {
  const bool lettered = slot >= 1 && slot < KonveyrSlotCount;
  return lettered ? std::string(1, SlotLetters[slot - 1]) + " (пусто)" : "(пусто)";
}

std::string KonveyrStartCaption(int slot, std::string_view path) {
  const bool lettered = slot >= 1 && slot < KonveyrSlotCount;
  const std::string letter = lettered ? std::string(1, SlotLetters[slot - 1]) : std::string();
  if (path.empty()) return lettered ? letter + " пусто" : "пусто";
  return (lettered ? letter + "=" : " ") + ShortFileName(path, 8);
}

}  // namespace orvi
