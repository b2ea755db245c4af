// Stand-in for the Program Manager's DDE interface (service and topic "PROGMAN").
//
// It takes the macro texts byte for byte, keeps a log of them, and makes groups and items real for
// the user as a freedesktop menu:
// - CreateGroup(name[,path]): a directory entry $XDG_DATA_HOME/desktop-directories/progman-<g>.directory
//   and a menu merge file $XDG_CONFIG_HOME/menus/applications-merged/progman-<g>.menu that puts
//   the group's items into a sub-menu of the applications menu; the group becomes current.
// - ShowGroup(name[,cmd]): makes an existing group current.
// - AddItem(cmdline[,name[,iconpath[,iconindex[,x,y[,workdir[,hotkey[,minimize]]]]]]]): a desktop
//   entry $XDG_DATA_HOME/applications/progman-<g>-<item>.desktop in the current group (Name, Exec
//   with the mapped program path quoted, TryExec with that path, Icon, Path from the working
//   folder, Categories Utility and the group's own). An item of the same name replaces the old one.
// - DeleteItem(name): removes an item of the current group.
// Windows paths in the commands map through winpath. <g> and <item> are xdg::Slug of the names.
// The log: the in-memory list, and $XDG_DATA_HOME/orvelina/progman.log, one record per macro:
// the decimal byte count, a blank, the bytes, a newline.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "progman/dde.h"

namespace progman {

struct Command {
  std::string name;
  std::vector<std::string> args;
};

// Splits a macro text into its bracketed commands; false when the text is not well formed.
bool ParseMacro(std::string_view macro, std::vector<Command>& out);

class ProgramManager : public dde::Server {
 public:
  ProgramManager();  // the folders of the environment at construction
  ProgramManager(std::filesystem::path dataHome, std::filesystem::path configHome);

  bool ExecuteMacro(std::string_view macro) override;

  const std::vector<std::string>& Log() const { return log_; }
  static std::vector<std::string> ReadLog(const std::filesystem::path& logFile);

  std::filesystem::path LogFile() const;
  std::filesystem::path DirectoryFile(std::string_view group) const;
  std::filesystem::path MenuFile(std::string_view group) const;
  std::filesystem::path DesktopFile(std::string_view group, std::string_view item) const;

  // Registers this server on `bus` as "PROGMAN" / "PROGMAN".
  void Serve(dde::Bus& bus);

 private:
  bool Run(const Command& c);
  bool CreateGroup(const Command& c);
  bool ShowGroup(const Command& c);
  bool AddItem(const Command& c);
  bool DeleteItem(const Command& c);

  std::filesystem::path dataHome_, configHome_;
  std::vector<std::string> log_;
  std::string currentGroup_;
};

}  // namespace progman
