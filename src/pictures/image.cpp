/*
 * Loads pictures and cuts them into equal cells. Both loaders read the file through ReadPicture
 * and wrap the result through Made; while a DeferredDecoding is active, the image at first has
 * only its size, and its pixels arrive in Finish. Cell geometry needs only that size, so it is
 * checked at load either way.
 */
#include "pictures/image.h"

#include "pictures/decoders.h"
#include "pictures/picture_header.h"
#include "platform/platform.h"

namespace vs {

namespace {
int nextImageId = 0;
}

Image::Image(Picture pic, int cellW, int cellH, int first, int count)
    : pic_(std::move(pic)), cellW_(cellW), cellH_(cellH), first_(first), count_(count),
      id_(nextImageId++) {}

void Image::SetDensePixels(Picture dense) {
  if (dense.width != 2 * pic_.width || dense.height != 2 * pic_.height)
    throw AssetError("a twice-size copy is not twice the size of its picture");
  dense_ = std::move(dense);
  pixelScale_ = 2;
}

void Image::CentreHandle() {
  handleX_ = cellW_ / 2;
  handleY_ = cellH_ / 2;
}

// Cells count row by row from the top left. In a picture 256 wide with 64 x 64 cells, first 2 and
// frame 3 give cell 5: column 1, row 1, so x 64, y 64.
Image::Rect Image::FrameRect(int frame) const {
  const int perRow = pic_.width / cellW_;
  const int cell = first_ + frame;
  return Rect{(cell % perRow) * cellW_, (cell / perRow) * cellH_, cellW_, cellH_};
}

CellFitError::CellFitError(const std::string& path, const std::string& why)
    : AssetError("cannot use picture " + path + ": " + why, path), detail(why) {}

namespace {

Picture Decode(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  Picture pic = DecodePicture(bytes, path);
  MaskBlack(pic);
  return pic;
}

// A picture read from its file: decoded, or, while decoding is deferred,
// only its size from the header, with the bytes kept for later.
struct ReadResult {
  Picture pic;
  std::vector<std::uint8_t> bytes;
  bool deferred = false;
};

ReadResult ReadPicture(const std::string& path) {
  auto bytes = Plat().ReadFile(path);
  if (!bytes) throw AssetError("cannot use picture " + path + ": " + Plat().ReadError(), path);
  ReadResult r;
  const auto size = DeferredDecoding::Active() ? PeekPictureSize(*bytes) : std::nullopt;
  // Without a readable size within the limits, the picture is decoded at once, so a failure is
  // thrown here and not in Finish.
  if (size && WithinLimits(size->width, size->height)) {
    r.pic.width = static_cast<int>(size->width);
    r.pic.height = static_cast<int>(size->height);
    r.bytes = std::move(*bytes);
    r.deferred = true;
  } else {
    r.pic = Decode(*bytes, path);
  }
  return r;
}

std::unique_ptr<Image> Made(ReadResult& r, const std::string& path, int cellW, int cellH,
                            int first, int count) {
  auto img = std::make_unique<Image>(std::move(r.pic), cellW, cellH, first, count);
  img->SetSource(path);
  // The queue keeps a raw pointer, so the image must live, at this address, until Finish has
  // filled it.
  if (r.deferred) DeferredDecoding::Active()->Add(*img, std::move(r.bytes), path);
  return img;
}

}  // namespace

void Image::DropPixels() {
  // Swapping with an empty vector releases the memory, which clear() would keep; width and height
  // stay, so FrameRect still works.
  std::vector<std::uint8_t>().swap(pic_.rgba);
  std::vector<std::uint8_t>().swap(dense_.rgba);
}

// "gfx/a.png" becomes "gfx/2x/a.png"; without a slash, "a.png" becomes "2x/a.png".
std::string DensePath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, at) + "2x/" + path.substr(at);
}

std::unique_ptr<Image> LoadImage(const std::string& path) {
  ReadResult r = ReadPicture(path);
  const int w = r.pic.width, h = r.pic.height;
  return Made(r, path, w, h, 0, 1);
}

std::unique_ptr<Image> LoadCells(const std::string& path, int cellW, int cellH, int first,
                                 int count) {
  // Must come before the divisions below, which a zero cell size would break.
  if (cellW <= 0 || cellH <= 0 || first < 0 || count <= 0)
    throw CellFitError(path, "cell size " + std::to_string(cellW) + " x " +
                                 std::to_string(cellH) + " is not usable");
  ReadResult r = ReadPicture(path);
  // Partial cells at the edges do not count: 100 x 70 in 32 x 32 cells holds 3 * 2 = 6, so first 4
  // with count 3 is refused.
  const long cells = static_cast<long>(r.pic.width / cellW) * (r.pic.height / cellH);
  if (cells < static_cast<long>(first) + count)
    throw CellFitError(path, "holds " + std::to_string(cells) + " whole cells of " +
                                 std::to_string(cellW) + " x " + std::to_string(cellH) +
                                 ", needs " + std::to_string(static_cast<long>(first) + count));
  return Made(r, path, cellW, cellH, first, count);
}

}  // namespace vs
