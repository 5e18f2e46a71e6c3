// Counts the frames a program shows, from outside it: preloaded
// (LD_PRELOAD=build/bench/present_counter.so), it stands in for the SDL2
// calls that put a frame on screen and appends one line per call to the file
// named by VESSURIN_PRESENT_LOG:
//     SECONDS.NANOSECONDS NAME
// on CLOCK_MONOTONIC, the clock `perl -MTime::HiRes` and the kernel share, so
// a script can lay its own moments (a click) beside the frames. Without the
// variable it only forwards.
//
// Only calls through the program's own links to SDL are seen: SDL's internal
// calls from one of these to another (the software renderer updating the
// window surface, the GL renderer swapping) bypass the exported names, so a
// frame is counted once.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int LogFd() {
  // Opened once, on the first frame: a program that never presents leaves no
  // file. O_APPEND keeps whole lines from several threads or runs apart.
  static const int fd = [] {
    const char* path = std::getenv("VESSURIN_PRESENT_LOG");
    if (!path || !*path) return -1;
    return open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }();
  return fd;
}

void Note(const char* name) {
  const int fd = LogFd();
  if (fd < 0) return;
  const int saved = errno;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%lld.%09ld %s\n",
                              static_cast<long long>(ts.tv_sec), ts.tv_nsec, name);
  // One write per line, unbuffered: a program ended by a signal loses no frame.
  if (n > 0) {
    const ssize_t w = write(fd, line, static_cast<size_t>(n));
    (void)w;
  }
  errno = saved;
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Fn = void (*)(SDL_Renderer*);
  static const Fn real = Real<Fn>("SDL_RenderPresent");
  Note("SDL_RenderPresent");
  if (real) real(renderer);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Fn = int (*)(SDL_Window*);
  static const Fn real = Real<Fn>("SDL_UpdateWindowSurface");
  Note("SDL_UpdateWindowSurface");
  return real ? real(window) : -1;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  using Fn = int (*)(SDL_Window*, const SDL_Rect*, int);
  static const Fn real = Real<Fn>("SDL_UpdateWindowSurfaceRects");
  Note("SDL_UpdateWindowSurfaceRects");
  return real ? real(window, rects, numrects) : -1;
}

// A back end drawing with GL itself shows its frames this way.
void SDL_GL_SwapWindow(SDL_Window* window) {
  using Fn = void (*)(SDL_Window*);
  static const Fn real = Real<Fn>("SDL_GL_SwapWindow");
  Note("SDL_GL_SwapWindow");
  if (real) real(window);
}

}  // extern "C"
