// JPEG through libjpeg, with its own error manager so damaged data ends in an
// AssetError, and with limits checked from the header, before libjpeg
// allocates anything for the pixels.
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

#include "pictures/decoders.h"

namespace vs {

namespace {

// A progressive picture is decoded scan by scan, each scan a pass over the
// whole picture; ordinary encoders write about ten. Thousands of tiny scans
// would keep the decoder busy for seconds on a picture of a few megabytes.
constexpr int kMaxScans = 100;

// Far above the coefficients of the largest progressive picture allowed
// (2 bytes a sample, 3 samples a pixel, kMaxPixels pixels: 24 MB).
constexpr long kMaxJpegMemory = 64L << 20;

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  long declaredW, declaredH;  // set when the header alone refuses the picture
};

[[noreturn]] void Abort(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegErrorExit(j_common_ptr cinfo) {
  cinfo->err->format_message(cinfo, reinterpret_cast<JpegError*>(cinfo->err)->message);
  Abort(cinfo);
}

// libjpeg only warns about truncated or corrupt data and fills in grey; a
// damaged asset should be reported, not drawn half grey.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) JpegErrorExit(cinfo);
}

void JpegProgress(j_common_ptr cinfo) {
  const int scan = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
  if (scan <= kMaxScans) return;
  std::snprintf(reinterpret_cast<JpegError*>(cinfo->err)->message, JMSG_LENGTH_MAX,
                "more than %d scans", kMaxScans);
  Abort(cinfo);
}

// Plain C-style on purpose: nothing with a destructor may live between the
// setjmp and a longjmp out of libjpeg.
bool DecodeJpegInto(const std::vector<std::uint8_t>& bytes, Picture& pic, JpegError& err) {
  jpeg_decompress_struct cinfo;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegProgress;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegEmitMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = kMaxJpegMemory;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Before jpeg_start_decompress: that is where a progressive picture's
  // coefficient buffers, sized by the header, are allocated.
  if (!WithinLimits(cinfo.image_width, cinfo.image_height)) {
    err.declaredW = cinfo.image_width;
    err.declaredH = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  pic.width = static_cast<int>(cinfo.output_width);
  pic.height = static_cast<int>(cinfo.output_height);
  try {
    pic.rgba.resize(static_cast<std::size_t>(pic.width) * pic.height * 4);
  } catch (const std::bad_alloc&) {
    std::snprintf(err.message, sizeof err.message, "not enough memory");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pic.rgba.data() + static_cast<std::size_t>(cinfo.output_scanline) * pic.width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

Picture DecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  Picture pic;
  JpegError err{};
  if (!DecodeJpegInto(bytes, pic, err)) {
    if (err.declaredW > 0 || err.declaredH > 0)
      FailPicture(name, SizeProblem(err.declaredW, err.declaredH));
    FailPicture(name, std::string("damaged JPEG (") + err.message + ")");
  }
  pic.hasAlpha = false;
  return pic;
}

// libjpeg is the only checker here: the file is decoded, and its pixels let go.
Picture CheckJpegForHost(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  Picture pic = DecodeJpeg(bytes, name);
  std::vector<std::uint8_t>().swap(pic.rgba);
  return pic;
}

}  // namespace vs
