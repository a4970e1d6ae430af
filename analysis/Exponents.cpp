/*
 * Turns the stretching of a tangent frame into Lyapunov exponents with an error estimate. Add
 * splits one period's frame into orthonormal directions and growth, and adds the growth's
 * logarithms to a batch; Result divides the sums by the elapsed time and reads the uncertainty
 * from the scatter of the batch means. A zero batchSize_ marks a run of known length; otherwise
 * batches open and merge as the run grows.
 */
#include "analysis/Exponents.h"

#include <algorithm>
#include <cmath>

namespace chua {
namespace {

constexpr std::uint64_t kMaxBatches = 20;

// The 0.975 quantile of Student's t with 1..39 degrees of freedom.
constexpr long double kStudent975[] = {
    12.706L, 4.303L, 3.182L, 2.776L, 2.571L, 2.447L, 2.365L, 2.306L, 2.262L, 2.228L,
    2.201L,  2.179L, 2.160L, 2.145L, 2.131L, 2.120L, 2.110L, 2.101L, 2.093L, 2.086L,
    2.080L,  2.074L, 2.069L, 2.064L, 2.060L, 2.056L, 2.052L, 2.048L, 2.045L, 2.042L,
    2.040L,  2.037L, 2.035L, 2.032L, 2.030L, 2.028L, 2.026L, 2.024L, 2.023L};

}  // namespace

ExponentEstimator::ExponentEstimator(std::uint64_t periods, long double periodTime)
    : batches_(std::min(periods, kMaxBatches)), periods_(periods), periodTime_(periodTime) {}

// Starts with no batches, since OpenBatch creates them. The size is rounded up and is at least 1,
// because 0 would select the fixed mode: least = 101 gives 120 / 20 = 6.
ExponentEstimator ExponentEstimator::Growing(std::uint64_t least, long double periodTime) {
  ExponentEstimator e(0, periodTime);
  e.batchSize_ = std::max<std::uint64_t>((least + kMaxBatches - 1) / kMaxBatches, 1);
  return e;
}

void ExponentEstimator::Add(Tangent& J, long double traceIntegral) {
  long double(&m)[2][2] = J.m;
  const long double r11 = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
  const long double q0[2] = {m[0][0] / r11, m[1][0] / r11};
  const long double r12 = q0[0] * m[0][1] + q0[1] * m[1][1];
  const long double v[2] = {m[0][1] - r12 * q0[0], m[1][1] - r12 * q0[1]};
  const long double r22 = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  m[0][0] = q0[0];
  m[1][0] = q0[1];
  m[0][1] = v[0] / r22;
  m[1][1] = v[1] / r22;

  // added_ still holds this period's index from 0 here, which FixedBatch relies on, so it is
  // incremented last.
  Batch& batch = batchSize_ == 0 ? batches_[FixedBatch()] : OpenBatch();
  batch.log1 += std::log(r11);
  batch.log2 += std::log(r22);
  batch.trace += traceIntegral;
  ++batch.periods;
  ++added_;
}

std::size_t ExponentEstimator::FixedBatch() const {
  // Period i belongs to batch floor(i·B/N), so the batches differ in size by one at most.
  const std::size_t b =
      static_cast<std::size_t>(static_cast<unsigned __int128>(added_) * batches_.size() / periods_);
  // The 128-bit product cannot overflow, and the clamp puts periods added beyond periods_ in the
  // last batch. With 50 periods and 20 batches, periods 0 to 2 fall in batch 0 and period 3 in
  // batch 1 (60 / 50).
  return std::min(b, batches_.size() - 1);
}

ExponentEstimator::Batch& ExponentEstimator::OpenBatch() {
  if (batches_.empty() || batches_.back().periods == batchSize_) {
    if (batches_.size() == 2 * kMaxBatches) {
      // Merging in place is sound because slot i is written only after pairs up to i have been
      // read, and later pairs lie above it.
      for (std::size_t i = 0; i < kMaxBatches; ++i) {
        const Batch& a = batches_[2 * i];
        const Batch& b = batches_[2 * i + 1];
        batches_[i] = {a.log1 + b.log1, a.log2 + b.log2, a.trace + b.trace, a.periods + b.periods};
      }
      batches_.resize(kMaxBatches);
      batchSize_ *= 2;
    }
    batches_.emplace_back();
  }
  return batches_.back();
}

bool ExponentEstimator::Settled(long double precision, long double leastTime) const {
  // A partly filled last batch means nothing new to judge since the previous check.
  if (batchSize_ == 0 || batches_.size() < kMaxBatches || batches_.back().periods != batchSize_)
    return false;
  const Exponents e = Result();
  if (e.unresolved == Exponents::Unresolved::rounding) return true;
  return static_cast<long double>(added_) * periodTime_ >= leastTime &&
         e.halfWidth <= precision * std::fabs(e.lambda1);
}

long double FastestTimeConstant(const CircuitParams& p) {
  const long double current = std::fabs(p.R / p.L) + std::fabs(1.0L / p.L);
  // The larger slope magnitude gives the voltage row's largest sum over the pieces.
  const long double voltage = std::fabs(1.0L / p.C) + std::fmax(std::fabs(p.m1), std::fabs(p.m2)) /
                                                          std::fabs(p.C);
  return 1.0L / std::fmax(current, voltage);
}

void RequireSettledFrame(Exponents& e, const CircuitParams& p, long double time) {
  // An earlier reason for missing exponents is kept rather than overwritten.
  if (e.unresolved != Exponents::Unresolved::no || std::isnan(e.lambda1)) return;
  if (time >= kLeastTimeConstants * FastestTimeConstant(p)) return;
  e.lambda1 = e.lambda2 = e.halfWidth = Exponents::kNaN;
  e.unresolved = Exponents::Unresolved::shortRun;
}

Exponents ExponentEstimator::Result() const {
  Exponents e;
  e.periods = added_;
  if (added_ == 0) return e;
  long double log1 = 0.0L, log2 = 0.0L, trace = 0.0L;
  for (const Batch& b : batches_) {
    log1 += b.log1;
    log2 += b.log2;
    trace += b.trace;
  }
  const long double time = static_cast<long double>(added_) * periodTime_;
  // Set before the rounding test, so the trace mean survives even when the exponents are withheld.
  e.traceMean = trace / time;
  if (std::fmax(std::fabs(log1), std::fabs(log2)) <
      kLeastGrowthPerPeriod * static_cast<long double>(added_)) {
    e.unresolved = Exponents::Unresolved::rounding;
    return e;
  }
  e.lambda1 = log1 / time;
  e.lambda2 = log2 / time;
  // A growing run's last batch, if not full, counts in λ1 but not among the batch means.
  std::vector<long double> means;
  for (const Batch& b : batches_)
    if (b.periods != 0 && (batchSize_ == 0 || b.periods == batchSize_))
      means.push_back(b.log1 / (static_cast<long double>(b.periods) * periodTime_));
  if (means.size() >= 2) {
    const long double n = static_cast<long double>(means.size());
    long double mean = 0.0L;
    for (long double m : means) mean += m;
    mean /= n;
    long double squares = 0.0L;
    for (long double m : means) squares += (m - mean) * (m - mean);
    // Student's t times the standard error of the mean, with n − 1 degrees of freedom: 20 means
    // read index 18, which is 2.093. At most 40 batches exist, so the index stays within the
    // table's 39 entries.
    e.halfWidth = kStudent975[means.size() - 2] * std::sqrt(squares / (n - 1.0L) / n);
  }
  return e;
}

}  // namespace chua
