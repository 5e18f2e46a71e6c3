/*
 * Draws one line of text at the object's current position, cut to whole pixels; empty text or a
 * missing font draws nothing.
 */
#include "scene/ttext.h"

#include "game/globals.h"
#include "render/font.h"

namespace vs {

std::shared_ptr<TText> TText::G(std::u16string text, int px, int py, int align) {
  txt = std::move(text);
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  ha = align;
  Lst();
  return std::static_pointer_cast<TText>(shared_from_this());
}

void TText::DF() {
  if (txt.empty() || !font) return;
  font->Dr(txt, static_cast<int>(x), static_cast<int>(y), ha);
}

}  // namespace vs
