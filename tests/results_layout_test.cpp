// The bytes of the results files the two programs write: title page, page
// frames, degree rows and minute labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_run.hpp"

namespace {

struct edition_case {
  const std::string &program;
  const char *file_name;
  std::size_t pages;
  std::size_t bytes;
};

const edition_case editions[] = {
    {tirno_program, "tirno.dat", 18, 100664},
    {tirnoa_program, "tirnoa.dat", 90, 502136},
};

const std::string &results_of(const edition_case &e) {
  return clean_results(e.program, e.file_name);
}

// The pages of a file: the text before each form feed, and what follows
// the last one.
std::vector<std::string> split_pages(const std::string &text) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos;
       start = ff + 1)
    pages.push_back(text.substr(start, ff - start));
  pages.push_back(text.substr(start));
  return pages;
}

// The lines of a page, each without its CR LF; a line end that is not
// CR LF fails the test.
std::vector<std::string> split_lines(const std::string &page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf; (lf = page.find('\n', start)) != std::string::npos;
       start = lf + 1) {
    EXPECT_TRUE(lf > start && page[lf - 1] == '\r') << "bare LF";
    lines.push_back(page.substr(start, lf - 1 - start));
  }
  EXPECT_EQ(start, page.size()) << "page does not end with a line end";
  return lines;
}

// A degree row as the page shows it: "        │" and "     %3d°    │" per
// column, in code page 437.
std::string degree_row(int first_degree, int step) {
  std::string row = "        \xB3";
  for (int col = 0; col < 5; ++col) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "     %3d\xF8    \xB3",
                  first_degree + step * col);
    row += cell;
  }
  return row;
}

TEST(ResultsFile, SizeTitlePageAndFormFeeds) {
  const std::string title =
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "                              H.O. 211 TABLE\r\n"
      "           A = log cosecant( angle )    B = log secant( angle )\r\n"
      "                  (values scaled by 100,000 then rounded)\r\n"
      "\r\n"
      "                  Use left minutes for top degrees,\r\n"
      "                  right minutes for bottom degrees\r\n";
  for (const edition_case &e : editions) {
    SCOPED_TRACE(e.file_name);
    const std::string &text = results_of(e);
    EXPECT_EQ(text.size(), e.bytes);
    const std::vector<std::string> pages = split_pages(text);
    ASSERT_EQ(pages.size(), e.pages + 2) << "title, tables, nothing after";
    EXPECT_EQ(pages.front(), title);
    EXPECT_EQ(pages.back(), "") << "bytes after the last form feed";
  }
}

TEST(ResultsFile, EveryPageHasItsFrame) {
  const std::string rule =
      "   " + std::string(5, '\xC4') + "\xC5" +
      [] {
        std::string cols;
        for (int col = 0; col < 5; ++col) cols += std::string(13, '\xC4') + "\xC5";
        return cols;
      }() +
      std::string(5, '\xC4');
  const std::string heading =
      "        \xB3     A      B\xB3     A      B\xB3     A      B\xB3"
      "     A      B\xB3     A      B\xB3";
  for (const edition_case &e : editions) {
    SCOPED_TRACE(e.file_name);
    const std::vector<std::string> pages = split_pages(results_of(e));
    for (std::size_t page = 1; page + 1 < pages.size(); ++page) {
      SCOPED_TRACE("table page " + std::to_string(page - 1));
      const std::vector<std::string> lines = split_lines(pages[page]);
      ASSERT_EQ(lines.size(), 65u);
      EXPECT_EQ(lines[1], heading);
      EXPECT_EQ(lines[2], rule);
      EXPECT_EQ(lines[63], rule);
      for (const std::size_t degree_line : {0u, 64u})
        EXPECT_EQ(lines[degree_line].size(), 79u);
      for (std::size_t row = 3; row < 63; ++row) {
        const std::string &line = lines[row];
        ASSERT_EQ(line.size(), 84u);
        for (std::size_t bar = 8; bar < 80; bar += 14)
          EXPECT_EQ(line[bar], '\xB3') << "row " << row;
      }
    }
  }
}

TEST(ResultsFile, OnlyPrintableAsciiRulesDegreeSignsAndControls) {
  for (const edition_case &e : editions) {
    SCOPED_TRACE(e.file_name);
    for (const char c : results_of(e)) {
      const auto byte = static_cast<unsigned char>(c);
      const bool allowed = (byte >= 0x20 && byte < 0x7F) || byte == 0xB3 ||
                           byte == 0xC4 || byte == 0xC5 || byte == 0xF8 ||
                           byte == '\r' || byte == '\n' || byte == '\f';
      ASSERT_TRUE(allowed) << "byte " << static_cast<int>(byte);
    }
  }
}

struct page_case {
  std::size_t edition;  // index into editions
  std::size_t page;     // table page, from 0
  int top_degree;       // of column 0
  const char *first_left, *first_right, *last_left, *last_right;
  const char *guards;
};

TEST(ResultsFile, DegreeRowsAndLabels) {
  const page_case cases[] = {
      {0, 0, 0, " 0'.0", "60'.0", "59'.0", " 1'.0", "first whole-minute page"},
      {0, 17, 85, " 0'.0", "60'.0", "59'.0", " 1'.0", "last whole-minute page"},
      {1, 0, 0, " 0'.0", "60'.0", "11'.8", "48'.2", "fifth-minute part 0"},
      {1, 1, 0, "12'.0", "48'.0", "23'.8", "36'.2", "part 1 follows on"},
      {1, 4, 0, "48'.0", "12'.0", "59'.8", " 0'.2", "part 4 ends the band"},
      {1, 5, 5, " 0'.0", "60'.0", "11'.8", "48'.2", "next band, same labels"},
      {1, 89, 85, "48'.0", "12'.0", "59'.8", " 0'.2", "last fifth-minute page"},
  };
  for (const page_case &c : cases) {
    SCOPED_TRACE(c.guards);
    const std::vector<std::string> pages =
        split_pages(results_of(editions[c.edition]));
    const std::vector<std::string> lines = split_lines(pages.at(c.page + 1));
    ASSERT_EQ(lines.size(), 65u);
    EXPECT_EQ(lines[0], degree_row(c.top_degree, 1));
    EXPECT_EQ(lines[64], degree_row(179 - c.top_degree, -1));
    EXPECT_EQ(lines[3].substr(0, 9), std::string("   ") + c.first_left + "\xB3");
    EXPECT_EQ(lines[3].substr(79), c.first_right);
    EXPECT_EQ(lines[62].substr(0, 9), std::string("   ") + c.last_left + "\xB3");
    EXPECT_EQ(lines[62].substr(79), c.last_right);
  }
}

TEST(ResultsFile, FirstRowOfFirstPage) {
  for (const edition_case &e : editions) {
    SCOPED_TRACE(e.file_name);
    const std::vector<std::string> lines =
        split_lines(split_pages(results_of(e)).at(1));
    EXPECT_EQ(lines.at(3),
              "    0'.0\xB3" "999999      0\xB3" "175814      7\xB3"
              "145718     26\xB3" "128120     60\xB3" "115642    106\xB3" "60'.0");
  }
}

}  // namespace
