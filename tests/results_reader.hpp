// Reading a results file back into its entries, by its own labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry as a page shows it.
struct printed_entry {
  std::int32_t page, col, row;  // where it stands, from 0
  std::int32_t anglecounter;    // its angle, read from top degree and left label
  std::int32_t supplement;      // read from bottom degree and right label
  std::int32_t a, b;            // the A and B fields
};

// The entries of a results file in page, row, column order.  Any line that
// does not have the shape of a table page fails the calling test.
std::vector<printed_entry> read_entries(const std::string &text);
