#pragma once

#include "model/Tangent.h"

namespace chua {

// a·b, each element as a[i][0]·b[0][j] + a[i][1]·b[1][j].
inline Tangent Product(const Tangent& a, const Tangent& b) {
  Tangent r;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
  return r;
}

}  // namespace chua
