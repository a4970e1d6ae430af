#include "Options.h"

#include <algorithm>
#include <charconv>

#include "NumberText.h"

namespace chua::cli {

long double& ParamByName(CircuitParams& p, std::string_view name) {
  long double CircuitParams::*const members[] = {
      &CircuitParams::L,    &CircuitParams::C,    &CircuitParams::R,      &CircuitParams::m1,
      &CircuitParams::m2,   &CircuitParams::E1,   &CircuitParams::F,      &CircuitParams::w,
      &CircuitParams::iL0,  &CircuitParams::vC0,  &CircuitParams::vmax,   &CircuitParams::imax,
      &CircuitParams::ciclos, &CircuitParams::pontos, &CircuitParams::pct};
  for (std::size_t i = 0; i < std::size(kParamNames); ++i)
    if (kParamNames[i] == name) return p.*members[i];
  throw UsageError("unknown parameter '" + std::string(name) + "'");
}

namespace {

void ApplySet(CircuitParams& p, const std::string& assignment) {
  const auto equals = assignment.find('=');
  if (equals == std::string::npos)
    throw UsageError("--set takes NAME=VALUE, not '" + assignment + "'");
  long double& target = ParamByName(p, std::string_view(assignment).substr(0, equals));
  const std::string value = assignment.substr(equals + 1);
  const std::optional<long double> parsed = ParseReal(value);
  if (!parsed) throw UsageError("'" + value + "' is not a valid number");
  target = *parsed;
}

unsigned long long ParseCount(const std::string& text) {
  unsigned long long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n == 0)
    throw UsageError("--every takes a whole number of at least 1, not '" + text + "'");
  return n;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args,
                     const std::vector<std::string_view>& allowed) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      options.positional.push_back(arg);
      continue;
    }
    if (std::find(allowed.begin(), allowed.end(), arg) == allowed.end())
      throw UsageError("unknown option '" + arg + "'");
    if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--set") {
      ApplySet(options.params, value);
    } else if (arg == "--method") {
      if (value == "euler") options.method = Method::euler;
      else if (value == "trapezoid") options.method = Method::trapezoid;
      else throw UsageError("--method takes euler or trapezoid, not '" + value + "'");
    } else if (arg == "--every") {
      options.every = ParseCount(value);
    } else if (arg == "--output") {
      options.output = value;
    }
  }
  return options;
}

}  // namespace chua::cli
