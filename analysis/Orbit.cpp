/*
 * Checks a section's settings and runs the circuit through it. RefuseSection gives the first
 * reason the settings cannot work, in two languages, and RunOrbit builds the method's sampler and
 * hands it to RunSampled. RunOrbit does not call the check itself, so callers need to make it
 * first.
 */
#include "analysis/Orbit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "analysis/OrbitRun.h"
#include "model/Sampler.h"

namespace chua {
namespace {

// Under a rule this is the upper limit, not the number of periods that will be run.
std::uint64_t SampledPeriods(const SectionSettings& s) {
  return s.rule ? s.rule->maxPeriods : s.periods;
}

}  // namespace

SectionRefusal RefuseSection(const CircuitParams& p, Method method, const SectionSettings& s) {
  // Written as a negated range so that a NaN phase is refused too; the precision test below does
  // the same.
  if (!(s.phase >= 0.0L && s.phase < kTwoPi))
    return {"A fase deve ser de 0 até menos que 2π", "the phase must be from 0 to below 2π"};
  if (s.periods < 1)
    return {"A seção precisa de pelo menos um período amostrado",
            "the section needs at least one sampled period"};
  if (s.rule && !(s.rule->precision > 0.0L))
    return {"A precisão deve ser maior que 0", "the precision must be above 0"};
  if (s.rule && s.rule->maxPeriods < s.periods)
    return {"O máximo de períodos deve ser pelo menos os " + std::to_string(s.periods) +
                " períodos com que a regra começa",
            "the most periods must be at least the " + std::to_string(s.periods) +
                " periods the rule starts with"};
  // Subtracting from the maximum keeps the test itself from wrapping, and ensures that the sum in
  // OrbitPeriods fits in 64 bits.
  if (s.transient > std::numeric_limits<std::uint64_t>::max() - SampledPeriods(s))
    return {"O transitório e os períodos amostrados são mais do que se pode contar",
            "the transient and the sampled periods are more than can be counted"};
  const MethodInfo& m = MethodOf(method);
  // Only fixed-step methods need whole steps per period, and a count of 0 from StepsPerPeriod is
  // taken as the refusal.
  if (m.fixedStep && StepsPerPeriod(PointsPerCycle(p, method)) == 0)
    return {"A seção com o " + std::string(m.title) + " precisa que " +
                std::string(m.pointsName) + " − 1 seja um número inteiro de passos",
            "a section with " + std::string(m.name) + " needs " + std::string(m.pointsName) +
                " − 1 to be a whole number of steps"};
  return {};
}

std::string SectionProblem(const CircuitParams& p, Method method, const SectionSettings& s) {
  return RefuseSection(p, method, s).english;
}

std::uint64_t OrbitPeriods(const SectionSettings& settings) {
  return settings.transient + SampledPeriods(settings);
}

OrbitEnd RunOrbit(const CircuitParams& p, Method method, const SectionSettings& settings,
                  bool exponents, const RunControl& control,
                  const std::function<void(std::uint64_t, const CircuitState&)>& sample) {
  // The sampler is owned here and lives until the run returns. The last argument below is the
  // least time the exponents must cover, in the circuit's own time units.
  const std::unique_ptr<Sampler> sampler = MethodOf(method).sampler(p, settings.phase);
  return RunSampled(*sampler, settings, exponents, control, sample,
                    kLeastTimeConstants * FastestTimeConstant(p));
}

}  // namespace chua
