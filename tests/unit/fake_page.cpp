/*
 * Plays the page for the browser back end: the C functions record what they are handed in one
 * static FakePage, or answer from its maps, which a test fills beforehand. Tests reach the same
 * object through Page(). Its contents outlive a test, so ResetPage() has to run before one that
 * counts on empty records.
 */
#include "fake_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "web/web_presenter.h"

namespace vs {

namespace {
FakePage page;
}

FakePage& Page() { return page; }
// Assigns in place, so references from Page() stay valid, but the bound input pointer goes back to
// null.
void ResetPage() { page = FakePage{}; }

}  // namespace vs

using vs::Page;

extern "C" {

void vs_page_bind(vs::PageInput* shared) { Page().shared = shared; }

void vs_page_upload(int id, const std::uint8_t*, int width, int height) {
  // A repeated id replaces the size, yet still counts as another upload.
  Page().uploaded[id] = {width, height};
  ++Page().uploads;
}

int vs_page_decoded(const char* name, int* width, int* height) {
  const auto it = Page().decoded.find(name);
  // The answer is -1 for an unlisted name, 0 for one listed without a size and 1 for a known size;
  // only 1 writes width and height.
  if (it == Page().decoded.end()) return -1;
  if (!it->second) return 0;
  *width = it->second->first;
  *height = it->second->second;
  return 1;
}

void vs_page_keep_decoded(int id, const char* name, int maskBlack) {
  Page().kept[id] = {name, maskBlack != 0};
}

void vs_page_draw(const float* draws, int count, const std::int32_t* rects, int rectCount,
                  const float* parts, int partCount) {
  // Read back by the fields' names, so that no test knows their order.
  std::vector<vs::PageDraw> drawn(static_cast<std::size_t>(count));
  // The count is in whole records, not floats, so the sender's floats must match PageDraw's layout
  // exactly.
  std::memcpy(drawn.data(), draws, drawn.size() * sizeof(vs::PageDraw));
  std::vector<vs::PagePart> placed(static_cast<std::size_t>(partCount));
  std::memcpy(placed.data(), parts, placed.size() * sizeof(vs::PagePart));
  Page().frames.push_back({std::move(drawn),
                           std::vector<std::int32_t>(rects, rects + rectCount * 4),
                           std::move(placed)});
}

void vs_page_stop(int kind, const char* text) { Page().stops.emplace_back(kind, text); }
void vs_page_warn(const char* text) { Page().warnings.emplace_back(text); }

int vs_page_storage_read(const char* key, std::uint8_t* buf, int cap) {
  const auto it = Page().storage.find(key);
  if (it == Page().storage.end()) return -1;
  const int n = static_cast<int>(it->second.size());
  // Copies at most cap bytes but returns the full size: 10 stored bytes with a cap of 4 copy 4 and
  // return 10.
  std::memcpy(buf, it->second.data(), static_cast<std::size_t>(std::min(n, cap)));
  return n;
}

int vs_page_storage_write(const char* key, const std::uint8_t* bytes, int n, char* why, int cap) {
  // A failing write leaves the stored value as it was and cuts the reason to fit cap.
  if (!Page().storageFailure.empty()) {
    std::snprintf(why, static_cast<std::size_t>(cap), "%s", Page().storageFailure.c_str());
    return 0;
  }
  Page().storage[key].assign(bytes, bytes + n);
  return 1;
}

}  // extern "C"
