// PNG and JPEG decoding for every back end. Damaged input of any kind ends in
// an AssetError, never in a crash or a leak.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "platform/image.h"

namespace vs {

namespace {

// Anything larger than this is a damaged header, not a picture of ours.
constexpr long kMaxPixels = 4096L * 4096L;

bool IsPng(const std::vector<std::uint8_t>& b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool IsJpeg(const std::vector<std::uint8_t>& b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
  throw AssetError("cannot use picture " + name + ": " + why);
}

Picture DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
    Fail(name, std::string("damaged PNG (") + img.message + ")");
  Picture pic;
  // The flag covers both an alpha channel and a transparency chunk.
  pic.hasAlpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  if (static_cast<long>(img.width) * img.height > kMaxPixels || img.width == 0 ||
      img.height == 0) {
    png_image_free(&img);
    Fail(name, "PNG size out of range");
  }
  img.format = PNG_FORMAT_RGBA;
  pic.width = static_cast<int>(img.width);
  pic.height = static_cast<int>(img.height);
  pic.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, pic.rgba.data(), 0, nullptr))
    Fail(name, std::string("damaged PNG (") + img.message + ")");
  return pic;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  cinfo->err->format_message(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// libjpeg only warns about truncated or corrupt data and fills in grey; a
// damaged asset should be reported, not drawn half grey.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) JpegErrorExit(cinfo);
}

// Plain C-style on purpose: nothing with a destructor may live between the
// setjmp and a longjmp out of libjpeg.
bool DecodeJpegInto(const std::vector<std::uint8_t>& bytes, Picture& pic, JpegError& err) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegEmitMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  if (static_cast<long>(cinfo.output_width) * cinfo.output_height > kMaxPixels) {
    std::snprintf(err.message, sizeof err.message, "JPEG size out of range");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  pic.width = static_cast<int>(cinfo.output_width);
  pic.height = static_cast<int>(cinfo.output_height);
  pic.rgba.resize(static_cast<std::size_t>(pic.width) * pic.height * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pic.rgba.data() + static_cast<std::size_t>(cinfo.output_scanline) * pic.width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

Picture DecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  Picture pic;
  JpegError err{};
  if (!DecodeJpegInto(bytes, pic, err)) Fail(name, std::string("damaged JPEG (") + err.message + ")");
  pic.hasAlpha = false;
  return pic;
}

}  // namespace

Picture DecodePicture(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  if (IsPng(bytes)) return DecodePng(bytes, name);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, name);
  Fail(name, "neither PNG nor JPEG");
}

void MaskBlack(Picture& pic) {
  if (pic.hasAlpha) return;
  for (std::size_t i = 0; i + 3 < pic.rgba.size(); i += 4) {
    if (pic.rgba[i] == 0 && pic.rgba[i + 1] == 0 && pic.rgba[i + 2] == 0) pic.rgba[i + 3] = 0;
  }
}

}  // namespace vs
