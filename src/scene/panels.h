// Picture-only screen furniture: the two console halves, the base under the
// board and the how-to picture of the menu. They have no behaviour of their
// own; the screen transitions slide them in and out.
#pragma once

#include <memory>

#include "pictures/image.h"
#include "scene/tg.h"

namespace vs {

class TCon : public TG {
 public:
  static constexpr int kWidth = 512;  // the right shadow starts at the picture's edge
  inline static std::unique_ptr<Image> conimg;
  inline static std::unique_ptr<Image> conshadowlf;
  inline static std::unique_ptr<Image> conshadowrt;

  static void Ld();
  std::shared_ptr<TCon> G(int px);
  void DS() override;
  void DF() override;
};

class TBase : public TG {
 public:
  inline static std::unique_ptr<Image> baseimg;
  inline static std::unique_ptr<Image> baseshadow;

  static void Ld();
  std::shared_ptr<TBase> G();
  void DS() override;
  void DF() override;
};

// No shadow: it stands on the background of the menu's free strip.
class TMan : public TG {
 public:
  inline static std::unique_ptr<Image> manimg;

  static void Ld();
  std::shared_ptr<TMan> G();
  void DF() override;
};

}  // namespace vs
