// page_constants.js, what the page's scripts know of the program: the
// game's size, the idle timer, the loop's answers, where each field of
// PageInput, PageDraw and PagePart lies. Written by the browser build from a
// program built for the browser and run under Node (write_page_constants.cpp),
// so the numbers are the compiler's own, for the very target the page talks
// to; the page is never edited to follow a change to the headers. The unit
// tests read it too.
#include "web/page_constants.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "present/key_cursor.h"
#include "present/screen_fit.h"
#include "web/page_bridge.h"
#include "web/web_loop.h"
#include "web/web_presenter.h"

namespace {

using vs::PageDraw;
using vs::PagePart;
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
    VS_FIELD(PageInput, std::int32_t, lifts),
    VS_FIELD(PageInput, std::int32_t, liftX),
    VS_FIELD(PageInput, std::int32_t, liftY),
    VS_FIELD(PageInput, std::int32_t, away),
    VS_FIELD(PageInput, std::int32_t, escapeHeld),
    VS_FIELD(PageInput, std::int32_t, escapePressed),
    VS_FIELD(PageInput, std::int32_t, canvasW),
    VS_FIELD(PageInput, std::int32_t, canvasH),
    VS_FIELD(PageInput, std::int32_t, canvasLost),
    VS_FIELD(PageInput, std::int32_t, frames),
    VS_FIELD(PageInput, std::int32_t, presented),
    VS_FIELD(PageInput, std::int32_t, paintWhole),
    VS_FIELD(PageInput, std::int32_t, input),
    VS_FIELD(PageInput, std::int32_t, resting),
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

constexpr Field kPart[] = {
    VS_FIELD(PagePart, float, fromX0), VS_FIELD(PagePart, float, fromY0),
    VS_FIELD(PagePart, float, fromX1), VS_FIELD(PagePart, float, fromY1),
    VS_FIELD(PagePart, float, toX0),   VS_FIELD(PagePart, float, toY0),
    VS_FIELD(PagePart, float, toX1),   VS_FIELD(PagePart, float, toY1),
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
static_assert(Covers(kPart, sizeof(PagePart), sizeof(float)),
              "every PagePart field is listed, and each is one float");

struct Named {
  std::string name;
  int value;
};

std::string Object(const std::vector<Named>& items) {
  std::string out = "{";
  for (const Named& n : items) {
    if (out.size() > 1) out += ", ";
    out += n.name + ": " + std::to_string(n.value);
  }
  return out + "}";
}

template <std::size_t N>
std::string Object(const Field (&fields)[N]) {
  std::vector<Named> items;
  for (const Field& f : fields) items.push_back({f.name, f.at});
  return Object(items);
}

// The key cursor's keys by the numbers vs_key takes.
std::string Keys() {
  using Key = vs::KeyCursor::Key;
  return Object({{"up", static_cast<int>(Key::Up)}, {"down", static_cast<int>(Key::Down)},
                 {"left", static_cast<int>(Key::Left)}, {"right", static_cast<int>(Key::Right)},
                 {"next", static_cast<int>(Key::Next)}, {"previous", static_cast<int>(Key::Previous)},
                 {"press", static_cast<int>(Key::Press)}});
}

}  // namespace

namespace vs {

std::string PageConstantsScript() {
  return "// What the page knows of the program, written by the build from its\n"
         "// headers (src/web/page_constants.cpp): never edit it by hand.\n"
         "var vsConstants = {\n"
         "  gameW: " + std::to_string(kGameScreen.w) + ", gameH: " +
         std::to_string(kGameScreen.h) + ",\n"
         "  idleMs: " + std::to_string(WebLoop::kIdleMs) + ",\n"
         "  // What vs_turn answers besides a timer's milliseconds\n"
         "  turn: " + Object({{"ended", WebLoop::kEnded},
                               {"nextAnimationFrame", WebLoop::kNextAnimationFrame}}) + ",\n"
         "  // PageInput.denseArrived's states\n"
         "  denseArt: " + Object({{"notYet", DenseArtState::kNotYet},
                                   {"arrived", DenseArtState::kArrived},
                                   {"taken", DenseArtState::kTaken},
                                   {"refused", DenseArtState::kRefused}}) + ",\n"
         "  // vs_page_stop's kinds\n"
         "  stop: " + Object({{"failed", PageStop::kFailed}, {"ended", PageStop::kEnded}}) + ",\n"
         "  // PageInput's fields, in 32-bit words from its start\n"
         "  input: " + Object(kInput) + ",\n"
         "  // PageDraw's fields, in floats from a draw's start; floatsPerDraw each\n"
         "  floatsPerDraw: " + std::to_string(WebPresenter::kFloatsPerDraw) + ",\n"
         "  draw: " + Object(kDraw) + ",\n"
         "  // PagePart's fields, in floats from a part's start; floatsPerPart each\n"
         "  floatsPerPart: " + std::to_string(WebPresenter::kFloatsPerPart) + ",\n"
         "  part: " + Object(kPart) + ",\n"
         "  // the keys vs_key takes\n"
         "  keys: " + Keys() + "\n"
         "};\n";
}

}  // namespace vs
