// The values of one table entry and their six-character number fields.
#pragma once

#include <cstdint>

// The two values of one entry, before scaling: A and B of the angle.
struct entry_values {
  double csc_angle;  // A = log10(cosec angle); 9.99999 for the 0° entry
  double sec_angle;  // B = log10(sec angle)
};

// compute_entry
// Given:
//   anglecounter  the entry's angle in seconds of arc, 0 <= anglecounter
//                 < 324000 (90°)
// Returned:
//   A and B of the angle, each a common logarithm before scaling;
//   0 <= A <= 9.99999, 0 <= B < 4.5.
// Notes:
//   The 0° entry has no finite A; it takes the fixed value 9.99999, which
//   prints as 999999, and the reciprocal of sin 0 is never formed.
//   Quotients and products are formed in extended precision and rounded to
//   double when stored; sine, cosine and logarithm are the C library's.
entry_values compute_entry(std::int32_t anglecounter);

// scale_and_round
// Given:
//   number  a table value before scaling, 0 <= number < 21474.8
// Returned:
//   number x 100000 rounded half up to a whole number.
// Notes:
//   The product and the added half are formed in extended precision and the
//   sum is truncated toward zero; the low 32 bits of that conversion are
//   returned.
std::int32_t scale_and_round(double number);

// put_decimal
// Given:
//   out    where the text goes; at least max(width, 11) characters
//   value  the integer to show
//   width  the least number of characters, 1 to 11
// Returned:
//   the number of characters written: width, or more if the digits and sign
//   need more.  No terminating NUL is written.
// Notes:
//   The text is the one printf's "%*ld" gives: decimal, right-aligned,
//   padded on the left with spaces, a minus sign only for negative values.
int put_decimal(char *out, std::int32_t value, int width);

// write_number
// Given:
//   buf     where the field goes; at least 7 characters
//   number  a table value before scaling (as for scale_and_round)
// Returned:
//   the number of characters of the field, 6 for every value of the table.
// Notes:
//   buf receives the scaled and rounded value as "%6ld" shows it, followed
//   by a terminating NUL; a caller that assembles a line in place writes its
//   next character over that NUL.
int write_number(char *buf, double number);
