#include "Cosine.h"

#include <cmath>

namespace chua {

long double Cosine(long double x) {
  if (std::fabs(x) >= 0x1p63L) return 0.0L;
  return std::cos(x);
}

}  // namespace chua
