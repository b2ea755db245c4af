// Per-test folders: drive C, XDG_DATA_HOME, XDG_CONFIG_HOME and a medium, all in one temp folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "child_process.h"

namespace testenv {

namespace fs = std::filesystem;

inline std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Write(const fs::path& p, const std::string& content, bool executable = false) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  if (executable) ::chmod(p.c_str(), 0755);
}

inline bool Executable(const fs::path& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

inline bool IsLink(const fs::path& p) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(p, ec));
}

// Where a program is on PATH, or empty.
inline std::string Which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  std::size_t i = 0;
  while (i <= all.size()) {
    std::size_t j = all.find(':', i);
    if (j == std::string::npos) j = all.size();
    fs::path cand = fs::path(all.substr(i, j - i)) / name;
    if (::access(cand.c_str(), X_OK) == 0) return cand.string();
    i = j + 1;
  }
  return {};
}

// Runs a command line through popen (test side only), ended after 60 s, and returns its output.
inline std::string Capture(const std::string& cmd, int* status = nullptr) {
  std::string quoted = "'";
  for (const char c : cmd) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  std::string out;
  FILE* f = ::popen(Bounded("sh -c " + quoted, 60).c_str(), "r");
  if (!f) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  int st = ::pclose(f);
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

// The default application for a MIME type as the MIME applications lists name it, asked through
// xdg-mime's generic reader, so the answer does not depend on which desktop (if any) runs the tests.
inline std::string DefaultApplication(const std::string& mimeType) {
  return Capture("env XDG_CURRENT_DESKTOP=X-Generic xdg-mime query default '" + mimeType + "' 2>/dev/null");
}

// The value of `key` in a desktop entry's text, its string escapes undone; empty when absent.
inline std::string EntryValue(const std::string& entry, const std::string& key) {
  const std::string at = "\n" + key + "=";
  std::size_t i = ("\n" + entry).find(at);
  if (i == std::string::npos) return {};
  std::size_t end = entry.find('\n', i);
  std::string raw = entry.substr(i + key.size() + 1, end == std::string::npos ? std::string::npos : end - i - key.size() - 1);
  std::string out;
  for (std::size_t k = 0; k < raw.size(); ++k) {
    if (raw[k] == '\\' && k + 1 < raw.size()) {
      const char c = raw[++k];
      out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    } else {
      out += raw[k];
    }
  }
  return out;
}

// The command line a desktop runs for an entry's Exec, as the Desktop Entry rules read it:
// blanks part arguments, double quotes group them (\" \` \$ \\ inside), "%%" is a '%', and the
// field code %f becomes `file` (or nothing).
inline std::vector<std::string> ExecArguments(const std::string& entry, const std::string& file = {}) {
  const std::string exec = EntryValue(entry, "Exec");
  std::vector<std::string> args;
  std::string arg;
  bool inArg = false, quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '\\' && i + 1 < exec.size()) arg += exec[++i];
      else if (c == '"') quoted = false;
      else arg += c;
    } else if (c == ' ') {
      if (inArg) args.push_back(arg);
      arg.clear();
      inArg = false;
    } else {
      inArg = true;
      if (c == '"') quoted = true;
      else arg += c;
    }
  }
  if (inArg) args.push_back(arg);
  std::vector<std::string> out;
  for (std::string a : args) {
    if (a == "%f") {
      if (!file.empty()) out.push_back(file);
      continue;
    }
    for (std::size_t p = a.find("%%"); p != std::string::npos; p = a.find("%%", p + 1)) a.erase(p, 1);
    out.push_back(a);
  }
  return out;
}

// Runs an entry as a desktop does: its Exec (searched in PATH), in its Path folder, with `file`
// for %f, in an environment without ORVI_DRIVE_C. The exit status, -1 when it did not run.
inline int LaunchEntry(const std::string& entry, const std::string& file = {}) {
  std::vector<std::string> argv = ExecArguments(entry, file);
  if (argv.empty()) return -1;
  const std::string dir = EntryValue(entry, "Path");
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::unsetenv("ORVI_DRIVE_C");
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> a;
    for (std::string& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    ::execvp(a[0], a.data());
    ::_exit(127);
  }
  const int status = WaitBounded(pid, std::chrono::seconds(60), argv[0]);
  return status > 128 ? -1 : status;
}

// A stand-in console that writes what it was started with into `record`: its ORVI_DRIVE_C, its
// working folder and its arguments, one a line.
inline std::string RecordingConsole(const fs::path& record) {
  return "#!/bin/sh\nprintf '%s\\n' \"$ORVI_DRIVE_C\" \"$(pwd -P)\" \"$@\" > '" + record.string() + "'\n";
}

// The paths under `root` whose names hold one of `fragments`.
inline std::vector<fs::path> NamesUnder(const fs::path& root, const std::vector<std::string>& fragments) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    for (const std::string& f : fragments)
      if (name.find(f) != std::string::npos) {
        out.push_back(e.path());
        break;
      }
  }
  return out;
}

class Folders {
 public:
  Folders() {
    std::string tmpl = (fs::temp_directory_path() / "orvi-installer-XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    driveC = root / "drive_c";
    data = root / "data";
    config = root / "config";
    medium = root / "medium";
    fs::create_directories(driveC);
    fs::create_directories(data);
    fs::create_directories(config);
    fs::create_directories(medium);
    ::setenv("ORVI_DRIVE_C", driveC.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::unsetenv("ORVI_REGISTRY");
    oldCwd = fs::current_path();
  }
  ~Folders() {
    std::error_code ec;
    fs::current_path(oldCwd, ec);
    fs::remove_all(root, ec);
  }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;

  // The medium: the installer, the console and its icon, the help file.
  void MakeMedium(const fs::path& icon) {
    Write(medium / "orvisetup.exe", "#!/bin/sh\necho installer\n", true);
    Write(medium / "setup", "#!/bin/sh\nexec ./orvisetup.exe\n", true);
    Write(medium / "Orvelina" / "orvi43.exe", RecordingConsole(root / "console-ran"), true);
    fs::copy_file(icon, medium / "Orvelina" / "orvi43.ico");
    Write(medium / "DOC" / "Helporvi.hlp", "help text\n");
  }

  fs::path root, driveC, data, config, medium, oldCwd;
};

}  // namespace testenv
