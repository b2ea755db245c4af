// The two backends behind the D2XX calls (internal to this library).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "d2xx/ftd2xx.h"

namespace d2xx {

namespace sim {

// What is kept open and known of one folder's files between calls; shared by every Paths of it.
struct Folder;

// The files of one simulated-interface folder.
struct Paths {
  explicit Paths(const std::string& folder);
  std::string devices;
  std::string frames;
  std::string fail;
  std::string calls;
  std::shared_ptr<Folder> files;
};

// The status the fail file sets for `function`, if a line names it with a non-zero status.
std::optional<FT_STATUS> Injected(const Paths& paths, std::string_view function);
// Appends "<monotonic ns> <function> <status>" to the calls file.
void LogCall(const Paths& paths, std::string_view function, FT_STATUS status);

}  // namespace sim

// An open device; the handle of FT_Open points at one.
class Device {
 public:
  virtual ~Device() = default;
  virtual FT_STATUS Close() = 0;
  virtual FT_STATUS Reset() = 0;
  virtual FT_STATUS SetTimeouts(ULONG readMs, ULONG writeMs) = 0;
  virtual FT_STATUS QueueStatus(DWORD& rxBytes) = 0;
  // `written` is set to the number of bytes sent, also on failure.
  virtual FT_STATUS Write(const void* data, DWORD size, DWORD& written) = 0;
  // The simulated interface's files, nullptr for a real device.
  virtual const sim::Paths* SimPaths() const { return nullptr; }
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual FT_STATUS Count(DWORD& count) = 0;
  // The serial number (or else the description) of device `index`, FT_DEVICE_NOT_FOUND past the end.
  virtual FT_STATUS Text(DWORD index, bool serial, std::string& text) = 0;
  virtual FT_STATUS Open(int index, std::unique_ptr<Device>& device) = 0;
};

class SimBackend : public Backend {
 public:
  explicit SimBackend(const sim::Paths& paths) : paths_(paths) {}
  FT_STATUS Count(DWORD& count) override;
  FT_STATUS Text(DWORD index, bool serial, std::string& text) override;
  FT_STATUS Open(int index, std::unique_ptr<Device>& device) override;

 private:
  const sim::Paths& paths_;
};

class FtdiBackend : public Backend {
 public:
  FT_STATUS Count(DWORD& count) override;
  FT_STATUS Text(DWORD index, bool serial, std::string& text) override;
  FT_STATUS Open(int index, std::unique_ptr<Device>& device) override;
};

}  // namespace d2xx
