#include "web/web_platform.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "game/key_targets.h"
#include "pictures/image.h"
#include "present/screen_fit.h"

namespace vs {

namespace {

// The best score and anything else the game saves, each under its own key.
std::string StorageKey(const std::string& path) { return "vessurin/" + path; }

bool IsData(const std::string& path) { return path.rfind("gfx/", 0) == 0; }

}  // namespace

WebPlatform::WebPlatform() : keys_(&ReadKeyTargets) { vs_page_bind(&input_); }

void WebPlatform::OpenWindow(const char*, int width, int height) {
  game_ = Extent{width, height};
  artScale_ = vs_page_art_scale();
  presenter_ = std::make_unique<WebPresenter>(artScale_ > 1);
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
  // Painting by tiles needs a canvas pixel to lie within a game pixel of
  // its tile; on a canvas smaller than the game's screen it is painted whole.
  const bool whole = input_.paintWhole || input_.canvasW < game_.w || input_.canvasH < game_.h;
  drew_ = presenter_->Present(keys_.WithMarks(frame), whole);
  input_.presented += drew_;
  if (drew_) input_.artScale = artScale_;
}

// The pixel-centre rule of the desktop's window, over the canvas's pixels.
int WebPlatform::Game(int canvasPixel, bool horizontal) const {
  const ScreenMap map(game_, Extent{input_.canvasW, input_.canvasH});
  return horizontal ? map.ToGameX(canvasPixel) : map.ToGameY(canvasPixel);
}

int WebPlatform::MouseX() { NoticeMouse(); return keys_.Pointer().x; }
int WebPlatform::MouseY() { NoticeMouse(); return keys_.Pointer().y; }

int WebPlatform::TakeClicks() {
  const int n = input_.clicks + keys_.TakeClicks();
  input_.clicks = 0;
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

void WebPlatform::ShowError(const std::string& message) { vs_page_stop(0, message.c_str()); }

// The page speaks German: it names the file and says only whether it is
// missing or unusable; the details, in the desktop's English, go to the
// console for whoever looks.
void WebPlatform::ShowFileError(const std::string& file, const std::string& message) {
  Warn(message);
  std::error_code ignored;
  const bool missing = !std::filesystem::exists(Locate(file), ignored);
  const std::string text = "Die Datei " + file + (missing ? " fehlt." : " ist beschädigt.");
  vs_page_stop(0, text.c_str());
}

void WebPlatform::Warn(const std::string& message) {
  vs_page_warn(("vessurin: " + message).c_str());
}

void WebPlatform::Exit(int status) { throw ExitRequest{status}; }

}  // namespace vs
