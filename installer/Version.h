// The version resource of orvisetup. ELF programs have no version resource: the
// values are the application's name and version, and are embedded as a string in the program.
#pragma once

namespace setup {
inline constexpr char kFileVersion[] = "1.1.0.1";
inline constexpr char kProductVersion[] = "1.1.0.0";
inline constexpr char kProductName[] = "Setup Orvi";
inline constexpr char kFileDescription[] = "Setup Orvi";
inline constexpr char kComments[] = "Setup";
}  // namespace setup
