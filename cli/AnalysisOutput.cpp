/*
 * Formats numbers and run settings as text and sends a command's CSV to standard output or a file.
 * RunDescription() writes the settings in a fixed order through AppendNumber(), so that equal
 * settings give equal text. A CsvOutput needs a successful Open() before its other methods, as
 * they use the output and stream set there, and Commit() comes after the last Write().
 */
#include "cli/AnalysisOutput.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>

#include "io/FileError.h"
#include "io/OutputFile.h"
#include "io/RunCsv.h"
#include "model/Params.h"

namespace chua::cli {

void AppendNumber(std::string& text, long double v) { text += ValueText(v); }

void AppendNumber(std::string& text, std::uint64_t v) {
  // The largest 64-bit number has 20 digits, so the conversion has room for any value.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  text.append(buffer, result.ptr);
}

std::string RunDescription(std::string_view command, std::string_view part,
                           const AnalysisOptions& o) {
  // The shard's number is not part of the text, as shards of one run could then never match.
  std::string d(command);
  d += " ";
  d += part;
  d += " method=";
  d += MethodOf(o.method).name;
  for (const ParamInfo& param : kParams) {
    d += " ";
    d += param.name;
    d += "=";
    AppendNumber(d, o.params.*param.member);
  }
  auto item = [&](std::string_view name, auto value) {
    d += " ";
    d += name;
    d += "=";
    AppendNumber(d, value);
  };
  auto sweep = [&](std::string_view axis, const std::string& name, const Sweep& s) {
    d += " ";
    d += axis;
    d += "=";
    d += name;
    item("from", s.from);
    item("to", s.to);
    item("count", s.count);
  };
  if (command == "bifurcation") sweep("param", o.paramName, o.sweep);
  if (command == "plane") {
    sweep("x", o.xName, o.x);
    sweep("y", o.yName, o.y);
  }
  item("transient", o.section.transient);
  item("periods", o.section.periods);
  item("phase", o.section.phase);
  // The cast picks the overload: a plain int converts equally well to long double and to uint64_t,
  // so the call would be ambiguous.
  item("max-period", static_cast<std::uint64_t>(o.period.maxPeriod));
  item("tolerance", o.period.tolerance);
  if (o.follow) d += " follow";
  return d;
}

bool CsvOutput::Open(const std::string& path, std::FILE* standardOutput, std::string& message) {
  standardOutput_ = standardOutput;
  toFile_ = !path.empty() && path != kStandardOutputName;
  try {
    output_.emplace(standardOutput, path);
  } catch (const FileError& e) {
    message = CommandOutput::FailureText(path, e.what());
    return false;
  }
  return true;
}

bool CsvOutput::Commit(std::string& message) {
  if (output_->Finish()) return true;
  message = output_->failure();
  return false;
}

bool CsvOutput::IsTerminal() const { return !toFile_ && isatty(fileno(standardOutput_)) != 0; }

}  // namespace chua::cli
