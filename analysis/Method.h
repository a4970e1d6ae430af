#pragma once

namespace chua {

// The ways of computing the circuit's motion that the analysis offers.
enum class Method { euler, trapezoid };

}  // namespace chua
