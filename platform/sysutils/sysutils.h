// File primitives of the console and the installer: the one I/O error type, whole-record reads,
// writes that replace a file only once the new one is complete, existence tests and disk space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sysutils {

// A failing file operation. `Code` follows the platform's I/O error numbers (2 file not found,
// 3 path not found, 5 access denied, 100 read beyond end of file, 101 disk full, 223 file too
// large); what() is the message the error box shows.
class EInOutError : public std::runtime_error {
 public:
  EInOutError(int code, const std::string& message);
  int Code() const { return code_; }
  // Why, where the message says it (`is a folder, not a file`); empty otherwise.
  const std::string& Reason() const { return reason_; }
  // The error `code` for `file`: the platform's message followed by the file's name, and by
  // `reason` where one is given (`File access denied: "/x/show.orv" is a folder, not a file`).
  static EInOutError ForFile(int code, const std::filesystem::path& file, std::string_view reason = {});
  // The error for an errno value, with the platform's message and the file's name.
  static EInOutError FromErrno(int err, const std::filesystem::path& path);

 private:
  int code_;
  std::string reason_;
};

// The platform-style message of an I/O error code.
std::string InOutErrorMessage(int code);
// The same message naming the file: `File not found: "/x/y.col"`.
std::string InOutErrorMessage(int code, const std::filesystem::path& file);

constexpr std::size_t kRecordSize = 128;

// Reads `bytes` bytes (a whole number of 128-byte records) from the start of `path` into `dest`,
// record by record. Only a regular file is read: a folder, FIFO or device is refused (code 5, the
// message saying what stands there) without waiting on it. A missing or unreadable file throws before anything is read; a file that
// ends early throws code 100 after the whole records it had were stored.
void ReadRecords(const std::filesystem::path& path, std::uint8_t* dest, std::size_t bytes);

// The whole content of the regular file `path`; one larger than `maxBytes` is refused (code 223,
// saying so), and folders, FIFOs and devices as ReadRecords refuses them. Throws EInOutError.
std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` bytes to a temporary file and renames it over the file, so the old file stays
// intact unless the new one is complete. A symbolic link is followed to its final target, which
// gets the new bytes while the link stays a link; the temporary file lies in the target's folder,
// is created exclusively and never through a link, and takes the old file's mode (a new file gets
// the usual 0666 less the umask). Anything but a regular file at the target is refused (code 5),
// the message saying what stands there and, through a link, where the link leads. A link in a
// folder that others may write to (sticky or not) is followed only when it belongs to us or to
// the folder's owner, as the kernel's rule for sticky shared folders has it: anyone else could
// have planted it to point the write at a file of ours; any other such link is refused (code 5).
// Throws EInOutError on any failure; the temporary file is then removed.
void WriteFileReplacing(const std::filesystem::path& path, const void* data, std::size_t bytes);

// WriteFileReplacing, first refusing (code 5, access denied) an existing target that is
// write-protected, which a rename would otherwise replace.
void WriteFileChecked(const std::filesystem::path& path, const void* data, std::size_t bytes);

// The size of a regular file, or -1 where there is none.
std::int64_t FileSize(const std::filesystem::path& path);

// A regular file (through links) stands at `path`.
bool FileExists(const std::filesystem::path& path);
// Anything at all (a file, a folder, a FIFO, a device) stands at `path`, through links; a
// dangling link counts as nothing.
bool NameTaken(const std::filesystem::path& path);

// The file-size limit (ulimit -f) makes a write past it fail with EFBIG, reported as "Disk full",
// instead of ending the whole program with SIGXFSZ. The programs call this once at start.
void IgnoreFileSizeSignal();

// Free and total bytes of the file system holding `path`; -1 each where it cannot be queried.
struct DiskSpace {
  std::int64_t free = -1;
  std::int64_t total = -1;
};
DiskSpace QueryDiskSpace(const std::filesystem::path& path);

}  // namespace sysutils
