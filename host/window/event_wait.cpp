/*
 * Waits for SDL's events and for the close signals together. The constructor opens a pipe and puts
 * one handler on the signals; the handler sets a flag and writes a byte, and next() polls the pipe
 * beside the X connection. The flag, the pipe and the saved actions are globals, since a signal
 * handler is given no object, so only one EventWait may live at a time.
 */
#include "host/window/event_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "host/window/x11_window_info.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace host::window {

namespace {

constexpr int kCloseSignals[] = {SIGHUP, SIGINT, SIGTERM};

volatile std::sig_atomic_t close_signal_seen = 0;
int signal_pipe[2] = {-1, -1};  // the handler writes to [1]; the wait reads [0]
struct sigaction previous_actions[std::size(kCloseSignals)]{};

void on_close_signal(int) {
  // write() may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  close_signal_seen = 1;
  const char byte = 0;
  (void)!write(signal_pipe[1], &byte, 1);  // a full pipe already wakes the wait
  errno = saved;
}

int x_connection_of(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (x11_window_info(window, &info)) return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

}  // namespace

EventWait::EventWait(SDL_Window* window) : x_connection_(x_connection_of(window)) {
  close_signal_seen = 0;
  // Non-blocking, so that the handler cannot hang on a full pipe and the drain in next() ends once
  // the pipe is empty. If no pipe can be made, next() falls back to SDL's own wait.
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) signal_pipe[0] = signal_pipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = on_close_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kCloseSignals); ++i)
    sigaction(kCloseSignals[i], &action, &previous_actions[i]);
}

EventWait::~EventWait() {
  // The earlier actions come back before the pipe closes, so that no late signal makes the handler
  // write to a closed or reused descriptor.
  for (size_t i = 0; i < std::size(kCloseSignals); ++i)
    sigaction(kCloseSignals[i], &previous_actions[i], nullptr);
  for (int& fd : signal_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

bool EventWait::close_signalled() const {
  return close_signal_seen != 0;
}

bool EventWait::next(SDL_Event* event, int timeout_ms) {
  if (x_connection_ < 0 || signal_pipe[0] < 0) {
    return !close_signalled() && SDL_WaitEventTimeout(event, timeout_ms) != 0;
  }
  // SDL's look reads whatever X has sent into its queue and sends what is buffered, so
  // that the poll after it misses nothing.
  if (SDL_PollEvent(event) != 0) return true;
  if (close_signalled()) return false;
  pollfd sources[2] = {{x_connection_, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
  // The result is not needed: after a timeout, a signal or X data alike, the pipe is drained and
  // both the flag and SDL's queue are looked at again.
  poll(sources, 2, timeout_ms);
  char drained[16];
  while (read(signal_pipe[0], drained, sizeof drained) > 0) {
  }
  if (close_signalled()) return false;
  return SDL_PollEvent(event) != 0;
}

}  // namespace host::window
