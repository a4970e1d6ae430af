#pragma once

namespace chua {

// A 2×2 matrix whose columns are tangent vectors (d iL, d vC); the identity by default.
struct Tangent {
  long double m[2][2] = {{1.0L, 0.0L}, {0.0L, 1.0L}};
};

}  // namespace chua
