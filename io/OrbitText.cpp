#include "io/OrbitText.h"

#include "io/AnalysisCsv.h"
#include "io/RunCsv.h"

namespace chua {

std::string OrbitLines(const PeriodicOrbit& orbit) {
  std::string text;
  auto line = [&](const std::string& name, std::initializer_list<long double> values) {
    text += name;
    for (long double v : values) {
      text += ' ';
      text += ValueText(v);
    }
    text += '\n';
  };
  auto word = [&](const std::string& name, const std::string& value) {
    text += name + ' ' + value + '\n';
  };
  word("period", CountText(static_cast<std::uint64_t>(orbit.period)));
  word("least-period", CountText(static_cast<std::uint64_t>(orbit.leastPeriod)));
  line("residual", {orbit.residuals.back()});
  word("newton-steps", CountText(orbit.residuals.size() - 1));
  text += "residuals";
  for (long double r : orbit.residuals) text += ' ' + ValueText(r);
  text += '\n';
  for (int i = 0; i < 2; ++i) {
    const Multiplier& mu = orbit.multipliers[i];
    const std::string n = std::to_string(i + 1);
    line("multiplier" + n, {mu.value.real(), mu.value.imag()});
    line("modulus" + n, {mu.Modulus()});
    line("argument" + n, {mu.Argument()});
  }
  word("multipliers", orbit.complexPair ? "complex" : "real");
  line("determinant", {orbit.determinant});
  line("trace-exp", {orbit.traceExp});
  line("determinant-mismatch", {orbit.DeterminantMismatch()});
  word("itinerary", orbit.itinerary);
  word("crossings", CountText(static_cast<std::uint64_t>(orbit.crossings)));
  line("crossings-per-period", {orbit.CrossingsPerPeriod()});
  word("stable", orbit.stable ? "yes" : "no");
  for (std::size_t k = 0; k < orbit.points.size(); ++k) {
    const CircuitState& s = orbit.points[k];
    text += "point " + CountText(k) + ' ' + ValueText(s.t) + ' ' + ValueText(s.iL) + ' ' +
            ValueText(s.vC) + '\n';
  }
  return text;
}

std::string BranchRow(const BranchPoint& point) {
  const PeriodicOrbit& o = point.orbit;
  std::string text = ValueText(point.value);
  for (long double v : {o.points[0].iL, o.points[0].vC, o.multipliers[0].value.real(),
                        o.multipliers[0].value.imag(), o.multipliers[1].value.real(),
                        o.multipliers[1].value.imag()})
    text += ',' + ValueText(v);
  text += o.stable ? ",yes," : ",no,";
  text += o.itinerary + '\n';
  return text;
}

std::string BifurcationLine(const Bifurcation& b, std::string_view name) {
  const std::string place = std::string(name) + '=' + ValueText(b.value);
  return std::string("# bifurcation ") + BifurcationName(b.kind) + ' ' +
         (b.located ? place : "before " + place + " (not located)") + '\n';
}

}  // namespace chua
