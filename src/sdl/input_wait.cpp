// Resting on a settled screen: asleep until the window system has something
// for the program (input, exposure, a close request) or the next change on
// screen is due.
// The project's header first: SDL_syswm.h brings in Xlib, whose macros
// (None among them) would rename what the header declares.
#include "sdl/sdl_platform.h"

#include <SDL_syswm.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>

namespace vs {

// The window's X connection, which everything the window gets arrives on;
// -1 under another window system.
int SdlPlatform::InputFd() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window_ || !SDL_GetWindowWMInfo(window_, &info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

// Not SDL_WaitEventTimeout under X: while SDL waits in its queue, each event
// it takes in posts a wake-up message to the window over a second X
// connection, and one that reaches the server after the window is gone (an
// Escape that ends the program on a busy machine) comes back as an error
// that ends the program with status 1 while SDL closes that connection.
// Polling the window's own connection wakes for the same events and sends
// nothing. The queue is drained first, so nothing already read from the
// connection waits unseen. SIGINT and SIGTERM, which SDL turns into a close
// request, stay blocked from before that until the poll lets them in, so
// one arriving in between still ends the rest.
void SdlPlatform::WaitForInput(int ms) {
  if (inputFd_ < 0) {
    SDL_WaitEventTimeout(nullptr, ms);
    return;
  }
  sigset_t quit, old;
  sigemptyset(&quit);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &quit, &old);
  if (!Service()) {
    pollfd fd{inputFd_, POLLIN, 0};
    timespec limit{ms / 1000, (ms % 1000) * 1'000'000L};
    ppoll(&fd, 1, ms < 0 ? nullptr : &limit, &old);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace vs
