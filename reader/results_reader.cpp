// Reading a results file back into its entries, by its own degree rows and
// minute labels.
#include "results_reader.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>

#include "page_geometry.hpp"
#include "results_layout.hpp"

using namespace geometry;

namespace {

// The rules, as code page 437 bytes: vertical, horizontal and their
// crossing.  The degree sign, 0xF8, stands in the degree cells' text.
constexpr char vrule = '\xB3';
constexpr char hrule = '\xC4';
constexpr char cross = '\xC5';

// A whole number right-aligned in text, spaces before it allowed; -1 if
// text holds anything else.
std::int32_t number_in(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::int32_t value = -1;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() ||
      end != text.data() + text.size())
    return -1;
  return value;
}

// The seconds of arc a label "mm'.t" shows, or -1.
std::int32_t label_seconds(std::string_view label) {
  if (label.substr(2, 2) != "'.") return -1;
  const std::int32_t minutes = number_in(label.substr(0, 2));
  const std::int32_t tenths = number_in(label.substr(4, 1));
  if (minutes < 0 || tenths < 0) return -1;
  return minutes * arcsec_per_minute + tenths * 6;
}

// Where a page fails to be read, as the reason of read_results.
std::string at_line(std::int32_t page, std::size_t line, const char *what) {
  return "page " + std::to_string(page + 1) + ", line " +
         std::to_string(line + 1) + ": " + what;
}

// Reads a degree row into degrees; false if it has not the row's shape.
bool read_degrees(std::string_view line, std::int32_t degrees[columns]) {
  if (line.substr(0, left_margin_chars) != "        \xB3") return false;
  for (std::int32_t col = 0; col < columns; ++col) {
    const std::string_view cell = line.substr(column_pos(col), column_chars);
    if (cell.substr(0, degree_pos) != "     " ||
        cell.substr(degree_pos + degree_chars) != "\xF8    \xB3")
      return false;
    degrees[col] = number_in(cell.substr(degree_pos, degree_chars));
    if (degrees[col] < 0) return false;
  }
  return line.substr(degree_line_chars) == "\r\n";
}

// Whether a line is a rule row: "   ─────┼", five of "─────────────┼",
// "─────" and the line end.
bool is_rule(std::string_view line) {
  for (std::size_t at = 0; at < data_line_chars; ++at) {
    const bool crossing = at == left_margin_chars - 1 ||
                          (at >= left_margin_chars && at < right_label_pos &&
                           (at - left_margin_chars) % column_chars ==
                               column_chars - 1);
    const char want = at < left_label_pos ? ' ' : crossing ? cross : hrule;
    if (line[at] != want) return false;
  }
  return line.substr(data_line_chars) == "\r\n";
}

// Whether a line is the heading row: the margin and five "     A      B│".
bool is_heading(std::string_view line) {
  if (line.substr(0, left_margin_chars) != "        \xB3") return false;
  for (std::int32_t col = 0; col < columns; ++col)
    if (line.substr(column_pos(col), column_chars) != "     A      B\xB3")
      return false;
  return line.substr(degree_line_chars) == "\r\n";
}

// Reads one table page into table.entries; returns "" or the reason.
std::string read_page(std::string_view body, std::int32_t page,
                      results_table &table) {
  const std::int32_t base = page_base(table.row_step, page);
  std::int32_t top[columns], bottom[columns];
  if (!read_degrees(body.substr(0, heading_offset), top))
    return at_line(page, 0, "not a row of top degrees");
  if (!is_heading(body.substr(heading_offset, top_rule_offset - heading_offset)))
    return at_line(page, 1, "not the heading row");
  if (!is_rule(body.substr(top_rule_offset, row_bytes)))
    return at_line(page, 2, "not a rule");
  if (!is_rule(body.substr(bottom_rule_offset, row_bytes)))
    return at_line(page, 63, "not a rule");
  if (!read_degrees(body.substr(bottom_degrees_offset,
                                form_feed_offset - bottom_degrees_offset),
                    bottom))
    return at_line(page, 64, "not a row of bottom degrees");
  if (body[form_feed_offset] != '\f')
    return at_line(page, 64, "no form feed after the page");
  for (std::int32_t col = 0; col < columns; ++col)
    if (top[col] != top_degree(base, col) ||
        bottom[col] != bottom_degree(base, col))
      return at_line(page, 0, "degrees out of their order");

  for (std::int32_t row = 0; row < rows; ++row) {
    const std::size_t line_index = 3 + static_cast<std::size_t>(row);
    const std::string_view line = body.substr(
        first_row_offset + static_cast<std::size_t>(row) * row_bytes, row_bytes);
    const std::int32_t left =
        label_seconds(line.substr(left_label_pos, label_chars));
    const std::int32_t right =
        label_seconds(line.substr(right_label_pos, label_chars));
    if (line.substr(0, left_label_pos) != "   " ||
        line[left_margin_chars - 1] != vrule || left < 0 || right < 0 ||
        line.substr(data_line_chars) != "\r\n")
      return at_line(page, line_index, "not a data row");
    for (std::int32_t col = 0; col < columns; ++col) {
      const std::string_view cell = line.substr(column_pos(col), column_chars);
      const printed_entry entry{
          page,
          col,
          row,
          top[col] * arcsec_per_degree + left,
          bottom[col] * arcsec_per_degree + right,
          number_in(cell.substr(0, field_chars)),
          number_in(cell.substr(b_field_pos, field_chars))};
      if (cell[field_chars] != ' ' || cell[column_chars - 1] != vrule ||
          entry.a < 0 || entry.b < 0)
        return at_line(page, line_index, "a field is not a whole number");
      if (entry.anglecounter != entry_angle(table.row_step, page, col, row) ||
          entry.supplement != 2 * right_angle - entry.anglecounter)
        return at_line(page, line_index, "labels out of their order");
      table.entries.push_back(entry);
    }
  }
  return "";
}

}  // namespace

const printed_entry &results_table::at(std::int32_t anglecounter) const {
  // Entries stand in page, row, column order; find the page, then the row
  // and column within it.
  const std::int32_t per_band = pages_per_band(row_step);
  const std::int32_t band = anglecounter / arcsec_per_band;
  const std::int32_t col = anglecounter % arcsec_per_band / arcsec_per_degree;
  const std::int32_t step = anglecounter % arcsec_per_degree / row_step;
  const std::int32_t page = band * per_band + step / rows;
  const std::int32_t row = step % rows;
  return entries.at(static_cast<std::size_t>((page * rows + row) * columns + col));
}

std::string_view results_table::page_text(std::int32_t page) const {
  return std::string_view(text).substr(
      title_bytes + static_cast<std::size_t>(page) * page_bytes, page_bytes);
}

std::string read_results(std::string text, results_table &table) {
  table = results_table{};
  const std::size_t pages_found =
      text.size() < title_bytes ? 0 : (text.size() - title_bytes) / page_bytes;
  if (text.size() < title_bytes ||
      (text.size() - title_bytes) % page_bytes != 0 ||
      (pages_found != bands && pages_found != 5 * bands))
    return std::to_string(text.size()) +
           " bytes, not a title page and 18 or 90 table pages";
  if (std::string_view(text).substr(0, title_bytes) != title_page)
    return "no title page of the table";
  table.pages = static_cast<std::int32_t>(pages_found);
  table.row_step = arcsec_per_degree / rows / (table.pages / bands);
  table.text = std::move(text);
  table.entries.reserve(static_cast<std::size_t>(table.pages * rows * columns));
  for (std::int32_t page = 0; page < table.pages; ++page)
    if (std::string reason = read_page(table.page_text(page), page, table);
        !reason.empty()) {
      table = results_table{};
      return reason;
    }
  return "";
}

int load_results(const std::string &file, results_table &table,
                 std::string &reason) {
  reason.clear();
  std::FILE *in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return errno;
  // No results file is larger than the fifth-minute edition: reading
  // stops one block past it, so that an endless input (a device, a pipe
  // that never closes) is refused instead of filling memory.
  constexpr std::size_t largest = title_bytes + 5 * bands * page_bytes;
  std::string text;
  char block[65536];
  std::size_t got;
  while (text.size() <= largest &&
         (got = std::fread(block, 1, sizeof block, in)) > 0)
    text.append(block, got);
  const int error = std::ferror(in) ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(in);
  if (error != 0) return error;
  if (text.size() > largest) {
    reason = "more than " + std::to_string(largest) +
             " bytes, not a title page and 18 or 90 table pages";
    return -1;
  }
  reason = read_results(std::move(text), table);
  return reason.empty() ? 0 : -1;
}
