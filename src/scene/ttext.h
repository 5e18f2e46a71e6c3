// A line of text in the game's font: screen labels and the rising score texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scene/tg.h"

namespace vs {

class TText : public TG {
 public:
  std::u16string txt;
  std::int32_t ha = 0;  // 0 begins at x, 1 centred on x, 2 ends at x

  std::shared_ptr<TText> G(std::u16string text, int px, int py, int align);

  void DF() override;
};

}  // namespace vs
