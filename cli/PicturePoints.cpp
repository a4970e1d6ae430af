/*
 * Keeps the points of the diagram and plane pictures in little memory: each long double is stored
 * without its padding, and each plane cell's verdict is a single byte.
 */
#include <algorithm>
#include <cstring>
#include <limits>

#include "cli/AnalysisPictures.h"

namespace chua::cli {

// The 10 bytes kept are the x87 extended format's sign, exponent and 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64 &&
              kPackedBytes <= sizeof(long double));

void DiagramPicturePoints::Add(const CircuitResult& v) {
  values_.push_back(v.value);
  // Must come before the loop, which adds this value's own samples.
  firsts_.push_back(Samples());
  for (const CircuitState& s : v.samples) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &s.vC, sizeof bytes);
    vC_.insert(vC_.end(), bytes, bytes + kPackedBytes);
  }
}

long double DiagramPicturePoints::VC(std::size_t sample) const {
  // Zeroed first, because the copy leaves the padding bytes alone. Sample 3 is read from byte 30
  // on.
  long double v = 0.0L;
  std::memcpy(&v, vC_.data() + sample * kPackedBytes, kPackedBytes);
  return v;
}

PlanePictureCells::PlanePictureCells(std::size_t count, bool exponent)
    : codes_(count, 0), lambda1_(exponent ? count * kPackedBytes : 0, 0) {}

void PlanePictureCells::Add(const PlanePoint& p) {
  unsigned char code = 0;
  if (!p.fault.empty()) code |= kFault;
  if (LooksChaotic(p.period, p.exponents)) code |= kChaotic;
  // The picture tells periods 1 to 7 and "8 and longer" apart.
  if (p.period) code |= static_cast<unsigned char>(std::clamp(*p.period, 1, 8));
  // Stored by index, so points may arrive in any order. A period of 12 has been clamped to 8; a
  // point without a period leaves those bits zero.
  codes_[p.index] = code;
  if (!lambda1_.empty())
    std::memcpy(lambda1_.data() + p.index * kPackedBytes, &p.exponents.lambda1, kPackedBytes);
}

long double PlanePictureCells::Lambda1(std::size_t i) const {
  long double v = 0.0L;
  // Without stored exponents the answer is 0.
  if (!lambda1_.empty()) std::memcpy(&v, lambda1_.data() + i * kPackedBytes, kPackedBytes);
  return v;
}

}  // namespace chua::cli
