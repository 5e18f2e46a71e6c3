// A short text with a decimal number in it, built in a fixed buffer: the
// score display writes its numbers every frame and must not touch the heap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vs {

class NumText {
 public:
  // prefix, then n in decimal (a minus sign if negative), then suffix.
  explicit NumText(std::int32_t n, std::u16string_view prefix = {},
                   std::u16string_view suffix = {}) {
    Append(prefix);
    AppendNumber(n);
    Append(suffix);
  }

  std::u16string_view View() const { return {buf_, len_}; }
  operator std::u16string_view() const { return View(); }
  std::u16string Str() const { return std::u16string(View()); }

 private:
  void Append(std::u16string_view s) {
    for (char16_t c : s)
      if (len_ < kCap) buf_[len_++] = c;
  }
  void AppendNumber(std::int32_t n) {
    // Widened first, so the most negative value has a magnitude too.
    std::int64_t v = n;
    if (v < 0) {
      Append(u"-");
      v = -v;
    }
    char16_t digits[20];
    std::size_t k = 0;
    do {
      digits[k++] = static_cast<char16_t>(u'0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (k > 0) Append(std::u16string_view(&digits[--k], 1));
  }

  static constexpr std::size_t kCap = 48;
  char16_t buf_[kCap];
  std::size_t len_ = 0;
};

}  // namespace vs
