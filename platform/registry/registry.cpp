/*
 * Keeps registry keys and their string values in one text file and offers a TRegistry-like
 * interface over it. Store reads the whole file into an ordered list of Key records, finds and
 * creates keys by path (comparing components with winpath::SameComponent), and writes the file
 * back whole. TRegistry holds only the root, the open key's path and whether a key is open, and it
 * reloads the Store on every call, so nothing is cached between calls. A call that changes the
 * store saves it, then passes the new contents to ProjectAssociations. ReadValue reads one value
 * from a given file without a TRegistry.
 */
#include "registry/registry.h"

#include <cstdlib>
#include <system_error>

#include "winpath/winpath.h"
#include "shell/xdg.h"

namespace fs = std::filesystem;

namespace registry {
namespace {

const char kHeader[] = "REGEDIT4 (Orvelina registry stand-in)";

// The root's name is the first component of every stored key path; a root not named here becomes
// "HKEY_" plus its decimal value.
std::string RootName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case 0x80000001UL: return "HKEY_CURRENT_USER";
    case 0x80000002UL: return "HKEY_LOCAL_MACHINE";
    default: return "HKEY_" + std::to_string(root);
  }
}

// "a\\b\" -> "a\b": no empty components, no leading or trailing separator.
std::string NormalizeKey(const std::string& key) {
  std::string out;
  std::size_t i = 0;
  // The loop runs up to i == size so that the last component, which has no separator after it, is
  // taken too.
  while (i <= key.size()) {
    std::size_t j = key.find('\\', i);
    if (j == std::string::npos) j = key.size();
    if (j > i) {
      if (!out.empty()) out += '\\';
      out += key.substr(i, j - i);
    }
    i = j + 1;
  }
  return out;
}

// Only b is normalized; a is used as given. Join("HKEY_CLASSES_ROOT", "") gives the root path
// itself.
std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return NormalizeKey(b);
  if (NormalizeKey(b).empty()) return a;
  return a + "\\" + NormalizeKey(b);
}

bool SameKey(const std::string& a, const std::string& b) { return winpath::SameComponent(a, b); }

// Escaping keeps every value on one line of the file, and Unquote reverses it: a"b is written as
// "a\"b".
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Reads a quoted text starting at s[i] == '"'; i is left after the closing quote.
bool Unquote(const std::string& s, std::size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  out.clear();
  for (++i; i < s.size(); ++i) {
    // Any escaped character other than n stands for itself; a backslash at the very end falls to
    // the plain branch, and the text then ends unclosed.
    if (s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      out += s[i] == 'n' ? '\n' : s[i];
    } else if (s[i] == '"') {
      ++i;
      return true;
    } else {
      out += s[i];
    }
  }
  // No closing quote: the caller skips the line.
  return false;
}

}  // namespace

// ---- Store ----

fs::path Store::DefaultFile() {
  // An empty ORVI_REGISTRY counts as unset.
  if (const char* f = std::getenv("ORVI_REGISTRY"); f && *f) return fs::path(f);
  return xdg::DataHome() / "orvelina" / "registry" / "HKEY_CLASSES_ROOT.reg";
}

// A "[...]" line starts a key, and later value lines belong to it. Lines before the first key,
// such as the header, and lines that are not @=... or "name"=... are skipped without error. A name
// given twice in one key is kept twice.
bool Store::Load(const std::string& failMessage) {
  keys_.clear();
  std::error_code ec;
  auto st = fs::status(file_, ec);
  if (!fs::exists(st)) {
    // A missing store is empty, unless the path cannot even be looked at.
    if (ec && ec != std::errc::no_such_file_or_directory) throw ERegistryException(failMessage);
    return false;
  }
  if (!fs::is_regular_file(st)) throw ERegistryException(failMessage);
  std::string text = xdg::ReadTextFile(file_);
  Key* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      keys_.push_back(Key{line.substr(1, line.size() - 2), {}});
      // push_back may move the vector, but current is reset to the new element right away.
      current = &keys_.back();
      continue;
    }
    if (!current || line.empty()) continue;
    std::string name, value;
    std::size_t i = 0;
    if (line[0] == '@') {
      i = 1;
    } else if (!Unquote(line, i, name)) {
      continue;
    }
    if (i >= line.size() || line[i] != '=') continue;
    ++i;
    if (Unquote(line, i, value)) current->values.emplace_back(name, value);
  }
  return true;
}

void Store::Save(const std::string& failMessage) const {
  std::string text = std::string(kHeader) + "\n";
  for (const Key& k : keys_) {
    text += "\n[" + k.name + "]\n";
    for (const auto& [name, value] : k.values)
      text += (name.empty() ? std::string("@") : Quote(name)) + "=" + Quote(value) + "\n";
  }
  if (!xdg::WriteTextFile(file_, text)) throw ERegistryException(failMessage);
}

// Linear search in creation order; the first key that matches wins.
Key* Store::Find(const std::string& key) {
  for (Key& k : keys_)
    if (SameKey(k.name, key)) return &k;
  return nullptr;
}

const Key* Store::Find(const std::string& key) const {
  for (const Key& k : keys_)
    if (SameKey(k.name, key)) return &k;
  return nullptr;
}

// Walks the path one component at a time and adds each missing prefix, so "HKEY_CLASSES_ROOT\a\b"
// can add up to three keys. The returned reference points into keys_, and a later Create that adds
// keys may invalidate it.
Key& Store::Create(const std::string& key) {
  std::string path;
  Key* k = nullptr;
  for (std::size_t i = 0; i <= key.size();) {
    std::size_t j = key.find('\\', i);
    if (j == std::string::npos) j = key.size();
    path = path.empty() ? key.substr(i, j - i) : path + "\\" + key.substr(i, j - i);
    // If "HKEY_CLASSES_ROOT\OrvFile" is stored, then Create("HKEY_CLASSES_ROOT\orvfile\shell")
    // finds it here, and the new child becomes "HKEY_CLASSES_ROOT\OrvFile\shell".
    k = Find(path);
    if (!k) {
      keys_.push_back(Key{path, {}});
      k = &keys_.back();
    }
    path = k->name;  // keep the stored spelling of the parents
    i = j + 1;
  }
  return *k;
}

// ---- TRegistry ----

TRegistry::TRegistry(fs::path storeFile) : file_(std::move(storeFile)) {}

// The false result for a missing file is dropped: such a store is simply empty. A file that cannot
// be read throws with failMessage.
Store TRegistry::Load(const std::string& failMessage) {
  Store store(file_);
  store.Load(failMessage);
  return store;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  // A leading backslash makes key relative to the root; otherwise it lies below the open key. With
  // "orvfile" open, "shell\open" gives "orvfile\shell\open".
  const std::string rel = Join(key.rfind('\\', 0) == 0 ? std::string() : (open_ ? current_ : std::string()), key);
  const std::string full = Join(RootName(root_), rel);
  const std::string fail = "Failed to create key " + key;
  Store store = Load(fail);
  if (!store.Find(full)) {
    if (!canCreate) return false;
    store.Create(full);
    store.Save(fail);
    ProjectAssociations(store);
  }
  // current_ changes only once the key is known to exist.
  current_ = rel;
  open_ = true;
  return true;
}

bool TRegistry::CreateKey(const std::string& key) {
  // The same rule as in OpenKey, but the open key stays as it was.
  const std::string full = Join(RootName(root_), key.rfind('\\', 0) == 0 || !open_ ? NormalizeKey(key)
                                                                                   : Join(current_, key));
  const std::string fail = "Failed to create key " + key;
  Store store = Load(fail);
  if (!store.Find(full)) {
    store.Create(full);
    store.Save(fail);
    ProjectAssociations(store);
  }
  return true;
}

void TRegistry::CloseKey() {
  current_.clear();
  open_ = false;
}

bool TRegistry::KeyExists(const std::string& key) {
  Store store = Load("Failed to get data for '" + key + "'");
  // Unlike OpenKey, key is always taken from the root, never from the open key.
  return store.Find(Join(RootName(root_), key)) != nullptr;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  const std::string fail = "Failed to set data for '" + name + "'";
  Store store = Load(fail);
  // Create adds the open key if the file no longer has it. With no key open, current_ is empty, so
  // the value goes to the root key itself.
  Key& k = store.Create(Join(RootName(root_), current_));
  bool replaced = false;
  // The first case-insensitive match is replaced in place, so the value keeps its position in the
  // file.
  for (auto& [n, v] : k.values) {
    if (winpath::SameComponent(n, name)) {
      v = value;
      replaced = true;
      break;
    }
  }
  if (!replaced) k.values.emplace_back(name, value);
  store.Save(fail);
  ProjectAssociations(store);
}

std::optional<std::string> TRegistry::ReadString(const std::string& name) {
  Store store = Load("Failed to get data for '" + name + "'");
  const Key* k = store.Find(Join(RootName(root_), current_));
  if (!k) return std::nullopt;
  for (const auto& [n, v] : k->values)
    if (winpath::SameComponent(n, name)) return v;
  return std::nullopt;
}

// Any load failure gives nullopt, and the key is always looked up under HKEY_CLASSES_ROOT.
std::optional<std::string> ReadValue(const fs::path& storeFile, const std::string& key, const std::string& name) {
  Store store(storeFile);
  try {
    store.Load("read");
  } catch (const ERegistryException&) {
    return std::nullopt;
  }
  const Key* k = store.Find(Join(RootName(HKEY_CLASSES_ROOT), key));
  if (!k) return std::nullopt;
  for (const auto& [n, v] : k->values)
    if (winpath::SameComponent(n, name)) return v;
  return std::nullopt;
}

}  // namespace registry
