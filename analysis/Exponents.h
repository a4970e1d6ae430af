#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "model/CircuitParams.h"
#include "model/Tangent.h"

namespace chua {

// The two Lyapunov exponents of the driven circuit's flow, per unit time, with the 95%
// half-width of λ1 from batch means; NaN where there were too few periods, or where the
// frame's growth could not be told from rounding (`unresolved`).
struct Exponents {
  static constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
  long double lambda1 = kNaN;
  long double lambda2 = kNaN;
  long double halfWidth = kNaN;
  // The time average of trace(A) along the trajectory, when the method reports its integral.
  long double traceMean = kNaN;
  // Why λ1, λ2 and the half-width are NaN although periods were run (see below).
  enum class Unresolved { no, shortRun, rounding } unresolved = Unresolved::no;
  // The periods the estimate covers.
  std::uint64_t periods = 0;
  // Under a stopping rule: whether it stopped because the rule held (not at its most periods).
  bool ruleMet = false;
};

// How long a run gathers exponents when its length is not given: until λ1's 95% half-width is
// at most `precision`·|λ1| (checked each time a batch is full), or `maxPeriods` periods.
struct ExponentRule {
  long double precision = 0.02L;
  std::uint64_t maxPeriods = 1000000;
};

// The least time, in units of the circuit's fastest time constant 1/‖A‖∞ (‖A‖∞ the largest
// row sum of the pieces' matrices A), that the exponents need: in less the frame has not
// turned, and its logarithms are near the diagonal of A rather than the exponents.
inline constexpr long double kLeastTimeConstants = 1.0L;

// The fastest time constant 1/‖A‖∞ of the circuit's pieces.
long double FastestTimeConstant(const CircuitParams& p);

// Makes `e` Unresolved::shortRun (λ1, λ2 and the half-width NaN) when `time`, the time its
// periods covered, is below kLeastTimeConstants fastest time constants of `p`.
void RequireSettledFrame(Exponents& e, const CircuitParams& p, long double time);

// The least growth per period, in the larger of |Σ log R11| and |Σ log R22| over N periods, for
// exponents to be given (Unresolved::rounding below it): 2^24 units of 2^-64, the rounding of
// a logarithm near 0 at 80 bits, so that the rounding of each period's logarithms (and of the
// 10^4 steps a fixed-step period may take) stays below a thousandth of it.
inline constexpr long double kLeastGrowthPerPeriod = 0x1p-40L;

// Gathers the growth of a tangent frame period by period: after each period the frame J (the
// period's map applied to the orthonormal frame of the period before) is re-orthonormalised
// by Gram–Schmidt, J = Q·R, and log R11, log R22 are summed into the period's batch.
class ExponentEstimator {
 public:
  // `periods` periods of `periodTime` each, in batches of equal size (at most 20).
  ExponentEstimator(std::uint64_t periods, long double periodTime);

  // A run of open length: batches of ⌈least/20⌉ periods, the first check after 20 of them;
  // whenever 40 are full, neighbours merge in pairs and the batches double in size, so that
  // 20 to 40 batch means, each over 1/40 to 1/20 of the run, give the half-width.
  static ExponentEstimator Growing(std::uint64_t least, long double periodTime);

  // Takes the frame after one more period (and that period's trace integral, NaN if none)
  // and resets it to its orthonormal part.
  void Add(Tangent& J, long double traceIntegral);

  Exponents Result() const;

  // For a growing run, after a period: whether that period filled a batch (from the 20th on)
  // and either the growth is below rounding, which more periods do not change, or the
  // periods cover `leastTime` and the half-width is at most precision·|λ1|.
  bool Settled(long double precision, long double leastTime) const;

 private:
  struct Batch {
    long double log1 = 0.0L, log2 = 0.0L, trace = 0.0L;
    std::uint64_t periods = 0;
  };
  std::size_t FixedBatch() const;
  Batch& OpenBatch();

  std::vector<Batch> batches_;
  std::uint64_t periods_;
  std::uint64_t added_ = 0;
  long double periodTime_;
  std::uint64_t batchSize_ = 0;  // 0: a run of periods_ periods
};

}  // namespace chua
