// The simulated interface: a folder of plain files stands for the USB bus.
//
//   devices  one device a line, SERIAL<TAB>DESCRIPTION; read at every call that needs it. An open
//            device is gone (its probe, reset and write fail with FT_IO_ERROR) as soon as no line
//            of the file carries its serial any more, which covers the removal of the file.
//   frames   every successful FT_Write appends 8 bytes of monotonic time in ns, 4 bytes of length
//            (both little-endian) and the bytes written.
//   fail     lines "FUNCTION STATUS": while one is present, that call returns that status.
//   calls    one line per call: "<monotonic ns> <function> <status>".
//
// Every record goes out in one write() on an O_APPEND descriptor, so a reader never sees a torn
// or interleaved record.
//
// The 50 ms write path stays cheap: devices and fail are stat()ed at every call and read again
// only when the file is not the one last read (device, inode, size, mtime, ctime), and frames and
// calls stay open while their name still leads to the open file. A file changed within the
// timestamps' granularity of its last read could look unchanged, so its text is trusted only
// once its ctime lies well before the read; until then every call reads it again.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

#include "d2xx/backends.h"

namespace d2xx {

namespace {

std::uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// Reads the whole of `fd` into `out`.
void ReadAll(int fd, std::string& out) {
  out.clear();
  char chunk[4096];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(chunk, static_cast<size_t>(n));
  }
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// How long after a file's last change its text may still change without a new timestamp: more
// than a second covers file systems that keep whole seconds.
constexpr time_t kTimestampSlackSeconds = 2;

}  // namespace

namespace sim {

// A text file read again only when it has changed; a missing file reads as empty.
class WatchedFile {
 public:
  explicit WatchedFile(std::string path) : path_(std::move(path)) {}

  // Runs `use` on the file's current text under the file's lock; its result.
  template <typename F>
  auto Use(F use) {
    std::lock_guard lock(mu_);
    Refresh();
    return use(std::string_view(text_));
  }

 private:
  void Refresh() {
    struct stat now {};
    if (stat(path_.c_str(), &now) != 0) {
      Forget();
      return;
    }
    if (trusted_ && SameFile(now, read_) && now.st_size == read_.st_size && SameTime(now.st_mtim, read_.st_mtim) &&
        SameTime(now.st_ctim, read_.st_ctim)) {
      return;
    }
    timespec readAt{};
    clock_gettime(CLOCK_REALTIME, &readAt);
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      Forget();
      return;
    }
    // The stamp of the open file, taken before its text: a change after it changes the stamp.
    trusted_ = fstat(fd, &read_) == 0 && read_.st_ctim.tv_sec < readAt.tv_sec - kTimestampSlackSeconds;
    ReadAll(fd, text_);
    close(fd);
  }

  void Forget() {
    text_.clear();
    trusted_ = false;
  }

  const std::string path_;
  std::mutex mu_;
  std::string text_;
  struct stat read_ {};   // the file as it was when text_ was read
  bool trusted_ = false;  // text_ stands for the file as long as read_ still describes it
};

// An append-only file kept open; opened again (and created) once its name leads elsewhere or
// nowhere, as when a reader removed or replaced it.
class AppendFile {
 public:
  explicit AppendFile(std::string path) : path_(std::move(path)) {}
  ~AppendFile() {
    if (fd_ >= 0) close(fd_);
  }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Writes the parts as one record; false when the file cannot be opened or took less.
  bool Append(const iovec* parts, int count) {
    std::lock_guard lock(mu_);
    struct stat named {};
    if (fd_ >= 0 && (stat(path_.c_str(), &named) != 0 || !SameFile(named, open_))) {
      close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) {
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd_ < 0) return false;
      if (fstat(fd_, &open_) != 0) {
        close(fd_);
        fd_ = -1;
        return false;
      }
    }
    size_t total = 0;
    for (int i = 0; i < count; ++i) total += parts[i].iov_len;
    ssize_t n;
    do {
      n = writev(fd_, parts, count);
    } while (n < 0 && errno == EINTR);
    return n >= 0 && static_cast<size_t>(n) == total;
  }

 private:
  const std::string path_;
  std::mutex mu_;
  int fd_ = -1;
  struct stat open_ {};
};

struct Folder {
  explicit Folder(const Paths& paths)
      : devices(paths.devices), fail(paths.fail), frames(paths.frames), calls(paths.calls) {}
  WatchedFile devices;
  WatchedFile fail;
  AppendFile frames;
  AppendFile calls;
};

}  // namespace sim

namespace {

// Calls `each(line)` for every line, without its line end.
template <typename F>
void ForEachLine(std::string_view text, F each) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

struct Listed {
  std::string_view serial;
  std::string_view description;
};

// Device lines: the serial up to the first TAB, the description after it; blank lines are no device.
template <typename F>
void ForEachDevice(std::string_view text, F each) {
  ForEachLine(text, [&](std::string_view line) {
    if (IsBlank(line)) return;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      each(Listed{line, {}});
    } else {
      each(Listed{line.substr(0, tab), line.substr(tab + 1)});
    }
  });
}

bool IsListed(const sim::Paths& paths, std::string_view serial) {
  return paths.files->devices.Use([&](std::string_view text) {
    bool found = false;
    ForEachDevice(text, [&](const Listed& d) { found = found || d.serial == serial; });
    return found;
  });
}

// The status the fail file's text sets for `function`, if a line names it with a non-zero status.
std::optional<FT_STATUS> InjectedIn(std::string_view text, std::string_view function) {
  std::optional<FT_STATUS> status;
  ForEachLine(text, [&](std::string_view line) {
    if (status) return;
    size_t nameStart = line.find_first_not_of(" \t");
    if (nameStart == std::string_view::npos) return;
    size_t nameEnd = line.find_first_of(" \t", nameStart);
    if (nameEnd == std::string_view::npos || line.substr(nameStart, nameEnd - nameStart) != function) return;
    std::string number(line.substr(nameEnd));
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(number.c_str(), &end, 10);
    if (end == number.c_str() || errno != 0 || !IsBlank(end)) return;
    // A negative status is taken as the driver's unsigned status, as the console reads it.
    auto st = static_cast<FT_STATUS>(static_cast<unsigned long long>(value));
    if (st != FT_OK) status = st;
  });
  return status;
}

class SimDevice : public Device {
 public:
  SimDevice(const sim::Paths& paths, std::string_view serial) : paths_(paths), serial_(serial) {}

  FT_STATUS Close() override { return FT_OK; }
  FT_STATUS Reset() override { return Present() ? FT_OK : FT_IO_ERROR; }
  FT_STATUS SetTimeouts(ULONG, ULONG) override { return FT_OK; }
  FT_STATUS QueueStatus(DWORD& rxBytes) override {
    rxBytes = 0;
    return Present() ? FT_OK : FT_IO_ERROR;
  }
  FT_STATUS Write(const void* data, DWORD size, DWORD& written) override {
    written = 0;
    if (!Present()) return FT_IO_ERROR;
    unsigned char header[12];
    std::uint64_t now = MonotonicNs();
    for (int i = 0; i < 8; ++i) header[i] = static_cast<unsigned char>(now >> (8 * i));
    for (int i = 0; i < 4; ++i) header[8 + i] = static_cast<unsigned char>(size >> (8 * i));
    iovec parts[2] = {{header, sizeof header}, {const_cast<void*>(data), size}};
    if (!paths_.files->frames.Append(parts, 2)) return FT_IO_ERROR;
    written = size;
    return FT_OK;
  }
  const sim::Paths* SimPaths() const override { return &paths_; }

 private:
  bool Present() const { return IsListed(paths_, serial_); }

  sim::Paths paths_;
  std::string serial_;
};

}  // namespace

namespace sim {

// One Folder per folder name while any Paths of it lives (an open device keeps its own), so
// the listing and the devices' calls share what is known and open. The folder used last stays
// too, so the listings before a device is open do not start from nothing each time.
Paths::Paths(const std::string& folder)
    : devices(folder + "/devices"), frames(folder + "/frames"), fail(folder + "/fail"), calls(folder + "/calls") {
  static std::mutex mu;
  static auto* folders = new std::map<std::string, std::weak_ptr<Folder>>;  // never destroyed
  static auto* last = new std::shared_ptr<Folder>;
  std::lock_guard lock(mu);
  std::weak_ptr<Folder>& entry = (*folders)[folder];
  files = entry.lock();
  if (!files) {
    files = std::make_shared<Folder>(*this);
    entry = files;
    std::erase_if(*folders, [](const auto& f) { return f.second.expired(); });
  }
  *last = files;
}

std::optional<FT_STATUS> Injected(const Paths& paths, std::string_view function) {
  return paths.files->fail.Use([&](std::string_view text) { return InjectedIn(text, function); });
}

void LogCall(const Paths& paths, std::string_view function, FT_STATUS status) {
  char line[128];
  int n = std::snprintf(line, sizeof line, "%llu %.*s %u\n", static_cast<unsigned long long>(MonotonicNs()),
                        static_cast<int>(function.size()), function.data(), static_cast<unsigned>(status));
  if (n <= 0) return;
  iovec part{line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1};
  paths.files->calls.Append(&part, 1);
}

}  // namespace sim

FT_STATUS SimBackend::Count(DWORD& count) {
  count = 0;
  paths_.files->devices.Use([&](std::string_view text) { ForEachDevice(text, [&](const Listed&) { ++count; }); });
  return FT_OK;
}

FT_STATUS SimBackend::Text(DWORD index, bool serial, std::string& text) {
  DWORD i = 0;
  bool found = false;
  paths_.files->devices.Use([&](std::string_view devices) {
    ForEachDevice(devices, [&](const Listed& d) {
      if (i++ == index) {
        text.assign(serial ? d.serial : d.description);
        found = true;
      }
    });
  });
  return found ? FT_OK : FT_DEVICE_NOT_FOUND;
}

FT_STATUS SimBackend::Open(int index, std::unique_ptr<Device>& device) {
  std::string serial;
  if (index < 0 || Text(static_cast<DWORD>(index), true, serial) != FT_OK) return FT_DEVICE_NOT_FOUND;
  device = std::make_unique<SimDevice>(paths_, serial);
  return FT_OK;
}

}  // namespace d2xx
