#include "winpath/winpath.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "sysutils/sysutils.h"

namespace fs = std::filesystem;

namespace winpath {
namespace {

// Lower-cases ASCII letters and the Cyrillic block (U+0400..U+042F) of a UTF-8 text.
std::string FoldCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c == 0xD0 || c == 0xD1) && i + 1 < s.size()) {
      unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      if (cp >= 0x410 && cp <= 0x42F) cp += 0x20;        // А..Я -> а..я
      else if (cp >= 0x400 && cp <= 0x40F) cp += 0x50;   // Ѐ..Џ (Ё) -> ѐ..џ (ё)
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}

}  // namespace

bool SameComponent(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

std::string FoldComponent(std::string_view component) { return FoldCase(component); }

namespace {

// The working folder the program was started from, taken at the first look-up of drive C and
// kept: a relative ORVI_DRIVE_C means the same folder for the whole run, whatever folder the
// program is in later. Empty when it cannot be read.
const fs::path& StartFolder() {
  static const fs::path start = [] {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path() : cwd;
  }();
  return start;
}

}  // namespace

fs::path DriveC() {
  if (const char* d = std::getenv("ORVI_DRIVE_C"); d && *d) {
    const fs::path drive(d);
    if (drive.is_relative() && !StartFolder().empty()) return (StartFolder() / drive).lexically_normal();
    return drive;
  }
  std::string data = EnvOr("XDG_DATA_HOME", "");
  if (data.empty()) data = EnvOr("HOME", "/tmp") + "/.local/share";
  return fs::path(data) / "orvelina" / "drive_c";
}

bool IsWindowsPath(std::string_view p) {
  if (p.size() >= 2 && p[1] == ':' &&
      ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')))
    return true;
  return p.size() >= 2 && p[0] == '\\' && p[1] == '\\';
}

std::optional<fs::path> ToHost(std::string_view w) {
  if (w.size() < 2 || w[1] != ':' || (w[0] != 'C' && w[0] != 'c')) return std::nullopt;
  std::string_view rest = w.substr(2);
  if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') return std::nullopt;  // "C:x" is relative

  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '\\' || rest[i] == '/') {
      std::string_view part = rest.substr(start, i - start);
      if (part == "..") return std::nullopt;
      if (!part.empty() && part != ".") parts.push_back(part);
      start = i + 1;
    }
  }

  fs::path host = DriveC();
  bool existing = true;  // while the path so far exists, look for a case-insensitive match
  for (std::string_view part : parts) {
    fs::path next = host / std::string(part);
    std::error_code ec;
    if (existing && !fs::exists(next, ec) && fs::is_directory(host, ec)) {
      std::string want = FoldCase(part);
      for (const auto& entry : fs::directory_iterator(host, ec)) {
        if (FoldCase(entry.path().filename().string()) == want) {
          next = entry.path();
          break;
        }
      }
    }
    existing = existing && fs::exists(next, ec);
    host = next;
  }
  return host;
}

std::string_view DriveFormTail(std::string_view p) {
  for (size_t i = 0; i + 2 < p.size(); ++i) {
    const bool componentStart = i == 0 || p[i - 1] == '/';
    const char c = p[i];
    if (componentStart && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && p[i + 1] == ':' && p[i + 2] == '\\')
      return p.substr(i);
  }
  return {};
}

std::optional<fs::path> MapStoredPath(std::string_view stored) {
  if (stored.empty()) return std::nullopt;
  if (IsWindowsPath(stored)) return ToHost(stored);
  // No file is ever named after a drive: such a name is the file on that drive.
  if (const std::string_view tail = DriveFormTail(stored); !tail.empty()) return ToHost(tail);
  return fs::path{std::string(stored)};
}

std::string FileNamePart(std::string_view path) {
  const auto cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

fs::path HostPathForWrite(const std::string& fileName) {
  auto host = MapStoredPath(fileName);
  if (!host) throw sysutils::EInOutError::ForFile(3, fileName);
  return *host;
}

}  // namespace winpath
