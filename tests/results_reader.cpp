// Reading a results file back into its entries, by its own labels.
#include "results_reader.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <string_view>

namespace {

constexpr std::size_t title_bytes = 296;
constexpr std::size_t page_bytes = 5576;
constexpr std::size_t line_bytes = 86;  // a rule or data row with CR LF
constexpr std::size_t degree_line_bytes = 81;

// The whole number in text, spaces before it allowed; -1 if there is none.
std::int32_t number_in(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::int32_t value = -1;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

// The seconds of arc a label "mm'.t" shows.
std::int32_t label_seconds(std::string_view label) {
  EXPECT_EQ(label.substr(2, 2), "'.") << label;
  return number_in(label.substr(0, 2)) * 60 + number_in(label.substr(4, 1)) * 6;
}

// The five degrees of a degree row.
std::vector<std::int32_t> degrees_in(std::string_view line) {
  std::vector<std::int32_t> degrees;
  for (std::size_t col = 0; col < 5; ++col) {
    const std::string_view cell = line.substr(9 + 14 * col, 14);
    EXPECT_EQ(cell.substr(8), "\xF8    \xB3") << line;
    degrees.push_back(number_in(cell.substr(0, 8)));
  }
  return degrees;
}

}  // namespace

std::vector<printed_entry> read_entries(const std::string &text) {
  std::vector<printed_entry> entries;
  if (text.size() < title_bytes || (text.size() - title_bytes) % page_bytes) {
    ADD_FAILURE() << "not a whole number of pages: " << text.size();
    return entries;
  }
  const std::int32_t pages =
      static_cast<std::int32_t>((text.size() - title_bytes) / page_bytes);
  for (std::int32_t page = 0; page < pages; ++page) {
    const std::string_view body =
        std::string_view(text).substr(title_bytes + page * page_bytes, page_bytes);
    const std::vector<std::int32_t> top = degrees_in(body.substr(0, 79));
    const std::vector<std::int32_t> bottom =
        degrees_in(body.substr(page_bytes - 1 - degree_line_bytes, 79));
    const std::size_t first_row = 2 * degree_line_bytes + line_bytes;
    for (std::int32_t row = 0; row < 60; ++row) {
      const std::string_view line = body.substr(first_row + row * line_bytes, 84);
      const std::int32_t left = label_seconds(line.substr(3, 5));
      const std::int32_t right = label_seconds(line.substr(79, 5));
      for (std::int32_t col = 0; col < 5; ++col) {
        const std::string_view cell = line.substr(9 + 14 * col, 14);
        entries.push_back({page, col, row, top[col] * 3600 + left,
                           bottom[col] * 3600 + right,
                           number_in(cell.substr(0, 6)),
                           number_in(cell.substr(7, 6))});
      }
    }
  }
  return entries;
}
