// The libjpeg decoder: good pictures decode, bad ones return an error and never end the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

#include "jpeg/jpegdecode.h"

namespace {

// Builds a w×h JPEG of one flat colour in memory at quality 95. When comps is 1 the picture is
// greyscale and only r is used; when it is 3 the picture is RGB. The bytes are copied out of
// libjpeg's buffer before that buffer is released.
std::vector<std::uint8_t> Encode(int w, int h, int comps, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates out and grows it while compressing. size holds the final length only
  // after jpeg_finish_compress.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = comps;
  c.in_color_space = comps == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults chooses its settings from in_color_space, so the colour space has to be set
  // before this call.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  // Every scanline has the same colour, so one row is filled once and written h times. For
  // example, w 40 with comps 3 gives a 120-byte row.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w * comps));
  for (int x = 0; x < w; ++x) {
    if (comps == 1) {
      row[static_cast<std::size_t>(x)] = r;
    } else {
      row[static_cast<std::size_t>(x * 3)] = r;
      row[static_cast<std::size_t>(x * 3 + 1)] = g;
      row[static_cast<std::size_t>(x * 3 + 2)] = b;
    }
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // The bytes are copied before jpeg_destroy_compress and std::free run, because out is libjpeg's
  // buffer and is freed right after.
  std::vector<std::uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

TEST(Jpeg, DecodesToRgb) {
  auto bytes = Encode(40, 24, 3, 200, 40, 90);
  auto r = jpeg::Decode(bytes.data(), bytes.size());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.image.width, 40);
  EXPECT_EQ(r.image.height, 24);
  // 40 × 24 × 3 = 2880 bytes: Decode returns three bytes per pixel with no padding.
  ASSERT_EQ(r.image.rgb.size(), 40u * 24 * 3);
  // JPEG is lossy, so each channel is only checked to within 4 of the colour that was encoded.
  EXPECT_NEAR(r.image.rgb[0], 200, 4);
  EXPECT_NEAR(r.image.rgb[1], 40, 4);
  EXPECT_NEAR(r.image.rgb[2], 90, 4);
}

TEST(Jpeg, DecodesGreyToRgb) {
  auto bytes = Encode(8, 8, 1, 128, 0, 0);
  auto r = jpeg::Decode(bytes.data(), bytes.size());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NEAR(r.image.rgb[0], 128, 3);
  // Greyscale input is spread across all three channels, so red and blue come out equal.
  EXPECT_EQ(r.image.rgb[0], r.image.rgb[2]);
}

TEST(Jpeg, BadDataIsAnErrorNotAnEnd) {
  auto good = Encode(16, 16, 3, 1, 2, 3);
  std::vector<std::uint8_t> garbage = {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02, 0x03};
  std::vector<std::uint8_t> notJpeg(100, 0x42);
  // These are the first 20 bytes of a valid file: the stream starts properly but the picture data
  // never arrives.
  std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
  for (const auto* bad : {&garbage, &notJpeg, &headerOnly}) {
    auto r = jpeg::Decode(bad->data(), bad->size());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
  // A null pointer with zero length, and a path that does not exist, both have to fail without
  // crashing.
  EXPECT_FALSE(jpeg::Decode(nullptr, 0).ok);
  EXPECT_FALSE(jpeg::DecodeFile("/nonexistent/picture.jpg").ok);
}

TEST(Jpeg, TruncatedPictureStillDecodes) {
  // libjpeg fills a premature end with grey and warns: a picture, not a crash.
  auto good = Encode(64, 64, 3, 10, 200, 10);
  // Only two thirds of the bytes are passed in. Either a picture of the right width or a non-empty
  // error is accepted.
  auto r = jpeg::Decode(good.data(), good.size() * 2 / 3);
  if (r.ok) {
    EXPECT_EQ(r.image.width, 64);
  } else {
    EXPECT_FALSE(r.error.empty());
  }
}

// `bytes` with the frame header's declared height and width replaced.
std::vector<std::uint8_t> Declaring(std::vector<std::uint8_t> bytes, unsigned w, unsigned h) {
  // Writing i + 8 < size keeps bytes[i + 8] in range. The first 0xFF 0xC0 pair is taken as the
  // frame header. After the marker come the length (2 bytes) and the precision (1 byte), then
  // height and width as big-endian pairs. For example, h 61952 is written as 0xF2 0x00.
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {  // SOF0: length, precision, height, width
      bytes[i + 5] = static_cast<std::uint8_t>(h >> 8);
      bytes[i + 6] = static_cast<std::uint8_t>(h);
      bytes[i + 7] = static_cast<std::uint8_t>(w >> 8);
      bytes[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  return bytes;
}

TEST(Jpeg, APictureDeclaringMoreThanOurPicturesNeedIsRefusedUnread) {
  // A few hundred bytes declaring a picture of tens of megabytes must not get its memory.
  const auto small = Encode(16, 16, 3, 1, 2, 3);
  struct Case { unsigned w, h; };
  // 293 × 61952 is about 18 million pixels, roughly 54 MB as RGB, claimed by a file of a few
  // hundred bytes. Because 1025 on either side must also be refused, MaxPictureSide is below 1025.
  for (const Case c : {Case{293, 61952}, Case{1025, 16}, Case{16, 1025}}) {
    const auto bytes = Declaring(small, c.w, c.h);
    const auto r = jpeg::Decode(bytes.data(), bytes.size());
    EXPECT_FALSE(r.ok) << c.w << "x" << c.h;
    EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
    // An empty rgb shows the refusal happened before any pixel buffer was filled.
    EXPECT_TRUE(r.image.rgb.empty());
  }
  // A real picture at the bound still decodes.
  const auto wide = Encode(static_cast<int>(jpeg::MaxPictureSide), 8, 3, 9, 9, 9);
  const auto r = jpeg::Decode(wide.data(), wide.size());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.image.width, static_cast<int>(jpeg::MaxPictureSide));
}

TEST(Jpeg, DecodesTheInstallerPicture) {
  // ORVI_TEST_PICTURE is a path supplied by the build. The test checks only minimum dimensions.
  auto r = jpeg::DecodeFile(ORVI_TEST_PICTURE);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_GE(r.image.width, 169);
  EXPECT_GE(r.image.height, 129);
}

}  // namespace
