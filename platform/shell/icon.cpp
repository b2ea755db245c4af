/*
 * Reads an ICO file whole and returns its widest PNG-compressed image. A ".exe" path is first
 * turned into the ".ico" beside it, found case-insensitively. The header and each 16-byte
 * directory entry are parsed little-endian through U16 and U32, and an entry whose data lies
 * outside the file or is no PNG is passed over.
 */
#include "shell/icon.h"

#include <cstdint>

#include "winpath/winpath.h"
#include "shell/xdg.h"

namespace fs = std::filesystem;

namespace shell {
namespace {

unsigned U16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t U32(const std::string& b, std::size_t at) {
  return U16(b, at) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

}  // namespace

std::optional<IconImage> ExtractIconPng(const fs::path& path, int index) {
  if (index != 0) return std::nullopt;
  fs::path file = path;
  std::string ext = file.extension().string();
  if (winpath::SameComponent(ext, ".exe")) {
    fs::path ico = file;
    ico.replace_extension(".ico");
    file = ico;
    // The folder may spell the icon's extension in another case.
    std::error_code ec;
    if (!fs::exists(file, ec) && fs::is_directory(file.parent_path(), ec)) {
      for (const auto& e : fs::directory_iterator(file.parent_path(), ec))
        if (winpath::SameComponent(e.path().filename().string(), ico.filename().string())) file = e.path();
    }
  }
  const std::string bytes = xdg::ReadTextFile(file);
  if (bytes.size() < 6 || U16(bytes, 0) != 0 || U16(bytes, 2) != 1) return std::nullopt;
  const unsigned count = U16(bytes, 4);
  static const std::string kPngMagic("\x89PNG\r\n\x1a\n", 8);
  std::optional<IconImage> best;
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    if (entry + 16 > bytes.size()) break;
    int size = static_cast<unsigned char>(bytes[entry]);
    // A width byte of 0 stands for 256 pixels, so such an image outranks a 48-pixel one.
    if (size == 0) size = 256;
    const std::uint32_t length = U32(bytes, entry + 8);
    const std::uint32_t offset = U32(bytes, entry + 12);
    // Compared as length against size - offset, which cannot wrap around as offset + length could;
    // offset was checked first.
    if (offset > bytes.size() || length > bytes.size() - offset || length < 8) continue;
    if (bytes.compare(offset, 8, kPngMagic) != 0) continue;  // a DIB image: not extracted
    // Only a strictly larger width replaces, so of two images of one width the first in the
    // directory is kept.
    if (!best || size > best->size) best = IconImage{size, bytes.substr(offset, length)};
  }
  return best;
}

}  // namespace shell
