/*
 * Formats a run's numbers with std::to_chars, which ignores the locale; rows, header lines and
 * single values share AppendValue, so a value reads the same in each.
 */
#include "io/RunCsv.h"

#include <charconv>
#include <iterator>

#include "model/Params.h"

namespace chua {
namespace {

void AppendValue(std::string& text, long double value) {
  // The longest text, such as -1.23456789012345678901e-4932, takes 29 characters, so the
  // conversion cannot run out of room.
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
  // The largest 64-bit step has 20 digits.
  char digits[24];
  row.append(digits, std::to_chars(std::begin(digits), std::end(digits), step).ptr);
  for (long double value : {state.t, state.iL, state.vC, state.vin}) {
    row.push_back(',');
    AppendValue(row, value);
  }
  row.push_back('\n');
  return row;
}

std::string RunCsvHeader(const CircuitParams& p, Method method, std::uint64_t every) {
  std::string header;
  for (const ParamInfo& v : kParams) {
    // The member pointer picks the value out of p.
    header.append("# ").append(v.name).push_back(' ');
    AppendValue(header, p.*v.member);
    header.push_back('\n');
  }
  header.append("# method ").append(MethodOf(method).name);
  header.append("\n# every ").append(std::to_string(every)).push_back('\n');
  return header;
}

}  // namespace chua
