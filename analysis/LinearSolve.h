#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace chua {

// a·z = b by Gaussian elimination with partial pivoting; false when a is singular or z is
// not finite.
template <std::size_t N>
bool SolveLinear(std::array<std::array<long double, N>, N> a, std::array<long double, N> b,
                 std::array<long double, N>& z) {
  for (std::size_t c = 0; c < N; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < N; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (!(a[pivot][c] != 0)) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = c + 1; r < N; ++r) {
      const long double f = a[r][c] / a[c][c];
      for (std::size_t k = c; k < N; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (std::size_t r = N; r-- > 0;) {
    long double sum = b[r];
    for (std::size_t k = r + 1; k < N; ++k) sum -= a[r][k] * z[k];
    z[r] = sum / a[r][r];
  }
  for (long double v : z)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace chua
