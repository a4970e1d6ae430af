#pragma once

namespace chua {

// The source's cosine, the only place that computes one: cos(x) in 80-bit, and 0 for an
// argument of magnitude 2^63 or more.
long double Cosine(long double x);

}  // namespace chua
