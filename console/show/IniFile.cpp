#include "show/IniFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <system_error>

#include "show/ShowFile.h"
#include "sysutils/sysutils.h"
#include "winpath/winpath.h"

namespace fs = std::filesystem;

namespace orvi {
namespace {

// Far above any settings file the console writes; a larger file is not one of ours.
constexpr std::size_t MaxIniFileBytes = 1 << 20;

// Code points of the Windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. The one
// unassigned byte, 0x98, maps to U+0098 as the Windows conversion does.
constexpr std::array<std::uint16_t, 64> Cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// A section header "[name]": its trimmed name.
std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

// A "key=value" line (not a comment): its trimmed key.
std::optional<std::string_view> KeyName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(t.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return key;
}

bool SameName(std::string_view a, std::string_view b) { return winpath::SameComponent(a, b); }

// The lines of a section: [header, end) where end is the next header or the end of the file.
struct SectionRange {
  std::size_t header;
  std::size_t end;
};

std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, SectionRange range,
                                   std::string_view key) {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    auto name = KeyName(lines[i]);
    if (name && SameName(*name, key)) return i;
  }
  return std::nullopt;
}

}  // namespace

EIniFileException::EIniFileException(int code, const fs::path& file)
    : sysutils::EInOutError(code, "Unable to write to " + file.string()) {}

EIniFileException::EIniFileException(int code, const fs::path& file, const std::string& reason)
    : sysutils::EInOutError(code, "Unable to write to " + file.string() + " (" + reason + ")") {}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned cp;
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1Fu; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0Fu; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07u; }
    else return false;
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else if (c >= 0xC0) AppendUtf8(out, 0x410u + (c - 0xC0u));
    else AppendUtf8(out, Cp1251High[c - 0x80u]);
  }
  return out;
}

std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > utf8.size() || !IsValidUtf8(utf8.substr(i, len))) return std::nullopt;
    unsigned cp = len == 1 ? c : c & (0xFFu >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    i += len;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp >= 0x410 && cp <= 0x44F) {
      out += static_cast<char>(0xC0 + (cp - 0x410));
    } else {
      const auto* hit = std::find(Cp1251High.begin(), Cp1251High.end(), cp);
      if (hit == Cp1251High.end()) return std::nullopt;
      out += static_cast<char>(0x80 + (hit - Cp1251High.begin()));
    }
  }
  return out;
}

IniFile::IniFile(fs::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::string text;
  try {
    text = sysutils::ReadRegularFile(file_, MaxIniFileBytes);
  } catch (const sysutils::EInOutError& e) {
    unreadable_ = true;
    readError_ = e.what();
    return;
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  if (!IsValidUtf8(text)) text = Cp1251ToUtf8(text);

  // CR LF, a lone LF and a lone CR all end a line, so no line (and no value) holds a line break.
  // A NUL ends the line's text: what follows it on that line is neither read nor written back.
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (const auto nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
    std::size_t next = end + 1;
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++next;
      if (lines_.empty()) crlf_ = true;
    }
    lines_.push_back(std::move(line));
    start = next;
  }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  auto range = FindSection(lines_, section);
  if (!range) return std::string(def);
  auto at = FindKey(lines_, *range, key);
  if (!at) return std::string(def);
  std::string_view line = lines_[*at];
  return std::string(Trim(line.substr(line.find('=') + 1)));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // As on reading, a NUL ends the value.
  value = value.substr(0, value.find('\0'));
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    refused_.push_back(std::string(section) + "/" + std::string(key));
    return;
  }
  auto range = FindSection(lines_, section);
  if (!range) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + std::string(value));
    return;
  }
  if (auto at = FindKey(lines_, *range, key)) {
    // Keep the key's own spelling where it stands.
    lines_[*at] = std::string(*KeyName(lines_[*at])) + "=" + std::string(value);
    return;
  }
  // After the last non-blank line of the section, so the blank line before the next one stays.
  std::size_t insertAt = range->end;
  while (insertAt > range->header + 1 && Trim(lines_[insertAt - 1]).empty()) --insertAt;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                std::string(key) + "=" + std::string(value));
}

void IniFile::UpdateFile() const {
  // A file that could not be read keeps its content; what is no file at all (a FIFO, a folder, a
  // device) the write below refuses, saying what stands there.
  if (unreadable_ && sysutils::FileExists(file_)) throw EIniFileException(5, file_);
  const char* eol = crlf_ ? "\r\n" : "\n";
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += eol;
  }
  try {
    sysutils::WriteFileChecked(file_, text.data(), text.size());
  } catch (const sysutils::EInOutError& e) {
    if (e.Reason().empty()) throw EIniFileException(e.Code(), file_);
    throw EIniFileException(e.Code(), file_, e.Reason());
  }
  if (!refused_.empty()) {
    std::string keys;
    for (const auto& k : refused_) keys += (keys.empty() ? "" : ", ") + k;
    throw EIniFileException(5, file_, "a line break in the value of " + keys);
  }
}

}  // namespace orvi
