/*
 * Builds the parts of freedesktop.org desktop files and runs helper programs. An Exec line is made
 * by quoting each argument, then escaping the whole value, in that order. Files go through
 * sysutils' replacing write and size-limited read, their errors turned into false or an empty
 * string. Programs start through posix_spawnp with signals reset, then are left to the caller or
 * waited for by RunProgram.
 */
#include "shell/xdg.h"

#include "sysutils/sysutils.h"
#include "winpath/winpath.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

// Passed to posix_spawnp so the child gets this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace xdg {
namespace {

// Far above any desktop, MIME or association file; a larger one is not read.
constexpr std::size_t kMaxTextFileBytes = 4 << 20;

fs::path Home() {
  const char* h = std::getenv("HOME");
  // An unset or empty HOME gives /tmp.
  return fs::path(h && *h ? h : "/tmp");
}

fs::path EnvPath(const char* name, const fs::path& fallback) {
  const char* v = std::getenv(name);
  // Desktop Entry rules: a relative value is invalid and is ignored.
  if (v && *v == '/') return fs::path(v);
  return fallback;
}

}  // namespace

fs::path DataHome() { return EnvPath("XDG_DATA_HOME", Home() / ".local" / "share"); }
fs::path ConfigHome() { return EnvPath("XDG_CONFIG_HOME", Home() / ".config"); }

std::string EscapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 8);
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      // Only a blank at position 0 becomes \s: " a b" is written "\sa b".
      case ' ': out += (i == 0 ? "\\s" : " "); break;
      default: out += c;
    }
  }
  return out;
}

std::string QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (char c : argument) {
    // The argument a$b%c becomes "a\$b%%c".
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  out += '"';
  return out;
}

std::string ExecValue(const std::vector<std::string>& arguments, std::string_view fieldCodes) {
  std::string line;
  for (const std::string& a : arguments) {
    if (!line.empty()) line += ' ';
    line += QuoteExecArgument(a);
  }
  if (!fieldCodes.empty()) {
    if (!line.empty()) line += ' ';
    line += fieldCodes;
  }
  // Escaping runs after quoting, so say "hi" becomes "say \"hi\"" and then "say \\"hi\\"" in the
  // file.
  return EscapeValue(line);
}

std::vector<std::string> WithEnvironment(const std::string& name, const std::string& value,
                                         const std::vector<std::string>& argv) {
  std::vector<std::string> out;
  // env takes each leading argument holding '=' as another setting, so a program path like
  // /opt/a=b/run would not be run; sh instead receives NAME=VALUE as $0 and the program with its
  // arguments as "$@". An empty argv takes the env form.
  const bool envTakesProgram = argv.empty() || argv[0].find('=') == std::string::npos;
  if (envTakesProgram) {
    out = {"env", name + "=" + value};
  } else {
    out = {"sh", "-c", "export \"$0\" && exec \"$@\"", name + "=" + value};
  }
  out.insert(out.end(), argv.begin(), argv.end());
  return out;
}

std::vector<std::string> OnThisDriveC(const std::vector<std::string>& argv) {
  return WithEnvironment("ORVI_DRIVE_C", fs::absolute(winpath::DriveC()).string(), argv);
}

std::string Slug(std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  bool dash = false;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c >= 0x80) {
      // A dash is added only before the next kept character and only after some output, so
      // separators at either end vanish: "  My Game! 2 " gives "my-game-2".
      if (dash && !out.empty()) out += '-';
      dash = false;
      if (c >= 0x80) {  // letters beyond ASCII (Cyrillic names) as hex, so names stay apart
        out += hex[c >> 4];
        out += hex[c & 15];
      } else {
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      }
    } else {
      dash = true;
    }
  }
  return out.empty() ? std::string("x") : out;
}

bool WriteTextFile(const fs::path& path, std::string_view content) {
  std::error_code ec;
  // An error here is ignored; if the folder is still missing, the write below fails and false is
  // returned.
  fs::create_directories(path.parent_path(), ec);
  try {
    sysutils::WriteFileReplacing(path, content.data(), content.size());
  } catch (const sysutils::EInOutError&) {
    return false;
  }
  return true;
}

std::string ReadTextFile(const fs::path& path) {
  try {
    // A file over 4 MiB makes ReadRegularFile throw, so it reads as empty, as does a missing file
    // or a folder.
    return sysutils::ReadRegularFile(path, kMaxTextFileBytes);
  } catch (const sysutils::EInOutError&) {
    return {};
  }
}

int StartProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attr;
  if (::posix_spawnattr_init(&attr) != 0) return -1;
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  pid_t pid = 0;
  // Every signal gets its default action and the mask is emptied in the child; if any of the three
  // attribute calls fails, nothing is started.
  const bool set = ::posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
                   ::posix_spawnattr_setsigmask(&attr, &none) == 0 &&
                   ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  const bool started = set && ::posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ) == 0;
  ::posix_spawnattr_destroy(&attr);
  return started ? static_cast<int>(pid) : -1;
}

int RunProgram(const std::vector<std::string>& argv) {
  const pid_t pid = StartProgram(argv);
  if (pid < 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child killed by a signal gives -1, kept apart from any exit status 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace xdg
