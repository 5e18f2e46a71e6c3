/*
 * Compares each frame with the one before by hashing its draws into a grid of tiles, and turns the
 * tiles that differ into rectangles to paint again. Update() drives it: HashTiles() fills the new
 * grid and the draws' boxes, CollectRects() sets that grid against the old one, and the new grid
 * then becomes the old. Each Update() therefore counts its frame as shown, and the next one
 * reports only what changed since.
 */
#include "present/damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pictures/image.h"

namespace vs {

namespace {

constexpr Box kScreen{0, 0, Damage::kCols * Damage::kTile, Damage::kRows * Damage::kTile};

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  // splitmix64's finaliser: order-sensitive, and two different draws
  // colliding on one tile is out of the question in practice.
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

// A float's bits. memcpy rather than std::bit_cast, which the browser
// build's C++ library (Emscripten's libc++ in Debian 12) does not have.
std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

std::uint64_t Pair(float a, float b) { return Bits(a) | std::uint64_t{Bits(b)} << 32; }

std::uint64_t HashCmd(const DrawCmd& c) {
  // The image counts by its address, not its pixels; the floats count by their exact bits, so 0.0
  // and -0.0 differ, at worst costing a needless repaint.
  std::uint64_t h = Mix(reinterpret_cast<std::uintptr_t>(c.image), static_cast<unsigned>(c.frame));
  h = Mix(h, Pair(c.x, c.y));
  h = Mix(h, Pair(c.alpha, c.rotation));
  return Mix(h, static_cast<std::uint64_t>(c.blend));
}

Box Clip(Box b) {
  return Box{std::max(b.x0, kScreen.x0), std::max(b.y0, kScreen.y0), std::min(b.x1, kScreen.x1),
             std::min(b.y1, kScreen.y1)};
}

}  // namespace

Box DrawBounds(const DrawCmd& c) {
  // HashTiles() still stores this empty box, which keeps Bounds() in step with the frame's draws.
  if (!c.image || !c.image->HasFrame(c.frame)) return Box{};
  const float w = static_cast<float>(c.image->CellW());
  const float h = static_cast<float>(c.image->CellH());
  const float hx = static_cast<float>(c.image->HandleX());
  const float hy = static_cast<float>(c.image->HandleY());
  // Corners relative to the handle, so that turning about the origin below turns about the handle;
  // the draw's position is added last.
  float x0 = -hx, y0 = -hy, x1 = w - hx, y1 = h - hy;
  if (c.rotation != 0.0f) {
    const float r = c.rotation * 3.14159265f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    float lx = 1e9f, ly = 1e9f, hx2 = -1e9f, hy2 = -1e9f;
    for (float px : {x0, x1})
      for (float py : {y0, y1}) {
        const float rx = px * cs - py * sn, ry = px * sn + py * cs;
        lx = std::min(lx, rx), hx2 = std::max(hx2, rx);
        ly = std::min(ly, ry), hy2 = std::max(hy2, ry);
      }
    x0 = lx, y0 = ly, x1 = hx2, y1 = hy2;
  }
  // Far off screen is off screen: keep the float-to-int conversion defined.
  auto px = [](float v) { return std::clamp(v, -100000.0f, 100000.0f); };
  // Rounded outwards, then widened by one: x 100.5, handle 20 and width 40 span 80.5 to 120.5 and
  // give 79 to 122.
  return Box{static_cast<int>(std::floor(px(c.x + x0))) - 1,
             static_cast<int>(std::floor(px(c.y + y0))) - 1,
             static_cast<int>(std::ceil(px(c.x + x1))) + 1,
             static_cast<int>(std::ceil(px(c.y + y1))) + 1};
}

Damage::Damage() {
  bounds_.reserve(4096);
  rects_.reserve(kCols * kRows);
  open_.reserve(kCols);
}

void Damage::HashTiles(const DrawList& frame) {
  now_.fill(0);
  bounds_.clear();
  for (const DrawCmd& c : frame.Cmds()) {
    const Box b = DrawBounds(c);
    bounds_.push_back(b);
    const Box v = Clip(b);
    // Clip() leaves the ends crossed for a draw off the screen: x from -50 to -10 becomes 0 to
    // -10, which counts as empty.
    if (v.Empty()) continue;
    const std::uint64_t h = HashCmd(c);
    // The far ends are exclusive, hence the - 1: y from 30 to 64 touches tile rows 0 and 1, not 2.
    for (int ty = v.y0 / kTile; ty <= (v.y1 - 1) / kTile; ++ty)
      for (int tx = v.x0 / kTile; tx <= (v.x1 - 1) / kTile; ++tx) {
        std::uint64_t& t = now_[static_cast<std::size_t>(ty * kCols + tx)];
        t = Mix(t, h);
      }
  }
}

// Runs of changed tiles along each row; a run with the same ends as one in
// the row above lengthens that one, so a falling column is one tall box.
void Damage::CollectRects() {
  rects_.clear();
  open_.clear();
  // The extra pass at kRows finds no runs, so it moves the boxes still open into rects_.
  for (int ty = 0; ty <= kRows; ++ty) {
    std::size_t kept = 0;
    for (int tx = 0; ty < kRows && tx < kCols;) {
      if (now_[static_cast<std::size_t>(ty * kCols + tx)] ==
          last_[static_cast<std::size_t>(ty * kCols + tx)]) {
        ++tx;
        continue;
      }
      const int start = tx;
      while (tx < kCols && now_[static_cast<std::size_t>(ty * kCols + tx)] !=
                               last_[static_cast<std::size_t>(ty * kCols + tx)])
        ++tx;
      const Box span{start * kTile, ty * kTile, tx * kTile, (ty + 1) * kTile};
      // Boxes before `kept` already reach into this row; those from `kept` on still wait for a
      // matching run.
      auto above = std::find_if(open_.begin() + static_cast<long>(kept), open_.end(),
                                [&](const Box& o) { return o.x0 == span.x0 && o.x1 == span.x1; });
      if (above != open_.end()) {
        above->y1 = span.y1;
        std::iter_swap(open_.begin() + static_cast<long>(kept), above);
      } else {
        open_.push_back(span);
        std::iter_swap(open_.begin() + static_cast<long>(kept), open_.end() - 1);
      }
      ++kept;
    }
    // Runs the row did not continue are finished.
    for (std::size_t i = kept; i < open_.size(); ++i) rects_.push_back(open_[i]);
    open_.resize(kept);
  }
  if (rects_.size() > kMaxRects) {
    Box all = rects_.front();
    for (const Box& r : rects_)
      all = Box{std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1),
                std::max(all.y1, r.y1)};
    rects_.assign(1, all);
  }
}

void Damage::Update(const DrawList& frame) {
  HashTiles(frame);
  // The hashes are taken even when everything is repainted, or the next frame would be compared
  // with an outdated grid.
  if (stale_) {
    rects_.assign(1, kScreen);
    stale_ = false;
  } else {
    CollectRects();
  }
  last_ = now_;
}

}  // namespace vs
