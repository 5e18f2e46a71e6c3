// What the X server reports drawn into a window (the DAMAGE extension): every
// frame a program presents reaches the server as drawing, so a test can wait
// for a window to go still instead of sleeping long enough, and can tell that
// nothing was presented over a stretch, not only that the pixels came out the
// same. Uses the display in $DISPLAY. WINDOW is a window id, or `root`: the
// root window's reports include what is drawn into every window on it, even
// one that does not exist yet.
//
//   damage_watch settle WINDOW QUIET LIMIT
//       returns once QUIET seconds pass with nothing drawn; prints how many
//       damage reports came before. Status 1 if still drawing after LIMIT s.
//   damage_watch drawn-then-still WINDOW QUIET LIMIT
//       the same, but the quiet counts only once something has been drawn;
//       prints "watching" as soon as it watches, so that the program to be
//       watched can be started after it and none of its drawing is missed.
//   damage_watch count WINDOW SECONDS
//       prints how many damage reports came in SECONDS.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <sys/select.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

int Usage() {
  std::fprintf(stderr,
               "usage: damage_watch settle|drawn-then-still WINDOW QUIET LIMIT | "
               "damage_watch count WINDOW SECONDS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const bool afterDrawing = std::strcmp(argv[1], "drawn-then-still") == 0;
  const bool settle = afterDrawing || std::strcmp(argv[1], "settle") == 0;
  if (!settle && std::strcmp(argv[1], "count") != 0) return Usage();
  if (settle && argc < 5) return Usage();
  const double quiet = std::atof(argv[3]);
  const double limit = settle ? std::atof(argv[4]) : quiet;

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "damage_watch: cannot open the display\n");
    return 2;
  }
  const Window win = std::strcmp(argv[2], "root") == 0 ? DefaultRootWindow(dpy)
                                                        : std::strtoul(argv[2], nullptr, 0);
  int eventBase = 0, errorBase = 0;
  if (!XDamageQueryExtension(dpy, &eventBase, &errorBase)) {
    std::fprintf(stderr, "damage_watch: the server has no DAMAGE extension\n");
    return 2;
  }
  // Raw rectangles: one report per drawing request, none merged away.
  XDamageCreate(dpy, win, XDamageReportRawRectangles);
  XSync(dpy, False);
  // Creating the watch reports the whole window once; that is no drawing.
  while (XPending(dpy)) {
    XEvent ev;
    XNextEvent(dpy, &ev);
  }
  if (afterDrawing) {
    std::printf("watching\n");
    std::fflush(stdout);
  }

  const int fd = ConnectionNumber(dpy);
  const double start = Now();
  double last = start;
  long reports = 0;
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == eventBase + XDamageNotify) {
        ++reports;
        last = Now();
      }
    }
    const double now = Now();
    const bool quietCounts = settle && (!afterDrawing || reports > 0);
    if (quietCounts && now - last >= quiet) break;
    if (now - start >= limit) {
      std::printf("%ld\n", reports);
      return settle ? 1 : 0;
    }
    const double wait = quietCounts ? std::min(quiet - (now - last), limit - (now - start))
                                    : limit - (now - start);
    timeval tv{};
    tv.tv_sec = static_cast<long>(wait);
    tv.tv_usec = static_cast<long>((wait - static_cast<double>(tv.tv_sec)) * 1e6) + 1;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    select(fd + 1, &fds, nullptr, nullptr, &tv);
  }
  std::printf("%ld\n", reports);
  return 0;
}
