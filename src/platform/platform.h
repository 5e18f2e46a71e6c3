// The one seam between the game and the machine it runs on.
//
// Game code reaches the window, drawing, input, time, randomness, files and
// process exit only through Plat(). The SDL2 back end implements it for the
// real program; tests install a recording back end instead. Nothing in here
// (or anywhere in the core library) may include an SDL header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/folders.h"

namespace vs {

class Image;

// Thrown by a back end's Exit() when it cannot end the process itself (tests).
struct ExitRequest {
  int status;
};

class Platform {
 public:
  static constexpr int kTimerHz = 60;

  virtual ~Platform() = default;

  // --- window and presentation -------------------------------------------
  virtual void OpenWindow(const char* title, int width, int height) = 0;
  // Hands the finished frame to the back end and starts an empty one.
  void Show();
  // Start-up hands over each picture as it decodes it, the window open, for
  // the back end to adopt: one that keeps its own copy (a texture, the
  // page's picture) makes it now and may drop the picture's pixels.
  virtual void Adopt(Image& img) { (void)img; }
  // 2 when the window's drawable is dense enough for the twice-size art
  // (known once the window is open): start-up then loads it too. The game
  // draws in its own coordinates either way.
  virtual int ArtScale() const { return 1; }
  // A host that decodes picture files itself (a browser does, off the page's
  // thread, while the program is still being compiled) says what came of
  // the file at `path`; the game still checks the file, and keeps no pixels
  // of it. Nothing where the game decodes its pictures itself.
  struct HostPicture {
    bool decoded = false;  // false: the host could not decode it
    int width = 0, height = 0;
  };
  virtual std::optional<HostPicture> HostDecoded(const std::string& path) {
    (void)path;
    return std::nullopt;
  }

  // --- drawing state and commands (shared by every back end) -------------
  void SetBlend(BlendMode mode) { blend_ = mode; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  void SetRotation(float degrees) { rotation_ = degrees; }
  float Alpha() const { return alpha_; }
  float Rotation() const { return rotation_; }
  BlendMode Blend() const { return blend_; }
  // Frame f of img with its handle at (x, y), at the current alpha and rotation.
  void DrawImage(const Image& img, int frame, float x, float y);
  // What has been drawn since the last Show().
  const DrawList& Pending() const { return pending_; }

  // --- input, polled once per frame ---------------------------------------
  virtual int MouseX() = 0;
  virtual int MouseY() = 0;
  virtual int TakeClicks() = 0;         // left presses since the last call
  virtual bool EscapeHeld() = 0;         // held now, or pressed since the last call
  virtual bool TakeCloseRequest() = 0;  // window close asked since the last call

  // --- time ----------------------------------------------------------------
  // Milliseconds since the program started.
  virtual std::int64_t Millis() = 0;
  // Sleeps up to ms milliseconds while servicing window events; may return
  // early when an event arrives.
  virtual void SleepServicing(int ms) = 0;
  // Sleeps until input or anything else for the window arrives, at most ms
  // milliseconds (kForever: with no limit); at once when some arrived since
  // the frame's input was read. The frame loop rests in it while nothing on
  // screen would change without input. A back end with no input to wait for
  // (the tests') returns at once.
  static constexpr int kForever = -1;
  virtual void WaitForInput(int ms) { (void)ms; }
  // Wall-clock milliseconds, used once to seed the random source.
  virtual std::uint64_t WallMillis() = 0;

  // --- random --------------------------------------------------------------
  void Seed(std::uint64_t seed) { rng_.seed(seed); }
  virtual int RandInt(int lo, int hi);        // uniform over [lo, hi]
  virtual float RandReal(float lo, float hi); // uniform over [lo, hi)

  // --- files ------------------------------------------------------------------
  // "gfx/..." names are found in the data folder, every other name in the
  // save folder; with neither set, paths stay relative to the working
  // directory (the tests' scratch folders).
  void SetFolders(const Folders& folders) { folders_ = folders; }
  // Where `path` is read from and written to.
  std::string Locate(const std::string& path) const;
  // The whole file, or nothing when it is missing or is not a plain file no
  // larger than kMaxReadBytes (plain_file.h); never blocks, never reads more.
  virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path);
  // Why the last ReadFile returned nothing.
  const std::string& ReadError() const { return readError_; }
  // Replaces the file as a whole: readers see the old or the new contents,
  // never a half-written file. Creates the save folder on the first save. On
  // failure returns false and, when `why` is given, says what went wrong.
  virtual bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         std::string* why = nullptr);

  // --- process ----------------------------------------------------------------
  // Reports a fatal start-up problem to the player.
  virtual void ShowError(const std::string& message) = 0;
  // The same for a file of the game's own that it could not use, which
  // `message` names too: a back end may say it in the player's language.
  virtual void ShowFileError(const std::string& file, const std::string& message) {
    (void)file;
    ShowError(message);
  }
  // One line on standard error, nothing on screen: for problems the game
  // lives with, such as a best score that could not be saved.
  virtual void Warn(const std::string& message);
  [[noreturn]] virtual void Exit(int status) = 0;

 protected:
  Platform();
  // The back end draws (or keeps) the finished frame.
  virtual void Present(const DrawList& frame) = 0;

 private:
  DrawList pending_;
  float alpha_ = 1.0f;
  float rotation_ = 0.0f;
  BlendMode blend_ = BlendMode::Alpha;
  std::mt19937 rng_;
  Folders folders_;
  std::string readError_;
};

// The installed back end. Exactly one is installed while the game runs.
Platform& Plat();
// The installed back end or nullptr: code that also runs outside the game
// (decoding a picture in a test) asks before it uses one.
Platform* InstalledPlatform();
void InstallPlatform(Platform* platform);

}  // namespace vs
