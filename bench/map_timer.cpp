// Starts a program and reports how long it took to map a window:
//   map_timer PROGRAM [ARGS...]  ->  prints "PID MILLISECONDS" and leaves it running.
// The program's standard output goes to standard error, so a caller reading
// the figure from a pipe is not held up by the program keeping it open.
// The clock starts just before the fork and stops when the X server reports
// the first top-level window mapped (no window manager runs on the private
// displays this is meant for, so the program's window is a child of the root).
#include <X11/Xlib.h>

#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: map_timer PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "map_timer: cannot open the display\n");
    return 2;
  }
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);  // listening before the program can map anything

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    close(ConnectionNumber(dpy));
    dup2(2, 1);
    execvp(argv[1], argv + 1);
    std::perror("map_timer: exec");
    _exit(127);
  }
  for (bool mapped = false; !mapped;) {
    while (!mapped && XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      mapped = ev.type == MapNotify && !ev.xmap.override_redirect;
    }
    if (mapped) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "map_timer: the program ended before mapping a window\n");
      return 1;
    }
    // Wakes on the server's next event, or after 100 ms to look at the child again.
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(dpy), &fds);
    timeval tv{0, 100000};
    select(ConnectionNumber(dpy) + 1, &fds, nullptr, nullptr, &tv);
  }
  std::printf("%d %.1f\n", static_cast<int>(pid), NowMs() - start);
  XCloseDisplay(dpy);
  return 0;
}
