// Writes page_constants.js, what the page's scripts know of the program:
// the game's size, the idle timer, and where each field of PageInput and
// PageDraw lies. Built for the browser and run under Node by the build, so
// the numbers are the compiler's own, for the very target the page talks
// to; the page is never edited to follow a change to the headers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "present/key_cursor.h"
#include "present/screen_fit.h"
#include "web/page_bridge.h"
#include "web/web_loop.h"
#include "web/web_presenter.h"

namespace {

using vs::PageDraw;
using vs::PageInput;

// Each field by its name, in the struct's own units (32-bit words, floats).
#define VS_FIELD(type, unit, name) \
  {#name, static_cast<int>(offsetof(type, name) / sizeof(unit)), sizeof(type::name)}

struct Field {
  const char* name;
  int at;
  std::size_t size;
};

constexpr Field kInput[] = {
    VS_FIELD(PageInput, std::int32_t, x),
    VS_FIELD(PageInput, std::int32_t, y),
    VS_FIELD(PageInput, std::int32_t, clicks),
    VS_FIELD(PageInput, std::int32_t, escapeHeld),
    VS_FIELD(PageInput, std::int32_t, escapePressed),
    VS_FIELD(PageInput, std::int32_t, canvasW),
    VS_FIELD(PageInput, std::int32_t, canvasH),
    VS_FIELD(PageInput, std::int32_t, canvasLost),
    VS_FIELD(PageInput, std::int32_t, frames),
    VS_FIELD(PageInput, std::int32_t, presented),
    VS_FIELD(PageInput, std::int32_t, paintWhole),
    VS_FIELD(PageInput, std::int32_t, input),
    VS_FIELD(PageInput, std::int32_t, denseArrived),
    VS_FIELD(PageInput, std::int32_t, artScale),
    VS_FIELD(PageInput, std::int32_t, seed),
};

constexpr Field kDraw[] = {
    VS_FIELD(PageDraw, float, picture), VS_FIELD(PageDraw, float, srcX),
    VS_FIELD(PageDraw, float, srcY),    VS_FIELD(PageDraw, float, srcW),
    VS_FIELD(PageDraw, float, srcH),    VS_FIELD(PageDraw, float, x),
    VS_FIELD(PageDraw, float, y),       VS_FIELD(PageDraw, float, handleX),
    VS_FIELD(PageDraw, float, handleY), VS_FIELD(PageDraw, float, w),
    VS_FIELD(PageDraw, float, h),       VS_FIELD(PageDraw, float, alpha),
    VS_FIELD(PageDraw, float, degrees), VS_FIELD(PageDraw, float, solid),
};

// A field added to a struct and not listed above fails the build here: the
// page would not know where it lies.
template <std::size_t N>
constexpr bool Covers(const Field (&fields)[N], std::size_t bytes, std::size_t unit) {
  std::size_t sum = 0;
  for (const Field& f : fields) {
    if (f.size != unit) return false;
    sum += f.size;
  }
  return sum == bytes;
}
static_assert(Covers(kInput, sizeof(PageInput), sizeof(std::int32_t)),
              "every PageInput field is listed, and each is one 32-bit word");
static_assert(Covers(kDraw, sizeof(PageDraw), sizeof(float)),
              "every PageDraw field is listed, and each is one float");

template <std::size_t N>
std::string Object(const Field (&fields)[N]) {
  std::string out = "{";
  for (const Field& f : fields) {
    if (out.size() > 1) out += ", ";
    out += std::string(f.name) + ": " + std::to_string(f.at);
  }
  return out + "}";
}

// The key cursor's keys by the numbers vs_key takes.
std::string Keys() {
  using Key = vs::KeyCursor::Key;
  const std::pair<const char*, Key> keys[] = {
      {"up", Key::Up},     {"down", Key::Down},         {"left", Key::Left},
      {"right", Key::Right}, {"next", Key::Next},       {"previous", Key::Previous},
      {"press", Key::Press}};
  std::string out = "{";
  for (const auto& [name, key] : keys) {
    if (out.size() > 1) out += ", ";
    out += std::string(name) + ": " + std::to_string(static_cast<int>(key));
  }
  return out + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_constants OUT.js\n");
    return 2;
  }
  const std::string js =
      "// What the page knows of the program, written by the build from its\n"
      "// headers (src/web/page_constants.cpp): never edit it by hand.\n"
      "var vsConstants = {\n"
      "  gameW: " + std::to_string(vs::kGameScreen.w) + ", gameH: " +
      std::to_string(vs::kGameScreen.h) + ",\n"
      "  idleMs: " + std::to_string(vs::WebLoop::kIdleMs) + ",\n"
      "  // PageInput's fields, in 32-bit words from its start\n"
      "  input: " + Object(kInput) + ",\n"
      "  // PageDraw's fields, in floats from a draw's start; floatsPerDraw each\n"
      "  floatsPerDraw: " + std::to_string(vs::WebPresenter::kFloatsPerDraw) + ",\n"
      "  draw: " + Object(kDraw) + ",\n"
      "  // the keys vs_key takes\n"
      "  keys: " + Keys() + "\n"
      "};\n";
  std::FILE* f = std::fopen(argv[1], "w");
  if (!f || std::fputs(js.c_str(), f) < 0 || std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
