// The yardstick for the game's own figures: the least an SDL2 program does
// to show a 1024 x 768 picture, opening its window the same way and
// presenting one full-window texture 60 times a second until it is closed,
// Escape is pressed or it gets SIGTERM.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kW = 1024, kH = 768;

// A gradient, so the texture is not a single colour a driver might special-case.
std::vector<std::uint8_t> Pixels() {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
      p[0] = static_cast<std::uint8_t>(x / 4);
      p[1] = static_cast<std::uint8_t>(y / 3);
      p[2] = static_cast<std::uint8_t>((x + y) / 7);
      p[3] = 255;
    }
  return px;
}

bool Quit() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return true;
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) return true;
  }
  return false;
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Window* win = SDL_CreateWindow("Bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     kW, kH, SDL_WINDOW_SHOWN);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (win && !ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!ren) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* tex =
      SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kW, kH);
  {
    const std::vector<std::uint8_t> px = Pixels();
    SDL_UpdateTexture(tex, nullptr, px.data(), kW * 4);
  }
  // Paced like the game: a frame every 16 ms, sleeping in the event queue between.
  const Uint32 period = 1000 / 60;
  Uint32 next = SDL_GetTicks();
  bool done = false;
  long presented = 0;
  while (!done && !Quit()) {
    SDL_RenderCopy(ren, tex, nullptr, nullptr);
    SDL_RenderPresent(ren);
    ++presented;
    next += period;
    if (static_cast<std::int32_t>(next - SDL_GetTicks()) < 0) next = SDL_GetTicks();
    for (Uint32 t = SDL_GetTicks(); !done && static_cast<std::int32_t>(next - t) > 0;
         t = SDL_GetTicks()) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(next - t));
      done = Quit();
    }
  }
  // Its own count, against which the frame counter's log is checked.
  std::printf("bare_loop: %ld frames presented\n", presented);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
