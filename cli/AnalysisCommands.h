#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/AnalysisOptions.h"

namespace chua::cli {

// The analysis commands; each takes the arguments after its own name and returns the exit
// status: 0 done, 1 an arithmetic or file error (after writing what was computed), 2 usage
// (before any work), 130 cancelled by Ctrl-C (after writing every row finished).
int SectionCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int LyapunovCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int BifurcationCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int PlaneCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
// `orbit --period P`: a periodic orbit by Newton's method; 1 also when Newton fails.
int OrbitCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
// `continue --period P --param NAME --from A --to B`: a branch of periodic orbits and its
// bifurcations; 1 also when the branch cannot be followed to B.
int ContinueCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int AttractorsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int BasinsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
// `merge SHARD...`: the shards' outputs put together as the single run writes them.
int MergeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// Their preambles: read the arguments (and a --circuit file), make every check that needs no
// work, and write nothing but --help or a refusal; the status when the command ends there.
std::optional<int> SectionPreamble(const std::vector<std::string>& args, std::FILE* out,
                                   std::FILE* err, AnalysisOptions& o);
std::optional<int> LyapunovPreamble(const std::vector<std::string>& args, std::FILE* out,
                                    std::FILE* err, AnalysisOptions& o);
std::optional<int> BifurcationPreamble(const std::vector<std::string>& args, std::FILE* out,
                                       std::FILE* err, AnalysisOptions& o);
std::optional<int> PlanePreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o);
std::optional<int> OrbitPreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o);
std::optional<int> ContinuePreamble(const std::vector<std::string>& args, std::FILE* out,
                                    std::FILE* err, AnalysisOptions& o);
std::optional<int> AttractorsPreamble(const std::vector<std::string>& args, std::FILE* out,
                                      std::FILE* err, AnalysisOptions& o);
std::optional<int> BasinsPreamble(const std::vector<std::string>& args, std::FILE* out,
                                  std::FILE* err, AnalysisOptions& o);
std::optional<int> MergePreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o);

// Each analysis command's options, in its usage line's order.
extern const CommandLine kSectionLine, kLyapunovLine, kBifurcationLine, kPlaneLine, kOrbitLine,
    kContinueLine, kAttractorsLine, kBasinsLine, kMergeLine;

// The refusal of a line that sends two outputs to standard output.
void OneStandardOutput(const Options& o);

// How the analysis commands read their lines: a plain word is refused at once, and the --set
// values are checked once the whole line is read.
constexpr CommandLine AnalysisLine(std::string_view command, std::span<const Accepted> options) {
  return {.command = command,
          .options = options,
          .plain = CommandLine::refused,
          .lateSet = true,
          .check = OneStandardOutput};
}

// The preamble shared by the analysis commands: parses the options, answers --help with the
// usage lines and `about`. Returns the exit status when the command is already over.
std::optional<int> StartAnalysis(const CommandLine& line, const char* about,
                                 const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o);

// Why exponents are NaN when Exponents::unresolved says so.
std::string UnresolvedReason(Exponents::Unresolved why);

// The note on values whose exponents are NaN for such a reason: how many of `count`, and the
// first of them with its reason.
std::string UnresolvedNote(std::uint64_t unresolved, std::uint64_t count, const std::string& first,
                           Exponents::Unresolved why);

// The refusal of a circuit whose runs would have w ≤ 0 (the circuit's own w, or a sweep's
// lower end), where no section time exists; empty when every w is above 0.
std::string FrequencyCheck(const CircuitParams& p, std::initializer_list<const Sweep*> sweeps);

// A picture's size in pixels.
struct Pixels {
  std::uint64_t width, height;
};

// The refusal of a picture of more `points` than it may hold ("a picture holds at most N
// `what`"), or of an SVG one of more than its text may; empty when it fits or none is asked.
std::string PictureCheck(const AnalysisOptions& o, unsigned __int128 points, const char* what);

// The refusal of a picture whose pixels (`fallback` unless --size) and `points` of `each`
// bytes kept until it is drawn take more memory than a picture may; empty when they fit.
std::string PictureBytesCheck(const AnalysisOptions& o, Pixels fallback, unsigned __int128 points,
                              std::uint64_t each, const char* what);

}  // namespace chua::cli
