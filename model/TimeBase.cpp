#include "model/TimeBase.h"

#include <algorithm>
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
    throw SetupError(kNeverEnds);
}

namespace {

constexpr int kDigits = std::numeric_limits<long double>::digits;
constexpr int kLowestExponent = std::numeric_limits<long double>::min_exponent - 1;

// The exponent e of the binade [2^e, 2^(e+1)) that fixes the spacing 2^(e-63) of the
// numbers near x; 0, the subnormals and the lowest normal binade share one spacing.
int SpacingExponent(long double x) {
  return x == 0.0L ? kLowestExponent : std::max(std::ilogb(x), kLowestExponent);
}

// x in units of the spacing of binade e: an exact integer below 2^64.
std::uint64_t InUnits(long double x, int e) {
  return static_cast<std::uint64_t>(std::ldexp(x, kDigits - 1 - e));
}

}  // namespace

// Counts what `for (t = 0; t <= tmax; t += dt) ++steps` counts, without taking every step.
// Within a binade [2^e, 2^(e+1)) every sum is a multiple of its spacing u, so t + dt rounds to
// t + d with one increment d as long as the exact sum stays below 2^(e+1); only a tie
// (dt an odd number of half units) makes the first increment differ, by the parity of t, and
// two equal increments in a row show that it has settled. Such a stretch is crossed in one
// exact jump; the steps near its ends and across a power of two are taken one by one.
std::optional<std::uint64_t> StepCount(const TimeBase& tb) {
  if (!RunEnds(tb)) return std::nullopt;
  std::uint64_t steps = 0;
  long double t = 0.0L;
  long double previousIncrement = -1.0L;  // of the step before, when it stayed in its binade
  int previousExponent = 0;
  while (t <= tb.tmax) {
    ++steps;
    const long double next = t + tb.dt;
    const int e = SpacingExponent(t);
    if (SpacingExponent(next) != e) {
      t = next;
      previousIncrement = -1.0L;
      continue;
    }
    const long double increment = next - t;  // exact: both are multiples of u below 2^(e+1)
    const bool settled = previousIncrement == increment && previousExponent == e;
    previousIncrement = increment;
    previousExponent = e;
    t = next;
    if (!settled || !(next <= tb.tmax)) continue;

    // From s = next, the step from s + j·d lands on s + (j+1)·d while its exact sum, at most
    // s + (j+1)·d + u/2, stays below 2^(e+1), that is while g + (j+1)·D <= 2^64 − 1 in units.
    const std::uint64_t g = InUnits(next, e);
    const std::uint64_t d = InUnits(increment, e);
    if (d == 0) continue;
    std::uint64_t jump = (std::numeric_limits<std::uint64_t>::max() - g) / d;
    // Only values up to tmax are counted.
    if (SpacingExponent(tb.tmax) == e) jump = std::min(jump, (InUnits(tb.tmax, e) - g) / d + 1);
    if (jump == 0) continue;
    steps += jump;
    t = next + static_cast<long double>(jump) * increment;  // exact, below 2^(e+1)
    previousIncrement = -1.0L;
  }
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
