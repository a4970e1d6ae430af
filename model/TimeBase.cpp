#include "model/TimeBase.h"

#include <cmath>
#include <limits>

#include "model/FloatError.h"

namespace chua {

long double SourcePeriod(const CircuitParams& p) {
  ClearFloatFlags();
  return Checked(kTwoPi / p.w);
}

long double EndTime(long double period, const CircuitParams& p) {
  ClearFloatFlags();
  return Checked(period * p.ciclos);
}

long double TimeStep(long double period, long double points) {
  ClearFloatFlags();
  long double intervals = Checked(points - 1.0L);
  return Checked(period / intervals);
}

TimeBase MakeTimeBase(const CircuitParams& p, long double points) {
  TimeBase tb;
  tb.period = SourcePeriod(p);
  tb.tmax = EndTime(tb.period, p);
  tb.dt = TimeStep(tb.period, points);
  return tb;
}

bool RunEnds(const TimeBase& tb) {
  if (tb.tmax < 0.0L) return true;
  if (!(tb.dt > 0.0L)) return false;
  // The accumulated time stalls where t + dt rounds back to t. Climbing from 0 it lands
  // exactly on every power of two up to tmax, so it stalls iff dt is at most half a unit in
  // the last place of the binade that holds tmax.
  if (tb.tmax == 0.0L) return true;
  int exponent = std::ilogb(tb.tmax);
  long double unit = std::ldexp(1.0L, exponent - (std::numeric_limits<long double>::digits - 1));
  return tb.dt > unit / 2.0L;
}

void RequireRunEnds(const TimeBase& tb) {
  if (!RunEnds(tb))
    throw SetupError(
        "O passo de tempo dt não avança o tempo até o fim da simulação: a simulação nunca "
        "terminaria (verifique w, Ciclos e Pontos/ciclo)");
}

std::optional<std::uint64_t> StepCount(const TimeBase& tb) {
  if (!RunEnds(tb)) return std::nullopt;
  std::uint64_t steps = 0;
  for (long double t = 0.0L; t <= tb.tmax; t += tb.dt) ++steps;
  return steps;
}

std::uint64_t ApproximateStepCount(const TimeBase& tb) {
  if (!RunEnds(tb) || tb.tmax < 0.0L) return 0;
  const long double steps = tb.tmax / tb.dt + 1.0L;
  constexpr long double kMost = 1.8e19L;  // below 2^64
  return steps >= kMost ? static_cast<std::uint64_t>(kMost) : static_cast<std::uint64_t>(steps);
}

Range AxisRange(PlotVariable variable, const CircuitParams& p, long double tmax) {
  switch (variable) {
    case PlotVariable::tempo: return {0.0L, tmax};
    case PlotVariable::iL: return {-p.imax, p.imax};
    case PlotVariable::vC:
    case PlotVariable::vin: return {-p.vmax, p.vmax};
  }
  return {0.0L, tmax};
}

}  // namespace chua
