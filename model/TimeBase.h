#pragma once

#include <cstdint>
#include <optional>

#include "model/CircuitParams.h"

namespace chua {

// 2π as twice the 80-bit value nearest to π.
inline constexpr long double kTwoPi = 2.0L * 3.14159265358979323846264338327950288L;

// The run's time base: source period, end time and fixed step.
struct TimeBase {
  long double period = 0.0L;
  long double tmax = 0.0L;
  long double dt = 0.0L;
};

// The set-up steps of a time base, each checked for arithmetic faults, in the order a run
// makes them: SourcePeriod, EndTime, (the axis ranges and the pixel scale), TimeStep.
long double SourcePeriod(const CircuitParams& p);                 // 2π / w
long double EndTime(long double period, const CircuitParams& p);  // period × ciclos
long double TimeStep(long double period, long double points);     // period / (points − 1)

// All three at once; points is pontos for the Euler run and pct for the trapezoidal run.
TimeBase MakeTimeBase(const CircuitParams& p, long double points);

// Whether a run on this time base ends: the accumulated time must pass tmax. A tmax below
// 0 ends at once; otherwise dt must be positive and large enough to move the time near tmax.
bool RunEnds(const TimeBase& tb);

// Throws SetupError, with the user's message, when the run could never end.
void RequireRunEnds(const TimeBase& tb);

// The number of steps a run takes, from the time accumulation alone; none when it never ends.
std::optional<std::uint64_t> StepCount(const TimeBase& tb);

// About the number of steps a run takes (tmax / dt + 1), at once, for progress and for
// telling short runs from long ones; 0 when the run never ends.
std::uint64_t ApproximateStepCount(const TimeBase& tb);

// The world range of a plotted quantity; min is formed by negating max, and nothing orders
// the two ends, so a negative half-range or end time reverses the axis.
struct Range {
  long double min = 0.0L;
  long double max = 0.0L;
};
Range AxisRange(PlotVariable variable, const CircuitParams& p, long double tmax);

}  // namespace chua
