/*
 * Builds the text of analysis results as strings and writes nothing itself. Counts go through
 * CountText and real values through ValueText, while PeriodText words the period for summaries,
 * plane points and exponent lines alike. Each row ends in a newline, so callers can join rows
 * directly after the matching column constant, whose field order the rows must keep.
 */
#include "io/AnalysisCsv.h"

#include <charconv>

#include "io/RunCsv.h"

namespace chua {

std::string CountText(std::uint64_t v) {
  // 64 bits need at most 20 digits, so the conversion cannot run out of room. to_chars adds no
  // NUL, hence the end pointer.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string PeriodText(std::optional<int> period, bool fault) {
  // A fault wins even when a period is present.
  if (fault) return "fault";
  if (period) return CountText(static_cast<std::uint64_t>(*period));
  return "none";
}

std::string SectionRow(std::uint64_t k, const CircuitState& s) {
  std::string row = CountText(k);
  for (long double v : {s.t, s.iL, s.vC}) {
    row += ',';
    row += ValueText(v);
  }
  row += '\n';
  return row;
}

std::string DiagramRows(const CircuitResult& v) {
  // Formatted once, as all rows share it; without samples the result is empty.
  const std::string value = ValueText(v.value);
  std::string text;
  for (std::size_t k = 0; k < v.samples.size(); ++k) {
    text += value;
    text += ',';
    text += CountText(k);
    text += ',';
    text += ValueText(v.samples[k].iL);
    text += ',';
    text += ValueText(v.samples[k].vC);
    text += '\n';
  }
  return text;
}

std::string DiagramSummaryRow(const CircuitResult& v) {
  std::string text = ValueText(v.value);
  text += ',';
  text += PeriodText(v.period, !v.fault.empty());
  text += ',';
  text += ValueText(v.exponents.lambda1);
  text += ',';
  text += ValueText(v.exponents.lambda2);
  text += '\n';
  return text;
}

std::string PlaneRow(const PlanePoint& point) {
  std::string text = ValueText(point.x);
  text += ',';
  text += ValueText(point.y);
  text += ',';
  text += PeriodText(point.period, !point.fault.empty());
  text += ',';
  text += ValueText(point.exponents.lambda1);
  text += '\n';
  return text;
}

std::string ExponentLines(const CircuitResult& v) {
  std::string text;
  auto line = [&](const char* name, long double value) {
    text += name;
    text += ' ';
    text += ValueText(value);
    text += '\n';
  };
  line("lambda1", v.exponents.lambda1);
  line("lambda2", v.exponents.lambda2);
  line("error", v.exponents.halfWidth);
  text += "period ";
  // A fault is not reported here: a missing period reads "none" either way.
  text += PeriodText(v.period, false);
  text += '\n';
  return text;
}

}  // namespace chua
