// Stand-in for the shell's ExtractIcon on our own files: the picture of a ".ico" file as PNG bytes.
// An ICO file may hold PNG-compressed images (the format of Windows Vista and later); ours do.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace shell {

struct IconImage {
  int size = 0;       // width in pixels (icons are square)
  std::string png;    // the PNG file's bytes
};

// The largest PNG-compressed image of the icon file `path`. Only index 0 exists in an ICO file.
// A ".exe" stands for a program whose icon resource is the ".ico" beside it with the same stem
// (ELF programs carry no icon resources). nullopt when there is no such image.
std::optional<IconImage> ExtractIconPng(const std::filesystem::path& path, int index);

}  // namespace shell
