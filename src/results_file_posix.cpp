// Replacing the results file whole or not at all.
#include "results_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// The signals that end a run from outside and so must not leave the
// temporary behind.
constexpr int fatal_signals[] = {SIGHUP, SIGINT, SIGTERM};

// The signals the program ignores, so that the failing write reports the
// cause: progress written to a closed pipe fails quietly (EPIPE) instead of
// ending the run, and a write past the file-size limit fails with EFBIG
// instead of leaving the temporary behind.
constexpr int ignored_signals[] = {SIGPIPE, SIGXFSZ};

// The results file's name and the temporary's, and the temporary's
// descriptor.  armed is set while the temporary exists under temp_name.
char target_name[33];
char temp_name[sizeof target_name + 7];
int temp_fd = -1;
volatile std::sig_atomic_t armed = 0;

// Removes the temporary, then ends the program with the signal's own
// status: the handler was installed with SA_RESETHAND, so the signal raised
// again takes its default action once the handler returns.
extern "C" void remove_and_reraise(int sig) {
  if (armed != 0) unlink(temp_name);
  raise(sig);
}

// Installs the handler for each fatal signal that is not ignored; a signal
// the caller ignored (as for a run in the background) stays ignored.
void install_handlers() {
  for (const int sig : ignored_signals) signal(sig, SIG_IGN);
  for (const int sig : fatal_signals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_and_reraise;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

// Blocks the fatal signals while the temporary's name and armed may
// disagree (between its creation and arming, and between disarming and its
// rename or removal); release_signals restores the mask that hold_signals
// saved.
void hold_signals(sigset_t *saved) {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : fatal_signals) sigaddset(&set, sig);
  sigprocmask(SIG_BLOCK, &set, saved);
}

void release_signals(const sigset_t *saved) {
  sigprocmask(SIG_SETMASK, saved, nullptr);
}

// The permissions that creating the file with mode 0666 would give.
mode_t created_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Flushes the file's data to the disk itself: on macOS fsync stops at the
// drive's cache and F_FULLFSYNC goes through it; where the file system does
// not take F_FULLFSYNC, fsync.  Returns 0, or -1 with errno set.
int flush_to_disk(int fd) {
#ifdef F_FULLFSYNC
  if (fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  return fsync(fd);
}

// Closes and removes the temporary; the caller holds the signals.
void remove_temporary() {
  armed = 0;
  if (temp_fd >= 0) close(temp_fd);
  temp_fd = -1;
  unlink(temp_name);
}

// Creates the temporary and arms its removal; the caller holds the
// signals.  Returns 0 or the errno value of the failure.
int arm_temporary() {
  int fd = mkstemp(temp_name);
  if (fd < 0) return errno;
  armed = 1;

  // A standard stream that was closed when the program started must not
  // share the table's descriptor.
  if (fd <= STDERR_FILENO) {
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    if (moved < 0) {
      remove_temporary();
      return error;
    }
    fd = moved;
  }
  temp_fd = fd;

  if (fchmod(temp_fd, created_mode()) != 0) {
    const int error = errno;
    remove_temporary();
    return error;
  }
  return 0;
}

}  // namespace

int open_results(const char *name) {
  if (std::snprintf(target_name, sizeof target_name, "%s", name) >=
      static_cast<int>(sizeof target_name))
    return ENAMETOOLONG;
  std::snprintf(temp_name, sizeof temp_name, "%s.XXXXXX", target_name);
  install_handlers();

  sigset_t saved;
  hold_signals(&saved);
  const int error = arm_temporary();
  release_signals(&saved);
  return error;
}

int write_results(const char *bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(temp_fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

int commit_results() {
  sigset_t saved;
  hold_signals(&saved);
  int error = 0;
  if (flush_to_disk(temp_fd) != 0) error = errno;
  const int fd = temp_fd;
  temp_fd = -1;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp_name, target_name) != 0) error = errno;
  if (error != 0)
    remove_temporary();
  else
    armed = 0;
  release_signals(&saved);
  return error;
}

void discard_results() {
  sigset_t saved;
  hold_signals(&saved);
  if (armed != 0) remove_temporary();
  release_signals(&saved);
}
