// Stand-in for the shell's SHFileOperationA, for the one operation the installer uses: FO_COPY of
// a Windows wildcard pattern into a folder, without confirmations, renaming on collision.
//
// Rules:
// - pFrom is a list of NUL-terminated names ended by an empty one. A name without a folder part
//   (the installer's "*.*") is taken relative to the current folder. "*" and "?" match as on
//   Windows, case-insensitively; "*.*" matches every entry, also names without a point.
// - pTo is a Windows path on drive C: (through winpath) or a host path; it is created if missing.
// - Folders are copied recursively; a regular file keeps its permission bits (so the executable
//   bit); a link to a file is copied as the file it names; a link to a folder, or a dangling link,
//   is recreated as a link and never followed.
// - A name that exists at the destination (compared case-insensitively, links included) is never
//   overwritten: the copy goes beside it as "name - Copy.ext", then "name - Copy (2).ext", ...
//   Nothing is ever written through a link at the destination, and the destination root must not be
//   a link. A destination that lies inside the source is skipped, as is anything the copy created.
// - mergeFolders (an addition of ours, off by default): a folder whose name exists at the
//   destination as a folder is not copied beside it; its entries go into that folder, by the same
//   rules (names that exist there are still never overwritten).
// - Between entries and between blocks of a large file the operation calls the progress callback
//   given to SetProgressCallback (the installer dispatches its window events there, at most every
//   few tens of milliseconds, since a dispatch costs far more than copying a small file); a
//   callback returning false aborts the copy.
// - A special file of the source (a FIFO, a device, a socket) is no file to copy: it is skipped,
//   recorded as a Special event, and the copy goes on with the other entries; the result is then
//   kErrorAccessDenied.
// - The result is 0 on success, else an error code: kErrorCancelled after an abort (with
//   fAnyOperationsAborted set), kErrorNoFiles when the pattern matched nothing, or the
//   Win32-style code of the first failure, at which the copy stops. The Failed event names the
//   host path that failed and keeps the system's error number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace shell {

constexpr unsigned FO_MOVE = 0x0001;
constexpr unsigned FO_COPY = 0x0002;
constexpr unsigned FO_DELETE = 0x0003;
constexpr unsigned FO_RENAME = 0x0004;
constexpr std::uint16_t FOF_RENAMEONCOLLISION = 0x0008;
constexpr std::uint16_t FOF_NOCONFIRMATION = 0x0010;

constexpr int kErrorNoFiles = 2;          // ERROR_FILE_NOT_FOUND
constexpr int kErrorAccessDenied = 5;     // ERROR_ACCESS_DENIED
constexpr int kErrorDiskFull = 112;       // ERROR_DISK_FULL
constexpr int kErrorInvalidParameter = 87;
constexpr int kErrorCancelled = 1223;     // ERROR_CANCELLED
constexpr int kErrorUnknown = 0x402;      // DE_ERROR_MAX: an unknown error

struct SHFILEOPSTRUCTA {
  void* hwnd = nullptr;
  unsigned wFunc = 0;
  const char* pFrom = nullptr;
  const char* pTo = nullptr;
  std::uint16_t fFlags = 0;
  bool fAnyOperationsAborted = false;
  void* hNameMappings = nullptr;
  const char* lpszProgressTitle = nullptr;
  bool mergeFolders = false;  // see above
};

// One entry the copy dealt with, in order. For Failed, `source` is the host path that failed
// (of the source or of the destination, as `atDestination` says) and `error` the errno; for
// Special, `source` is the special file and `detail` its kind.
struct CopyEvent {
  enum Kind { File, Folder, Link, Renamed, SkippedDestination, Failed, Aborted, Special } kind;
  std::filesystem::path source;
  std::filesystem::path destination;
  std::string detail;
  int error = 0;
  bool atDestination = false;
};

struct CopyRecord {
  int result = -1;
  bool aborted = false;
  std::filesystem::path sourceFolder;
  std::filesystem::path destination;
  std::vector<CopyEvent> events;
  std::uint64_t bytesCopied = 0;
};

struct CopyProgress {
  std::uint64_t entriesDone = 0;
  std::uint64_t bytesCopied = 0;
  std::filesystem::path current;  // the entry being copied
};

// Called between entries and between 1 MiB blocks; return false to abort.
using ProgressCallback = std::function<bool(const CopyProgress&)>;

// Sets the callback the next operations use (empty: none). Returns the previous one.
ProgressCallback SetProgressCallback(ProgressCallback callback);

int SHFileOperationA(SHFILEOPSTRUCTA* op);

// What the latest SHFileOperationA did: tests read it.
const CopyRecord& LastFileOperation();

// Windows wildcard matching ("*", "?"; case-insensitive; "X.*" also matches "X").
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The name the copy gives an entry that collides with `taken`: "a - Copy.txt", "a - Copy (2).txt".
std::string CollisionName(const std::string& name, bool isFolder, int attempt);

// Why a Failed or Special event failed, in Russian words for the operator's report (UTF-8), e.g.
// "нет места на диске"; empty for the other kinds.
std::string FailureReason(const CopyEvent& event);

// The Failed and Special events of a record, in order.
std::vector<const CopyEvent*> Failures(const CopyRecord& record);

}  // namespace shell
