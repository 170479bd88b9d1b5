// Reading a results file back into its entries, by its own degree rows and
// minute labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One entry as a page shows it.
struct printed_entry {
  std::int32_t page, col, row;  // where it stands, each counted from 0
  std::int32_t anglecounter;    // seconds of arc, from top degree and left label
  std::int32_t supplement;      // seconds of arc, from bottom degree and right label
  std::int32_t a, b;            // the A and B fields; A of 0° prints 999999
};

// A results file of either edition, read back.
struct results_table {
  std::int32_t row_step = 0;  // seconds of arc between rows: 60 or 12
  std::int32_t pages = 0;     // table pages: 18 or 90
  std::string text;           // the whole file, as read
  std::vector<printed_entry> entries;  // in page, row, column order

  // The entry of an angle on the edition's grid: 0 <= anglecounter < 90°
  // and a whole number of row steps.
  const printed_entry &at(std::int32_t anglecounter) const;

  // The bytes of table page page (from 0), form feed included.
  std::string_view page_text(std::int32_t page) const;
};

// read_results
// Given:
//   text   the bytes of a file
//   table  receives the entries
// Returned:
//   "" when text is a results file of either edition; otherwise the reason
//   it is not, naming the page and line where it fails.
// Notes:
//   A results file is the title page and 18 or 90 table pages, every byte
//   of each page's frame in its place, every field a whole number, and
//   every degree and label naming the angle that its place on the page
//   gives; the row step follows from the count of pages.
std::string read_results(std::string text, results_table &table);

// load_results
// Given:
//   file   the path of a results file
//   table  receives the entries
// Returned:
//   0 and reason "" on success; the errno value and reason "" when the file
//   cannot be read; -1 and the reason from read_results when it is not a
//   results file.
// Notes:
//   Reads no more than one block past the largest results file, so that
//   an endless input is refused as too large.
int load_results(const std::string &file, results_table &table,
                 std::string &reason);
