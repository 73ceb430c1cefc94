// first_picture: starts a program on the X display in $DISPLAY and measures, from just before its
// exec, when its window is mapped and when that window first shows a picture (not an empty
// window), then its resident memory at a given time after the exec, and the processor time it
// takes while left alone for a while after that. Every wait has a limit.
//
//   first_picture [--timeout-ms N] [--rss-after-ms N] [--idle-ms N] -- COMMAND [ARGS...]
//
// Prints one line "window_ms=W picture_ms=P rss_kib=R idle_cpu_pct=C" and exits 0; on a timeout
// or a program that ends early, says which on stderr and exits 1. The program is stopped before it
// returns.
//
// A window counts as showing a picture once three rows across it (at a quarter, half and three
// quarters of its height) are not each of one colour: a mapped window that has not been drawn in
// is one plain colour, and a drawn frame of the game is not.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

// SIGTERM, then SIGKILL if it is still there half a second later.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (Exited(pid)) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Processor time its threads have used so far, in nanoseconds (the scheduler's count: finer than
// the clock ticks of /proc/PID/stat).
double CpuNs(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double ns = 0;
    if (schedstat >> ns) total += ns;
  }
  return total;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The process id the window says it belongs to (_NET_WM_PID), or 0.
long WindowPid(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", True);
  if (property == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    if (format == 32 && count == 1) pid = *reinterpret_cast<const long*>(data);
    XFree(data);
  }
  return pid;
}

bool RowIsOneColour(Display* display, Window window, int width, int y) {
  XImage* row = XGetImage(display, window, 0, y, static_cast<unsigned>(width), 1, ~0UL, ZPixmap);
  if (row == nullptr) return true;
  const unsigned long first = XGetPixel(row, 0, 0);
  bool plain = true;
  for (int x = 1; x < width && plain; ++x) plain = XGetPixel(row, x, 0) == first;
  XDestroyImage(row);
  return plain;
}

bool ShowsPicture(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
    return false;
  const int w = attributes.width, h = attributes.height;
  if (w < 2 || h < 4) return false;
  for (int y : {h / 4, h / 2, 3 * h / 4}) {
    if (RowIsOneColour(display, window, w, y)) return false;
  }
  return true;
}

int ErrorsIgnored(Display*, XErrorEvent*) {
  return 0;  // a window that went away between two requests
}

int Usage() {
  std::fputs("usage: first_picture [--timeout-ms N] [--rss-after-ms N] [--idle-ms N] -- COMMAND [ARGS...]\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double timeoutMs = 10000, rssAfterMs = 3000, idleMs = 2000;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) return Usage();
    if (arg == "--timeout-ms") {
      timeoutMs = std::atof(argv[++i]);
    } else if (arg == "--rss-after-ms") {
      rssAfterMs = std::atof(argv[++i]);
    } else if (arg == "--idle-ms") {
      idleMs = std::atof(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (i >= argc || !(timeoutMs > 0) || !(rssAfterMs >= 0) || !(idleMs > 0)) return Usage();

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("first_picture: cannot open the display in DISPLAY\n", stderr);
    return 1;
  }
  XSetErrorHandler(ErrorsIgnored);
  const Window root = XDefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("first_picture: fork");
    return 1;
  }
  if (pid == 0) {
    close(XConnectionNumber(display));
    // Its output would mix with the figures on stdout.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execvp(argv[i], argv + i);
    _exit(127);
  }
  const double deadline = start + timeoutMs;
  const auto fail = [&](const char* what) {
    std::fprintf(stderr, "first_picture: %s\n", what);
    Stop(pid);
    XCloseDisplay(display);
    return 1;
  };

  // Its window: the first top-level window mapped that is the program's (or says nothing).
  Window window = 0;
  double mappedMs = 0;
  while (window == 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.event != root) continue;
      const long owner = WindowPid(display, event.xmap.window);
      if (owner != 0 && owner != pid) continue;
      window = event.xmap.window;
      mappedMs = NowMs() - start;
      break;
    }
    if (window != 0) break;
    if (Exited(pid)) return fail("the program ended before it showed a window");
    const double left = deadline - NowMs();
    if (left <= 0) return fail("no window within the time limit");
    pollfd connection{XConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(std::min(left, 5.0)) + 1);
  }

  // Its first picture: looked for every millisecond or so.
  double pictureMs = 0;
  while (!ShowsPicture(display, window)) {
    if (Exited(pid)) return fail("the program ended before its window showed a picture");
    if (NowMs() >= deadline) return fail("no picture within the time limit");
    usleep(500);
  }
  pictureMs = NowMs() - start;

  // Its memory once it has settled.
  while (NowMs() - start < rssAfterMs) {
    if (Exited(pid)) return fail("the program ended before its memory was measured");
    usleep(10000);
  }
  const long rss = ResidentKiB(pid);

  // Its processor time while nothing happens.
  const double cpu0 = CpuNs(pid);
  const double idleStart = NowMs();
  while (NowMs() - idleStart < idleMs) {
    if (Exited(pid)) return fail("the program ended while it was idle");
    usleep(10000);
  }
  const double idlePercent = (CpuNs(pid) - cpu0) * 1e-6 / (NowMs() - idleStart) * 100;
  Stop(pid);
  XCloseDisplay(display);
  std::printf("window_ms=%.1f picture_ms=%.1f rss_kib=%ld idle_cpu_pct=%.2f\n", mappedMs, pictureMs, rss,
              idlePercent);
  return 0;
}
