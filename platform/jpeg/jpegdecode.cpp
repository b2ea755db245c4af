/*
 * Decodes JPEG bytes, from memory or from a file, into a packed 8-bit RGB image through libjpeg.
 * Decode turns away empty input and calls DecodeInto. DecodeInto installs an error manager whose
 * fatal path longjmps back into its own frame, where the decompressor is destroyed and the
 * formatted message is returned. DecodeFile reads the whole file and passes the bytes to Decode.
 */
#include "jpeg/jpegdecode.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include <jpeglib.h>

namespace jpeg {
namespace {

// Both sides are checked against this limit, which bounds the w * h * 3 bytes taken for out.rgb.
constexpr JDIMENSION kMaxSide = MaxPictureSide;

// libjpeg reports fatal errors through error_exit, which must not return: we jump back to Decode.
struct ErrorManager {
  // pub must stay the first member, because OnErrorExit casts the jpeg_error_mgr pointer that
  // libjpeg holds back to the whole ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// The message is formatted into the ErrorManager before the jump, so DecodeInto can hand it on
// after control has left libjpeg.
extern "C" void OnErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

extern "C" void OnOutputMessage(j_common_ptr) {}  // warnings are not printed

// Everything that must survive the longjmp lives in this frame, with no destructors to skip.
bool DecodeInto(const std::uint8_t* data, std::size_t size, Image& out, std::string& error) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnErrorExit;
  err.pub.output_message = OnOutputMessage;
  err.message[0] = '\0';
  // setjmp returns non-zero only when OnErrorExit jumps here; an empty message is later replaced
  // by "Bad JPEG data".
  if (setjmp(err.jump)) {
    error = err.message;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // This runs after the header and before jpeg_start_decompress, so a picture that is too large
  // takes no pixel memory.
  if (cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide) {
    error = "Picture too large: " + std::to_string(cinfo.image_width) + " x " + std::to_string(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // CMYK and YCCK sources come out with four components; every other source, grayscale included,
  // is asked for as RGB, so comps is 3.
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
    cinfo.out_color_space = JCS_CMYK;
  else
    cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);

  const std::size_t w = cinfo.output_width;
  const std::size_t h = cinfo.output_height;
  const std::size_t comps = static_cast<std::size_t>(cinfo.output_components);
  try {
    out.rgb.assign(w * h * 3, 0);  // lives in the caller's frame: no destructor is skipped by a jump
  } catch (const std::bad_alloc&) {
    error = "Out of memory";
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // The row buffer belongs to libjpeg's pool, so jpeg_destroy_decompress frees it on every path.
  JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(w * comps), 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before jpeg_read_scanlines, which advances output_scanline.
    const std::size_t y = cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, rows, 1);
    const std::uint8_t* row = rows[0];
    std::uint8_t* dst = out.rgb.data() + y * w * 3;
    for (std::size_t x = 0; x < w; ++x) {
      // A stored channel is scaled by K: a stored C of 200 with K of 128 gives 200 * 128 / 255 =
      // 100.
      if (comps == 4) {  // Adobe CMYK JPEGs are stored inverted
        const unsigned k = row[x * 4 + 3];
        for (int c = 0; c < 3; ++c)
          dst[x * 3 + c] = static_cast<std::uint8_t>(row[x * 4 + c] * k / 255);
      } else {
        for (int c = 0; c < 3; ++c) dst[x * 3 + c] = row[x * comps + c];
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  return true;
}

}  // namespace

DecodeResult Decode(const std::uint8_t* data, std::size_t size) {
  DecodeResult result;
  if (data == nullptr || size == 0) {
    result.error = "Empty JPEG data";
    return result;
  }
  Image image;
  std::string error;
  if (DecodeInto(data, size, image, error)) {
    result.ok = true;
    result.image = std::move(image);
  } else {
    result.error = error.empty() ? "Bad JPEG data" : error;
  }
  return result;
}

DecodeResult DecodeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    DecodeResult r;
    r.error = "Cannot open " + path.string();
    return r;
  }
  // An empty file gives an empty vector, which Decode reports as empty data because its size is 0.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes.data(), bytes.size());
}

}  // namespace jpeg
