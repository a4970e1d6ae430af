#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/CircuitParams.h"
#include "model/Method.h"

namespace chua::cli {

// A bad option, name or value; the message names it. Exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The options of every command; each command accepts only its own.
struct Options {
  CircuitParams params;
  Method method = Method::euler;
  unsigned long long every = 1;
  std::string output;  // empty: standard output
  bool help = false;
  bool quiet = false;   // --quiet: no progress bar
  bool header = false;  // --header: `# NAME VALUE` lines before the CSV
  std::vector<std::string> positional;
  // The picture of `plot`: quantities, size (0 × 0: the window's plot area), listing, colour.
  PlotVariable x = PlotVariable::iL;
  PlotVariable y = PlotVariable::vC;
  int width = 0;
  int height = 0;
  bool listing = true;
  std::uint32_t colour = 0xFFFFFF;  // RRGGBB, from --color
  std::string png;
  // A circuit file whose ten values replace the start-up ones before any --set is applied.
  std::string circuit;
};

// The file name `value` of the output option `option`; an empty one is a usage error ("--png
// needs a file name"). "-" is standard output; for --output it is given as "", no file.
std::string FileName(const std::string& option, const std::string& value);

// Parses `args` (after the command word); `allowed` lists the options the command takes, and
// --circuit comes with --set. Reading the circuit file may throw FileError (exit status 1).
Options ParseOptions(const std::vector<std::string>& args,
                     const std::vector<std::string_view>& allowed);

}  // namespace chua::cli
