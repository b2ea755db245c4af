// Windows-style "C:\..." paths mapped onto the host file system.
//
// Drive C: is the folder named by ORVI_DRIVE_C, by default $XDG_DATA_HOME/orvelina/drive_c
// ($XDG_DATA_HOME defaults to ~/.local/share). A relative ORVI_DRIVE_C is taken against the
// working folder the program was started from (read once, at the first look-up). Each component of a mapped path is matched
// case-insensitively against what exists, so "C:\DAWNEX\ORVELINA" finds "Dawnex/Orvelina";
// a component that does not exist keeps its spelling. ".." is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace winpath {

// The host folder that stands for drive C: (it need not exist).
std::filesystem::path DriveC();

// True for "C:\..." and "C:/..." (any drive letter) and for "\\..." UNC-like names.
bool IsWindowsPath(std::string_view path);

// Maps a Windows path on drive C: to a host path. nullopt for another drive, a relative path,
// a ".." component, or text that is not a Windows path.
std::optional<std::filesystem::path> ToHost(std::string_view windowsPath);

// A path as stored by the console (settings file, dialogs): Windows paths map through ToHost,
// host paths are taken as they are, except one that ends in a drive form (DriveFormTail), which
// stands for that name on drive C. nullopt where ToHost refuses, and for an empty text.
std::optional<std::filesystem::path> MapStoredPath(std::string_view stored);

// The "X:\..." name at the end of a host path where a file dialog took a typed drive name for a
// file name in its folder ("/home/op/C:\Shows\a.orv" gives "C:\Shows\a.orv"): the text from
// the first component that starts with a letter, ':' and '\'. Empty where there is none.
std::string_view DriveFormTail(std::string_view hostPath);

// Case-insensitive comparison of two path components (ASCII and Cyrillic letters folded).
bool SameComponent(std::string_view a, std::string_view b);

// The folded form SameComponent compares: equal for two components it takes as the same.
std::string FoldComponent(std::string_view component);

// The name part of a path: the text after its last "\", "/" or ":".
std::string FileNamePart(std::string_view path);

// A stored or chosen file name as a host path, as MapStoredPath maps it; a name that cannot be
// mapped onto drive C fails with sysutils::EInOutError 3 ("path not found").
std::filesystem::path HostPathForWrite(const std::string& fileName);

}  // namespace winpath
