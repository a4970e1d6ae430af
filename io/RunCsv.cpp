#include "io/RunCsv.h"

#include <charconv>
#include <iterator>

namespace chua {
namespace {

// The values in the order of `chua-sim info` and by the names that --set takes.
struct HeaderValue {
  const char* name;
  long double CircuitParams::*member;
};
constexpr HeaderValue kHeaderValues[] = {
    {"L", &CircuitParams::L},           {"C", &CircuitParams::C},
    {"R", &CircuitParams::R},           {"m1", &CircuitParams::m1},
    {"m2", &CircuitParams::m2},         {"E1", &CircuitParams::E1},
    {"F", &CircuitParams::F},           {"w", &CircuitParams::w},
    {"iL0", &CircuitParams::iL0},       {"vC0", &CircuitParams::vC0},
    {"vmax", &CircuitParams::vmax},     {"imax", &CircuitParams::imax},
    {"ciclos", &CircuitParams::ciclos}, {"pontos", &CircuitParams::pontos},
    {"pct", &CircuitParams::pct},
};

void AppendValue(std::string& text, long double value) {
  char digits[64];
  const auto result =
      std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::general, 21);
  text.append(digits, result.ptr);
}

}  // namespace

std::string ValueText(long double value) {
  std::string text;
  AppendValue(text, value);
  return text;
}

std::string RunCsvRow(std::uint64_t step, const CircuitState& state) {
  std::string row;
  row.reserve(128);
  char digits[24];
  row.append(digits, std::to_chars(std::begin(digits), std::end(digits), step).ptr);
  for (long double value : {state.t, state.iL, state.vC, state.vin}) {
    row.push_back(',');
    AppendValue(row, value);
  }
  row.push_back('\n');
  return row;
}

std::string RunCsvHeader(const CircuitParams& p, Integrator method, std::uint64_t every) {
  std::string header;
  for (const HeaderValue& v : kHeaderValues) {
    header.append("# ").append(v.name).push_back(' ');
    AppendValue(header, p.*v.member);
    header.push_back('\n');
  }
  header.append("# method ").append(method == Integrator::euler ? "euler" : "trapezoid");
  header.append("\n# every ").append(std::to_string(every)).push_back('\n');
  return header;
}

}  // namespace chua
