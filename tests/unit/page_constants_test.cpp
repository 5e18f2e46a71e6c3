// page_constants.js as the browser build writes it, read back as the page
// reads it: each number it gives must be the program's own, each field's
// place must reach that very field, and the script must be one the page
// can run. The browser build writes it from a program built for the
// browser; this reads the same text as the desktop's compiler lays it out,
// which for these structs of 32-bit words and floats is the same.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "present/screen_fit.h"
#include "web/page_bridge.h"
#include "web/page_constants.h"
#include "web/web_loop.h"
#include "web/web_presenter.h"

namespace vs {
namespace {

// The script's object, as nested maps of integers: only what the script may
// hold. Anything else (a missing comma, a stray word) fails the reading.
struct Value {
  long number = 0;
  std::map<std::string, std::unique_ptr<Value>> fields;  // empty for a number
  bool isObject = false;

  long At(const std::string& name) const {
    const auto it = fields.find(name);
    if (it == fields.end() || it->second->isObject) throw std::runtime_error("no number " + name);
    return it->second->number;
  }
  const Value& Object(const std::string& name) const {
    const auto it = fields.find(name);
    if (it == fields.end() || !it->second->isObject) throw std::runtime_error("no object " + name);
    return *it->second;
  }
};

class Reader {
 public:
  explicit Reader(std::string text) : s_(std::move(text)) {}

  // `var vsConstants = {...};` and nothing after it.
  std::unique_ptr<Value> Script() {
    Expect("var");
    Expect("vsConstants");
    Expect("=");
    auto v = ObjectValue();
    Expect(";");
    Skip();
    if (at_ != s_.size()) Fail("text after the object");
    return v;
  }

 private:
  std::unique_ptr<Value> ObjectValue() {
    Expect("{");
    auto v = std::make_unique<Value>();
    v->isObject = true;
    if (Closed()) return v;
    for (;;) {
      const std::string name = Word();
      if (v->fields.count(name)) Fail("twice: " + name);
      Expect(":");
      v->fields[name] = Peek() == '{' ? ObjectValue() : Number();
      if (Closed()) return v;
      Expect(",");
    }
  }

  std::unique_ptr<Value> Number() {
    Skip();
    const std::size_t from = at_;
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
    if (at_ == from || (at_ == from + 1 && s_[from] == '-')) Fail("a number");
    auto v = std::make_unique<Value>();
    v->number = std::stol(s_.substr(from, at_ - from));
    return v;
  }

  std::string Word() {
    Skip();
    const std::size_t from = at_;
    while (at_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '_'))
      ++at_;
    if (at_ == from) Fail("a name");
    return s_.substr(from, at_ - from);
  }

  void Expect(const std::string& token) {
    Skip();
    if (s_.compare(at_, token.size(), token) != 0) Fail("'" + token + "'");
    at_ += token.size();
  }

  bool Closed() {
    if (Peek() != '}') return false;
    ++at_;
    return true;
  }

  char Peek() {
    Skip();
    return at_ < s_.size() ? s_[at_] : '\0';
  }

  // Blanks and // comments.
  void Skip() {
    for (;;) {
      while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
      if (s_.compare(at_, 2, "//") != 0) return;
      at_ = s_.find('\n', at_);
      if (at_ == std::string::npos) at_ = s_.size();
    }
  }

  [[noreturn]] void Fail(const std::string& wanted) const {
    throw std::runtime_error("expected " + wanted + " at: " + s_.substr(at_, 40));
  }

  std::string s_;
  std::size_t at_ = 0;
};

class PageConstants : public ::testing::Test {
 protected:
  PageConstants() : js(Reader(PageConstantsScript()).Script()) {}
  std::unique_ptr<Value> js;
};

TEST_F(PageConstants, TheNumbersAreTheProgramsOwn) {
  EXPECT_EQ(js->At("gameW"), kGameScreen.w);
  EXPECT_EQ(js->At("gameH"), kGameScreen.h);
  EXPECT_EQ(js->At("idleMs"), WebLoop::kIdleMs);
  EXPECT_EQ(js->At("floatsPerDraw"), WebPresenter::kFloatsPerDraw);
  struct Case {
    const char* object;
    const char* name;
    long value;
  };
  const Case cases[] = {
      {"turn", "ended", WebLoop::kEnded},
      {"turn", "nextAnimationFrame", WebLoop::kNextAnimationFrame},
      {"denseArt", "notYet", DenseArtState::kNotYet},
      {"denseArt", "arrived", DenseArtState::kArrived},
      {"denseArt", "taken", DenseArtState::kTaken},
      {"denseArt", "refused", DenseArtState::kRefused},
      {"stop", "failed", PageStop::kFailed},
      {"stop", "ended", PageStop::kEnded},
  };
  for (const Case& c : cases)
    EXPECT_EQ(js->Object(c.object).At(c.name), c.value) << c.object << "." << c.name;
  // The page tells the states apart by them: each its own.
  for (const char* kinds : {"turn", "denseArt", "stop"}) {
    std::set<long> seen;
    for (const auto& [name, v] : js->Object(kinds).fields)
      EXPECT_TRUE(seen.insert(v->number).second) << kinds << "." << name;
  }
}

// Each float field of S lies where `places` says, within `count` floats.
template <class S, std::size_t N>
void ExpectFloatPlaces(const Value& places, const std::pair<const char*, float S::*> (&fields)[N],
                       long count) {
  EXPECT_EQ(places.fields.size(), N);
  for (const auto& [name, field] : fields) {
    S s{};
    const long at = places.At(name);
    ASSERT_GE(at, 0) << name;
    ASSERT_LT(at, count) << name;
    reinterpret_cast<float*>(&s)[at] = 0.75f;
    EXPECT_EQ(s.*field, 0.75f) << name;
  }
}

// A word written where the page says a field lies lands in that field, for
// every field, and no two fields share a place.
TEST_F(PageConstants, EachPlaceReachesTheFieldOfItsName) {
  const std::pair<const char*, std::int32_t PageInput::*> input[] = {
      {"x", &PageInput::x},
      {"y", &PageInput::y},
      {"clicks", &PageInput::clicks},
      {"escapeHeld", &PageInput::escapeHeld},
      {"escapePressed", &PageInput::escapePressed},
      {"canvasW", &PageInput::canvasW},
      {"canvasH", &PageInput::canvasH},
      {"canvasLost", &PageInput::canvasLost},
      {"frames", &PageInput::frames},
      {"presented", &PageInput::presented},
      {"paintWhole", &PageInput::paintWhole},
      {"input", &PageInput::input},
      {"denseArrived", &PageInput::denseArrived},
      {"artScale", &PageInput::artScale},
      {"seed", &PageInput::seed},
      {"lifts", &PageInput::lifts},
      {"liftX", &PageInput::liftX},
      {"liftY", &PageInput::liftY},
      {"away", &PageInput::away},
      {"resting", &PageInput::resting},
  };
  const Value& inputAt = js->Object("input");
  EXPECT_EQ(inputAt.fields.size(), std::size(input));
  for (const auto& [name, field] : input) {
    PageInput shared;
    const long at = inputAt.At(name);
    ASSERT_GE(at, 0) << name;
    ASSERT_LT(at, static_cast<long>(sizeof shared / 4)) << name;
    reinterpret_cast<std::int32_t*>(&shared)[at] = 7777;
    EXPECT_EQ(shared.*field, 7777) << name;
  }

  const std::pair<const char*, float PageDraw::*> draw[] = {
      {"picture", &PageDraw::picture}, {"srcX", &PageDraw::srcX},
      {"srcY", &PageDraw::srcY},       {"srcW", &PageDraw::srcW},
      {"srcH", &PageDraw::srcH},       {"x", &PageDraw::x},
      {"y", &PageDraw::y},             {"handleX", &PageDraw::handleX},
      {"handleY", &PageDraw::handleY}, {"w", &PageDraw::w},
      {"h", &PageDraw::h},             {"alpha", &PageDraw::alpha},
      {"degrees", &PageDraw::degrees}, {"solid", &PageDraw::solid},
  };
  ExpectFloatPlaces(js->Object("draw"), draw, js->At("floatsPerDraw"));

  const std::pair<const char*, float PagePart::*> part[] = {
      {"fromX0", &PagePart::fromX0}, {"fromY0", &PagePart::fromY0},
      {"fromX1", &PagePart::fromX1}, {"fromY1", &PagePart::fromY1},
      {"toX0", &PagePart::toX0},     {"toY0", &PagePart::toY0},
      {"toX1", &PagePart::toX1},     {"toY1", &PagePart::toY1},
  };
  ExpectFloatPlaces(js->Object("part"), part, js->At("floatsPerPart"));
}

}  // namespace
}  // namespace vs
