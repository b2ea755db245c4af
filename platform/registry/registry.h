// Stand-in for the Windows registry under HKEY_CLASSES_ROOT, shaped like VCL's TRegistry, with the
// desktop projection of file associations.
//
// The store is a small text file of our own in the layout of a REGEDIT4 file: a line "[ROOT\key]"
// per key, then '@="value"' for the default value and '"name"="value"' for named ones (backslash,
// double quote and newline escaped). Key and value names compare case-insensitively. The file is
// $ORVI_REGISTRY when set, else $XDG_DATA_HOME/orvelina/registry/HKEY_CLASSES_ROOT.reg; every change
// rewrites it whole (temporary file, then rename). An operation that cannot read or write the store
// raises ERegistryException with VCL's message.
//
// Projection: whenever a change leaves an association complete (".ext" names a file type whose
// "shell\open\command" has a default value), it is made real for the desktop:
// - $XDG_DATA_HOME/mime/packages/registry-<type>.xml: MIME type application/x-<type>, glob "*.ext";
// - $XDG_DATA_HOME/applications/registry-<type>.desktop: the handler (Exec from the open command,
//   "%1" as %f, TryExec with its program), Icon from "DefaultIcon" (a program's icon is the ".ico"
//   beside it);
// - the icons in $XDG_DATA_HOME/icons/hicolor (apps and mimetypes);
// - the key "application/x-<type>" of [Default Applications] in $XDG_CONFIG_HOME/mimeapps.list,
//   merged without touching the file's other lines;
// - update-mime-database $XDG_DATA_HOME/mime, run with an argument list, never through a shell.
// A failing projection does not fail the registry write; LastProjection() tells what happened.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace registry {

using HKEY = unsigned long;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000UL;

class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Key {
  std::string name;  // full path below the root, as first spelled, e.g. "orvfile\shell\open\command"
  std::vector<std::pair<std::string, std::string>> values;  // "" is the default value
};

// The whole store, keys in the order they were created.
class Store {
 public:
  static std::filesystem::path DefaultFile();
  explicit Store(std::filesystem::path file = DefaultFile()) : file_(std::move(file)) {}

  // Load returns false and leaves the store empty when the file does not exist; throws
  // ERegistryException(message) when it exists but cannot be read.
  bool Load(const std::string& failMessage);
  void Save(const std::string& failMessage) const;  // throws ERegistryException(failMessage)

  Key* Find(const std::string& key);
  const Key* Find(const std::string& key) const;
  Key& Create(const std::string& key);  // also creates the missing parents
  const std::vector<Key>& Keys() const { return keys_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::vector<Key> keys_;
};

class TRegistry {
 public:
  TRegistry() : TRegistry(Store::DefaultFile()) {}
  explicit TRegistry(std::filesystem::path storeFile);

  HKEY RootKey() const { return root_; }
  void SetRootKey(HKEY root) { root_ = root; CloseKey(); }

  // Opens `key` (relative to the root); with canCreate it is created if needed. False when it
  // does not exist and canCreate is false; ERegistryException("Failed to create key ...") when
  // it cannot be created.
  bool OpenKey(const std::string& key, bool canCreate);
  // Creates `key`; true on success, ERegistryException("Failed to create key ...") on failure.
  bool CreateKey(const std::string& key);
  void CloseKey();
  bool KeyExists(const std::string& key);
  const std::string& CurrentPath() const { return current_; }

  // Writes a string value of the open key ("" for the default value); raises
  // ERegistryException("Failed to set data for '<name>'") when it cannot be stored.
  void WriteString(const std::string& name, const std::string& value);
  std::optional<std::string> ReadString(const std::string& name);

 private:
  Store Load(const std::string& failMessage);
  HKEY root_ = HKEY_CLASSES_ROOT;
  std::filesystem::path file_;
  std::string current_;
  bool open_ = false;
};

// Read-back for tests: a value from a store file, nullopt when key or value is absent.
std::optional<std::string> ReadValue(const std::filesystem::path& storeFile, const std::string& key,
                                     const std::string& name = "");

struct ProjectionRecord {
  bool ran = false;
  std::string extension;  // "orv"
  std::string mimeType;   // "application/x-orvfile"
  std::filesystem::path mimePackage, handler, mimeapps;
  std::vector<std::filesystem::path> icons;
  int updateMimeDatabase = -2;  // its exit status; -1 could not run; -2 not run
  std::vector<std::string> problems;
};
const ProjectionRecord& LastProjection();

// Makes every complete association of the store real for the desktop (see above). Called by
// TRegistry after each change; public for tests.
void ProjectAssociations(const Store& store);

// Merges "key=value" into section [section] of a desktop-style key file's text, leaving every
// other line as it was.
std::string MergeKeyFileLine(const std::string& text, const std::string& section, const std::string& key,
                             const std::string& value);

}  // namespace registry
