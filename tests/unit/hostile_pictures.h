// Pictures made to cost a decoder as much as possible: headers that declare
// huge sizes, compressed data that never ends, thousands of scans. Each is
// built in memory in a few milliseconds, so no large file is ever stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vs {

using Bytes = std::vector<std::uint8_t>;

// A chunk with its length and CRC.
Bytes PngChunk(const std::string& type, const Bytes& data);
// Signature, an 8-bit RGBA IHDR of w x h, the given chunks, one IDAT, IEND.
Bytes RgbaPng(std::uint32_t w, std::uint32_t h, const Bytes& idat,
              const std::vector<Bytes>& chunksBeforeIdat = {});
// A zlib stream of `raw` zero bytes.
Bytes DeflatedZeros(std::size_t raw);
// A zlib stream whose first part holds the w x h RGBA rows (all zero), then
// goes on with blocks of a megabyte of zeros each until it is `size` bytes
// long, never ending: about a thousand times `size` to inflate.
Bytes EndlessZeros(std::uint32_t w, std::uint32_t h, std::size_t size);
// A zTXt chunk whose text inflates to `raw` zero bytes.
Bytes ZtxtChunk(std::size_t raw);

// Any kind of PNG, written with libpng: `rows` holds the packed samples of
// each row as the colour type and depth lay them out, big-endian for 16 bits.
struct PngRecipe {
  std::uint32_t w, h;
  int colourType, depth;
  bool interlaced;
  Bytes rows;
  Bytes palette;  // RGB triples for colour type 3
  Bytes trns;     // the tRNS chunk's data, if any
};
Bytes WritePng(const PngRecipe& recipe);

// A w x h progressive JPEG of mid-grey noise. With `scanPerCoefficient`, every
// AC coefficient of every component comes in a scan of its own (190 scans)
// instead of the usual ten.
Bytes ProgressiveJpeg(int w, int h, bool scanPerCoefficient = false);
// A baseline JPEG of noise, written with libjpeg: `components` 1 (grey) or 3
// (colour), and with a restart marker every `restartInterval` MCUs (none
// when 0).
struct JpegRecipe {
  int w, h;
  int components;
  int restartInterval;
};
Bytes WriteJpeg(const JpegRecipe& recipe);
// The same data with its frame header declaring w x h.
Bytes WithJpegSize(Bytes jpeg, int w, int h);

}  // namespace vs
