// The settings file "C:\DAWNEX\ORVELINA\Orvi43.ini": the conveyor's 20 show paths, the show held
// last, the recoding-table file used last and the OLA output's universe and port. Read once at
// start, written whole at exit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvi {

inline constexpr char SettingsFilePath[] = "C:\\DAWNEX\\ORVELINA\\Orvi43.ini";
constexpr int KonveyrSlotCount = 20;
constexpr std::uint16_t OlaDefaultPort = 9010;  // olad's own default RPC port

struct SettingsValues {
  // Slot n (1..20) is KonveyrFiles[n - 1]; empty = unassigned.
  std::array<std::string, KonveyrSlotCount> KonveyrFiles;
  std::string LastShowPath;  // "LastFile" / "Path": the show file name held for saving
  std::string CoderPath;     // "LastFile" / "Coder": the recoding-table file
  // "OLA" / "Universe" (1..65535; empty or 0: the OLA output is off) and "Port" (olad's RPC
  // port; empty: OlaDefaultPort), as the file holds them; ParseOlaSettings reads them.
  std::string OlaUniverse;
  std::string OlaPort;
  // Set by ReadIniFile when a settings file exists but could not be read (a folder, a FIFO, no
  // read access): the I/O error naming it. The values are then all empty.
  std::string ReadError;
};

// Reads the settings file; never throws: a missing or unreadable file, section or key gives "";
// an unreadable file also sets ReadError.
// The caller puts LastShowPath into the show open dialog and CoderPath into both recoding-table
// dialogs, then paints the slots with KonveyrStartCaption.
SettingsValues ReadIniFile();

// Writes every key (empty values included) into the settings file, keeping whatever else it holds.
// The file is replaced only by a complete new one. Throws EIniFileException (message
// "Unable to write to <file>") when it cannot be written, e.g. the folder is missing or the file
// is write-protected; the old file then stays as it was. A value holding a line break is not
// written (its key keeps its old value): the rest is written, then the same error is thrown.
void WriteIniFile(const SettingsValues& values);

// The OLA output's settings as numbers. A value that is no number in range leaves the output
// off (universe 0) and gives `error`, a message for the operator that names the key and value.
struct OlaSettings {
  std::uint16_t universe = 0;
  std::uint16_t port = OlaDefaultPort;
  std::string error;
};
OlaSettings ParseOlaSettings(std::string_view universe, std::string_view port);

// The caption the start-up read gives slot `slot` (1..20): its prefix ("Q=" .. "L=", a blank for
// slot 20) and the 8-character short name of `path`, or its empty caption ("Q пусто" ..
// "L пусто", "пусто") when `path` is empty. Assigned slots are navy and bold, empty ones red.
std::string KonveyrStartCaption(int slot, std::string_view path);
// The caption the conveyor gives slot `slot` when a show is assigned to it ("Q=" .. "L=" or a
// blank, then the 7-character short name), and after clearing ("Q (пусто)" .. "(пусто)").
std::string KonveyrAssignedCaption(int slot, std::string_view path);
std::string KonveyrClearedCaption(int slot);

}  // namespace orvi
