/*
 * Keeps the commands in one constant array, each row joining a name and a summary to an option
 * line, the function that does the work and the function that only reads the arguments. Commands
 * hands out the whole array and CommandNamed looks up one row, so both see the same set. The
 * preamble pointers are PreambleAlone instances, which lets commands that fill Options and
 * commands that fill AnalysisOptions share one pointer type. The rows for plot, save and diode
 * exist only when CHUA_SIM_PLOT is defined.
 */
#include "cli/CommandTable.h"

#include <algorithm>
#include <iterator>

#include "cli/AnalysisCommands.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#ifdef CHUA_SIM_PLOT
#include "cli/PictureLibrary.h"
#endif

namespace chua::cli {
namespace {

// A new command is one row here; the dispatcher, the usage text and the option fuzzer read it.
constexpr CommandInfo kCommands[] = {
    {"run", "run the circuit and print its states as CSV", kRunLine, RunCommand,
     PreambleAlone<Options, RunPreamble>},
    {"info", "print the parameters, time base and prepared trapezoid systems", kInfoLine,
     InfoCommand, PreambleAlone<Options, InfoPreamble>},
#ifdef CHUA_SIM_PLOT
    {"plot", "draw a plot window's picture of a run into a PNG file", kPlotLine, PluginPlot,
     PreambleAlone<Options, PlotPreamble>},
    {"save", "write the circuit values to a circuit file (.cha)", kSaveLine, SaveCommand,
     PreambleAlone<Options, SavePreamble>},
    {"diode", "draw the diode characteristic preview into a PNG file", kDiodeLine, PluginDiode,
     PreambleAlone<Options, DiodePreamble>},
#endif
    {"section", "the stroboscopic section of the circuit, as CSV", kSectionLine, SectionCommand,
     PreambleAlone<AnalysisOptions, SectionPreamble>},
    {"lyapunov", "the two Lyapunov exponents and the period of the section", kLyapunovLine,
     LyapunovCommand, PreambleAlone<AnalysisOptions, LyapunovPreamble>},
    {"bifurcation", "the orbit diagram over one circuit value (CSV, PNG, SVG)", kBifurcationLine,
     BifurcationCommand, PreambleAlone<AnalysisOptions, BifurcationPreamble>},
    {"plane", "period and largest exponent over two circuit values (CSV, PNG, SVG)", kPlaneLine,
     PlaneCommand, PreambleAlone<AnalysisOptions, PlanePreamble>},
    {"orbit", "a periodic orbit by Newton's method, stable or not, and its multipliers", kOrbitLine,
     OrbitCommand, PreambleAlone<AnalysisOptions, OrbitPreamble>},
    {"continue", "a branch of periodic orbits over one circuit value, its bifurcations located",
     kContinueLine, ContinueCommand, PreambleAlone<AnalysisOptions, ContinuePreamble>},
    {"attractors", "the coexisting attractors reached from a grid of initial states",
     kAttractorsLine, AttractorsCommand, PreambleAlone<AnalysisOptions, AttractorsPreamble>},
    {"basins", "the attractor each initial state of a grid reaches (CSV)", kBasinsLine,
     BasinsCommand, PreambleAlone<AnalysisOptions, BasinsPreamble>},
    {"merge", "put the outputs of the shards of a bifurcation or plane run together", kMergeLine,
     MergeCommand, PreambleAlone<AnalysisOptions, MergePreamble>},
};

}  // namespace

// The span refers to constant storage and stays valid for the whole program. Its length depends on
// CHUA_SIM_PLOT, so take it from the span.
std::span<const CommandInfo> Commands() { return kCommands; }

// Compares whole names and minds case: `Run` or `bif` gives null.
const CommandInfo* CommandNamed(std::string_view name) {
  const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                [&](const CommandInfo& c) { return c.name == name; });
  // The end is tested before the row is dereferenced. The result points into the table itself, so
  // the caller must not free it.
  return row == std::end(kCommands) ? nullptr : &*row;
}

}  // namespace chua::cli
