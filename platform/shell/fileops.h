// Folder creation, the file existence test and file deletion of the installer's steps, on Windows
// paths of drive C: (through winpath, so components match case-insensitively).
#pragma once

#include <filesystem>
#include <string>

namespace shell {

// Creates the folder with all missing parent folders; true when it is a folder afterwards.
bool ForceDirectories(const std::string& windowsPath);

// True when the name is a regular file or a link (of any kind). A folder is no file.
bool FileOrLinkExists(const std::string& windowsPath);

// Deletes a regular file or a link (never what the link names); never a folder.
bool DeleteFile(const std::string& windowsPath);

// True when both host paths name regular files (links followed) of the same size and bytes.
bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace shell
