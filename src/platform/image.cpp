/*
 * Loads pictures as images cut into a grid of equal cells, counted row by row. ReadPicture reads,
 * decodes and masks the file; LoadImage treats the whole picture as one cell, while LoadCells
 * first makes sure the grid holds the cells asked for.
 */
#include "platform/image.h"

#include "platform/platform.h"

namespace vs {

namespace {
int nextImageId = 0;
}

// Each image starts with a fresh id; DeferredDecoding::Finish later gives images with equal bytes
// the first one's.
Image::Image(Picture pic, int cellW, int cellH, int first, int count)
    : pic_(std::move(pic)), cellW_(cellW), cellH_(cellH), first_(first), count_(count),
      id_(nextImageId++) {}

void Image::CentreHandle() {
  handleX_ = cellW_ / 2;
  handleY_ = cellH_ / 2;
}

// With a picture 100 wide, 32 x 32 cells and first_ 2, frame 2 is cell 4: three per row, so column
// 1, row 1, at (32, 32).
Image::Rect Image::FrameRect(int frame) const {
  const int perRow = pic_.width / cellW_;
  const int cell = first_ + frame;
  return Rect{(cell % perRow) * cellW_, (cell / perRow) * cellH_, cellW_, cellH_};
}

CellFitError::CellFitError(const std::string& path, const std::string& why)
    : AssetError("cannot use picture " + path + ": " + why), detail(why) {}

namespace {

Picture ReadPicture(const std::string& path) {
  auto bytes = Plat().ReadFile(path);
  if (!bytes) throw AssetError("cannot use picture " + path + ": " + Plat().ReadError());
  Picture pic = DecodePicture(*bytes, path);
  MaskBlack(pic);
  return pic;
}

}  // namespace

std::unique_ptr<Image> LoadImage(const std::string& path) {
  Picture pic = ReadPicture(path);
  // Taken before pic is moved from.
  const int w = pic.width, h = pic.height;
  return std::make_unique<Image>(std::move(pic), w, h, 0, 1);
}

std::unique_ptr<Image> LoadCells(const std::string& path, int cellW, int cellH, int first,
                                 int count) {
  // Must precede the division by the cell size below.
  if (cellW <= 0 || cellH <= 0 || first < 0 || count <= 0)
    throw CellFitError(path, "cell size " + std::to_string(cellW) + " x " +
                                 std::to_string(cellH) + " is not usable");
  Picture pic = ReadPicture(path);
  // Partial cells at the edges don't count: 100 x 70 holds 3 * 2 cells of 32 x 32.
  const long cells = static_cast<long>(pic.width / cellW) * (pic.height / cellH);
  if (cells < static_cast<long>(first) + count)
    throw CellFitError(path, "holds " + std::to_string(cells) + " whole cells of " +
                                 std::to_string(cellW) + " x " + std::to_string(cellH) +
                                 ", needs " + std::to_string(static_cast<long>(first) + count));
  return std::make_unique<Image>(std::move(pic), cellW, cellH, first, count);
}

}  // namespace vs
