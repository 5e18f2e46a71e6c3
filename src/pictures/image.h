// Pictures as the game uses them: decoded pixels cut into equal cells, with a
// handle point that lands on the position a frame is drawn at.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vs {

// A picture that is missing or cannot be used. The message names the file.
struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
  AssetError(const std::string& message, std::string path)
      : std::runtime_error(message), file(std::move(path)) {}
  std::string file;  // the game's file it lies with, when it lies with one
};

// A picture that is fine in itself but cannot be cut into the cells asked
// for: the fault may lie with whoever chose the cell size.
struct CellFitError : AssetError {
  CellFitError(const std::string& path, const std::string& why);
  std::string detail;  // the message without the picture's name
};

// The largest picture the game accepts. Its own largest is the 1024 x 768
// background; the limits keep a damaged or hostile header from costing more
// than a few tens of megabytes and a fraction of a second to decode.
constexpr long kMaxPixels = 2048L * 2048L;
constexpr long kMaxSide = 4096;

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // an alpha channel or a transparency chunk
  std::vector<std::uint8_t> rgba;
  // Set when the host decoded the file itself (Platform::HostDecoded): it
  // keeps the pixels under this name, and rgba stays empty.
  std::string hostName;
};

// PNG or JPEG, told apart by their first bytes. Throws AssetError naming
// `name` when the data is neither, is damaged, or declares more than
// kMaxPixels pixels or a side longer than kMaxSide.
Picture DecodePicture(const std::vector<std::uint8_t>& bytes, const std::string& name);

// A picture without alpha shows exact black (0, 0, 0) as transparent.
void MaskBlack(Picture& pic);

class Image {
 public:
  struct Rect {
    int x, y, w, h;
  };

  // Frames are cells first, first + 1, ... numbered row by row.
  Image(Picture pic, int cellW, int cellH, int first, int count);

  // Images with the same id show the same pixels: a back end may keep one
  // copy (one texture) for all of them.
  int Id() const { return id_; }
  int CellW() const { return cellW_; }
  int CellH() const { return cellH_; }
  int Frames() const { return count_; }
  int HandleX() const { return handleX_; }
  int HandleY() const { return handleY_; }
  const Picture& Pixels() const { return pic_; }
  // The same picture drawn at twice the size, for dense screens: empty
  // unless start-up loaded it. Cells, handles and sizes stay those of the
  // 1x picture; a back end drawing from it doubles the source rectangles.
  const Picture& DensePixels() const { return dense_; }
  int PixelScale() const { return pixelScale_; }  // 2 once a dense copy came
  // For a picture made in code rather than read from a file: its twice-size
  // pixels, which must be exactly twice the 1x picture's size.
  void SetDensePixels(Picture dense);
  // The file it was read from (gfx/token.png); its dense copy lies at
  // DensePath(Source()).
  const std::string& Source() const { return source_; }
  void SetSource(const std::string& path) { source_ = path; }  // the loaders'

  void CentreHandle();
  // Where frame f lies in the picture; frames outside 0..Frames()-1 are not drawable.
  Rect FrameRect(int frame) const;
  bool HasFrame(int frame) const { return frame >= 0 && frame < count_; }
  // For a back end that made its own copy: the pixels (both copies) go,
  // size, cells and pixel scale stay.
  void DropPixels();

 private:
  friend class DeferredDecoding;
  friend void LoadDenseCopy(Image& img);

  Picture pic_;
  Picture dense_;
  int pixelScale_ = 1;
  int cellW_, cellH_, first_, count_;
  int handleX_ = 0, handleY_ = 0;
  int id_;
  std::string source_;
};

// Start-up opens the window before it decodes the pictures, so the window
// shows without waiting for them. While one of these lives, LoadImage and
// LoadCells still read every file and check all that its header tells
// (format, size, cells) at once, but leave the pixels to Finish(). A picture
// whose header they cannot read is decoded at once, as it is outside.
class DeferredDecoding {
 public:
  DeferredDecoding();
  ~DeferredDecoding();  // forgets whatever was not decoded
  DeferredDecoding(const DeferredDecoding&) = delete;
  DeferredDecoding& operator=(const DeferredDecoding&) = delete;

  // Decodes every picture loaded meanwhile, on worker threads, and hands
  // each to the platform's Adopt() on this thread in load order; throws
  // AssetError naming the first damaged one in that order. Where the
  // platform draws the twice-size art (ArtScale() 2), each picture's dense
  // copy from gfx/2x/ is read, checked and decoded with it, and a missing
  // or damaged one fails the same way.
  void Finish();
  // The loaders' side: the one alive, if any, and `image` waiting for `bytes`.
  static DeferredDecoding* Active();
  void Add(Image& image, std::vector<std::uint8_t> bytes, const std::string& path);

 private:
  struct Pending {
    Image* image;
    std::vector<std::uint8_t> bytes;
    std::string path;
    std::vector<std::uint8_t> denseBytes;  // empty unless the dense art is drawn
  };
  void ReadDense(const std::vector<std::size_t>& first);
  std::vector<Pending> pending_;
};

// Where the twice-size copy of a picture lies: gfx/2x/token.png for
// gfx/token.png.
std::string DensePath(const std::string& path);

// The twice-size copy of a picture loaded without one, for a host that
// fetches gfx/2x/ only once the game is running (a page on a slow network):
// read, checked and decoded as start-up would have done it, the pixels
// masked where the picture has no alpha. Throws AssetError naming the file
// when it is missing, damaged or not twice the size; the image is unchanged
// then.
void LoadDenseCopy(Image& img);

// Loaders read through the installed platform, decode, mask where the picture
// has no alpha, and throw AssetError naming the file on any failure.
std::unique_ptr<Image> LoadImage(const std::string& path);
// Throws CellFitError when the cell size is unusable or the picture holds
// fewer than first + count whole cells.
std::unique_ptr<Image> LoadCells(const std::string& path, int cellW, int cellH, int first,
                                 int count);

}  // namespace vs
