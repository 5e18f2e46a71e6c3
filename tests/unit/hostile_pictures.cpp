/*
 * Builds PNG and JPEG byte strings in memory for decoder tests, from well-formed pictures to ones
 * whose declared size, compressed data or scan count is out of proportion to the file. The PNG
 * side has two routes: chunks assembled by hand around zlib output, which lets header and data
 * disagree, and libpng's own writer for ordinary pictures. The JPEG side runs generated noise
 * through one shared libjpeg wrapper, and a declared size can then be patched into the finished
 * bytes. Nothing is kept between calls except a constant buffer of zeros, and the noise starts
 * from fixed seeds, so equal arguments give equal pixels.
 */
#include "hostile_pictures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace vs {

namespace {

// Most significant byte first, as PNG stores its integers: 65500 becomes 00 00 FF DC.
void PutU32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Deflates `raw` zero bytes into the stream, a megabyte at a time, ending
// with the given flush.
void DeflateZeros(z_stream& z, std::size_t raw, int flush, Bytes& out) {
  static const Bytes zeros(1 << 20, 0);
  Bytes buf(1 << 16);
  for (;;) {
    const std::size_t piece = std::min(raw, zeros.size());
    raw -= piece;
    z.next_in = const_cast<Bytes::value_type*>(zeros.data());
    z.avail_in = static_cast<uInt>(piece);
    // Only the last piece carries the caller's flush: 2000001 bytes go in as 1048576 without a
    // flush, then 951425 with it. With `raw` 0 the flush still happens, on no input.
    const int mode = raw == 0 ? flush : Z_NO_FLUSH;
    // A full output buffer may mean more is pending, so deflate runs again until it leaves room.
    // Such an extra call can find nothing to do and return Z_BUF_ERROR, which is why only
    // Z_STREAM_ERROR throws.
    do {
      z.next_out = buf.data();
      z.avail_out = static_cast<uInt>(buf.size());
      if (deflate(&z, mode) == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
      out.insert(out.end(), buf.begin(), buf.begin() + (buf.size() - z.avail_out));
    } while (z.avail_out == 0);
    if (raw == 0) return;
  }
}

}  // namespace

Bytes PngChunk(const std::string& type, const Bytes& data) {
  Bytes out;
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length, and `type` must have four characters.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  // crc32 returns its initial value when given a null pointer, which an empty vector may hold;
  // without the test IEND could lose the checksum of its type.
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  PutU32(out, static_cast<std::uint32_t>(crc));
  return out;
}

// `w` and `h` go into the header unchecked against `idat`, so a picture can declare more or fewer
// rows than it carries. The extra chunks must be complete, with length and checksum, as PngChunk
// returns them.
Bytes RgbaPng(std::uint32_t w, std::uint32_t h, const Bytes& idat,
              const std::vector<Bytes>& chunksBeforeIdat) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  PutU32(ihdr, w);
  PutU32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  const Bytes head = PngChunk("IHDR", ihdr);
  out.insert(out.end(), head.begin(), head.end());
  for (const Bytes& c : chunksBeforeIdat) out.insert(out.end(), c.begin(), c.end());
  const Bytes data = PngChunk("IDAT", idat);
  out.insert(out.end(), data.begin(), data.end());
  const Bytes end = PngChunk("IEND", {});
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

// Zeros serve as picture data because each PNG row starts with a filter byte, and 0 means
// unfiltered: a 4096 x 1024 RGBA picture needs 1024 * (4096 * 4 + 1) of them.
Bytes DeflatedZeros(std::size_t raw) {
  z_stream z{};
  deflateInit(&z, 9);
  Bytes out;
  DeflateZeros(z, raw, Z_FINISH, out);
  deflateEnd(&z);
  return out;
}

// The stream has no final block and no checksum. It first holds exactly the picture's rows, 16 *
// 65 = 1040 bytes for 16 x 16, then repeats a block inflating to a megabyte until `size` is
// reached, overshooting by less than one block.
Bytes EndlessZeros(std::uint32_t w, std::uint32_t h, std::size_t size) {
  z_stream z{};
  deflateInit(&z, 9);
  Bytes out;
  // A full flush leaves the block after it free of references into earlier
  // data, so that block can be repeated as often as wanted.
  DeflateZeros(z, static_cast<std::size_t>(h) * (w * 4 + 1), Z_FULL_FLUSH, out);
  Bytes block;
  DeflateZeros(z, 1 << 20, Z_FULL_FLUSH, block);
  deflateEnd(&z);
  while (out.size() < size) out.insert(out.end(), block.begin(), block.end());
  return out;
}

// `raw` is the inflated length of the text; 1500 chunks of 8 MB each would inflate to about 12 GB.
Bytes ZtxtChunk(std::size_t raw) {
  Bytes data = {'k', 0, 0};  // keyword, its terminator, deflate
  const Bytes text = DeflatedZeros(raw);
  data.insert(data.end(), text.begin(), text.end());
  return PngChunk("zTXt", data);
}

Bytes WritePng(const PngRecipe& recipe) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  // libpng reports errors by jumping back here, where they become an exception.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("PNG writing failed");
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, recipe.w, recipe.h, recipe.depth, recipe.colourType,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Three bytes make an entry, and an incomplete one at the end is dropped: 7 bytes give two
  // colours.
  for (std::size_t i = 0; i + 2 < recipe.palette.size(); i += 3)
    palette.push_back({recipe.palette[i], recipe.palette[i + 1], recipe.palette[i + 2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Written raw, after PLTE and before IDAT, in whatever form the test gives.
  if (!recipe.trns.empty())
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("tRNS"), recipe.trns.data(),
                    recipe.trns.size());
  // Taking the row length from the data suits every depth and colour type, provided `h` is not 0
  // and all rows are equally long. Interlaced pictures are given as full rows too; png_write_image
  // makes the passes itself.
  const std::size_t stride = recipe.rows.size() / recipe.h;
  std::vector<png_bytep> rows;
  for (std::uint32_t y = 0; y < recipe.h; ++y)
    rows.push_back(const_cast<png_bytep>(recipe.rows.data()) + y * stride);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {

// libjpeg's compressor over `px` (w x h, `components` bytes a pixel, grey or
// RGB), with `tune` setting what differs after the defaults.
template <typename Tune>
Bytes CompressJpeg(const Bytes& px, int w, int h, int components, Tune tune) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  jpeg_mem_dest(&cinfo, &buf, &len);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Has to follow jpeg_set_defaults, which would overwrite its settings, and precede
  // jpeg_start_compress, which acts on them.
  tune(cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(w) * components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(px.data()) + cinfo.next_scanline * stride;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // `buf` and `len` are final only after jpeg_finish_compress. The buffer comes from malloc and
  // jpeg_destroy_compress leaves it alone, hence the separate free.
  Bytes out(buf, buf + len);
  jpeg_destroy_compress(&cinfo);
  std::free(buf);
  return out;
}

}  // namespace

Bytes ProgressiveJpeg(int w, int h, bool scanPerCoefficient) {
  Bytes rgb(static_cast<std::size_t>(w) * h * 3);
  std::uint32_t s = 12345;
  // The top six bits give 0 to 63, so samples lie between 64 and 127.
  for (auto& b : rgb) b = static_cast<std::uint8_t>(64 + ((s = s * 1103515245u + 12345u) >> 26));
  // Declared out here because cinfo keeps a pointer to the scans after the lambda has returned.
  std::vector<jpeg_scan_info> scans;
  return CompressJpeg(rgb, w, h, 3, [&](jpeg_compress_struct& cinfo) {
    jpeg_simple_progression(&cinfo);
    if (!scanPerCoefficient) return;
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    // One scan per AC coefficient and component: 3 * 63 = 189, and 190 with the shared DC scan
    // above.
    for (int c = 0; c < 3; ++c)
      for (int k = 1; k < 64; ++k) scans.push_back({1, {c, 0, 0, 0}, k, k, 0, 0});
    cinfo.scan_info = scans.data();
    cinfo.num_scans = static_cast<int>(scans.size());
  });
}

Bytes WriteJpeg(const JpegRecipe& recipe) {
  Bytes px(static_cast<std::size_t>(recipe.w) * recipe.h * recipe.components);
  std::uint32_t s = 777;
  for (auto& b : px) b = static_cast<std::uint8_t>((s = s * 1103515245u + 12345u) >> 24);
  return CompressJpeg(px, recipe.w, recipe.h, recipe.components, [&](jpeg_compress_struct& cinfo) {
    jpeg_set_quality(&cinfo, 85, TRUE);
    cinfo.restart_interval = static_cast<unsigned>(recipe.restartInterval);
  });
}

// Changes only the declared size; the compressed data still describes the old one. A segment's
// length counts its own two bytes but not the marker, so a segment of length 16 at offset 2 leads
// to offset 20.
Bytes WithJpegSize(Bytes jpeg, int w, int h) {
  // Walks the marker segments after SOI to the frame header (FF C0 baseline
  // to FF C2 progressive): length, precision, then height and width.
  for (std::size_t i = 2; i + 9 < jpeg.size(); i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3])) {
    if (jpeg[i] != 0xFF) break;
    if (jpeg[i + 1] < 0xC0 || jpeg[i + 1] > 0xC2) continue;
    jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
    jpeg[i + 6] = static_cast<std::uint8_t>(h);
    jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
    jpeg[i + 8] = static_cast<std::uint8_t>(w);
    return jpeg;
  }
  throw std::runtime_error("no frame header");
}

}  // namespace vs
