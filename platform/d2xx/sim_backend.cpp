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
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "d2xx/backends.h"

namespace d2xx {

namespace {

std::uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// Reads a whole file into `out`; false (and `out` empty) when it cannot be opened.
bool ReadFile(const std::string& path, std::string& out) {
  out.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[4096];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

// The file's text in a buffer kept per thread, so the 50 ms write path allocates nothing once warm.
std::string_view ReadShared(const std::string& path) {
  thread_local std::string buffer;
  ReadFile(path, buffer);
  return buffer;
}

bool AppendRecord(const std::string& path, const iovec* parts, int count) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += parts[i].iov_len;
  ssize_t n;
  do {
    n = writev(fd, parts, count);
  } while (n < 0 && errno == EINTR);
  close(fd);
  return n >= 0 && static_cast<size_t>(n) == total;
}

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
  bool found = false;
  ForEachDevice(ReadShared(paths.devices), [&](const Listed& d) { found = found || d.serial == serial; });
  return found;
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
    if (!AppendRecord(paths_.frames, parts, 2)) return FT_IO_ERROR;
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

Paths::Paths(const std::string& folder)
    : devices(folder + "/devices"), frames(folder + "/frames"), fail(folder + "/fail"), calls(folder + "/calls") {}

std::optional<FT_STATUS> Injected(const Paths& paths, std::string_view function) {
  std::optional<FT_STATUS> status;
  ForEachLine(ReadShared(paths.fail), [&](std::string_view line) {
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

void LogCall(const Paths& paths, std::string_view function, FT_STATUS status) {
  char line[128];
  int n = std::snprintf(line, sizeof line, "%llu %.*s %u\n", static_cast<unsigned long long>(MonotonicNs()),
                        static_cast<int>(function.size()), function.data(), static_cast<unsigned>(status));
  if (n <= 0) return;
  iovec part{line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1};
  AppendRecord(paths.calls, &part, 1);
}

}  // namespace sim

FT_STATUS SimBackend::Count(DWORD& count) {
  count = 0;
  ForEachDevice(ReadShared(paths_.devices), [&](const Listed&) { ++count; });
  return FT_OK;
}

FT_STATUS SimBackend::Text(DWORD index, bool serial, std::string& text) {
  DWORD i = 0;
  bool found = false;
  ForEachDevice(ReadShared(paths_.devices), [&](const Listed& d) {
    if (i++ == index) {
      text.assign(serial ? d.serial : d.description);
      found = true;
    }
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
