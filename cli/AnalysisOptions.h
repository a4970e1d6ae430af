#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Orbit.h"
#include "analysis/Period.h"
#include "analysis/Sweep.h"
#include "model/CircuitParams.h"
#include "model/Method.h"

namespace chua::cli {

// The options of the analysis commands (section, lyapunov, bifurcation, plane, attractors,
// basins); each command
// accepts only its own.
struct AnalysisOptions {
  CircuitParams params;
  Method method = Method::exact;
  int threads = 0;     // 0: every core
  std::string output;  // empty: standard output
  bool quiet = false;
  bool help = false;
  SectionSettings section;
  PeriodSettings period;
  // bifurcation: --param NAME --from A --to B --count M
  Sweep sweep;
  std::string paramName;
  bool follow = false;
  std::string summary;
  // plane: --x NAME A B NX --y NAME C D NY
  Sweep x, y;
  std::string xName, yName;
  bool measureExponent = false;  // --measure lyapunov
  // attractors: --grid N (N × N initial states)
  std::uint64_t grid = 20;
  // pictures
  std::string png, svg;
  int width = 0, height = 0;
  // --shard K/N
  std::uint64_t shard = 0, shards = 0;  // shards = 0: not a shard
  std::vector<std::string> given;       // the options seen, for the checks that pair them
  std::vector<std::string> files;       // merge: the shards' files
};

// The ten circuit values a sweep may step, by their --set names; null for any other name.
long double CircuitParams::*SweepMember(std::string_view name);

// Parses `args` (after the command word). `allowed` lists the command's own options besides
// --help, --circuit, --set, --method, --threads, --output and --quiet. Throws UsageError for a
// bad option, name or value, FileError when a --circuit file cannot be read.
AnalysisOptions ParseAnalysisOptions(const std::vector<std::string>& args,
                                     const std::vector<std::string_view>& allowed);

// Whether `option` was given.
bool Given(const AnalysisOptions& options, std::string_view option);

}  // namespace chua::cli
