// What tirno-sight and tirno-accuracy share.
#include "program_support.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string load_table(const std::string &file, results_table &table) {
  std::string reason;
  const int error = load_results(file, table, reason);
  if (error == 0) return "";
  if (error < 0) return file + ": not a results file: " + reason;
  std::string message = file + ": " + std::strerror(error);
  // tirno and tirnoa write their tables into the current directory.
  if (error == ENOENT && (file == "tirno.dat" || file == "tirnoa.dat"))
    message += " (" + file.substr(0, file.size() - 4) +
               " writes it in the current directory)";
  return message;
}

int usage_error(const char *program, const std::string &reason,
                const char *usage) {
  std::fprintf(stderr, "%s: %s\nUsage: %s %s\n", program, reason.c_str(),
               program, usage);
  return 2;
}

int help_or_version(const char *program, const std::string &arg,
                    const char *usage, const char *help) {
  if (arg == "--help")
    std::printf("Usage: %s %s\n%s", program, usage, help);
  else if (arg == "--version")
    std::printf("%s (tirno) %s\n", program, TIRNO_VERSION);
  else
    return -1;
  return finish_output(program, 0);
}

int finish_output(const char *program, int status) {
  errno = 0;
  bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  int error = errno;
  if (std::fclose(stdout) != 0) {
    written = false;
    if (error == 0) error = errno;
  }
  if (written) return status;
  std::fprintf(stderr, "%s: standard output: %s\n", program,
               std::strerror(error != 0 ? error : EIO));
  return 1;
}
