#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/decoders.h"
#include "platform/image.h"
#include "platform/platform.h"

namespace vs {

namespace {

DeferredDecoding* active = nullptr;

// A picture's decoding, done by a worker and waited for by the caller.
struct Slot {
  bool done = false;
  Picture pic;
  std::exception_ptr error;
};

}  // namespace

DeferredDecoding::DeferredDecoding() { active = this; }

DeferredDecoding::~DeferredDecoding() {
  if (active == this) active = nullptr;
}

DeferredDecoding* DeferredDecoding::Active() { return active; }

void DeferredDecoding::Add(Image& image, std::vector<std::uint8_t> bytes, const std::string& path) {
  pending_.push_back(Pending{&image, std::move(bytes), path});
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
  std::vector<Slot> slots(n);
  std::mutex m;
  std::condition_variable cv;
  const std::size_t crew = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::size_t next = 0;    // the next entry a worker takes
  std::size_t handed = 0;  // entries handed over so far
  bool stop = false;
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
      try {
        s.pic = DecodePicture(pending_[i].bytes, pending_[i].path);
        MaskBlack(s.pic);
      } catch (...) {
        s.error = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(m);
      slots[i].pic = std::move(s.pic);
      slots[i].error = s.error;
      slots[i].done = true;
      cv.notify_all();
    }
  };
  std::vector<std::jthread> workers;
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
  for (std::size_t k = 0; k < std::min(crew, n); ++k) workers.emplace_back(work);
  StopOnLeave leave{m, cv, stop};

  for (std::size_t i = 0; i < n; ++i) {
    Pending& p = pending_[i];
    Slot& s = slots[first[i]];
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
    p.image->pic_ = sharedLater ? s.pic : std::move(s.pic);
    p.image->id_ = pending_[first[i]].image->id_;
    std::vector<std::uint8_t>().swap(p.bytes);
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
