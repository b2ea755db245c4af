// The desktop projection of complete file associations (see registry.h).
#include <system_error>

#include "shell/icon.h"
#include "registry/registry.h"
#include "winpath/winpath.h"
#include "shell/xdg.h"

namespace fs = std::filesystem;

namespace registry {

namespace {

// DefaultValue prepends this prefix, so callers pass key names relative to the classes root.
const std::string kRoot = "HKEY_CLASSES_ROOT\\";

// Holds the record of the last ProjectOne call that got past its open-command check; a type
// without a command leaves the previous record in place.
ProjectionRecord g_projection;
void SetLastProjection(const ProjectionRecord& r) { g_projection = r; }

std::optional<std::string> DefaultValue(const Store& store, const std::string& key) {
  const Key* k = store.Find(kRoot + key);
  if (!k) return std::nullopt;
  for (const auto& [n, v] : k->values)
    if (n.empty()) return v;
  return std::nullopt;
}

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Program and arguments of a Windows command line; "%1" (quoted or not) and "%L" become the
// field code %f, "%*" is dropped.
struct Command {
  std::vector<std::string> argv;
  bool takesFile = false;
};

// Splits at blanks; a double-quoted word loses its quotes and may contain blanks, and an unclosed
// quote runs to the end. The first word is always the program. Example: `"C:\App\a.exe" "%1" %*`
// gives argv `C:\App\a.exe` with takesFile true.
Command ParseCommand(const std::string& line) {
  Command c;
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      w = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      i = close == std::string::npos ? line.size() : close + 1;
    } else {
      std::size_t end = line.find(' ', i);
      w = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? line.size() : end;
    }
    words.push_back(w);
  }
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > 0 && (words[k] == "%1" || words[k] == "%L" || words[k] == "%l")) {
      c.takesFile = true;
    } else if (k > 0 && words[k] == "%*") {
      continue;
    } else {
      c.argv.push_back(words[k]);
    }
  }
  return c;
}

std::optional<fs::path> HostPath(const std::string& p) {
  if (p.empty()) return std::nullopt;
  return winpath::MapStoredPath(p);
}

// Equal content is skipped only when the file also exists, so a missing file is still written.
// `changed` is set before the write and stays set if it fails; the result is false only when the
// write fails, and the problem is recorded.
bool WriteIfChanged(const fs::path& path, const std::string& content, ProjectionRecord& rec, bool& changed) {
  if (xdg::ReadTextFile(path) == content) {
    std::error_code ec;
    if (fs::exists(path, ec)) return true;
  }
  changed = true;
  if (!xdg::WriteTextFile(path, content)) {
    rec.problems.push_back("cannot write " + path.string());
    return false;
  }
  return true;
}

// Needs the type's shell\open\command. It then writes the icons, a shared-mime-info package, a
// hidden handler entry and the mimeapps.list default, rebuilds the MIME database when needed, and
// stores the record for LastProjection.
void ProjectOne(const Store& store, const std::string& ext, const std::string& type) {
  auto command = DefaultValue(store, type + "\\shell\\open\\command");
  if (!command || command->empty()) return;  // not complete yet

  ProjectionRecord rec;
  rec.ran = true;
  rec.extension = ext;
  const std::string slug = xdg::Slug(type);
  rec.mimeType = "application/x-" + slug;
  const std::string iconName = "application-x-" + slug;
  const std::string handlerId = "registry-" + slug;
  const fs::path data = xdg::DataHome();
  // mimeChanged is set only by the package write, the one change that calls for
  // update-mime-database.
  bool mimeChanged = false, other = false;

  Command cmd = ParseCommand(*command);
  if (cmd.argv.empty()) {
    rec.problems.push_back("empty open command");
    SetLastProjection(rec);
    return;
  }
  const bool onDriveC = winpath::IsWindowsPath(cmd.argv[0]);
  // onDriveC comes from the Windows text; an unmappable program keeps that text as argv[0].
  if (auto exe = HostPath(cmd.argv[0])) cmd.argv[0] = fs::absolute(*exe).string();
  const std::string program = cmd.argv[0];

  // Icons: the DefaultIcon "path,index".
  std::string handlerIcon;
  bool haveMimeIcon = false;
  if (auto iconSpec = DefaultValue(store, type + "\\DefaultIcon")) {
    std::string file = *iconSpec;
    int index = 0;
    // The index follows the last comma. Example: `C:\App\a.exe,2` gives the file `C:\App\a.exe`
    // and index 2; an unparsable index counts as 0, and text without a comma is all file with
    // index 0.
    if (std::size_t comma = file.rfind(','); comma != std::string::npos) {
      try {
        index = std::stoi(file.substr(comma + 1));
      } catch (...) {
        index = 0;
      }
      file = file.substr(0, comma);
    }
    if (auto host = HostPath(file)) {
      if (auto png = shell::ExtractIconPng(*host, index)) {
        const std::string sz = std::to_string(png->size) + "x" + std::to_string(png->size);
        fs::path mimeIcon = data / "icons" / "hicolor" / sz / "mimetypes" / (iconName + ".png");
        fs::path appIcon = data / "icons" / "hicolor" / sz / "apps" / (handlerId + ".png");
        // The same PNG serves as the MIME type's icon and as the handler's icon. Each icon name is
        // used only if its file was written or already held these bytes.
        if (WriteIfChanged(mimeIcon, png->png, rec, other)) {
          rec.icons.push_back(mimeIcon);
          haveMimeIcon = true;
        }
        if (WriteIfChanged(appIcon, png->png, rec, other)) {
          rec.icons.push_back(appIcon);
          handlerIcon = handlerId;
        }
      } else {
        rec.problems.push_back("no PNG icon in " + host->string());
      }
    }
  }

  // The shared-mime-info package.
  const std::string comment = DefaultValue(store, type).value_or("");
  // The type key's own default value is its description; when it is empty or missing, the type
  // name is used here and in the handler's Comment.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + XmlEscape(rec.mimeType) + "\">\n"
      "    <comment>" + XmlEscape(comment.empty() ? type : comment) + "</comment>\n";
  if (haveMimeIcon) xml += "    <icon name=\"" + XmlEscape(iconName) + "\"/>\n";
  xml +=
      "    <glob pattern=\"*." + XmlEscape(ext) + "\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  rec.mimePackage = data / "mime" / "packages" / (handlerId + ".xml");
  WriteIfChanged(rec.mimePackage, xml, rec, mimeChanged);

  // The handler.
  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=" + xdg::EscapeValue(fs::path(program).stem().string()) + "\n"
      "Comment=" + xdg::EscapeValue("Opens " + (comment.empty() ? type : comment) + " (*." + ext + ")") + "\n"
      "Exec=" + xdg::ExecValue(onDriveC ? xdg::OnThisDriveC(cmd.argv) : cmd.argv, cmd.takesFile ? "%f" : "") + "\n"
      // No "Open with" entry for a program that is not there.
      "TryExec=" + xdg::EscapeValue(program) + "\n"
      // The program starts in its own folder.
      "Path=" + xdg::EscapeValue(fs::path(program).parent_path().string()) + "\n";
  if (!handlerIcon.empty()) entry += "Icon=" + handlerIcon + "\n";
  entry +=
      "Terminal=false\n"
      "NoDisplay=true\n"
      "MimeType=" + rec.mimeType + ";\n";
  rec.handler = data / "applications" / (handlerId + ".desktop");
  WriteIfChanged(rec.handler, entry, rec, other);

  // The one default-application key.
  rec.mimeapps = xdg::ConfigHome() / "mimeapps.list";
  std::string list = xdg::ReadTextFile(rec.mimeapps);
  // Only this MIME type's key in [Default Applications] is set; all other lines keep their bytes,
  // apart from a newline added where one is needed.
  std::string merged = MergeKeyFileLine(list, "Default Applications", rec.mimeType, handlerId + ".desktop;");
  if (merged != list || !fs::exists(rec.mimeapps)) WriteIfChanged(rec.mimeapps, merged, rec, other);

  // The MIME database, rebuilt when the package changed or no cache exists yet.
  std::error_code ec;
  // A nonzero result from update-mime-database is kept in the record and also reported as a
  // problem.
  if (mimeChanged || !fs::exists(data / "mime" / "mime.cache", ec))
    rec.updateMimeDatabase = xdg::RunProgram({"update-mime-database", (data / "mime").string()});
  else
    rec.updateMimeDatabase = 0;
  if (rec.updateMimeDatabase != 0) rec.problems.push_back("update-mime-database failed");
  SetLastProjection(rec);
}

}  // namespace

const ProjectionRecord& LastProjection() { return g_projection; }

// Example: the key `HKEY_CLASSES_ROOT\.abc` with default value `AbcFile` projects extension `abc`
// as type `AbcFile`. Only direct subkeys whose name is a dot followed by at least one character
// count, and types with an empty default are skipped.
void ProjectAssociations(const Store& store) {
  for (const Key& k : store.Keys()) {
    if (k.name.size() <= kRoot.size() || !winpath::SameComponent(k.name.substr(0, kRoot.size()), kRoot)) continue;
    const std::string rel = k.name.substr(kRoot.size());
    if (rel.size() < 2 || rel[0] != '.' || rel.find('\\') != std::string::npos) continue;
    auto type = DefaultValue(store, rel);
    if (!type || type->empty()) continue;
    ProjectOne(store, rel.substr(1), *type);
  }
}

// Replaces an existing key line in the first matching section, or else inserts the line after that
// section's last key. A missing section is appended at the end after a blank line. Lines are
// compared trimmed, '#' lines are ignored, and the key must match exactly.
std::string MergeKeyFileLine(const std::string& text, const std::string& section, const std::string& key,
                             const std::string& value) {
  // Split keeping the line ends, so untouched lines come back byte for byte.
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(pos, end - pos + 1));
    pos = end + 1;
  }
  auto body = [](const std::string& l) {
    std::string b = l;
    while (!b.empty() && (b.back() == '\n' || b.back() == '\r')) b.pop_back();
    return b;
  };
  auto trim = [](std::string s) {
    std::size_t a = s.find_first_not_of(" \t");
    std::size_t z = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, z - a + 1);
  };
  const std::string newLine = key + "=" + value + "\n";
  const std::string header = "[" + section + "]";
  std::size_t sectionAt = lines.size(), lastKey = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string b = trim(body(lines[i]));
    if (!b.empty() && b[0] == '[') {
      // The next header ends the search once our section has been seen, so later sections with the
      // same name are never examined.
      if (sectionAt != lines.size()) break;  // past our section
      if (b == header) {
        sectionAt = i;
        lastKey = i;
      }
      continue;
    }
    if (sectionAt == lines.size()) continue;
    if (!b.empty() && b[0] != '#') {
      lastKey = i;
      std::size_t eq = b.find('=');
      if (eq != std::string::npos && trim(b.substr(0, eq)) == key) {
        lines[i] = newLine;
        std::string out;
        for (const auto& l : lines) out += l;
        return out;
      }
    }
  }
  std::string out;
  if (sectionAt == lines.size()) {
    out = text;
    if (!out.empty() && out.back() != '\n') out += '\n';
    // Example: "a=1" without a newline becomes "a=1\n\n[Default Applications]\n" followed by the
    // new line; empty text gives only the header and the line.
    if (!out.empty()) out += '\n';
    return out + header + "\n" + newLine;
  }
  // The line the new one follows gets a newline when it was the file's unterminated last line.
  if (!lines[lastKey].empty() && lines[lastKey].back() != '\n') lines[lastKey] += '\n';
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey) + 1, newLine);
  for (const auto& l : lines) out += l;
  return out;
}

}  // namespace registry
