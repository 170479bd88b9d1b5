// Replacing the results file whole or not at all.
//
// The table is written to a temporary file beside the results file and
// renamed over it only once every byte is on disk, so the name always holds
// either the previous table or the complete new one.  The temporary is
// removed on failure and when SIGINT, SIGTERM or SIGHUP ends the run.
// One results file at a time.
#pragma once

#include <cstddef>

// open_results
// Given:
//   name  the results file, a plain name in the current directory of at
//         most 32 characters
// Returned:
//   0, or the errno value of the failure.
// Notes:
//   Creates the temporary "name.XXXXXX" exclusively, with the permissions
//   a plain creation would give (0666 less the umask), on a descriptor
//   above standard error, so that no write to a closed standard stream can
//   reach the table.  Installs the signal handlers that remove it.
int open_results(const char *name);

// write_results
// Given:
//   bytes, count  the next bytes of the table
// Returned:
//   0, or the errno value of the failure.
int write_results(const char *bytes, std::size_t count);

// commit_results
// Returned:
//   0 once the temporary is flushed to disk, closed and renamed over the
//   results file; otherwise the errno value of the first failure, and the
//   temporary is gone.
int commit_results();

// discard_results
// Notes:
//   Closes and removes the temporary, if there is one; the results file is
//   left as it was.
void discard_results();
