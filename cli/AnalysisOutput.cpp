#include "cli/AnalysisOutput.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>

#include "cli/Options.h"

namespace chua::cli {

void AppendNumber(std::string& text, long double v) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 21);
  text.append(buffer, result.ptr);
}

void AppendNumber(std::string& text, std::uint64_t v) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  text.append(buffer, result.ptr);
}

void AppendPeriod(std::string& text, std::optional<int> period, bool fault) {
  if (fault)
    text += "fault";
  else if (period)
    AppendNumber(text, static_cast<std::uint64_t>(*period));
  else
    text += "none";
}

std::string RunDescription(std::string_view command, std::string_view part,
                           const AnalysisOptions& o) {
  std::string d(command);
  d += " ";
  d += part;
  d += o.method == Method::euler ? " method=euler" : " method=trapezoid";
  CircuitParams p = o.params;
  for (std::string_view name : kParamNames) {
    d += " ";
    d += name;
    d += "=";
    AppendNumber(d, ParamByName(p, name));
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
  item("max-period", static_cast<std::uint64_t>(o.period.maxPeriod));
  item("tolerance", o.period.tolerance);
  if (o.follow) d += " follow";
  return d;
}

bool CsvOutput::Open(const std::string& path, std::FILE* standardOutput, std::string& message) {
  if (path.empty()) {
    file_ = standardOutput;
    return true;
  }
  path_ = path;
  const std::size_t slash = path.rfind('/');
  temporary_ =
      (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".chua-sim-XXXXXX";
  const int fd = mkstemp(temporary_.data());
  if (fd < 0 || (file_ = fdopen(fd, "w")) == nullptr) {
    if (fd >= 0) close(fd);
    temporary_.clear();
    message = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

CsvOutput::~CsvOutput() {
  if (!temporary_.empty()) {
    std::fclose(file_);
    std::remove(temporary_.c_str());
  }
}

void CsvOutput::Write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool CsvOutput::IsTerminal() const { return isatty(fileno(file_)) != 0; }

bool CsvOutput::Commit(std::string& message) {
  if (temporary_.empty()) {
    if (std::fflush(file_) != 0 || failed_) {
      message = "cannot write the output";
      return false;
    }
    return true;
  }
  const bool written = !failed_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!written || !closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    std::remove(temporary_.c_str());
    temporary_.clear();
    message = "cannot write '" + path_ + "'";
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace chua::cli
