// What an installation wrote, and its removal (orvisetup.exe --uninstall).
//
// The installer keeps a list of everything it wrote in "C:\Dawnex\orvisetup.lst" on its drive C:
// every file with the SHA-256 of the bytes it wrote, every link with its target, every folder it
// created, and the one line it merged into the MIME applications list. A second installation adds
// to the list. The removal takes away exactly that: a file only while it still holds those bytes,
// a link only while it still names that target, a folder only once it is empty, the line only
// while it still says what was written. The operator's files (the settings, colour, recoding and
// autosave files, the shows) are never in the list and are never removed, whatever the list says.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace setup {

inline const char ManifestFile[] = "C:\\Dawnex\\orvisetup.lst";

struct Written {
  enum Kind { File, Link, Folder, KeyLine };
  Kind kind = File;
  std::filesystem::path path;  // host path; for KeyLine the key file
  std::string check;           // File: SHA-256 hex; Link: target; KeyLine: "section\nkey=value"
  bool operator<(const Written& o) const { return kind != o.kind ? kind < o.kind : path < o.path; }
};

class Manifest {
 public:
  // Adds what is now at `path` (a file with its bytes, a link with its target); nothing when
  // neither is there.
  void AddWritten(const std::filesystem::path& path);
  void AddFolder(const std::filesystem::path& path);
  void AddKeyLine(const std::filesystem::path& file, const std::string& section, const std::string& key,
                  const std::string& value);
  const std::vector<Written>& Entries() const { return entries_; }

  // The list's text: one entry a line, the fields percent-encoded (paths may hold any byte).
  std::string Text() const;
  static Manifest Parse(const std::string& text);
  // Adds `other`'s entries; an entry of the same kind and path takes the newer check.
  void Merge(const Manifest& other);

 private:
  void Put(Written w);
  std::vector<Written> entries_;
};

// The folders that exist now where an installation writes (the folders up to drive C's base
// folder, and those under the data and configuration folders that the menu, the MIME type and the
// association use), so that afterwards the folders it created can be told apart.
std::set<std::filesystem::path> ExistingFolders();

// The folders between `path` and the first of its ancestors that existed before (in `before`),
// `path`'s own parent first.
std::vector<std::filesystem::path> CreatedFolders(const std::filesystem::path& path,
                                                  const std::set<std::filesystem::path>& before);

// Reads the list at ManifestFile, adds `add`, writes it back. False when it cannot be written.
bool SaveManifest(const Manifest& add);

// True for a file of the operator's, which the removal never touches: Orvi43.ini, Orvi43.col,
// Orvi43.ovc, Orvi43.orv, and every show (*.orv), also under other names of those kinds.
bool IsOperatorFile(const std::filesystem::path& path);

// "section\nkey=value" merged into a desktop-style key file's text, taken out again; every other
// line stays byte for byte. Unchanged text when that line is not there with that value.
std::string RemoveKeyFileLine(const std::string& text, const std::string& section, const std::string& key,
                              const std::string& value);

struct UninstallReport {
  QStringList removed;  // host paths taken away
  QStringList kept;     // what stays, each with why
  int errors = 0;       // what should have gone and could not
  QString summary;      // the last line: "Удаление завершено" or the error count
};

// Removes what the list on this drive C names, then the list. No list: an error, nothing removed.
UninstallReport Uninstall();

}  // namespace setup
