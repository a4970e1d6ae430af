#include "cli/Options.h"

#include <algorithm>
#include <charconv>

#include "io/CircuitFile.h"
#include "io/OutputFile.h"
#include "io/Quoted.h"
#include "model/NumberText.h"
#include "model/Params.h"

namespace chua::cli {

namespace {

long double& ParamByName(CircuitParams& p, std::string_view name) {
  const std::optional<Param> id = ParamNamed(name);
  if (!id) throw UsageError("unknown parameter " + Quoted(name));
  return ValueOf(p, *id);
}

// "euler, trapezoid or exact": the method names as a message lists them.
std::string MethodNames() {
  std::string names;
  for (std::size_t i = 0; i < kMethodCount; ++i) {
    if (i > 0) names += i + 1 == kMethodCount ? " or " : ", ";
    names += kMethods[i].name;
  }
  return names;
}

void ApplySet(CircuitParams& p, const std::string& assignment) {
  const auto equals = assignment.find('=');
  if (equals == std::string::npos)
    throw UsageError("--set takes NAME=VALUE, not " + Quoted(assignment));
  long double& target = ParamByName(p, std::string_view(assignment).substr(0, equals));
  const std::string value = assignment.substr(equals + 1);
  const std::optional<long double> parsed = ParseReal(value);
  if (!parsed) throw UsageError(Quoted(value) + " is not a valid number");
  target = *parsed;
}

unsigned long long ParseCount(const std::string& text) {
  unsigned long long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n == 0)
    throw UsageError("--every takes a whole number of at least 1, not " + Quoted(text));
  return n;
}

PlotVariable ParseQuantity(const std::string& option, const std::string& text) {
  for (std::size_t i = 0; i < std::size(kPlotVariableNames); ++i)
    if (kPlotVariableNames[i] == text) return static_cast<PlotVariable>(i);
  throw UsageError(option + " takes tempo, iL, vC or vin, not " + Quoted(text));
}

// The largest side a picture may have; beyond it the image alone would take gigabytes.
constexpr int kMaxSide = 16384;

int ParseSide(const std::string& text, const std::string& whole) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > kMaxSide)
    throw UsageError("--size takes WxH with sides from 1 to " + std::to_string(kMaxSide) +
                     ", not " + Quoted(whole));
  return n;
}

std::uint32_t ParseColour(const std::string& text) {
  std::uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size())
    throw UsageError("--color takes six hexadecimal digits RRGGBB, not " + Quoted(text));
  return rgb;
}

}  // namespace

std::string FileName(const std::string& option, const std::string& value) {
  // An empty name is a mistake (an unset variable), not a wish for no output.
  if (value.empty()) throw UsageError(option + " needs a file name");
  // "-" is standard output, where the rows go when no file is named.
  return option == "--output" && value == kStandardOutputName ? std::string() : value;
}

Options ParseOptions(const std::vector<std::string>& args,
                     const std::vector<std::string_view>& allowed) {
  Options options;
  std::vector<std::string> assignments;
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
    // A circuit file goes with --set: it gives the values that the assignments then change.
    const std::string_view permission = arg == "--circuit" ? std::string_view("--set") : arg;
    if (std::find(allowed.begin(), allowed.end(), permission) == allowed.end())
      throw UsageError("unknown option " + Quoted(arg));
    if (arg == "--quiet" || arg == "--header") {
      (arg == "--quiet" ? options.quiet : options.header) = true;
      continue;
    }
    if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--set") {
      CircuitParams checked;
      ApplySet(checked, value);  // a bad assignment is a usage error before any file is read
      assignments.push_back(value);
    } else if (arg == "--circuit") {
      options.circuit = value;
    } else if (arg == "--method") {
      const std::optional<Method> method = MethodNamed(value);
      if (!method) throw UsageError("--method takes " + MethodNames() + ", not " + Quoted(value));
      options.method = *method;
    } else if (arg == "--every") {
      options.every = ParseCount(value);
    } else if (arg == "--output") {
      options.output = FileName(arg, value);
    } else if (arg == "--x") {
      options.x = ParseQuantity(arg, value);
    } else if (arg == "--y") {
      options.y = ParseQuantity(arg, value);
    } else if (arg == "--size") {
      const auto cross = value.find('x');
      if (cross == std::string::npos) throw UsageError("--size takes WxH, not " + Quoted(value));
      options.width = ParseSide(value.substr(0, cross), value);
      options.height = ParseSide(value.substr(cross + 1), value);
    } else if (arg == "--listing") {
      if (value == "on")
        options.listing = true;
      else if (value == "off")
        options.listing = false;
      else
        throw UsageError("--listing takes on or off, not " + Quoted(value));
    } else if (arg == "--color") {
      options.colour = ParseColour(value);
    } else if (arg == "--png") {
      options.png = FileName(arg, value);
    }
  }
  if (options.help) return options;
  // The circuit file first, then every --set on top of it, wherever it stood.
  if (!options.circuit.empty())
    SetCircuitFileValues(options.params, ReadCircuitFile(options.circuit));
  for (const std::string& assignment : assignments) ApplySet(options.params, assignment);
  return options;
}

}  // namespace chua::cli
