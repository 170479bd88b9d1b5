// Starting the built programs in scratch directories, and reading back what
// they write.
#include "program_run.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

scratch_dir::scratch_dir() {
  std::string pattern = (fs::temp_directory_path() / "tirno-test.XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a scratch directory");
  path_ = pattern;
}

scratch_dir::~scratch_dir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

namespace {

struct child_setup {
  const char *dir;
  rlim_t file_size_limit;
  mode_t mask;
  int stdout_fd;  // -1: closed
  int stderr_fd;  // -1: closed
  bool remove_dir;
};

// Forks and execs program; between the two, only async-signal-safe calls.
pid_t spawn(const std::string &program, const std::vector<std::string> &args,
            const child_setup &setup) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid != 0) return pid;
  if (chdir(setup.dir) != 0) _exit(126);
  if (setup.remove_dir && rmdir(setup.dir) != 0) _exit(126);
  for (const int sig : {SIGHUP, SIGINT, SIGTERM}) signal(sig, SIG_DFL);
  const rlimit limit{setup.file_size_limit, setup.file_size_limit};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  umask(setup.mask);
  const int null = open("/dev/null", O_RDONLY);
  dup2(null, STDIN_FILENO);
  for (const auto &[from, to] :
       {std::pair{setup.stdout_fd, STDOUT_FILENO},
        std::pair{setup.stderr_fd, STDERR_FILENO}}) {
    if (from < 0)
      close(to);
    else
      dup2(from, to);
  }
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

run_result wait_program(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  if (WIFSIGNALED(status)) return {-1, WTERMSIG(status), "", ""};
  return {WEXITSTATUS(status), 0, "", ""};
}

run_result run_program(const std::string &program, const fs::path &dir,
                       const run_options &options) {
  const scratch_dir streams;
  const fs::path out_file = streams.path() / "out";
  const fs::path err_file = streams.path() / "err";
  const int err_fd = open(err_file.c_str(), O_WRONLY | O_CREAT, 0600);
  int out_fd = -1;
  switch (options.out) {
    case output_to::file:
      out_fd = open(out_file.c_str(), O_WRONLY | O_CREAT, 0600);
      break;
    case output_to::closed_pipe: {
      int ends[2];
      if (pipe(ends) != 0) throw std::runtime_error("pipe");
      close(ends[0]);
      out_fd = ends[1];
      break;
    }
    case output_to::full_device:
      out_fd = open("/dev/full", O_WRONLY);
      break;
    case output_to::nothing:
      break;
  }

  const pid_t pid = spawn(program, options.args,
                          {dir.c_str(), options.file_size_limit,
                           options.umask, out_fd, err_fd, options.remove_dir});
  if (out_fd >= 0) close(out_fd);
  close(err_fd);
  run_result result = wait_program(pid);
  result.out = read_file(out_file);
  result.err = read_file(err_file);
  return result;
}

pid_t start_program(const std::string &program, const fs::path &dir,
                    int stdout_fd) {
  return spawn(program, {}, {dir.c_str(), RLIM_INFINITY, 022, stdout_fd, -1, false});
}

const std::string &clean_results(const std::string &program,
                                 const char *file_name) {
  static std::map<std::string, std::string> kept;
  const auto [place, fresh] = kept.try_emplace(program);
  if (fresh) {
    const scratch_dir dir;
    const run_result run = run_program(program, dir.path());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    place->second = read_file(dir.path() / file_name);
  }
  return place->second;
}

std::string read_file(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names_in(const fs::path &dir) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
