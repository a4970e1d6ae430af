#include "analysis/Orbit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "analysis/OrbitRun.h"
#include "model/Sampler.h"

namespace chua {
namespace {

std::uint64_t SampledPeriods(const SectionSettings& s) {
  return s.rule ? s.rule->maxPeriods : s.periods;
}

}  // namespace

std::string SectionProblem(const CircuitParams& p, Method method, const SectionSettings& s) {
  if (!(s.phase >= 0.0L && s.phase < kTwoPi)) return "the phase must be from 0 to below 2π";
  if (s.periods < 1) return "the section needs at least one sampled period";
  if (s.rule && !(s.rule->precision > 0.0L))
    return "the precision must be above 0";
  if (s.rule && s.rule->maxPeriods < s.periods)
    return "the most periods must be at least the " + std::to_string(s.periods) +
           " periods the rule starts with";
  if (s.transient > std::numeric_limits<std::uint64_t>::max() - SampledPeriods(s))
    return "the transient and the sampled periods are more than can be counted";
  const MethodInfo& m = MethodOf(method);
  if (m.fixedStep && StepsPerPeriod(PointsPerCycle(p, method)) == 0)
    return "a section with " + std::string(m.name) + " needs " + std::string(m.pointsName) +
           " − 1 to be a whole number of steps";
  return {};
}

std::uint64_t OrbitPeriods(const SectionSettings& settings) {
  return settings.transient + SampledPeriods(settings);
}

OrbitEnd RunOrbit(const CircuitParams& p, Method method, const SectionSettings& settings,
                  bool exponents, const RunControl& control,
                  const std::function<void(std::uint64_t, const CircuitState&)>& sample) {
  const std::unique_ptr<Sampler> sampler = MethodOf(method).sampler(p, settings.phase);
  return RunSampled(*sampler, settings, exponents, control, sample,
                    kLeastTimeConstants * FastestTimeConstant(p));
}

}  // namespace chua
