// The maker's details shown in the About window and used as its link targets: the one place to
// change them.
#pragma once

namespace about {

inline constexpr const char* MakerTownAndPhone = "Orvelina, тел. +0 000 000-00-00";
inline constexpr const char* MakerContact = "Orvelina support";
// The mail link's text; its target is this address behind "mailto:".
inline constexpr const char* MakerEmail = "info@example.org";
// The web link's target; the web label's text ends with it.
inline constexpr const char* MakerWebSite = "https://example.org";

}  // namespace about
