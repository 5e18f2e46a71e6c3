// Decoding the pictures while the window maps: every file's header is checked
// at load time, the pixels decoded in Finish(), on worker threads.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "pictures/decoders.h"
#include "pictures/image.h"
#include "pictures/picture_header.h"
#include "platform/platform.h"

namespace vs {

namespace {

// Emscripten's runtime here has no threads (and its C++ library no
// std::jthread): the browser build decodes each picture on the calling
// thread as it hands it over.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VESSURIN_DECODE_THREADS 0
#else
#define VESSURIN_DECODE_THREADS 1
#endif

DeferredDecoding* active = nullptr;

// A picture's decoding, done by a worker and waited for by the caller.
struct Slot {
  bool done = false;
  Picture pic;
  Picture dense;
  std::exception_ptr error;
};

Picture Decoded(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  Picture pic = DecodePicture(bytes, path);
  MaskBlack(pic);
  return pic;
}

void CheckDenseSize(const Image& img, const std::string& path, long w, long h) {
  const Picture& base = img.Pixels();
  if (w != 2L * base.width || h != 2L * base.height)
    FailPicture(DensePath(path), "is " + std::to_string(w) + " x " + std::to_string(h) +
                                     " pixels, not twice the " + std::to_string(base.width) +
                                     " x " + std::to_string(base.height) + " of " + path);
}

}  // namespace

// Read, checked and decoded in full before the image takes it, so that a
// refused copy leaves the image drawing from what it had.
void LoadDenseCopy(Image& img) {
  const std::string path = DensePath(img.Source());
  auto bytes = Plat().ReadFile(path);
  if (!bytes) FailPicture(path, Plat().ReadError());
  if (const auto size = PeekPictureSize(*bytes))
    CheckDenseSize(img, img.Source(), size->width, size->height);
  Picture dense = Decoded(*bytes, path);
  CheckDenseSize(img, img.Source(), dense.width, dense.height);
  img.dense_ = std::move(dense);
  img.pixelScale_ = 2;
}

DeferredDecoding::DeferredDecoding() { active = this; }

DeferredDecoding::~DeferredDecoding() {
  if (active == this) active = nullptr;
}

DeferredDecoding* DeferredDecoding::Active() { return active; }

void DeferredDecoding::Add(Image& image, std::vector<std::uint8_t> bytes, const std::string& path) {
  pending_.push_back(Pending{&image, std::move(bytes), path, {}});
}

// The dense copies are read once the window is open, since only then does
// the back end know whether it draws them; their headers are checked here,
// in load order, before any decoding.
void DeferredDecoding::ReadDense(const std::vector<std::size_t>& first) {
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (first[i] != i) continue;
    Pending& p = pending_[i];
    const std::string path = DensePath(p.path);
    auto bytes = Plat().ReadFile(path);
    if (!bytes) FailPicture(path, Plat().ReadError());
    if (const auto size = PeekPictureSize(*bytes))
      CheckDenseSize(*p.image, p.path, size->width, size->height);
    p.denseBytes = std::move(*bytes);
  }
}

// Decoding is nearly all of start-up's work, and the pictures do not depend
// on each other: workers decode them in load order while this thread hands
// each over as soon as it is ready. The workers stay at most one picture
// each ahead of the hand-over, so only a few decoded copies are alive at
// once. A picture loaded twice (the token picture) is decoded once.
void DeferredDecoding::Finish() {
  const std::size_t n = pending_.size();
  std::vector<std::size_t> first(n);  // the earliest entry with the same bytes
  for (std::size_t i = 0; i < n; ++i) {
    first[i] = i;
    for (std::size_t j = 0; j < i && first[i] == i; ++j)
      if (pending_[j].bytes == pending_[i].bytes) first[i] = j;
  }
  const bool dense = Plat().ArtScale() > 1;
  if (dense) ReadDense(first);
  std::vector<Slot> slots(n);
  std::mutex m;
  std::condition_variable cv;
  const std::size_t crew = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::size_t next = 0;    // the next entry a worker takes
  std::size_t handed = 0;  // entries handed over so far
  bool stop = false;
  auto decode = [&](std::size_t i, Slot& s) {
    try {
      const Pending& p = pending_[i];
      s.pic = Decoded(p.bytes, p.path);
      if (!p.denseBytes.empty()) s.dense = Decoded(p.denseBytes, DensePath(p.path));
    } catch (...) {
      s.error = std::current_exception();
    }
  };
  auto work = [&] {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return stop || next >= n || next < handed + crew; });
        while (next < n && first[next] != next) ++next;
        if (stop || next >= n) return;
        i = next++;
      }
      Slot s;
      decode(i, s);
      std::lock_guard<std::mutex> lock(m);
      slots[i].pic = std::move(s.pic);
      slots[i].dense = std::move(s.dense);
      slots[i].error = s.error;
      slots[i].done = true;
      cv.notify_all();
    }
  };
#if VESSURIN_DECODE_THREADS
  std::vector<std::jthread> workers;
#endif
  // However this ends, the crew stops; the jthreads join before the slots go.
  struct StopOnLeave {
    std::mutex& m;
    std::condition_variable& cv;
    bool& stop;
    ~StopOnLeave() {
      {
        std::lock_guard<std::mutex> lock(m);
        stop = true;
      }
      cv.notify_all();
    }
  };
#if VESSURIN_DECODE_THREADS
  for (std::size_t k = 0; k < std::min(crew, n); ++k) workers.emplace_back(work);
#else
  (void)work;
#endif
  StopOnLeave leave{m, cv, stop};

  for (std::size_t i = 0; i < n; ++i) {
    Pending& p = pending_[i];
    Slot& s = slots[first[i]];
    if (!VESSURIN_DECODE_THREADS && !s.done) {
      decode(first[i], s);
      s.done = true;
    }
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return s.done; });
    }
    if (s.error) std::rethrow_exception(s.error);
    if (s.pic.width != p.image->pic_.width || s.pic.height != p.image->pic_.height)
      FailPicture(p.path, "damaged (its header and its pixels disagree on its size)");
    // The last entry sharing the decoded copy takes it, the others copy it;
    // they share the id too, so a back end keeps one copy of its own.
    const bool sharedLater =
        std::any_of(first.begin() + static_cast<long>(i) + 1, first.end(),
                    [&](std::size_t f) { return f == first[i]; });
    if (dense) {
      CheckDenseSize(*p.image, p.path, s.dense.width, s.dense.height);
      p.image->dense_ = sharedLater ? s.dense : std::move(s.dense);
      p.image->pixelScale_ = 2;
    }
    p.image->pic_ = sharedLater ? s.pic : std::move(s.pic);
    p.image->id_ = pending_[first[i]].image->id_;
    std::vector<std::uint8_t>().swap(p.bytes);
    std::vector<std::uint8_t>().swap(p.denseBytes);
    Plat().Adopt(*p.image);
    {
      std::lock_guard<std::mutex> lock(m);
      ++handed;
    }
    cv.notify_all();
  }
  pending_.clear();
}

}  // namespace vs
