#include "web/web_platform.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "game/globals.h"
#include "game/key_targets.h"
#include "pictures/image.h"
#include "render/font.h"

namespace vs {

namespace {

// The best score and anything else the game saves, each under its own key.
std::string StorageKey(const std::string& path) { return "vessurin/" + path; }

bool IsData(const std::string& path) { return path.rfind("gfx/", 0) == 0; }

// The game's font, for the placement to find its lines of text in a frame.
GlyphInk FontInk() {
  if (!font || !font->img) return GlyphInk{};
  return GlyphInk{font->img.get(), font->ox, font->widths.data(), font->spacing};
}

}  // namespace

WebPlatform::WebPlatform() : keys_(&ReadKeyTargets) { vs_page_bind(&input_); }

// The game's screen is kGameScreen, which the placement scales. Every game
// starts from the 1x art, the least that draws it; the page fetches the 2x
// art once the game runs, for SwitchToDenseArt().
void WebPlatform::OpenWindow(const char*, int, int) {
  artScale_ = 1;
  presenter_ = std::make_unique<WebPresenter>();
  pictures_.clear();  // a new start-up hands its pictures over again
}

// The page's copy is the one drawn; the decoded pixels would only double
// the memory the pictures take.
void WebPlatform::Adopt(Image& img) {
  pictures_.push_back(&img);
  if (presenter_ && presenter_->Upload(img)) img.DropPixels();
}

// The pictures live as long as the program: the classes load them once.
void WebPlatform::SwitchToDenseArt() {
  if (!presenter_ || artScale_ > 1) return;
  for (Image* img : pictures_) LoadDenseCopy(*img);
  artScale_ = 2;
  presenter_->DrawDense();
  for (Image* img : pictures_)
    if (presenter_->Upload(*img)) img->DropPixels();
}

// The page decodes the art as it arrives, in the browser's own decoders and
// threads, while the program is still being compiled: decoding it here
// instead was most of the time to the first frame.
std::optional<Platform::HostPicture> WebPlatform::HostDecoded(const std::string& path) {
  HostPicture got;
  const int verdict = vs_page_decoded(path.c_str(), &got.width, &got.height);
  if (verdict < 0) return std::nullopt;
  got.decoded = verdict == 1;
  return got;
}

void WebPlatform::Present(const DrawList& frame) {
  drew_ = false;
  if (!presenter_) return;
  if (input_.canvasLost) {
    input_.canvasLost = 0;
    presenter_->Invalidate();
  }
  const double opening = ConsoleOpening(frame);
  const Placement placement = Placement::For(Extent{input_.canvasW, input_.canvasH}, opening);
  // Painting by tiles needs a canvas pixel to lie within a game pixel of
  // its tile; where a part is drawn smaller than the game's screen, the
  // canvas is painted whole.
  const bool whole = input_.paintWhole || placement.LeastScale() < 1;
  drew_ = presenter_->Present(placement.Arrange(keys_.WithMarks(frame), FontInk(), &arranged_),
                              placement, whole);
  input_.presented += drew_;
  if (drew_) {
    input_.artScale = artScale_;
    opening_ = opening;
  }
}

// A turned phone's canvas changes its shape before the next frame is
// drawn: the pointer already follows the arrangement that frame will show.
Placement WebPlatform::Placed() const {
  return Placement::For(Extent{input_.canvasW, input_.canvasH}, opening_);
}

// The pixel-centre rule of the desktop's window, through the part under the
// pointer; a pointer on no part is far off the game's screen. A lift not
// yet taken is where the pointer is for the frame that takes its click;
// after that, while no finger touches, the pointer is nowhere.
Point WebPlatform::Pointer() const {
  Point game{kNowhere, kNowhere};
  if (input_.lifts != 0)
    Placed().ToGame(input_.liftX, input_.liftY, &game);
  else if (input_.away == 0)
    Placed().ToGame(input_.x, input_.y, &game);
  return game;
}

int WebPlatform::MouseX() { NoticeMouse(); return keys_.Pointer().x; }
int WebPlatform::MouseY() { NoticeMouse(); return keys_.Pointer().y; }

int WebPlatform::TakeClicks() {
  const int n = input_.clicks + input_.lifts + keys_.TakeClicks();
  input_.clicks = 0;
  input_.lifts = 0;
  return n;
}

bool WebPlatform::EscapeHeld() {
  const bool pressed = input_.escapePressed != 0;
  input_.escapePressed = 0;
  return pressed || input_.escapeHeld != 0;
}

// Start-up seeds the game from this: a browser check that asked for a seed
// plays the same game on every run.
std::uint64_t WebPlatform::WallMillis() {
  if (input_.seed != 0) return static_cast<std::uint32_t>(input_.seed);
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch()).count());
}

// The pictures lie in the page's in-memory file system, fetched before
// start-up, and are read and checked as the desktop reads them; a saved file
// is a localStorage entry.
std::optional<std::vector<std::uint8_t>> WebPlatform::ReadFile(const std::string& path) {
  if (IsData(path)) return Platform::ReadFile(path);
  std::vector<std::uint8_t> bytes(64);
  const int n = vs_page_storage_read(StorageKey(path).c_str(), bytes.data(),
                                     static_cast<int>(bytes.size()));
  if (n < 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(std::min<int>(n, static_cast<int>(bytes.size()))));
  return bytes;
}

bool WebPlatform::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                            std::string* why) {
  char reason[200] = "";
  const bool ok = vs_page_storage_write(StorageKey(path).c_str(), bytes.data(),
                                        static_cast<int>(bytes.size()), reason, sizeof reason) != 0;
  if (!ok && why) *why = reason;
  return ok;
}

void WebPlatform::ShowError(const std::string& message) {
  vs_page_stop(PageStop::kFailed, message.c_str());
}

// The page speaks German: it names the file and says only whether it is
// missing or unusable; the details, in the desktop's English, go to the
// console for whoever looks.
void WebPlatform::ShowFileError(const std::string& file, const std::string& message) {
  Warn(message);
  std::error_code ignored;
  const bool missing = !std::filesystem::exists(Locate(file), ignored);
  const std::string text = "Die Datei " + file + (missing ? " fehlt." : " ist beschädigt.");
  vs_page_stop(PageStop::kFailed, text.c_str());
}

void WebPlatform::Warn(const std::string& message) {
  vs_page_warn(("vessurin: " + message).c_str());
}

void WebPlatform::Exit(int status) { throw ExitRequest{status}; }

}  // namespace vs
