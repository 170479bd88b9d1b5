// The values of single entries and the number fields they print as.
//
// Reference values: log10(cosec) and log10(sec) of each angle, scaled by
// 100,000, computed independently with Python's math module; none lies
// within 0.0002 of a rounding boundary, so double precision settles them.
#include "table_values.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

// The field write_number gives, checked for its width and terminating NUL;
// the buffer starts filled with '#' so that a missing NUL shows.
std::string field(double number) {
  char buf[80];
  std::fill(std::begin(buf), std::end(buf), '#');
  const int count = write_number(buf, number);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(buf[count], '\0');
  return std::string(buf, static_cast<std::size_t>(count));
}

constexpr std::int32_t degree = 3600;  // seconds of arc
constexpr std::int32_t minute = 60;

struct entry_case {
  std::int32_t anglecounter;
  const char *a_field;
  const char *b_field;
  const char *guards;
};

const entry_case entry_cases[] = {
    {0, "999999", "     0", "0° takes the fixed A, no division by sin 0"},
    {1 * minute, "353627", "     0", "smallest angle: A largest, B rounds to 0"},
    {1 * degree, "175814", "     7", "B right-aligned, one digit"},
    {2 * degree, "145718", "    26", "B of 2°"},
    {3 * degree, "128120", "    60", "B of 3° rounds up to 60"},
    {4 * degree, "115642", "   106", "B of 4°, three digits"},
    {30 * degree, " 30103", "  6247", "sin 30° = 1/2: A is log10 2"},
    {45 * degree, " 15051", " 15051", "45°: A and B equal, 15051.4998"},
    {60 * degree, "  6247", " 30103", "cos 60° = 1/2: B is log10 2"},
    {89 * degree + 59 * minute, "     0", "353627",
     "89° 59': complement of 0° 1', A and B swapped"},
    {89 * degree + 59 * minute + 48, "     0", "423524",
     "last fifth-minute entry: largest B"},
};

TEST(EntryFields, MatchReferenceValues) {
  for (const entry_case &c : entry_cases) {
    SCOPED_TRACE(c.guards);
    const entry_values entry = compute_entry(c.anglecounter);
    EXPECT_EQ(field(entry.csc_angle), c.a_field);
    EXPECT_EQ(field(entry.sec_angle), c.b_field);
  }
}

TEST(EntryFields, ZeroEntryTakesFixedA) {
  EXPECT_EQ(compute_entry(0).csc_angle, 9.99999);
  EXPECT_EQ(compute_entry(0).sec_angle, 0.0);
}

struct number_case {
  double number;
  const char *text;
  const char *guards;
};

TEST(WriteNumber, ScalesAndRoundsHalfUp) {
  const number_case cases[] = {
      {0.0, "     0", "zero: five spaces and the digit"},
      {0.015625, "  1563", "exactly 1562.5 rounds up"},
      {std::nextafter(0.015625, 0.0), "  1562", "just below 1562.5 rounds down"},
      {0.000005, "     1", "0.5 after scaling rounds up to 1"},
      {0.0000049, "     0", "below 0.5 after scaling rounds to 0"},
      {9.99999, "999999", "the widest field of the table"},
      {1.0, "100000", "an exact power of ten"},
  };
  for (const number_case &c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(field(c.number), c.text);
  }
}

struct decimal_case {
  std::int32_t value;
  int width;
  const char *text;
  const char *guards;
};

TEST(PutDecimal, GivesPrintfText) {
  const decimal_case cases[] = {
      {0, 2, " 0", "minute 0 of a label"},
      {59, 2, "59", "widest minute fills its width"},
      {8, 1, "8", "tenths digit"},
      {0, 3, "  0", "degree 0"},
      {179, 3, "179", "widest degree"},
      {9, 1, "9", "widest one-digit value"},
      {10, 2, "10", "smallest value of two digits"},
      {99, 2, "99", "widest two-digit value"},
      {100, 3, "100", "an odd count of digits ends on a single one"},
      {100000, 6, "100000", "six digits, three pairs"},
      {999999, 6, "999999", "widest field of the table"},
      {7, 6, "     7", "one digit in a six-character field"},
  };
  for (const decimal_case &c : cases) {
    SCOPED_TRACE(c.guards);
    char out[16] = {};
    const int count = put_decimal(out, c.value, c.width);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(count)), c.text);
  }
}

}  // namespace
