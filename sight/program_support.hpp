// What tirno-sight and tirno-accuracy share: loading the results file they
// work from, reporting bad usage, and finishing their output.
#pragma once

#include <string>

#include "results_reader.hpp"

// load_table
// Given:
//   file   the path of a results file
//   table  receives its entries
// Returned:
//   "" when it is read; otherwise "FILE: reason", the reason being the
//   system's for a file that cannot be read, "not a results file: ..." for
//   one that is not; a missing tirno.dat or tirnoa.dat is said to be
//   written by tirno or tirnoa.
std::string load_table(const std::string &file, results_table &table);

// usage_error
// Given:
//   program  the program's name
//   reason   what is wrong with the command line
//   usage    the usage line, without "Usage: " and the name
// Returned:
//   2, the status of bad usage, once "program: reason" and the usage are
//   on standard error.
int usage_error(const char *program, const std::string &reason,
                const char *usage);

// help_or_version
// Given:
//   program  the program's name
//   arg      one argument of the command line
//   usage    the usage line, without "Usage: " and the name
//   help     the text of --help after the usage line
// Returned:
//   -1 when arg is neither --help nor --version; otherwise the program's
//   status once the help or the version line is written (see
//   finish_output).
int help_or_version(const char *program, const std::string &arg,
                    const char *usage, const char *help);

// finish_output
// Given:
//   program  the program's name
//   status   the status the program has reached
// Returned:
//   status when standard output is flushed and closed; otherwise 1, with
//   the reason on standard error.
int finish_output(const char *program, int status);
