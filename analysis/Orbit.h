#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "analysis/Exponents.h"
#include "model/CircuitParams.h"
#include "model/Method.h"
#include "model/RunControl.h"

namespace chua {

// Where a stroboscopic section samples: K transient periods, then N samples at
// t_k = φ/w + (K + k)·T, k = 0..N−1. With a rule, a run that gathers exponents samples on
// past N (its least) until the rule holds or its most periods are run.
struct SectionSettings {
  std::uint64_t transient = 200;  // K
  std::uint64_t periods = 100;    // N
  long double phase = 0.0L;       // φ, in [0, 2π)
  std::optional<ExponentRule> rule = std::nullopt;
};

// Why a circuit, method and settings cannot give a section (empty when they can): a phase
// outside [0, 2π), no sample, a rule whose precision is not above 0 or whose most periods are
// below N, or a fixed-step grid whose points − 1 is not a whole number; in the windows'
// Portuguese and in the command line's English.
struct SectionRefusal {
  std::string portuguese;
  std::string english;
  bool empty() const { return english.empty(); }
};
SectionRefusal RefuseSection(const CircuitParams& p, Method method, const SectionSettings& s);

// The command line's (English) text of RefuseSection.
std::string SectionProblem(const CircuitParams& p, Method method, const SectionSettings& s);

// What a run of the section leaves besides its samples.
struct OrbitEnd {
  RunEnd end = RunEnd::finished;
  Exponents exponents;  // over the N periods (or the rule's) from the first sample, when asked for
  CircuitState last;    // the state at the first whole period m·T after the N periods (after
                        // a stop, a state the run reached: a sample, or one short of the first)
};

// Runs the circuit from its initial state through the section and hands each sample to
// `sample(k, state)`; with `exponents` it also follows a tangent frame from the first sample
// over N periods. Stops (RunEnd::stopped) within kStepsPerCheck steps of a stop request, even
// inside a period, and counts each period as one unit of progress. Throws FloatError on an
// arithmetic fault, after the samples before it.
OrbitEnd RunOrbit(const CircuitParams& p, Method method, const SectionSettings& settings,
                  bool exponents, const RunControl& control,
                  const std::function<void(std::uint64_t, const CircuitState&)>& sample);

// The periods RunOrbit advances (at most, under a rule), the unit of its progress.
std::uint64_t OrbitPeriods(const SectionSettings& settings);

}  // namespace chua
