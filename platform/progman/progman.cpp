/*
 * Parses Program Manager macro texts into bracketed commands and carries them out as freedesktop
 * files. ExecuteMacro logs the text, ParseMacro splits it, and Run dispatches each command in
 * order, stopping at the first one that fails. CreateGroup and ShowGroup set currentGroup_, which
 * AddItem and DeleteItem need, so a group command must come first, in the same macro or an earlier
 * one.
 */
#include "progman/progman.h"

#include <optional>
#include <system_error>

#include "shell/icon.h"
#include "winpath/winpath.h"
#include "shell/xdg.h"

namespace fs = std::filesystem;

namespace progman {
namespace {

std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

// Argument text: blanks around it dropped, one pair of enclosing double quotes removed.
std::string Unquote(std::string_view s) {
  std::string t = Trim(s);
  // Example: `  "My Group" ` becomes `My Group`; a lone `"` stays as it is, because the check
  // needs at least two characters.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
    // 11110xxx four. Continuation bytes and 0xF8 and above give 0 and make the text invalid.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Names for the desktop: UTF-8 as it is; other bytes are taken as Windows-1251 (the Program
// Manager's code page for Russian); control characters become blanks.
std::string ToUtf8(std::string_view s) {
  std::string out;
  // The choice is made once for the whole text: a name that is all valid UTF-8 passes through
  // unchanged, while one stray byte makes every high byte be read as Windows-1251.
  bool utf8 = ValidUtf8(s);
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (utf8 || c < 0x80) {
      out += ch;
    } else {
      // 0xC0..0xFF map to U+0410..U+044F, and 0xA8 and 0xB8 map to U+0401 and U+0451; any other
      // high byte becomes '?'. Example: 0xC1 gives U+0411, written as bytes 0xD0 0x91.
      unsigned cp = c >= 0xC0 ? 0x410 + (c - 0xC0) : c == 0xA8 ? 0x401 : c == 0xB8 ? 0x451 : '?';
      if (cp < 0x80) {
        out += static_cast<char>(cp);
      } else {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
  }
  return out;
}

std::string Arg(const Command& c, std::size_t i) { return i < c.args.size() ? Unquote(c.args[i]) : std::string(); }

std::optional<fs::path> HostPath(const std::string& p) {
  if (p.empty()) return std::nullopt;
  return winpath::MapStoredPath(p);
}

// The program and its arguments from a command line: a quoted program, a line that is one existing
// path, or the text up to the first blank.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> parts;
  std::string rest;
  if (!line.empty() && line[0] == '"') {
    std::size_t close = line.find('"', 1);
    // Without a closing quote, the program is the rest of the line and there are no arguments.
    parts.push_back(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    if (close != std::string::npos) rest = line.substr(close + 1);
  } else {
    auto whole = HostPath(line);
    std::error_code ec;
    std::size_t blank = line.find(' ');
    // A line with blanks that names an existing file as a whole stays one part, so an unquoted
    // program path containing spaces is kept together. Otherwise the first blank separates the
    // program from its arguments: `notepad.exe a.txt` gives `notepad.exe` and `a.txt`.
    if (blank == std::string::npos || (whole && fs::exists(*whole, ec))) {
      parts.push_back(line);
    } else {
      parts.push_back(line.substr(0, blank));
      rest = line.substr(blank + 1);
    }
  }
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    if (i >= rest.size()) break;
    std::size_t j = rest.find(' ', i);
    parts.push_back(rest.substr(i, j == std::string::npos ? std::string::npos : j - i));
    i = j == std::string::npos ? rest.size() : j;
  }
  return parts;
}

}  // namespace

// Fails on empty or blank-only text, on text outside brackets, on an unclosed argument list, or on
// an empty command name; out may keep the commands parsed before the failure.
bool ParseMacro(std::string_view m, std::vector<Command>& out) {
  out.clear();
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < m.size() && (m[i] == ' ' || m[i] == '\t' || m[i] == '\r' || m[i] == '\n')) ++i;
  };
  skipBlanks();
  if (i == m.size()) return false;
  while (i < m.size()) {
    if (m[i] != '[') return false;
    ++i;
    Command c;
    while (i < m.size() && m[i] != '(' && m[i] != ']') c.name += m[i++];
    c.name = Trim(c.name);
    if (i < m.size() && m[i] == '(') {
      ++i;
      std::string arg;
      bool quoted = false, closed = false;
      for (; i < m.size(); ++i) {
        char ch = m[i];
        // Quotes toggle the quoted state but stay in the argument, so commas and parentheses
        // inside them are plain text; Arg later removes one enclosing pair. Example:
        // `[AddItem("a,b",X)]` gives the args `"a,b"` and `X`.
        if (ch == '"') quoted = !quoted;
        if (!quoted && ch == ',') {
          c.args.push_back(arg);
          arg.clear();
        } else if (!quoted && ch == ')') {
          c.args.push_back(arg);
          closed = true;
          ++i;
          break;
        } else {
          arg += ch;
        }
      }
      if (!closed) return false;
      while (i < m.size() && m[i] == ' ') ++i;
    }
    if (i >= m.size() || m[i] != ']' || c.name.empty()) return false;
    ++i;
    out.push_back(std::move(c));
    skipBlanks();
  }
  return true;
}

ProgramManager::ProgramManager() : ProgramManager(xdg::DataHome(), xdg::ConfigHome()) {}

ProgramManager::ProgramManager(fs::path dataHome, fs::path configHome)
    : dataHome_(std::move(dataHome)), configHome_(std::move(configHome)) {}

void ProgramManager::Serve(dde::Bus& bus) { bus.Register("PROGMAN", "PROGMAN", this); }

fs::path ProgramManager::LogFile() const { return dataHome_ / "orvelina" / "progman.log"; }

fs::path ProgramManager::DirectoryFile(std::string_view group) const {
  return dataHome_ / "desktop-directories" / ("progman-" + xdg::Slug(ToUtf8(group)) + ".directory");
}

fs::path ProgramManager::MenuFile(std::string_view group) const {
  return configHome_ / "menus" / "applications-merged" / ("progman-" + xdg::Slug(ToUtf8(group)) + ".menu");
}

fs::path ProgramManager::DesktopFile(std::string_view group, std::string_view item) const {
  return dataHome_ / "applications" / ("progman-" + xdg::Slug(ToUtf8(group)) + "-" + xdg::Slug(ToUtf8(item)) + ".desktop");
}

// Reads the records ExecuteMacro appends: a decimal count, a blank, that many bytes, then one byte
// skipped without being checked. A bad count or a record running past the end stops the reading
// and keeps the earlier records. Example: "5 [A()]\n" gives "[A()]".
std::vector<std::string> ProgramManager::ReadLog(const fs::path& logFile) {
  std::vector<std::string> out;
  std::string all = xdg::ReadTextFile(logFile);
  std::size_t i = 0;
  while (i < all.size()) {
    std::size_t blank = all.find(' ', i);
    if (blank == std::string::npos) break;
    std::size_t n = 0;
    try {
      n = std::stoul(all.substr(i, blank - i));
    } catch (...) {
      break;
    }
    if (blank + 1 + n > all.size()) break;
    out.push_back(all.substr(blank + 1, n));
    i = blank + 1 + n + 1;
  }
  return out;
}

bool ProgramManager::ExecuteMacro(std::string_view macro) {
  // Every macro is logged before parsing, so rejected ones are logged too. The log file is read
  // whole and rewritten with the new record appended.
  log_.emplace_back(macro);
  std::string log = xdg::ReadTextFile(LogFile());
  log += std::to_string(macro.size()) + " " + std::string(macro) + "\n";
  xdg::WriteTextFile(LogFile(), log);

  std::vector<Command> commands;
  if (!ParseMacro(macro, commands)) return false;
  // The first failing command ends the macro, and the files written by the commands before it stay
  // in place.
  for (const Command& c : commands)
    if (!Run(c)) return false;
  return true;
}

bool ProgramManager::Run(const Command& c) {
  // Names compare through winpath::SameComponent, the comparison the bus uses for service names.
  // An unknown name fails the macro.
  auto is = [&](const char* n) { return winpath::SameComponent(c.name, n); };
  if (is("CreateGroup")) return CreateGroup(c);
  if (is("ShowGroup")) return ShowGroup(c);
  if (is("AddItem")) return AddItem(c);
  if (is("DeleteItem")) return DeleteItem(c);
  return false;
}

bool ProgramManager::CreateGroup(const Command& c) {
  const std::string group = ToUtf8(Arg(c, 0));
  if (group.empty()) return false;
  const std::string slug = xdg::Slug(group);
  std::string directory =
      "[Desktop Entry]\n"
      "Type=Directory\n"
      "Name=" + xdg::EscapeValue(group) + "\n"
      "Icon=folder\n";
  std::string menu =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
      "<Menu>\n"
      "  <Name>Applications</Name>\n"
      "  <Menu>\n"
      "    <Name>progman-" + slug + "</Name>\n"
      "    <Directory>progman-" + slug + ".directory</Directory>\n"
      "    <Include>\n"
      "      <Category>X-Progman-" + slug + "</Category>\n"
      "    </Include>\n"
      "  </Menu>\n"
      "</Menu>\n";
  // The directory entry is written first; if writing the menu file then fails, the group is not
  // made current.
  if (!xdg::WriteTextFile(DirectoryFile(group), directory)) return false;
  if (!xdg::WriteTextFile(MenuFile(group), menu)) return false;
  currentGroup_ = group;
  return true;
}

bool ProgramManager::ShowGroup(const Command& c) {
  const std::string group = ToUtf8(Arg(c, 0));
  std::error_code ec;
  if (group.empty() || !fs::exists(DirectoryFile(group), ec)) return false;
  currentGroup_ = group;
  return true;
}

bool ProgramManager::AddItem(const Command& c) {
  if (currentGroup_.empty()) return false;
  const std::string commandLine = Arg(c, 0);
  if (commandLine.empty()) return false;
  std::vector<std::string> argv = SplitCommandLine(commandLine);
  auto program = HostPath(argv[0]);
  if (!program) return false;
  // A non-empty line always splits into at least one part, so argv[0] exists. onDriveC is taken
  // from the Windows text before argv[0] is replaced by the absolute host path.
  const bool onDriveC = winpath::IsWindowsPath(argv[0]);
  argv[0] = fs::absolute(*program).string();
  const std::string programFile = argv[0];

  std::string name = ToUtf8(Arg(c, 1));
  // Without a name argument, the item is named after the program file without its extension.
  if (name.empty()) name = ToUtf8(fs::path(program->filename()).stem().string());
  const std::string slugGroup = xdg::Slug(currentGroup_);
  const std::string id = "progman-" + slugGroup + "-" + xdg::Slug(name);

  std::string icon;
  std::string iconPath = Arg(c, 2);
  int iconIndex = 0;
  try {
    iconIndex = std::stoi(Arg(c, 3).empty() ? "0" : Arg(c, 3));
  } catch (...) {
    iconIndex = 0;
  }
  // The icon comes from the icon argument, or else from the program. An extracted PNG is stored
  // under hicolor/<size>x<size>/apps and named by the item's id; failing that, Icon names the icon
  // file's host path. With no mappable path there is no Icon key.
  auto iconHost = HostPath(iconPath.empty() ? programFile : iconPath);
  if (iconHost) {
    if (auto png = shell::ExtractIconPng(*iconHost, iconIndex)) {
      const std::string sz = std::to_string(png->size);
      fs::path dest = dataHome_ / "icons" / "hicolor" / (sz + "x" + sz) / "apps" / (id + ".png");
      if (xdg::WriteTextFile(dest, png->png)) icon = id;
    }
    if (icon.empty()) icon = iconHost->string();
  }

  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=" + xdg::EscapeValue(name) + "\n"
      "Exec=" + xdg::ExecValue(onDriveC ? xdg::OnThisDriveC(argv) : argv) + "\n"
      // Desktops hide the item while its program is missing (a copy that failed or was aborted).
      "TryExec=" + xdg::EscapeValue(programFile) + "\n";
  if (!icon.empty()) entry += "Icon=" + xdg::EscapeValue(icon) + "\n";
  // Argument 6 is the working folder; arguments 4 and 5 are the x and y positions.
  const std::string workDir = Arg(c, 6);
  if (!workDir.empty()) {
    if (auto dir = HostPath(workDir)) entry += "Path=" + xdg::EscapeValue(fs::absolute(*dir).string()) + "\n";
  }
  entry +=
      "Terminal=false\n"
      // The group's own category for the merged sub-menu, and a main category for the desktops
      // that do not read menu merge files.
      "Categories=Utility;X-Progman-" + slugGroup + ";\n"
      "X-Progman-Group=" + xdg::EscapeValue(currentGroup_) + "\n"
      "X-Progman-Command=" + xdg::EscapeValue(ToUtf8(commandLine)) + "\n";
  // The file name depends only on the group and the item name, so a second AddItem with the same
  // name overwrites the entry.
  return xdg::WriteTextFile(DesktopFile(currentGroup_, name), entry);
}

bool ProgramManager::DeleteItem(const Command& c) {
  if (currentGroup_.empty()) return false;
  std::error_code ec;
  return fs::remove(DesktopFile(currentGroup_, ToUtf8(Arg(c, 0))), ec);
}

}  // namespace progman
