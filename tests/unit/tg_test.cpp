#include <cmath>

#include "fixtures.h"
#include "scene/tg.h"

namespace vs {
namespace {

TEST(Ease, CurvesAtHalfway) {
  EXPECT_DOUBLE_EQ(Ease(1, 0.5), 0.25);
  EXPECT_DOUBLE_EQ(Ease(2, 0.5), std::sqrt(0.5));
  EXPECT_NEAR(Ease(0, 0.5), 0.5, 1e-15);
  EXPECT_NEAR(Ease(7, 0.5), 0.5, 1e-15);
}

}  // namespace
}  // namespace vs
