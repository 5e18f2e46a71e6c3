// A menu button: a picture with a centred caption that reports a click inside it.
#pragma once

#include <memory>
#include <string>

#include "pictures/image.h"
#include "scene/tg.h"

namespace vs {

class TBtn : public TG {
 public:
  static constexpr int kWidth = 704;   // the button picture, and the rectangle Hit tests
  static constexpr int kHeight = 64;

  std::u16string txt;

  inline static std::unique_ptr<Image> btnimg;
  inline static std::unique_ptr<Image> btnshadow;

  // Loads the class pictures; once at start-up, before any button is made.
  static void Ld();

  std::shared_ptr<TBtn> G(std::u16string text, int px, int py);
  // 1 if this frame's click landed on the button while nothing moves. The
  // click is not consumed: every button asked this frame sees it.
  int Hit() const;

  void DS() override;
  void DF() override;
};

}  // namespace vs
