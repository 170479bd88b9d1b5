// The worked sight reduction of the README, repeated from the whole-minute
// table that tirno writes: every value it quotes, where it says the value
// stands, and the altitude and azimuth it reaches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "program_run.hpp"
#include "results_reader.hpp"

namespace {

constexpr std::int32_t minute = 60;  // seconds of arc
constexpr std::int32_t degree = 60 * minute;

// The whole-minute entries by angle.
std::map<std::int32_t, printed_entry> whole_minute_entries() {
  std::map<std::int32_t, printed_entry> entries;
  results_table table;
  EXPECT_EQ(read_results(clean_results(tirno_program, "tirno.dat"), table), "");
  for (const printed_entry &e : table.entries) entries[e.anglecounter] = e;
  return entries;
}

// The angle whose A is nearest to a; the smaller angle where two are as
// near.
std::int32_t angle_of_a(const std::map<std::int32_t, printed_entry> &entries,
                        std::int32_t a) {
  std::int32_t best = minute;
  for (const auto &[angle, e] : entries)
    if (angle > 0 && std::abs(e.a - a) < std::abs(entries.at(best).a - a))
      best = angle;
  return best;
}

TEST(WorkedSight, ValuesStandWhereTheReadmeSays) {
  const auto entries = whole_minute_entries();
  const struct {
    std::int32_t angle;
    std::int32_t page, column_degree, row_minute;  // page counted from 1
    std::int32_t a, b;
  } quoted[] = {
      {30 * degree, 7, 30, 0, 30103, 6247},
      {15 * degree, 4, 15, 0, 58700, 1506},
      {28 * degree + 53 * minute, 6, 28, 53, 31603, 5769},
      {17 * degree + 12 * minute, 4, 17, 12, 52914, 1987},
      {20 * degree + 48 * minute, 5, 20, 48, 44964, 2927},
      {54 * degree + 56 * minute, 11, 54, 56, 8699, 24069},
      {57 * degree + 12 * minute, 12, 57, 12, 7543, 26623},
  };
  for (const auto &q : quoted) {
    const printed_entry &e = entries.at(q.angle);
    EXPECT_EQ(e.page + 1, q.page) << q.angle;
    EXPECT_EQ(e.anglecounter / degree, q.column_degree) << q.angle;
    EXPECT_EQ(e.row, q.row_minute) << q.angle;
    EXPECT_EQ(e.a, q.a) << q.angle;
    EXPECT_EQ(e.b, q.b) << q.angle;
  }
  // Z of the same entry read as its supplement: bottom 122°, right 48'.
  EXPECT_EQ(entries.at(57 * degree + 12 * minute).supplement,
            122 * degree + 48 * minute);
}

TEST(WorkedSight, ReducesToTheAltitudeAndAzimuthOfTheReadme) {
  const auto entries = whole_minute_entries();
  const auto a = [&](std::int32_t angle) { return entries.at(angle).a; };
  const auto b = [&](std::int32_t angle) { return entries.at(angle).b; };
  const std::int32_t latitude = 38 * degree;     // N
  const std::int32_t declination = 15 * degree;  // N
  const std::int32_t meridian_angle = 30 * degree;

  const std::int32_t a_r = a(meridian_angle) + b(declination);
  const std::int32_t r = angle_of_a(entries, a_r);
  const std::int32_t k = angle_of_a(entries, a(declination) - b(r));
  const std::int32_t k_l = latitude - k;  // same name: the difference
  const std::int32_t hc = angle_of_a(entries, b(r) + b(k_l));
  const std::int32_t z = angle_of_a(entries, a_r - b(hc));

  EXPECT_EQ(a_r, 31609);
  EXPECT_EQ(r, 28 * degree + 53 * minute);
  EXPECT_EQ(k, 17 * degree + 12 * minute);
  EXPECT_EQ(k_l, 20 * degree + 48 * minute);
  EXPECT_EQ(hc, 54 * degree + 56 * minute);
  EXPECT_EQ(z, 57 * degree + 12 * minute);
  // K of the same name and smaller than L: Z is the supplement.
  EXPECT_LT(k, latitude);
  EXPECT_EQ(180 * degree - z, 122 * degree + 48 * minute);
}

}  // namespace
