#include "web/web_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pictures/image.h"
#include "web/page_bridge.h"

namespace vs {

WebPresenter::WebPresenter() {
  // Room for a busy frame up front, so steady-state frames never allocate.
  draws_.reserve(4096 * kFloatsPerDraw);
  rects_.reserve(4 * Damage::kCols * Damage::kRows);
  parts_.reserve(Placement::kMaxParts * kFloatsPerPart);
}

bool WebPresenter::Upload(const Image& img) {
  const auto id = static_cast<std::size_t>(img.Id());
  if (id >= uploaded_.size()) uploaded_.resize(id + 1, false);
  if (uploaded_[id]) return true;
  const Picture& pic = dense_ && img.PixelScale() > 1 ? img.DensePixels() : img.Pixels();
  if (!pic.hostName.empty())
    vs_page_keep_decoded(img.Id(), pic.hostName.c_str(), pic.hasAlpha ? 0 : 1);
  else if (!pic.rgba.empty())
    vs_page_upload(img.Id(), pic.rgba.data(), pic.width, pic.height);
  else
    return false;
  uploaded_[id] = true;
  return true;
}

void WebPresenter::DrawDense() {
  dense_ = true;
  uploaded_.assign(uploaded_.size(), false);
  Invalidate();
}

void WebPresenter::Invalidate() {
  gate_.Invalidate();
  damage_.Invalidate();
}

// Where the SDL renderer puts a draw (render_cmd.cpp), said as numbers: the
// page scales them to its canvas the same way.
void WebPresenter::Pack(const DrawCmd& c) {
  const Image& img = *c.image;
  if (!img.HasFrame(c.frame) || !Upload(img)) return;
  const int k = dense_ && img.PixelScale() > 1 ? 2 : 1;
  const Image::Rect r = img.FrameRect(c.frame);
  // SDL keeps alpha as a byte; so does this, for the same blend.
  const float a = std::round(std::clamp(c.alpha, 0.0f, 1.0f) * 255.0f) / 255.0f;
  PageDraw d;
  d.picture = static_cast<float>(img.Id());
  d.srcX = static_cast<float>(r.x * k);
  d.srcY = static_cast<float>(r.y * k);
  d.srcW = static_cast<float>(r.w * k);
  d.srcH = static_cast<float>(r.h * k);
  d.x = c.x;
  d.y = c.y;
  d.handleX = static_cast<float>(img.HandleX());
  d.handleY = static_cast<float>(img.HandleY());
  d.w = static_cast<float>(r.w);
  d.h = static_cast<float>(r.h);
  d.alpha = a;
  d.degrees = c.rotation;
  d.solid = c.blend == BlendMode::Solid ? 1.0f : 0.0f;
  float v[kFloatsPerDraw];
  std::memcpy(v, &d, sizeof d);  // (this libc++ has no std::bit_cast)
  draws_.insert(draws_.end(), v, v + kFloatsPerDraw);
}

void WebPresenter::PackParts(const Placement& placement) {
  parts_.clear();
  for (int i = 0; i < placement.Count(); ++i) {
    const Rect& a = placement[i].from;
    const Rect& b = placement[i].to;
    const PagePart p{static_cast<float>(a.x0), static_cast<float>(a.y0), static_cast<float>(a.x1),
                     static_cast<float>(a.y1), static_cast<float>(b.x0), static_cast<float>(b.y0),
                     static_cast<float>(b.x1), static_cast<float>(b.y1)};
    float v[kFloatsPerPart];
    std::memcpy(v, &p, sizeof p);
    parts_.insert(parts_.end(), v, v + kFloatsPerPart);
  }
}

bool WebPresenter::Present(const DrawList& frame, const Placement& placement, bool wholeCanvas) {
  // Moved parts leave the canvas's old picture where nothing covers it now.
  if (!(placement == placed_)) {
    Invalidate();
    placed_ = placement;
    PackParts(placement);
  }
  if (!gate_.NeedsPresent(frame)) return false;
  damage_.Update(frame);
  draws_.clear();
  rects_.clear();
  if (wholeCanvas) {
    rects_.insert(rects_.end(), {0, 0, kGameScreen.w, kGameScreen.h});
    for (const DrawCmd& c : frame.Cmds()) Pack(c);
  } else {
    // A change that touches no tile (a draw wholly off screen) shows nothing.
    if (damage_.Rects().empty()) return false;
    for (const Box& b : damage_.Rects()) rects_.insert(rects_.end(), {b.x0, b.y0, b.x1, b.y1});
    const std::vector<Box>& bounds = damage_.Bounds();
    for (std::size_t i = 0; i < frame.Size(); ++i) {
      const bool reaches = std::any_of(damage_.Rects().begin(), damage_.Rects().end(),
                                       [&](const Box& b) { return bounds[i].Overlaps(b); });
      if (reaches) Pack(frame[i]);
    }
  }
  vs_page_draw(draws_.data(), static_cast<int>(draws_.size() / kFloatsPerDraw), rects_.data(),
               static_cast<int>(rects_.size() / 4), parts_.data(),
               static_cast<int>(parts_.size() / kFloatsPerPart));
  return true;
}

}  // namespace vs
