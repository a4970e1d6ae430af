#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "model/Tangent.h"

namespace chua {

// The two Lyapunov exponents of the driven circuit's flow, per unit time, with the 95%
// half-width of λ1 from batch means; NaN where there were too few periods.
struct Exponents {
  static constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
  long double lambda1 = kNaN;
  long double lambda2 = kNaN;
  long double halfWidth = kNaN;
  // The time average of trace(A) along the trajectory, when the method reports its integral.
  long double traceMean = kNaN;
};

// Gathers the growth of a tangent frame period by period: after each period the frame J (the
// period's map applied to the orthonormal frame of the period before) is re-orthonormalised
// by Gram–Schmidt, J = Q·R, and log R11, log R22 are summed into the period's batch.
class ExponentEstimator {
 public:
  // `periods` periods of `periodTime` each, in batches of equal size (at most 20).
  ExponentEstimator(std::uint64_t periods, long double periodTime);

  // Takes the frame after one more period (and that period's trace integral, NaN if none)
  // and resets it to its orthonormal part.
  void Add(Tangent& J, long double traceIntegral);

  Exponents Result() const;

 private:
  struct Batch {
    long double log1 = 0.0L, log2 = 0.0L, trace = 0.0L;
    std::uint64_t periods = 0;
  };
  std::vector<Batch> batches_;
  std::uint64_t periods_;
  std::uint64_t added_ = 0;
  long double periodTime_;
};

}  // namespace chua
