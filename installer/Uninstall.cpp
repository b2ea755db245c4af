/*
 * Records what an installation wrote and takes it away again. Manifest holds one entry per kind
 * and path, and its text form is tab-separated with percent-encoded fields; SaveManifest merges
 * new entries into the list already on disk. Uninstall walks that list in order and removes a
 * file, link or key line only while it still matches its check. It then handles the MIME database,
 * deletes the list, and tries the recorded folders deepest first.
 */
#include "Uninstall.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "Setup.h"
#include "shell/xdg.h"
#include "winpath/winpath.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

QString Shown(const fs::path& p) { return QFile::decodeName(p.c_str()); }

// SHA-256 of a regular file (never through a link), hex; empty when it cannot be read.
std::string FileHash(const fs::path& p) {
  // O_NOFOLLOW makes a link fail to open, and O_NONBLOCK keeps a FIFO from blocking the open; the
  // fstat test then rejects everything but regular files.
  const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat st{};
  std::string out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buf[1 << 16];
    ssize_t n = 0;
    while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) hash.addData(QByteArrayView(buf, n));
    // Only a read through to end of file gives a hash; a read error leaves the result empty.
    if (n == 0) out = hash.result().toHex().toStdString();
  }
  ::close(fd);
  return out;
}

std::string LinkTarget(const fs::path& p) {
  std::error_code ec;
  const fs::path t = fs::read_symlink(p, ec);
  return ec ? std::string() : t.string();
}

// Percent-encoding keeps tabs and newlines inside a field from breaking the list's separators.
std::string Encode(const std::string& s) {
  return QByteArray::fromStdString(s).toPercentEncoding().toStdString();
}
std::string Decode(const std::string& s) {
  return QByteArray::fromPercentEncoding(QByteArray::fromStdString(s)).toStdString();
}

// Indexed by Written::Kind: File, Link, Folder and KeyLine are written as F, L, D and K.
const char kKinds[] = "FLDK";

// Subfolders that are symbolic links are not descended into, though root itself may be one.
void AddTree(std::set<fs::path>& out, const fs::path& root, int depth) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  out.insert(root);
  if (depth == 0) return;
  for (const auto& e : fs::directory_iterator(root, ec))
    if (e.is_directory(ec) && !e.is_symlink(ec)) AddTree(out, e.path(), depth - 1);
}

void AddChain(std::set<fs::path>& out, fs::path p) {
  std::error_code ec;
  // Walks from p up to the root, whose parent is itself, or until a relative path runs out.
  for (p = p.lexically_normal(); !p.empty(); p = p.parent_path()) {
    if (fs::is_directory(p, ec)) out.insert(p);
    if (p == p.parent_path()) break;
  }
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

// A repeated kind and path keeps its first place and takes only the new check, so a second
// installation adds no duplicate line.
void Manifest::Put(Written w) {
  for (Written& e : entries_)
    if (e.kind == w.kind && e.path == w.path) {
      e.check = std::move(w.check);
      return;
    }
  entries_.push_back(std::move(w));
}

void Manifest::AddWritten(const fs::path& path) {
  struct stat st{};
  // lstat, so a link is recorded with its target and never hashed; other kinds of file add
  // nothing.
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISLNK(st.st_mode)) {
    Put({Written::Link, path, LinkTarget(path)});
  } else if (S_ISREG(st.st_mode)) {
    const std::string hash = FileHash(path);
    // An unreadable file stays out of the list, so the removal never deletes it.
    if (!hash.empty()) Put({Written::File, path, hash});
  }
}

void Manifest::AddFolder(const fs::path& path) { Put({Written::Folder, path, {}}); }

void Manifest::AddKeyLine(const fs::path& file, const std::string& section, const std::string& key,
                          const std::string& value) {
  Put({Written::KeyLine, file, section + "\n" + key + "=" + value});
}

std::string Manifest::Text() const {
  std::string out;
  for (const Written& e : entries_)
    out += std::string(1, kKinds[e.kind]) + "\t" + Encode(e.path.string()) + "\t" + Encode(e.check) + "\n";
  return out;
}

Manifest Manifest::Parse(const std::string& text) {
  Manifest m;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t t1 = line.find('\t');
    const std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    // The first tab must follow a one-letter kind and a second tab must follow the path; other
    // lines, blank ones included, are skipped.
    if (t1 != 1 || t2 == std::string::npos) continue;
    const char* kind = std::strchr(kKinds, line[0]);
    // strchr also matches the terminating null, so a line that starts with a zero byte is rejected
    // here.
    if (!kind || !*kind) continue;
    const std::string path = Decode(line.substr(t1 + 1, t2 - t1 - 1));
    if (path.empty() || path.front() != '/') continue;  // only absolute host paths are ever listed
    m.Put({static_cast<Written::Kind>(kind - kKinds), fs::path(path), Decode(line.substr(t2 + 1))});
  }
  return m;
}

void Manifest::Merge(const Manifest& other) {
  for (const Written& e : other.entries_) Put(e);
}

std::set<fs::path> ExistingFolders() {
  std::set<fs::path> out;
  if (auto base = winpath::ToHost(BaseDir)) AddChain(out, *base);
  const fs::path data = xdg::DataHome(), config = xdg::ConfigHome();
  AddChain(out, data);
  AddChain(out, config);
  for (const char* sub : {"applications", "desktop-directories", "icons", "mime", "orvelina"}) AddTree(out, data / sub, 3);
  AddTree(out, config / "menus", 2);
  if (const char* store = std::getenv("ORVI_REGISTRY"); store && *store) AddChain(out, fs::path(store).parent_path());
  return out;
}

std::vector<fs::path> CreatedFolders(const fs::path& path, const std::set<fs::path>& before) {
  std::vector<fs::path> out;
  // Example: with /h/.local/share in before, /h/.local/share/mime/packages/x.xml gives
  // /h/.local/share/mime/packages, then /h/.local/share/mime; with no ancestor in before, the root
  // is the last folder added.
  for (fs::path p = path.lexically_normal().parent_path(); !p.empty() && !before.count(p); p = p.parent_path()) {
    out.push_back(p);
    if (p == p.parent_path()) break;
  }
  return out;
}

bool SaveManifest(const Manifest& add) {
  const auto file = winpath::ToHost(ManifestFile);
  if (!file) return false;
  Manifest all = Manifest::Parse(xdg::ReadTextFile(*file));
  all.Merge(add);
  return xdg::WriteTextFile(*file, all.Text());
}

bool IsOperatorFile(const fs::path& path) {
  const std::string ext = winpath::FoldComponent(path.extension().string());
  return ext == ".ini" || ext == ".col" || ext == ".ovc" || ext == ".orv";
}

std::string RemoveKeyFileLine(const std::string& text, const std::string& section, const std::string& key,
                              const std::string& value) {
  std::vector<std::string> lines;  // with their line ends, so the others come back byte for byte
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline runs to the text's last byte, so it too is kept whole.
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(pos, end - pos + 1));
    pos = end + 1;
  }
  const std::string header = "[" + section + "]";
  std::size_t sectionAt = lines.size(), hit = lines.size();
  // Once the wanted header is found, the next header ends the search, so only keys of that section
  // match; key and value are compared after trimming.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string b = Trim(lines[i]);
    if (!b.empty() && b[0] == '[') {
      if (sectionAt != lines.size()) break;
      if (b == header) sectionAt = i;
      continue;
    }
    if (sectionAt == lines.size()) continue;
    const std::size_t eq = b.find('=');
    if (eq != std::string::npos && Trim(b.substr(0, eq)) == key && Trim(b.substr(eq + 1)) == value) {
      hit = i;
      break;
    }
  }
  if (hit == lines.size()) return text;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(hit));
  // A section left without keys goes too, with the blank line put before it.
  std::size_t next = sectionAt + 1;
  bool empty = true;
  for (; next < lines.size(); ++next) {
    const std::string b = Trim(lines[next]);
    if (!b.empty() && b[0] == '[') break;
    if (!b.empty() && b[0] != '#') empty = false;
  }
  // The header goes only when the next header or the end follows it at once; a blank or comment
  // line between them keeps it. Example: removing m=n from [A], k=v, a blank line, [B], m=n leaves
  // [A] and k=v.
  if (empty && next == sectionAt + 1) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(sectionAt));
    if (sectionAt > 0 && Trim(lines[sectionAt - 1]).empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(sectionAt - 1));
  }
  std::string out;
  for (const std::string& l : lines) out += l;
  return out;
}

UninstallReport Uninstall() {
  UninstallReport r;
  const auto list = winpath::ToHost(ManifestFile);
  struct stat st{};
  // Through lstat, a list that is a link or a folder is refused like a missing one.
  if (!list || ::lstat(list->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    r.errors = 1;
    r.summary = QString::fromUtf8("Удаление не выполнено: нет списка установки ") +
                (list ? Shown(*list) : QString::fromLatin1(ManifestFile));
    return r;
  }
  const Manifest m = Manifest::Parse(xdg::ReadTextFile(*list));
  const QString kept = QString::fromUtf8(" — изменён после установки, оставлен");
  // True only when the path was unlinked now; a path already gone is neither reported nor counted
  // as an error.
  auto unlinkOne = [&](const fs::path& p) {
    if (::unlink(p.c_str()) == 0) {
      r.removed << Shown(p);
      return true;
    }
    if (errno == ENOENT) return false;
    ++r.errors;
    r.kept << Shown(p) + QString::fromUtf8(" — не удалён: ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
  };
  bool mimePackageGone = false;
  std::vector<fs::path> folders;
  for (const Written& e : m.Entries()) {
    struct stat now{};
    // lstat again, so a recorded file that has since been replaced by a link fails S_ISREG below
    // and is kept as changed.
    const bool there = ::lstat(e.path.c_str(), &now) == 0;
    switch (e.kind) {
      case Written::File:
        if (!there) break;
        if (IsOperatorFile(e.path)) {
          r.kept << Shown(e.path) + QString::fromUtf8(" — файл оператора, оставлен");
        } else if (!S_ISREG(now.st_mode) || FileHash(e.path) != e.check) {
          r.kept << Shown(e.path) + kept;
        } else if (unlinkOne(e.path) && e.path.parent_path().filename() == "packages" &&
                   e.path.parent_path().parent_path() == xdg::DataHome() / "mime") {
          // A package file gone from the MIME data folder means the database is dealt with after
          // the loop.
          mimePackageGone = true;
        }
        break;
      case Written::Link:
        if (!there) break;
        if (S_ISLNK(now.st_mode) && LinkTarget(e.path) == e.check) unlinkOne(e.path);
        else r.kept << Shown(e.path) + kept;
        break;
      case Written::KeyLine: {
        if (!there) break;
        // The section comes before the newline, the key runs to the first '=' after it, and the
        // value is the rest, which may hold more '='.
        const std::size_t nl = e.check.find('\n'), eq = e.check.find('=', nl);
        if (nl == std::string::npos || eq == std::string::npos) break;
        const std::string text = xdg::ReadTextFile(e.path);
        const std::string rest =
            RemoveKeyFileLine(text, e.check.substr(0, nl), e.check.substr(nl + 1, eq - nl - 1), e.check.substr(eq + 1));
        // Unchanged text means the line is no longer there with that value, so nothing is
        // reported.
        if (rest == text) break;
        const QString what = Shown(e.path) + QStringLiteral(": ") + QString::fromStdString(e.check.substr(nl + 1));
        if (Trim(rest).empty() ? ::unlink(e.path.c_str()) == 0 : xdg::WriteTextFile(e.path, rest)) {
          r.removed << what;
        } else {
          ++r.errors;
          r.kept << what + QString::fromUtf8(" — не удалена");
        }
        break;
      }
      case Written::Folder:
        folders.push_back(e.path);
        break;
    }
  }
  if (mimePackageGone) {
    // The MIME database without the type. One that the installation created and that now has no
    // package left holds nothing but what the database program built: it goes as a whole.
    const fs::path mime = xdg::DataHome() / "mime";
    std::error_code ec;
    const bool created = std::find(folders.begin(), folders.end(), mime) != folders.end();
    // The folder is cleared only when the installation created it and packages is missing or
    // empty; otherwise update-mime-database rebuilds it, and a failure there is noted without
    // counting as an error.
    if (created && (!fs::exists(mime / "packages", ec) || fs::is_empty(mime / "packages", ec))) {
      for (const auto& entry : fs::directory_iterator(mime, ec))
        if (entry.path().filename() != "packages") fs::remove_all(entry.path(), ec);
    } else if (xdg::RunProgram({"update-mime-database", mime.string()}) != 0) {
      r.kept << Shown(mime) + QString::fromUtf8(" — база MIME не обновлена (update-mime-database)");
    }
  }
  // The list goes before the folders, so the folder holding it can empty and be removed.
  unlinkOne(*list);
  // The deepest folders first; a folder that still holds something stays.
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    // More path components first, so /a/b/c is tried before /a/b.
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  for (const fs::path& f : folders) {
    // A folder that is not empty is kept without an error, and one already gone is ignored; any
    // other failure counts as an error.
    if (::rmdir(f.c_str()) == 0) {
      r.removed << Shown(f);
    } else if (errno == ENOTEMPTY || errno == EEXIST) {
      r.kept << Shown(f) + QString::fromUtf8(" — папка не пуста, оставлена");
    } else if (errno != ENOENT) {
      ++r.errors;
      r.kept << Shown(f) + QString::fromUtf8(" — не удалена: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
  }
  r.summary = r.errors == 0 ? QString::fromUtf8("Удаление завершено")
                            : QString::fromUtf8("Удаление не выполнено. Ошибок: ") + QString::number(r.errors);
  return r;
}

}  // namespace setup
