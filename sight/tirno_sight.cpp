// tirno-sight: reduce a sight by the Ageton method from a results file,
// step by step, each value with the place of its entry, and check it
// against the direct formulas.
//
// The worksheet goes to standard output; its last line, for scripts, is
// "Hc 54°56′  Zn 237°12′".  Bad usage: a reason and the usage on standard
// error, status 2.  A table that cannot be read, or a body below the
// horizon: a reason, status 1.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "page_geometry.hpp"
#include "program_support.hpp"
#include "sight_reduction.hpp"

namespace {

constexpr const char *program = "tirno-sight";
constexpr const char *usage =
    "[-t RESULTS] [--interpolate] LATITUDE DECLINATION LHA";
constexpr const char *help_text =
    "Reduce a sight by the Ageton method from a table written by tirno or\n"
    "tirnoa, step by step, each value with the page, column and row it\n"
    "stands at, and check it against the direct formulas.\n"
    "\n"
    "  -t RESULTS       the table (default: tirno.dat in the current directory)\n"
    "  --interpolate    interpolate B(R) from A(R) between the two entries\n"
    "                   that bracket it\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "LATITUDE and DECLINATION are D, D-MM or D-MM.M and N or S, below 90\u00b0:\n"
    "38N, 38-12.5N, 15-00.0S.  LHA is D, D-MM or D-MM.M without a letter,\n"
    "from 0 up to, not including, 360.  The last line of the worksheet is\n"
    "\"Hc 54\u00b056\u2032  Zn 237\u00b012\u2032\".\n"
    "\n"
    "Exit status: 0 when the sight is reduced; 1 when the table cannot be\n"
    "read or the body is below the horizon; 2 for bad usage.\n";

using geometry::arcsec_per_degree;
using geometry::arcsec_per_minute;

// One angle of the command line, as it is written there.
struct angle_argument {
  const char *what;  // "latitude", "declination" or "LHA"
  bool named;        // ends in N or S
  double limit;      // degrees; the angle is below it
};

// Reads D, D-MM or D-MM.M, then N or S where named, into seconds of arc,
// south negative.  Returns "" or the reason the text is not such an angle.
std::string read_angle(const char *text, const angle_argument &kind,
                       double &angle) {
  const char *at = text;
  const auto digits = [&at](int most, bool exactly) {
    int value = 0, count = 0;
    while (count < most && *at >= '0' && *at <= '9')
      value = value * 10 + (*at++ - '0'), ++count;
    return count == 0 || (exactly && count != most) ? -1 : value;
  };
  const int degrees = digits(3, false);
  int minutes = 0, tenths = 0;
  if (degrees >= 0 && *at == '-') {
    ++at;
    minutes = digits(2, true);
    if (minutes >= 0 && *at == '.') ++at, tenths = digits(1, true);
  }
  double sign = 1;
  if (kind.named && (*at == 'N' || *at == 'S')) sign = *at++ == 'S' ? -1 : 1;
  else if (kind.named) minutes = -1;
  const std::string quoted = std::string(kind.what) + " '" + text + "'";
  if (degrees < 0 || minutes < 0 || tenths < 0 || *at != '\0')
    return quoted + " is not an angle such as " +
           (kind.named ? "38N, 38-12N or 38-12.5S" : "30, 30-15 or 30-15.5");
  if (minutes >= 60) return quoted + ": minutes must be below 60";
  const double seconds = degrees * arcsec_per_degree +
                         minutes * arcsec_per_minute + tenths * 6.0;
  if (seconds >= kind.limit * arcsec_per_degree)
    return quoted + " is out of range: " +
           (kind.named ? "below 90\u00b0" : "0 up to, not including, 360");
  angle = sign * seconds;
  return "";
}

// Characters of UTF-8 text, as a terminal shows them.
std::size_t width(const std::string &text) {
  std::size_t count = 0;
  for (const char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Text padded with spaces to a width.
std::string padded(const std::string &text, std::size_t to) {
  return text + std::string(to > width(text) ? to - width(text) : 0, ' ');
}

// A signed difference in minutes and tenths: "+0′.3" or "−1′.0".
std::string difference(double seconds) {
  const long tenths = std::lround(std::abs(seconds) / 6);
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld\u2032.%ld",
                seconds < 0 && tenths > 0 ? "\u2212" : "+", tenths / 10,
                tenths % 10);
  return text;
}

// The direct altitude at the nearest tenth of a minute; one below the
// horizon, which the table may still put just above it, with a minus sign:
// "−0° 00′.3".
std::string altitude_text(double seconds) {
  const bool below = std::lround(seconds / 6) < 0;
  return (below ? "\u2212" : "") + format_angle(std::abs(seconds), 1);
}

// An angle without the space after the degree sign: "54°56′".
std::string compact(std::string angle) {
  return angle.erase(angle.find(' '), 1);
}

// An input angle at the nearest tenth of a minute, whole minutes shown
// as such.
std::string input_text(double seconds) {
  const double whole = std::abs(seconds);
  return format_angle(whole, std::fmod(whole, arcsec_per_minute) == 0 ? 0 : 1);
}

// Prints the worksheet of a reduction.
void print_worksheet(const reduced_sight &s, const sight_input &sight,
                     const std::string &file) {
  std::printf("Sight from %s %s, declination %s %s, LHA %s; table %s (%s)\n\n",
              input_text(sight.latitude).c_str(),
              sight.latitude < 0 ? "S" : "N",
              input_text(sight.declination).c_str(),
              sight.declination < 0 ? "S" : "N",
              input_text(sight.lha).c_str(), file.c_str(),
              s.row_step == 60 ? "whole-minute edition"
                               : "fifth-minute edition");
  const std::vector<worksheet_line> lines = worksheet(s);
  std::size_t step_width = 0, value_width = 0;
  for (const worksheet_line &line : lines) {
    step_width = std::max(step_width, width(line.step));
    value_width = std::max(value_width, width(line.value));
  }
  for (const worksheet_line &line : lines)
    std::printf("%s  %s  %s\n", padded(line.step, step_width).c_str(),
                padded(line.value, value_width).c_str(), line.place.c_str());
}

// Prints the direct answer, the differences, the warnings of the weak
// zones and the last line.
void print_answer(const reduced_sight &s, const sight_input &sight) {
  const direct_answer direct = direct_sight(sight);
  const int decimals = s.row_step == 60 ? 0 : 1;
  std::printf("\nDirect: Hc %s, Z %s %s %s, Zn %s\n",
              altitude_text(direct.hc).c_str(),
              sight.latitude < 0 ? "S" : "N",
              format_angle(direct.z, 1).c_str(), s.west ? "W" : "E",
              format_angle(direct.zn, 1).c_str());
  std::printf("Table less direct: Hc %s, Zn %s\n",
              difference(s.hc.angle - direct.hc).c_str(),
              difference(std::remainder(s.zn - direct.zn,
                                        360 * arcsec_per_degree))
                  .c_str());
  if (s.weak_k)
    std::printf(
        "Weak zone: K is within 5\u00b0 of 90\u00b0, so K and Hc are poorly "
        "determined;\n%s\n",
        s.interpolated
            ? "B(R) is interpolated; check the sight by another method."
            : "interpolate B(R) (--interpolate) or reduce the sight by "
              "another method.");
  if (s.weak_z)
    std::printf(
        "Weak zone: Z is near 90\u00b0 at a high altitude, so the azimuth may "
        "be a degree\nor more out; take it by another method.\n");
  std::printf("\nHc %s  Zn %s\n",
              compact(format_angle(s.hc.angle, decimals)).c_str(),
              compact(format_angle(s.zn, decimals)).c_str());
}

}  // namespace

int main(int argc, char **argv) {
  std::string file = "tirno.dat";
  bool interpolate = false;
  std::vector<const char *> operands;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A leading minus before a digit is a malformed angle, not an option.
    if (options_end || arg.size() < 2 || arg[0] != '-' ||
        (arg[1] >= '0' && arg[1] <= '9')) {
      operands.push_back(argv[i]);
    } else if (arg == "--") {
      options_end = true;
    } else if (const int status =
                   help_or_version(program, arg, usage, help_text);
               status >= 0) {
      return status;
    } else if (arg == "--interpolate") {
      interpolate = true;
    } else if (arg == "-t") {
      if (++i == argc)
        return usage_error(program, "option '-t' needs a results file", usage);
      file = argv[i];
    } else {
      return usage_error(program, "unknown option '" + arg + "'", usage);
    }
  }

  const angle_argument kinds[3] = {
      {"latitude", true, 90}, {"declination", true, 90}, {"LHA", false, 360}};
  if (operands.size() < 3)
    return usage_error(program,
                       std::string("missing ") + kinds[operands.size()].what,
                       usage);
  if (operands.size() > 3)
    return usage_error(program,
                       std::string("extra argument '") + operands[3] + "'",
                       usage);
  double angles[3];
  for (std::size_t k = 0; k < 3; ++k)
    if (const std::string reason = read_angle(operands[k], kinds[k], angles[k]);
        !reason.empty())
      return usage_error(program, reason, usage);
  const sight_input sight{angles[0], angles[1], angles[2]};

  results_table table;
  if (const std::string reason = load_table(file, table); !reason.empty()) {
    std::fprintf(stderr, "%s: %s\n", program, reason.c_str());
    return 1;
  }
  const reduced_sight s = reduce_sight(sight_table(table), sight, interpolate);
  print_worksheet(s, sight, file);
  if (s.below_horizon) {
    std::fprintf(stderr, "%s: K ~ L is %s, 90\u00b0 or more: the body is below "
                 "the horizon\n", program,
                 format_angle(s.k_l.angle, s.row_step == 60 ? 0 : 1).c_str());
    return finish_output(program, 1);
  }
  print_answer(s, sight);
  return finish_output(program, 0);
}
