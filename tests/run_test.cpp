// Whole runs of the two programs: what they print, how they replace the
// results file, and how they fail.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.hpp"

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path &file, const std::string &text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string expected_output(const char *file_name, int pages) {
  std::string out = "Working on H.O. 211 Tables\nResults in file ";
  out += file_name;
  out += "\n";
  for (int page = 1; page <= pages; ++page) {
    char line[48];
    std::snprintf(line, sizeof line, "Doing page %2d of %2d\n", page, pages);
    out += line;
  }
  return out;
}

TEST(Run, PrintsBannerAndOneLinePerPage) {
  const struct {
    const std::string &program;
    const char *file_name;
    int pages;
    const char *first_progress;
  } cases[] = {
      {tirno_program, "tirno.dat", 18, "Doing page  1 of 18\n"},
      {tirnoa_program, "tirnoa.dat", 90, "Doing page  1 of 90\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file_name);
    const scratch_dir dir;
    const run_result run = run_program(c.program, dir.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected_output(c.file_name, c.pages));
    EXPECT_NE(run.out.find(c.first_progress), std::string::npos);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.pages + 2);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{c.file_name})
        << "a temporary was left";
  }
}

TEST(Run, ArgumentsChangeNothing) {
  const scratch_dir dir;
  const run_result run = run_program(
      tirno_program, dir.path(), {.args = {"--help", "-x", "tirnoa.dat"}});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, expected_output("tirno.dat", 18));
  EXPECT_EQ(read_file(dir.path() / "tirno.dat"),
            clean_results(tirno_program, "tirno.dat"));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"tirno.dat"});
}

TEST(Run, ReplacesAnOlderLongerFileWithCreatedPermissions) {
  const scratch_dir dir;
  const fs::path results = dir.path() / "tirnoa.dat";
  write_file(results, std::string(600000, 'x'));
  const run_result run =
      run_program(tirnoa_program, dir.path(), {.umask = 027});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(read_file(results), clean_results(tirnoa_program, "tirnoa.dat"));
  EXPECT_EQ(fs::status(results).permissions(),
            fs::perms::owner_read | fs::perms::owner_write |
                fs::perms::group_read)
      << "0666 less the umask 027";
}

TEST(Run, ReplacesASymbolicLinkInsteadOfWritingThroughIt) {
  const scratch_dir dir;
  const fs::path elsewhere = dir.path() / "elsewhere";
  write_file(elsewhere, "keep");
  fs::create_symlink(elsewhere, dir.path() / "tirno.dat");
  EXPECT_EQ(run_program(tirno_program, dir.path()).exit_status, 0);
  EXPECT_FALSE(fs::is_symlink(dir.path() / "tirno.dat"));
  EXPECT_EQ(read_file(dir.path() / "tirno.dat"),
            clean_results(tirno_program, "tirno.dat"));
  EXPECT_EQ(read_file(elsewhere), "keep");
}

TEST(Run, StandardOutputThatFailsDoesNotStopTheTable) {
  const struct {
    output_to out;
    const char *guards;
  } cases[] = {
      {output_to::closed_pipe, "reader gone: SIGPIPE must not end the run"},
      {output_to::full_device, "every progress write fails with ENOSPC"},
      {output_to::nothing, "closed stdout: progress must not reach the table"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.guards);
    const scratch_dir dir;
    const run_result run = run_program(tirnoa_program, dir.path(), {.out = c.out});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(dir.path() / "tirnoa.dat"),
              clean_results(tirnoa_program, "tirnoa.dat"));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"tirnoa.dat"});
  }
}

// A failed run: the message, status 1, and the directory as it was.
struct fault_case {
  const char *guards;
  std::function<void(const fs::path &)> prepare;  // makes the fixture
  run_options options;
  const char *message;
  std::vector<std::string> names_after;  // the directory afterwards
};

TEST(Run, FailuresAreReportedAndLeaveThePreviousFile) {
  const auto previous = [](const fs::path &dir) {
    write_file(dir / "tirno.dat", "previous table");
  };
  const fault_case cases[] = {
      {"file-size limit reached part-way through the pages", previous,
       {.file_size_limit = 50000},
       "tirno: cannot write tirno.dat: File too large\n",
       {"tirno.dat"}},
      {"file-size limit one byte short of the table", previous,
       {.file_size_limit = 100663},
       "tirno: cannot write tirno.dat: File too large\n",
       {"tirno.dat"}},
      {"file-size limit below the title page", previous,
       {.file_size_limit = 100},
       "tirno: cannot write tirno.dat: File too large\n",
       {"tirno.dat"}},
      {"a directory stands at the results name",
       [](const fs::path &dir) {
         fs::create_directory(dir / "tirno.dat");
         write_file(dir / "tirno.dat" / "inside", "previous table");
       },
       {}, "tirno: cannot write tirno.dat: Is a directory\n",
       {"tirno.dat"}},
  };
  for (const fault_case &c : cases) {
    SCOPED_TRACE(c.guards);
    const scratch_dir dir;
    c.prepare(dir.path());
    const run_result run = run_program(tirno_program, dir.path(), c.options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(names_in(dir.path()), c.names_after) << "a temporary was left";
    const fs::path kept = fs::is_directory(dir.path() / "tirno.dat")
                              ? dir.path() / "tirno.dat" / "inside"
                              : dir.path() / "tirno.dat";
    EXPECT_EQ(read_file(kept), "previous table");
  }
}

TEST(Run, FileSizeLimitOfExactlyTheTableIsEnough) {
  const scratch_dir dir;
  const run_result run =
      run_program(tirno_program, dir.path(), {.file_size_limit = 100664});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(read_file(dir.path() / "tirno.dat"),
            clean_results(tirno_program, "tirno.dat"));
}

TEST(Run, DirectoryRemovedUnderTheRunIsReported) {
  const scratch_dir dir;
  const fs::path gone = dir.path() / "gone";
  fs::create_directory(gone);
  const run_result run =
      run_program(tirnoa_program, gone, {.remove_dir = true});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "tirnoa: cannot write tirnoa.dat: No such file or directory\n");
  EXPECT_TRUE(run.out.empty()) << "progress printed for a table never begun";
}

// Makes a pipe whose buffer is already full, so that the program's first
// line of progress blocks it with its temporary open.
int full_pipe(int ends[2]) {
  if (pipe(ends) != 0) return -1;
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  const std::string block(4096, '.');
  while (write(ends[1], block.data(), block.size()) > 0) {
  }
  fcntl(ends[1], F_SETFL, 0);
  return 0;
}

TEST(Run, SignalRemovesTheTemporaryAndEndsWithThatSignal) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    const scratch_dir dir;
    write_file(dir.path() / "tirnoa.dat", "previous table");
    int ends[2];
    ASSERT_EQ(full_pipe(ends), 0);
    const pid_t pid = start_program(tirnoa_program, dir.path(), ends[1]);
    close(ends[1]);

    // Wait for the temporary to appear beside the results file.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (names_in(dir.path()).size() < 2 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(names_in(dir.path()).size(), 2u) << "no temporary appeared";

    kill(pid, sig);
    const run_result run = wait_program(pid);
    close(ends[0]);
    EXPECT_EQ(run.signal, sig);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"tirnoa.dat"});
    EXPECT_EQ(read_file(dir.path() / "tirnoa.dat"), "previous table");
  }
}

}  // namespace
