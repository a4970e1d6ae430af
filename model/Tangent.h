#pragma once

namespace chua {

// A 2×2 matrix whose columns are tangent vectors (d iL, d vC); the identity by default.
struct Tangent {
  long double m[2][2] = {{1.0L, 0.0L}, {0.0L, 1.0L}};
};

// a·b, each element as a[i][0]·b[0][j] + a[i][1]·b[1][j].
inline Tangent Product(const Tangent& a, const Tangent& b) {
  Tangent r;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
  return r;
}

}  // namespace chua
