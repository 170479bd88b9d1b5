// Starting the built programs in scratch directories, and reading back what
// they write.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The two programs as built beside these tests.
inline const std::string tirno_program = TIRNO_PROGRAM;
inline const std::string tirnoa_program = TIRNOA_PROGRAM;

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class scratch_dir {
 public:
  scratch_dir();
  ~scratch_dir();
  scratch_dir(const scratch_dir &) = delete;
  scratch_dir &operator=(const scratch_dir &) = delete;
  const std::filesystem::path &path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Where the program's standard output goes.
enum class output_to {
  file,         // a file, read back into run_result::out
  closed_pipe,  // a pipe whose reader has already gone
  full_device,  // /dev/full: every write fails with ENOSPC
  nothing,      // descriptor 1 closed
};

struct run_options {
  std::vector<std::string> args;              // after the program name
  rlim_t file_size_limit = RLIM_INFINITY;     // RLIMIT_FSIZE, in bytes
  mode_t umask = 022;
  output_to out = output_to::file;
  bool remove_dir = false;  // dir removed once the program stands in it
};

struct run_result {
  int exit_status;  // the exit status, or -1 if a signal ended the program
  int signal;       // the signal that ended it, or 0
  std::string out;  // standard output, when it went to a file
  std::string err;  // standard error
};

// Starts program in dir with its standard streams and limits as options
// say, and waits for it.
run_result run_program(const std::string &program,
                       const std::filesystem::path &dir,
                       const run_options &options = {});

// Starts program in dir with stdout_fd as its standard output and standard
// error closed to nothing, and returns without waiting.
pid_t start_program(const std::string &program,
                    const std::filesystem::path &dir, int stdout_fd);

// The exit status or the ending signal of a started program, as run_result.
run_result wait_program(pid_t pid);

// The results file of a clean run of program in a scratch directory, run
// once and kept for every later call.
const std::string &clean_results(const std::string &program,
                                 const char *file_name);

// The whole contents of a file, or "" if it cannot be read.
std::string read_file(const std::filesystem::path &file);

// The names in dir, sorted.
std::vector<std::string> names_in(const std::filesystem::path &dir);
