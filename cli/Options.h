#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CircuitParams.h"

namespace chua::cli {

// A bad option, name or value; the message names it. Exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Method { euler, trapezoid };

// The options of every command; each command accepts only its own.
struct Options {
  CircuitParams params;
  Method method = Method::euler;
  unsigned long long every = 1;
  std::string output;          // empty: standard output
  bool help = false;
  std::vector<std::string> positional;
};

// The names that --set accepts, in the order `info` prints them.
inline constexpr std::string_view kParamNames[] = {
    "L", "C", "R", "m1", "m2", "E1", "F", "w", "iL0", "vC0",
    "vmax", "imax", "ciclos", "pontos", "pct"};

long double& ParamByName(CircuitParams& p, std::string_view name);

// Parses `args` (after the command word); `allowed` lists the options the command takes.
Options ParseOptions(const std::vector<std::string>& args,
                     const std::vector<std::string_view>& allowed);

}  // namespace chua::cli
