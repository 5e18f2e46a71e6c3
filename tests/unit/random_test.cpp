// The game's random numbers are its own mapping of std::mt19937's output,
// whose sequence the C++ standard fixes: the desktop build (libstdc++) and
// the browser build (libc++) deal the same boards from the same seed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "fixtures.h"

namespace vs {
namespace {

class Random : public GameTest {};

// Pinned: a change here changes every recorded game, in both builds.
TEST_F(Random, SameSeedSameNumbersInEveryBuild) {
  plat.Seed(2024);
  std::vector<int> digits, nexts;
  for (int i = 0; i < 10; ++i) digits.push_back(plat.RandInt(0, 9));
  for (int i = 0; i < 5; ++i) nexts.push_back(plat.RandInt(1, 9));
  std::vector<float> spins;
  for (int i = 0; i < 3; ++i) spins.push_back(plat.RandReal(-0.03f, 0.03f));
  EXPECT_EQ(digits, (std::vector<int>{2, 0, 4, 0, 3, 0, 0, 1, 3, 9}));
  EXPECT_EQ(nexts, (std::vector<int>{3, 2, 4, 5, 7}));
  EXPECT_EQ(spins, (std::vector<float>{0.0101733003f, -0.00156925991f, 0.0140407737f}));
}

TEST_F(Random, IntegersCoverTheirRangeEvenly) {
  plat.Seed(7);
  std::array<int, 9> counts{};
  constexpr int kDraws = 90000;
  for (int i = 0; i < kDraws; ++i) {
    const int v = plat.RandInt(1, 9);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 9);
    ++counts[static_cast<std::size_t>(v - 1)];
  }
  for (int c : counts) EXPECT_NEAR(c, kDraws / 9, kDraws / 9 / 20);  // within 5 %
  // The widest range there is, and one of a single value.
  for (int i = 0; i < 100; ++i) (void)plat.RandInt(INT32_MIN, INT32_MAX);
  EXPECT_EQ(plat.RandInt(4, 4), 4);
}

TEST_F(Random, RealsStayBelowTheirTop) {
  plat.Seed(11);
  float lowest = 1, highest = -1;
  for (int i = 0; i < 100000; ++i) {
    const float v = plat.RandReal(-0.03f, 0.03f);
    ASSERT_GE(v, -0.03f);
    ASSERT_LT(v, 0.03f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, -0.0299f);
  EXPECT_GT(highest, 0.0299f);
}

}  // namespace
}  // namespace vs
