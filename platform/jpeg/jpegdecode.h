// JPEG decoding with libjpeg, without Qt. A damaged or truncated picture never ends the program:
// our own error handler turns libjpeg's fatal errors into an error result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace jpeg {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom, no padding
};

struct DecodeResult {
  bool ok = false;
  std::string error;  // libjpeg's message when !ok
  Image image;
};

// Our pictures are a few hundred pixels a side; a picture that declares more than this on either
// side is refused before anything is allocated for it.
constexpr unsigned MaxPictureSide = 1024;

// Decodes a whole JPEG held in memory to 8-bit RGB (grey and CMYK pictures are converted).
DecodeResult Decode(const std::uint8_t* data, std::size_t size);

// Reads and decodes a JPEG file; a file that cannot be read gives an error result.
DecodeResult DecodeFile(const std::filesystem::path& path);

}  // namespace jpeg
