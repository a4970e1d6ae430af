#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/CircuitParams.h"
#include "model/Method.h"
#include "model/RunControl.h"
#include "model/TimeBase.h"

namespace chua {

// The CSV of a run as `chua-sim run` writes it: optional `# NAME VALUE` lines with every
// value the run was computed from, the column line, then one row per kept state. Every value
// has 21 significant digits, enough to recover the 80-bit value, whatever the C locale.

// "step,t,iL,vC,vin\n".
inline constexpr std::string_view kRunCsvColumns = "step,t,iL,vC,vin\n";

// The 21-digit text of a value, as "%.21Lg" writes it in the "C" locale.
std::string ValueText(long double value);

// One row: the step number and the state's four values.
std::string RunCsvRow(std::uint64_t step, const CircuitState& state);

// The comment lines: the fifteen values by their --set names, then the method and N.
std::string RunCsvHeader(const CircuitParams& p, Method method, std::uint64_t every);

// Runs the circuit with `method`, handing `keep(step, state)` the states of step 0, every
// `every`-th step and always the last state delivered, also when the run ends by a stop
// (RunEnd::stopped) or a fault (rethrown once the last state is kept).
template <class Keep>
RunEnd KeepRunStates(const CircuitParams& p, Method method, std::uint64_t every,
                     const RunControl& control, Keep&& keep) {
  std::uint64_t step = 0;
  std::uint64_t kept = 0;
  CircuitState last;
  auto row = [&](const CircuitState& s) {
    if (step % every == 0) {
      keep(step, s);
      kept = step;
    }
    last = s;
    ++step;
  };
  // The final state, or the last one delivered before a stop or a failure, always stands.
  auto finish = [&] {
    if (step > 0 && kept != step - 1) keep(step - 1, last);
  };
  try {
    const TimeBase tb = MethodTimeBase(p, method);
    if (control.progress) control.progress->SetTotal(ApproximateStepCount(tb));
    const RunEnd end = RunMethod(method, p, tb, control, row);
    finish();
    return end;
  } catch (...) {
    finish();
    throw;
  }
}

// The same run as text: `write` gets the column line, then one row per kept state. Whole
// rows only: each call of `write` is one line.
template <class Write>
RunEnd WriteRunCsv(const CircuitParams& p, Method method, std::uint64_t every,
                   const RunControl& control, Write&& write) {
  write(kRunCsvColumns);
  return KeepRunStates(p, method, every, control, [&](std::uint64_t step, const CircuitState& s) {
    write(RunCsvRow(step, s));
  });
}

}  // namespace chua
