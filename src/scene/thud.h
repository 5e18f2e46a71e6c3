// The score display on the right console half during a game: points, the
// terms of the scoring formula and the queue of next numbers. It keeps no
// state of its own; every frame it draws what the game globals say.
#pragma once

#include <memory>

#include "scene/tg.h"

namespace vs {

class THUD : public TG {
 public:
  std::shared_ptr<THUD> G();
  void DF() override;
  std::int32_t ChangesAt() const override;

 private:
  void DrawQueue() const;
};

}  // namespace vs
