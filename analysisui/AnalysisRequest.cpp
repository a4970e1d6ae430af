/*
 * Turns the requests of the analysis windows into `chua-sim` arguments and their results into text
 * for export. Each CommandArguments overload starts from CircuitArguments and appends its own
 * options; ExportPreamble then writes that list above the rows, so a file carries the command
 * along with the data. The comparison of methods has no such overload, and its file starts with
 * the circuit values alone. No function here keeps state: each builds its result from its
 * arguments.
 */
#include "analysisui/AnalysisRequest.h"

#include <algorithm>
#include <cmath>

#include "io/AnalysisCsv.h"
#include "io/OrbitText.h"
#include "io/RunCsv.h"

namespace chua {
namespace {

std::string Name(Param p) { return std::string(ParamOf(p).name); }

// The method and every circuit value, as --method and --set give them.
std::vector<std::string> CircuitArguments(std::string command, const CircuitParams& p,
                                          Method method) {
  std::vector<std::string> args{std::move(command), "--method", std::string(MethodOf(method).name)};
  // Every circuit value is written, including those left at their defaults, so the command does
  // not depend on what the defaults are.
  for (const ParamInfo& info : kParams) {
    args.push_back("--set");
    args.push_back(std::string(info.name) + "=" + ValueText(p.*info.member));
  }
  return args;
}

void AddSection(std::vector<std::string>& args, const SectionSettings& s) {
  args.insert(args.end(),
              {"--transient", CountText(s.transient), "--periods", CountText(s.periods)});
}

void AddPeriod(std::vector<std::string>& args, const PeriodSettings& s) {
  args.insert(args.end(), {"--max-period", CountText(static_cast<std::uint64_t>(s.maxPeriod)),
                           "--tolerance", ValueText(s.tolerance)});
}

}  // namespace

BranchRequest BranchThrough(const DiagramRequest& r, const CircuitResult& v,
                            const CircuitState& sample) {
  BranchRequest b;
  b.params = r.params;
  b.param = r.param;
  b.value = v.value;
  b.guess = sample;
  b.settings.orbit.period = v.period.value_or(1);
  // The guess is a state sampled at this phase, so the orbit has to be sought at the same phase
  // for the guess to lie near it.
  b.settings.orbit.phase = r.settings.section.phase;
  // These ends also set the step limit below: a range from 1 to 3 limits the step to 0.02, and a
  // smaller `maxStep` already in the settings stays. An empty or reversed range leaves `maxStep`
  // as it is.
  b.settings.from = r.settings.sweep.from;
  b.settings.to = r.settings.sweep.to;
  // Steps of at most a hundredth of the range, so that a short range is drawn smoothly.
  if (b.settings.to > b.settings.from)
    b.settings.maxStep = std::fmin(b.settings.maxStep, (b.settings.to - b.settings.from) / 100.0L);
  return b;
}

std::uint64_t NearestIndex(const Sweep& s, long double v) {
  // A single value or equal ends would make the division below 0/0 or x/0, so the first index
  // stands for all of them.
  if (s.count < 2 || s.to == s.from) return 0;
  const long double last = static_cast<long double>(s.count - 1);
  // The position in steps from `from`: with 11 values from 0 to 10, v = 3.4 gives 3.4 and index 3,
  // while v = 12 is clamped to index 10. A descending sweep works too, because both differences
  // change sign.
  const long double f = (v - s.from) / (s.to - s.from) * last;
  return static_cast<std::uint64_t>(std::llround(std::clamp(f, 0.0L, last)));
}

std::vector<std::string> CommandArguments(const SectionRequest& r) {
  std::vector<std::string> args = CircuitArguments("section", r.params, r.method);
  AddSection(args, r.section);
  args.insert(args.end(), {"--phase", ValueText(r.section.phase)});
  return args;
}

std::vector<std::string> CommandArguments(const DiagramRequest& r) {
  std::vector<std::string> args = CircuitArguments("bifurcation", r.params, r.method);
  const Sweep& s = r.settings.sweep;
  args.insert(args.end(), {"--param", Name(r.param), "--from", ValueText(s.from), "--to",
                           ValueText(s.to), "--count", CountText(s.count)});
  AddSection(args, r.settings.section);
  AddPeriod(args, r.settings.period);
  if (r.settings.follow) args.push_back("--follow");
  return args;
}

std::vector<std::string> CommandArguments(const PlaneRequest& r) {
  std::vector<std::string> args = CircuitArguments("plane", r.params, r.method);
  const Sweep& x = r.settings.x;
  const Sweep& y = r.settings.y;
  // Each axis option is followed by four separate arguments in a fixed order: name, first value,
  // last value and count.
  args.insert(args.end(), {"--x", Name(r.x), ValueText(x.from), ValueText(x.to), CountText(x.count),
                           "--y", Name(r.y), ValueText(y.from), ValueText(y.to), CountText(y.count),
                           "--measure", std::string(MeasureOf(r.measure).name)});
  AddSection(args, r.settings.section);
  AddPeriod(args, r.settings.period);
  return args;
}

std::vector<std::string> CommandArguments(const OrbitRequest& r) {
  // The request has no method of its own, so the exact one is named outright.
  std::vector<std::string> args = CircuitArguments("orbit", r.params, Method::exact);
  const OrbitSettings& s = r.settings;
  args.insert(args.end(), {"--period", CountText(static_cast<std::uint64_t>(s.period)),
                           "--transient", CountText(s.transient), "--periods",
                           CountText(s.returns), "--phase", ValueText(s.phase)});
  // The guess is two arguments, iL before vC; without one the option is left out altogether.
  if (r.guess) args.insert(args.end(), {"--guess", ValueText(r.guess->iL), ValueText(r.guess->vC)});
  return args;
}

namespace {

std::string ValueLines(const CircuitParams& p) {
  std::string text;
  for (const ParamInfo& info : kParams) {
    text += "# ";
    text += info.name;
    text += ' ';
    text += ValueText(p.*info.member);
    text += '\n';
  }
  return text;
}

}  // namespace

// The arguments are joined by single spaces without quoting, so the line splits back into the same
// list only while no argument contains a space.
std::string ExportPreamble(const std::vector<std::string>& args, const CircuitParams& p) {
  std::string text = "# chua-sim";
  for (const std::string& arg : args) {
    text += ' ';
    text += arg;
  }
  text += '\n';
  return text + ValueLines(p);
}

std::string ComparisonCsv(const CircuitParams& p, std::span<const ComparedTrace> traces) {
  std::string text = ValueLines(p);
  text += "method,t,iL,vC,exact_iL,exact_vC,distance\n";
  // Rows stop at the shorter of the two lists, so each row has both a state and its exact
  // counterpart.
  for (const ComparedTrace& t : traces)
    for (std::size_t i = 0; i < t.states.size() && i < t.exact.size(); ++i) {
      text += MethodOf(t.method).name;
      // The order of this list has to match the column names written above.
      for (long double v : {t.states[i].t, t.states[i].iL, t.states[i].vC, t.exact[i].iL,
                            t.exact[i].vC, StateDistance(t.states[i], t.exact[i])}) {
        text += ',';
        text += ValueText(v);
      }
      text += '\n';
    }
  return text;
}

std::string SectionCsv(const SectionRequest& r, std::span<const CircuitState> samples) {
  std::string text = ExportPreamble(CommandArguments(r), r.params);
  text += kSectionColumns;
  // The row number is the sample's index, counted from 0.
  for (std::size_t k = 0; k < samples.size(); ++k) text += SectionRow(k, samples[k]);
  return text;
}

// `missing` has to be in ascending order without repeats, and no longer than `total`, as the
// subtraction is unsigned. With total 10 and missing 0, 1, 2, 3, 7 the line reads "# partial
// export: 5 of 10 points computed; missing: 0-3, 7".
std::string PartialExportLine(std::size_t total, std::span<const std::size_t> missing) {
  if (missing.empty()) return {};
  std::string line = "# partial export: " + std::to_string(total - missing.size()) + " of " +
                     std::to_string(total) + " points computed; missing:";
  // Each pass takes one run of consecutive indices: `last` moves to its end, and the next pass
  // starts just after it. In the example the first pass ends at position 3 and the second writes
  // the lone 7.
  for (std::size_t i = 0; i < missing.size();) {
    std::size_t last = i;
    while (last + 1 < missing.size() && missing[last + 1] == missing[last] + 1) ++last;
    line += i == 0 ? " " : ", ";
    line += std::to_string(missing[i]);
    // A run of one index is written as a single number, without a dash.
    if (last > i) {
      line += '-';
      line += std::to_string(missing[last]);
    }
    i = last + 1;
  }
  return line + "\n";
}

std::string DiagramCsv(const DiagramRequest& r, std::span<const CircuitResult> values) {
  std::string text = ExportPreamble(CommandArguments(r), r.params);
  text += kDiagramColumns;
  for (const CircuitResult& v : values) text += DiagramRows(v);
  return text;
}

std::string PlaneCsv(const PlaneRequest& r, std::span<const PlanePoint> points) {
  std::string text = ExportPreamble(CommandArguments(r), r.params);
  text += kPlaneColumns;
  for (const PlanePoint& p : points) text += PlaneRow(p);
  return text;
}

std::string OrbitExport(const OrbitRequest& r, const PeriodicOrbit& orbit) {
  return ExportPreamble(CommandArguments(r), r.params) + OrbitLines(orbit);
}

}  // namespace chua
