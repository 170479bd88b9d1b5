// The unavoidable work of a fifth-minute run and nothing more: computes and
// rounds A and B of its 27,000 entries and writes nothing.  The yardstick
// that a whole tirnoa run is measured against, instruction for instruction.
#include <cstdint>

#include "table_values.hpp"

int main() {
  // Seconds of arc in 90° and from one fifth-minute row to the next.
  constexpr std::int32_t right_angle = 324000;
  constexpr std::int32_t row_step = 12;

  std::int32_t sum = 0;
  for (std::int32_t anglecounter = 0; anglecounter < right_angle;
       anglecounter += row_step) {
    const entry_values entry = compute_entry(anglecounter);
    sum += scale_and_round(entry.csc_angle) + scale_and_round(entry.sec_angle);
  }
  // The sum is used, so the arithmetic cannot be left out; it is never 0.
  return sum == 0 ? 1 : 0;
}
