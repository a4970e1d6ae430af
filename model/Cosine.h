#pragma once

namespace chua {

// The source's cosine, the only place that computes one: cos(x) rounded once to the nearest
// 80-bit value (ties to even), and 0 for an argument of magnitude 2^63 or more. A NaN or an
// infinity raises the invalid-operation flag; a finite argument raises no fault flag.
long double Cosine(long double x);

// sin x by the same method and conventions: rounded once to the nearest 80-bit value (ties
// to even), x itself below 2^-33 in magnitude (zero keeps its sign), and 0 for an argument of
// magnitude 2^63 or more. A NaN or an infinity raises the invalid-operation flag; a finite
// argument raises no fault flag.
long double Sine(long double x);

// How Cosine rounds, as `chua-sim info` reports it: "correctly-rounded".
const char* CosineKind();

}  // namespace chua
