// Replacing the results file whole or not at all.
//
// The table is written to a temporary file beside the results file and
// renamed over it only once every byte is on disk, so the name always holds
// either the previous table or the complete new one; then the directory is
// flushed too, where the system has that, so that the new name survives a
// power cut.  Where the file system allows, the temporary has no name
// until it is complete, and nothing is left behind even by SIGKILL;
// otherwise it is removed on failure and when any signal that can be
// caught ends the run.  One results file at a time.
#pragma once

#include <cstddef>

// open_results
// Given:
//   name  the results file, a plain name in the current directory of at
//         most 32 characters
// Returned:
//   0, or the errno value of the failure.
// Notes:
//   Creates the temporary with the permissions a plain creation would
//   give, on a descriptor above standard error, so that no write to a
//   closed standard stream can reach the table.  On POSIX systems: the
//   permissions are 0666 less the umask; the temporary is an unnamed file
//   where the file system has them (Linux O_TMPFILE), else "name.XXXXXX"
//   created exclusively; the current directory is opened too, to be
//   flushed by commit_results; a descriptor limit that leaves no room
//   above standard error is EMFILE.  SIGPIPE and SIGXFSZ are ignored, so
//   that writes report them as EPIPE and EFBIG, and every other signal that
//   would end the run, unless the caller ignored it, first removes the
//   temporary.  On Windows: the temporary is "name.XXXXXX" created new,
//   with the folder's default permissions, and Ctrl-C, Ctrl-Break and the
//   closing of the console remove it.
int open_results(const char *name);

// write_results
// Given:
//   bytes, count  the next bytes of the table
// Returned:
//   0, or the errno value of the failure.
int write_results(const char *bytes, std::size_t count);

// commit_results
// Returned:
//   0 once the temporary is flushed to disk, named, closed and renamed over
//   the results file, and the directory is flushed where the system has
//   that; otherwise the errno value of the first failure, and the
//   temporary is gone.  On Windows the temporary is flushed with
//   FlushFileBuffers and moved with MOVEFILE_REPLACE_EXISTING |
//   MOVEFILE_WRITE_THROUGH.
// Notes:
//   Only a failure to flush the directory comes after the rename: the name
//   then holds the complete new table, though a power cut may yet undo the
//   rename.
int commit_results();

// discard_results
// Notes:
//   Closes and removes the temporary, if there is one, and closes the
//   directory; the results file is left as it was.
void discard_results();
