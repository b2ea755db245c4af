// freedesktop.org helpers shared by the Program Manager and registry stand-ins: base folders,
// Desktop Entry escaping and Exec quoting, whole-file writes and running a helper program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace xdg {

// $XDG_DATA_HOME, default ~/.local/share; $XDG_CONFIG_HOME, default ~/.config.
std::filesystem::path DataHome();
std::filesystem::path ConfigHome();

// A value of type string/localestring as a desktop entry file writes it:
// backslash, newline, tab and carriage return escaped, a leading blank as "\s".
std::string EscapeValue(std::string_view value);

// One Exec argument, before EscapeValue: always in double quotes, with '"', '`', '$' and '\'
// escaped by a backslash and '%' doubled.
std::string QuoteExecArgument(std::string_view argument);

// The Exec value, escaped for the file: the quoted program and arguments, then the field codes
// (e.g. "%f") as they are.
std::string ExecValue(const std::vector<std::string>& arguments, std::string_view fieldCodes = {});

// The arguments that run `argv` with the environment variable `name` set to `value`:
// env NAME=VALUE argv...; when the program's path holds a '=', which env would take for one more
// setting, sh -c 'export "$0" && exec "$@"' NAME=VALUE argv... (the texts are sh's arguments,
// never part of its script).
std::vector<std::string> WithEnvironment(const std::string& name, const std::string& value,
                                         const std::vector<std::string>& argv);

// `argv` of a program that lies on drive C:, run on the drive C of this process (ORVI_DRIVE_C set
// to its absolute folder through WithEnvironment), whatever drive C the desktop's session has.
std::vector<std::string> OnThisDriveC(const std::vector<std::string>& argv);

// A text usable in a desktop file ID: ASCII letters and digits kept (lower-cased), bytes beyond
// ASCII as two hex digits each, runs of anything else as one '-'.
std::string Slug(std::string_view text);

// Writes `content` through the replace-when-complete write of the console's files (links
// followed to their target, the temporary file created exclusively, the old mode kept), creating
// the parent folders. False on failure.
bool WriteTextFile(const std::filesystem::path& path, std::string_view content);

// Reads a whole regular file; empty when it cannot be read or is no regular file.
std::string ReadTextFile(const std::filesystem::path& path);

// Starts argv[0] (searched in PATH) with the arguments as given, no shell involved, and with
// every signal at its default disposition and none blocked: the programs ignore SIGXFSZ for
// their own writes, which a child would otherwise inherit across exec. The child's process id
// (the caller waits for it), or -1 when it could not be started.
int StartProgram(const std::vector<std::string>& argv);

// StartProgram, then waits. The exit status, or -1 when the program could not be started or did
// not exit normally.
int RunProgram(const std::vector<std::string>& argv);

}  // namespace xdg
