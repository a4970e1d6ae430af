/*
 * Writes periodic orbits and branches as text, and reads branch text back into a table. The
 * writers only build and return strings. Reading runs from ReadBranchFile through ParseBranchText,
 * which takes one line at a time and either hands it to MarkOf or splits it with Fields, with
 * Number checking the figures. Nothing is kept between calls, but writers and parser share one
 * layout: a change to BranchRow or BifurcationLine needs the matching change in ParseBranchText or
 * MarkOf.
 */
#include "io/OrbitText.h"

#include <charconv>
#include <stdexcept>

#include "io/AnalysisCsv.h"
#include "io/FileError.h"
#include "io/RegularFile.h"
#include "io/RunCsv.h"

namespace chua {

// Needs at least one residual: back() on an empty list is undefined, and size() - 1 would wrap
// around.
std::string OrbitLines(const PeriodicOrbit& orbit) {
  std::string text;
  auto line = [&](const std::string& name, std::initializer_list<long double> values) {
    text += name;
    for (long double v : values) {
      text += ' ';
      text += ValueText(v);
    }
    text += '\n';
  };
  auto word = [&](const std::string& name, const std::string& value) {
    text += name + ' ' + value + '\n';
  };
  word("period", CountText(static_cast<std::uint64_t>(orbit.period)));
  word("least-period", CountText(static_cast<std::uint64_t>(orbit.leastPeriod)));
  line("residual", {orbit.residuals.back()});
  // The list holds one residual more than the steps counted: five residuals give "newton-steps 4".
  word("newton-steps", CountText(orbit.residuals.size() - 1));
  // Built by hand, since line takes an initializer_list and the number of residuals is known only
  // at run time.
  text += "residuals";
  for (long double r : orbit.residuals) text += ' ' + ValueText(r);
  text += '\n';
  for (int i = 0; i < 2; ++i) {
    const Multiplier& mu = orbit.multipliers[i];
    const std::string n = std::to_string(i + 1);
    line("multiplier" + n, {mu.value.real(), mu.value.imag()});
    line("modulus" + n, {mu.Modulus()});
    line("argument" + n, {mu.Argument()});
  }
  word("multipliers", orbit.complexPair ? "complex" : "real");
  line("determinant", {orbit.determinant});
  line("trace-exp", {orbit.traceExp});
  line("determinant-mismatch", {orbit.DeterminantMismatch()});
  word("itinerary", orbit.itinerary);
  word("crossings", CountText(static_cast<std::uint64_t>(orbit.crossings)));
  line("crossings-per-period", {orbit.CrossingsPerPeriod()});
  word("stable", orbit.stable ? "yes" : "no");
  for (std::size_t k = 0; k < orbit.points.size(); ++k) {
    const CircuitState& s = orbit.points[k];
    text += "point " + CountText(k) + ' ' + ValueText(s.t) + ' ' + ValueText(s.iL) + ' ' +
            ValueText(s.vC) + '\n';
  }
  return text;
}

// Needs at least one point in the orbit. The value, six figures, the stability word and the
// itinerary make the nine fields the parser counts, so a comma in the itinerary would get the row
// refused on reading.
std::string BranchRow(const BranchPoint& point) {
  const PeriodicOrbit& o = point.orbit;
  std::string text = ValueText(point.value);
  for (long double v : {o.points[0].iL, o.points[0].vC, o.multipliers[0].value.real(),
                        o.multipliers[0].value.imag(), o.multipliers[1].value.real(),
                        o.multipliers[1].value.imag()})
    text += ',' + ValueText(v);
  text += o.stable ? ",yes," : ",no,";
  text += o.itinerary + '\n';
  return text;
}

// MarkOf splits this line at spaces, into four words when located and seven when not, so a name
// with a space in it would not be read back.
std::string BifurcationLine(const Bifurcation& b, std::string_view name) {
  const std::string place = std::string(name) + '=' + ValueText(b.value);
  return std::string("# bifurcation ") + BifurcationName(b.kind) + ' ' +
         (b.located ? place : "before " + place + " (not located)") + '\n';
}

namespace {

constexpr std::size_t kMaxBranchBytes = std::size_t(1) << 30;

// The whole text must be one number: "1.5x", " 1.5" and an empty field all throw, and so does a
// figure out of range for long double.
long double Number(std::string_view text, std::size_t line) {
  long double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end)
    throw std::runtime_error("line " + std::to_string(line) + ": not a number: " +
                             std::string(text));
  return v;
}

std::vector<std::string_view> Fields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(separator, at);
    // On the last field next is npos and the count is huge; substr cuts it to what is left. "a,,b"
    // gives three fields, the middle one empty, and an empty text gives one.
    fields.push_back(text.substr(at, next - at));
    if (next == std::string_view::npos) return fields;
    at = next + 1;
  }
}

BranchTable::Mark MarkOf(std::string_view text, std::size_t line) {
  const std::vector<std::string_view> words = Fields(text, ' ');
  BranchTable::Mark mark;
  const bool unlocated = words.size() == 7 && words[3] == "before" && words[6] == "located)" &&
                         words[5] == "(not";
  if (words.size() != 4 && !unlocated)
    throw std::runtime_error("line " + std::to_string(line) + ": not a bifurcation line");
  mark.kind = std::string(words[2]);
  bool known = false;
  for (BifurcationKind k : {BifurcationKind::fold, BifurcationKind::periodDoubling,
                            BifurcationKind::neimarkSacker, BifurcationKind::grazing})
    known = known || mark.kind == BifurcationName(k);
  const std::string_view place = words[unlocated ? 4 : 3];
  const std::size_t equals = place.find('=');
  if (!known || equals == std::string_view::npos || equals == 0)
    throw std::runtime_error("line " + std::to_string(line) + ": not a bifurcation line");
  mark.name = std::string(place.substr(0, equals));
  mark.value = Number(place.substr(equals + 1), line);
  mark.located = !unlocated;
  return mark;
}

}  // namespace

BranchTable ParseBranchText(std::string_view text) {
  if (!text.starts_with(kBranchColumns))
    throw std::runtime_error("line 1: not the columns of a branch");
  text.remove_prefix(kBranchColumns.size());
  BranchTable table;
  for (std::size_t line = 2; !text.empty(); ++line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
      throw std::runtime_error("line " + std::to_string(line) + ": no line end");
    const std::string_view row = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (row.starts_with("# bifurcation ")) {
      if (table.rows.empty())
        throw std::runtime_error("line " + std::to_string(line) + ": a bifurcation before any row");
      BranchTable::Mark mark = MarkOf(row, line);
      // A mark belongs to the row read last: after three rows it gets index 2.
      mark.after = table.rows.size() - 1;
      table.marks.push_back(std::move(mark));
      continue;
    }
    const std::vector<std::string_view> fields = Fields(row, ',');
    if (fields.size() != 9 || (fields[7] != "yes" && fields[7] != "no"))
      throw std::runtime_error("line " + std::to_string(line) + ": not a row of a branch");
    // Parsed only to refuse a bad figure; the multipliers are not kept.
    for (std::size_t k = 3; k < 7; ++k) Number(fields[k], line);
    table.rows.push_back({Number(fields[0], line), Number(fields[1], line),
                          Number(fields[2], line), fields[7] == "yes"});
  }
  if (table.rows.empty()) throw std::runtime_error("a branch without rows");
  return table;
}

BranchTable ReadBranchFile(const std::string& path) {
  Descriptor file = OpenRegularFile(path);
  // One byte over the limit is asked for, so that a file of exactly 1 GiB passes and a longer one
  // is noticed without reading it all.
  const std::string bytes = ReadAtMost(file.get(), kMaxBranchBytes + 1, path);
  if (const int error = file.Close()) ThrowFileError(error, path);
  if (bytes.size() > kMaxBranchBytes) throw std::runtime_error("a branch file beyond 1 GiB");
  return ParseBranchText(bytes);
}

}  // namespace chua
