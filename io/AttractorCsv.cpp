/*
 * Formats the attractor list and the basin map as comma-separated text. Attractors are indexed
 * from 0 in the catalog but printed from 1, and the same shift is applied to partners and basin
 * points, so a number in a basin row finds its row in the list.
 */
#include "io/AttractorCsv.h"

#include <charconv>
#include <cmath>

#include "io/AnalysisCsv.h"
#include "io/RunCsv.h"

namespace chua {
namespace {

std::string Digits(long double v, int digits) {
  // Gives one spelling whatever the sign of the NaN.
  if (std::isnan(v)) return "nan";
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
  return std::string(buffer, result.ptr);
}

std::string PeriodOf(const Attractor& a) {
  return a.kind == AttractorKind::periodic ? CountText(static_cast<std::uint64_t>(a.period)) : "-";
}

}  // namespace

std::string_view KindName(const Attractor& a) {
  switch (a.kind) {
    case AttractorKind::periodic: return "periodic";
    // Chaotic is a narrower case of aperiodic, decided by IsChaotic and not by the stored kind.
    case AttractorKind::aperiodic: return IsChaotic(a) ? "chaotic" : "aperiodic";
    case AttractorKind::unbounded: return "unbounded";
  }
  return "unbounded";
}

std::string AttractorRow(const AttractorCatalog& catalog, std::size_t n, std::uint64_t states) {
  // n must be below the number of attractors.
  const Attractor& a = catalog.Attractors()[n];
  const bool bounded = a.kind != AttractorKind::unbounded;
  std::string row = CountText(n + 1);
  // An unbounded attractor's exponents and points are not read; a bounded one must have at least
  // one point. The share divides as long double, so 3 of 8 states give 0.375, and states must not
  // be 0.
  for (const std::string& field :
       {std::string(KindName(a)), PeriodOf(a), a.itinerary.empty() ? "-" : a.itinerary,
        bounded ? Digits(a.exponents.lambda1, 6) : "-",
        bounded ? Digits(a.exponents.halfWidth, 6) : "-",
        Digits(static_cast<long double>(a.count) / static_cast<long double>(states), 6),
        bounded ? Digits(a.points[0].iL, 10) : "-", bounded ? Digits(a.points[0].vC, 10) : "-",
        a.partner ? CountText(*a.partner + 1) : "-"}) {
    row += ',';
    row += field;
  }
  row += '\n';
  return row;
}

std::string AttractorList(const AttractorCatalog& catalog, std::uint64_t states) {
  std::string text(kAttractorColumns);
  for (std::size_t n = 0; n < catalog.Attractors().size(); ++n)
    text += AttractorRow(catalog, n, states);
  return text;
}

std::string BasinColumns(std::string_view x, std::string_view y) {
  return std::string(x) + "," + std::string(y) + ",attractor,period,periods\n";
}

std::string BasinRow(const BasinPoint& point) {
  // A period of 0 or less means there is none to print.
  const std::string period =
      point.period > 0 ? CountText(static_cast<std::uint64_t>(point.period)) : "-";
  return ValueText(point.x) + "," + ValueText(point.y) + "," + CountText(point.attractor + 1) +
         "," + period + "," + CountText(point.periods) + "\n";
}

}  // namespace chua
