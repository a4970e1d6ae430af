#include "io/ShardFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "analysis/Sweep.h"
#include "io/AnalysisCsv.h"
#include "io/FileError.h"
#include "io/Quoted.h"
#include "io/RegularFile.h"
#include "io/RunCsv.h"

namespace chua {
namespace {

constexpr std::string_view kOpening = "# chua-sim shard ";
constexpr std::string_view kClosing = "# end of shard ";

// A first line the program writes is under 1 KiB; one without its end within this many bytes
// is not a shard's.
constexpr std::size_t kMaxFirstLineBytes = 4096;
// No row the program writes is longer: four fields of at most 29 characters (a number with
// 21 digits, its sign, point and exponent) and their commas.
constexpr std::size_t kMaxRowBytes = 128;

// The parts of a map command's run that its rows follow, read back from the first line.
struct Run {
  enum class Kind { diagramRows, diagramSummary, plane } kind{};
  Sweep a, b;  // the values of a diagram (a) or the plane's x (a) and y (b)
  std::uint64_t periods = 0;
  std::uint64_t maxPeriod = 0;
  std::uint64_t items = 0;

  std::string_view Columns() const {
    switch (kind) {
      case Kind::diagramRows: return kDiagramColumns;
      case Kind::diagramSummary: return kDiagramSummaryColumns;
      case Kind::plane: return kPlaneColumns;
    }
    return {};
  }
};

struct Shard {
  std::uint64_t k = 0, n = 0;
  std::string_view description, header, rows;
  Run run;
  const std::string* name = nullptr;  // the file's, for messages
};

// A count exactly as the program writes it: decimal digits, no sign, no leading zero.
std::optional<std::uint64_t> CanonicalCount(std::string_view text) {
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end || CountText(v) != text) return std::nullopt;
  return v;
}

// A number exactly as the program writes it (21 significant digits, "nan", "-inf", ...): the
// text that reads back to itself.
std::optional<long double> CanonicalNumber(std::string_view text) {
  long double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end || ValueText(v) != text) return std::nullopt;
  return v;
}

// "K/N" at the start of `text`, as the program writes it; the rest is left in `text`.
bool ReadFraction(std::string_view& text, std::uint64_t& k, std::uint64_t& n) {
  const std::size_t slash = text.find('/');
  const std::size_t colon = text.find(':');
  if (slash == std::string_view::npos || colon == std::string_view::npos || colon < slash)
    return false;
  const auto a = CanonicalCount(text.substr(0, slash));
  const auto b = CanonicalCount(text.substr(slash + 1, colon - slash - 1));
  if (!a || !b || *b == 0 || *a >= *b) return false;
  k = *a;
  n = *b;
  text.remove_prefix(colon);
  return true;
}

// The run that a description names (cli/AnalysisOutput's RunDescription), or none: the
// command and part, then NAME=VALUE words, the sweeps' from, to and count after the word
// that names their axis.
std::optional<Run> ReadRun(std::string_view description) {
  std::map<std::string, std::string_view, std::less<>> words;
  std::string axis;
  std::size_t position = 0;
  std::vector<std::string_view> parts;
  while (position <= description.size()) {
    std::size_t space = description.find(' ', position);
    if (space == std::string_view::npos) space = description.size();
    parts.push_back(description.substr(position, space - position));
    position = space + 1;
  }
  if (parts.size() < 2) return std::nullopt;
  for (std::size_t i = 2; i < parts.size(); ++i) {
    const std::size_t equals = parts[i].find('=');
    if (equals == std::string_view::npos) continue;  // a flag such as "follow"
    std::string key(parts[i].substr(0, equals));
    const std::string_view value = parts[i].substr(equals + 1);
    if (key == "param" || key == "x" || key == "y") axis = key;
    if (key == "from" || key == "to" || key == "count") key = axis + "." + key;
    if (!words.emplace(key, value).second) return std::nullopt;
  }
  auto count = [&](const std::string& key) -> std::optional<std::uint64_t> {
    const auto it = words.find(key);
    return it == words.end() ? std::nullopt : CanonicalCount(it->second);
  };
  auto sweep = [&](const std::string& name, Sweep& s) {
    const auto from = words.find(name + ".from"), to = words.find(name + ".to");
    if (from == words.end() || to == words.end()) return false;
    const auto a = CanonicalNumber(from->second), b = CanonicalNumber(to->second);
    const auto c = count(name + ".count");
    if (!a || !b || !c || *c == 0 || !std::isfinite(*a) || !std::isfinite(*b)) return false;
    s.from = *a;
    s.to = *b;
    s.count = *c;
    return true;
  };
  Run run;
  const auto periods = count("periods"), maxPeriod = count("max-period");
  if (!periods || !maxPeriod) return std::nullopt;
  run.periods = *periods;
  run.maxPeriod = *maxPeriod;
  if (parts[0] == "bifurcation" && (parts[1] == "rows" || parts[1] == "summary")) {
    run.kind = parts[1] == "rows" ? Run::Kind::diagramRows : Run::Kind::diagramSummary;
    if (!sweep("param", run.a) || run.a.from > run.a.to) return std::nullopt;
    run.items = run.a.count;
  } else if (parts[0] == "plane" && parts[1] == "rows") {
    run.kind = Run::Kind::plane;
    if (!sweep("x", run.a) || !sweep("y", run.b)) return std::nullopt;
    const unsigned __int128 points = static_cast<unsigned __int128>(run.a.count) * run.b.count;
    if (points > std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    run.items = static_cast<std::uint64_t>(points);
  } else {
    return std::nullopt;
  }
  return run;
}

// How many rows shard k of n may hold at most, capped at 2^64 (more than any file holds), so
// that their bytes are counted without wrapping.
unsigned __int128 MaxRows(const Run& run, std::uint64_t k, std::uint64_t n) {
  const ItemRange items = ShardItems(run.items, k, n);
  const unsigned __int128 count = items.last - items.first;
  const unsigned __int128 rows = run.kind == Run::Kind::diagramRows ? count * run.periods : count;
  return std::min(rows, static_cast<unsigned __int128>(1) << 64);
}

MergeError Failure(const std::string& name, const std::string& why) {
  return MergeError(Quoted(name) + " " + why);
}

MergeError LineFailure(const std::string& name, std::uint64_t line, const std::string& why) {
  return MergeError(Quoted(name) + " line " + CountText(line) + ": " + why);
}

// The first line's K/N and run; throws MergeError.
void ReadOpening(const ShardText& file, std::string_view firstLine, Shard& s) {
  if (firstLine.substr(0, kOpening.size()) != kOpening)
    throw Failure(file.name,
                  "is not a shard output (its first line is not '# chua-sim shard K/N: ...')");
  std::string_view opening = firstLine.substr(kOpening.size());
  if (!ReadFraction(opening, s.k, s.n) || opening.substr(0, 2) != ": ")
    throw Failure(file.name, "has a malformed first line");
  s.description = opening.substr(2);
  const std::optional<Run> run = ReadRun(s.description);
  if (!run) throw Failure(file.name, "has a malformed first line");
  s.run = *run;
}

Shard Parse(const ShardText& file) {
  const std::string_view text = file.text;
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos || text.substr(0, kOpening.size()) != kOpening)
    throw Failure(file.name,
                  "is not a shard output (its first line is not '# chua-sim shard K/N: ...')");
  Shard s;
  ReadOpening(file, text.substr(0, firstEnd), s);
  const std::size_t headerEnd = text.find('\n', firstEnd + 1);
  if (headerEnd == std::string_view::npos) throw Failure(file.name, "ends before its CSV header");
  s.header = text.substr(firstEnd + 1, headerEnd - firstEnd);
  const std::string closing = ShardClosing(s.k, s.n);
  if (text.size() < closing.size() + headerEnd + 1 ||
      text.substr(text.size() - closing.size()) != closing)
    throw Failure(file.name, "is incomplete: its shard's work did not finish");
  s.rows = text.substr(headerEnd + 1, text.size() - closing.size() - headerEnd - 1);
  return s;
}

// The fields of one row, which must be exactly four.
bool SplitRow(std::string_view row, std::string_view (&fields)[4]) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? row.find(',', begin) : row.size();
    if (comma == std::string_view::npos) return false;
    fields[i] = row.substr(begin, comma - begin);
    begin = comma + 1;
  }
  return fields[3].find(',') == std::string_view::npos;
}

std::string FieldName(std::size_t i) { return "field " + CountText(i + 1); }

// Checks every row of a shard against the rows its part of the run gives: their count, their
// order and values, every field as the program writes it. Throws MergeError naming the line.
class RowCheck {
 public:
  RowCheck(const std::string& name, const Shard& s)
      : name_(name), run_(s.run), items_(ShardItems(s.run.items, s.k, s.n)), next_(items_.first) {}

  void Check(std::string_view rows) {
    std::uint64_t line = 3;  // after the first line and the header
    std::size_t begin = 0;
    while (begin < rows.size()) {
      const std::size_t end = rows.find('\n', begin);
      if (end == std::string_view::npos) Fail(line, "the end of the shard does not start a line");
      Row(rows.substr(begin, end - begin), line);
      begin = end + 1;
      ++line;
    }
    const std::uint64_t held = next_ - items_.first, due = items_.last - items_.first;
    // A value of a diagram that faults early writes fewer samples, or none.
    if (run_.kind != Run::Kind::diagramRows && held < due)
      throw LineFailure(
          name_, line,
          "the shard ends after " + CountText(held) + " of its " + CountText(due) + " rows");
  }

 private:
  [[noreturn]] void Fail(std::uint64_t line, const std::string& why) const {
    throw LineFailure(name_, line, why);
  }

  std::string Text(const Sweep& s, std::uint64_t i) const { return ValueText(SweepValue(s, i)); }

  void Row(std::string_view row, std::uint64_t line) {
    if (row.substr(0, kClosing.size()) == kClosing)
      Fail(line, "the end of the shard stands before its last line");
    std::string_view f[4];
    if (!SplitRow(row, f)) Fail(line, "a row has 4 fields, separated by commas");
    const bool rows = run_.kind == Run::Kind::diagramRows;
    const std::size_t period = run_.kind == Run::Kind::plane ? 2 : 1;
    for (std::size_t i = 0; i < 4; ++i) {
      if (i == period && !rows) {
        if (f[i] == "none" || f[i] == "fault") continue;
        const auto p = CanonicalCount(f[i]);
        if (!p || *p == 0 || *p > run_.maxPeriod)
          Fail(line, FieldName(i) + " is not a period (1 to max-period, none or fault)");
      } else if (i == 1 && rows) {
        if (!CanonicalCount(f[i]))
          Fail(line, FieldName(i) + " is not a count as chua-sim writes it");
      } else if (!CanonicalNumber(f[i])) {
        Fail(line, FieldName(i) + " is not a number as chua-sim writes it");
      }
    }
    switch (run_.kind) {
      case Run::Kind::plane: {
        if (next_ >= items_.last) Fail(line, "expected the end of the shard");
        const std::string x = Text(run_.a, next_ % run_.a.count);
        const std::string y = Text(run_.b, next_ / run_.a.count);
        if (f[0] != x || f[1] != y) Fail(line, "expected the point x=" + x + " y=" + y);
        ++next_;
        return;
      }
      case Run::Kind::diagramSummary: {
        if (next_ >= items_.last) Fail(line, "expected the end of the shard");
        const std::string v = Text(run_.a, next_);
        if (f[0] != v) Fail(line, "expected the value " + v);
        ++next_;
        return;
      }
      case Run::Kind::diagramRows: Sample(f, line); return;
    }
  }

  // The first item from next_ on whose value is written `text`, found by halving: the values
  // do not decrease before the last (from <= to), which is `to` itself. Only the first and the
  // last value can be −0 where the others are +0, so besides the first value not below the
  // text's, its successor and the last are the candidates.
  std::optional<std::uint64_t> FindValue(std::string_view text) const {
    const long double v = *CanonicalNumber(text);
    const std::uint64_t last = run_.a.count - 1;
    std::uint64_t low = next_, high = std::min(items_.last, last);
    while (low < high) {
      const std::uint64_t middle = low + (high - low) / 2;
      if (SweepValue(run_.a, middle) < v)
        low = middle + 1;
      else
        high = middle;
    }
    for (std::uint64_t i = low; i < std::min({items_.last, last, low + 2}); ++i)
      if (Text(run_.a, i) == text) return i;
    if (last >= next_ && last < items_.last && Text(run_.a, last) == text) return last;
    return std::nullopt;
  }

  // A diagram's row: the next sample of the open value, or the first of a later one (the
  // values between faulted before their first sample).
  void Sample(const std::string_view (&f)[4], std::uint64_t line) {
    const std::uint64_t k = *CanonicalCount(f[1]);
    const bool open = next_ > items_.first;
    if (open && k == samples_ && samples_ < run_.periods && f[0] == Text(run_.a, next_ - 1)) {
      ++samples_;
      return;
    }
    if (k == 0 && run_.periods > 0)
      if (const std::optional<std::uint64_t> i = FindValue(f[0])) {
        next_ = *i + 1;
        samples_ = 1;
        return;
      }
    std::string expected = "k=0 of a later value";
    if (!open) expected = "k=0 of one of its values";
    if (open && samples_ < run_.periods)
      expected = "k=" + CountText(samples_) + " of the value " + Text(run_.a, next_ - 1) + " or " +
                 expected;
    if (open && next_ >= items_.last && samples_ >= run_.periods) expected = "the end of the shard";
    Fail(line, "expected " + expected);
  }

  const std::string& name_;
  const Run& run_;
  const ItemRange items_;
  std::uint64_t next_;         // the item after the last one met
  std::uint64_t samples_ = 0;  // the rows of the last item met
};

}  // namespace

std::string ShardOpening(std::uint64_t k, std::uint64_t n, std::string_view description) {
  return std::string(kOpening) + std::to_string(k) + "/" + std::to_string(n) + ": " +
         std::string(description) + "\n";
}

std::string ShardClosing(std::uint64_t k, std::uint64_t n) {
  return std::string(kClosing) + std::to_string(k) + "/" + std::to_string(n) + "\n";
}

std::string MergeShards(const std::vector<ShardText>& shards) {
  if (shards.empty()) throw MergeError("no shard to merge");
  std::map<std::uint64_t, Shard> byK;
  const Shard first = Parse(shards.front());
  for (const ShardText& file : shards) {
    Shard s = Parse(file);
    if (s.n != first.n || s.description != first.description)
      throw MergeError(Quoted(file.name) + " belongs to another run than " +
                       Quoted(shards.front().name));
    if (s.header != first.header)
      throw MergeError(Quoted(file.name) + " has another CSV header than " +
                       Quoted(shards.front().name));
    s.name = &file.name;
    if (!byK.emplace(s.k, s).second)
      throw MergeError("shard " + std::to_string(s.k) + "/" + std::to_string(s.n) +
                       " is given twice (" + Quoted(file.name) + ")");
  }
  if (first.header != first.run.Columns())
    throw LineFailure(
        shards.front().name, 2,
        "expected the CSV header '" +
            std::string(first.run.Columns().substr(0, first.run.Columns().size() - 1)) + "'");
  for (std::uint64_t k = 0; k < first.n; ++k)
    if (!byK.contains(k))
      throw MergeError("shard " + std::to_string(k) + "/" + std::to_string(first.n) +
                       " is missing");
  for (const auto& [k, s] : byK) RowCheck(*s.name, s).Check(s.rows);
  std::string merged(first.header);
  for (const auto& [k, s] : byK) merged.append(s.rows);
  return merged;
}

ShardText ReadShardFile(const std::string& path) {
  Descriptor file = OpenRegularFile(path);
  ShardText shard{path, ReadAtMost(file.get(), kMaxFirstLineBytes, path)};
  // What may follow depends on the run that the first line names; a file that names none is
  // left for MergeShards to refuse.
  const std::size_t firstEnd = shard.text.find('\n');
  Shard s;
  try {
    if (firstEnd == std::string::npos) return shard;
    ReadOpening(shard, std::string_view(shard.text).substr(0, firstEnd), s);
  } catch (const MergeError&) {
    return shard;
  }
  const unsigned __int128 limit = firstEnd + 1 + kMaxRowBytes +
                                  MaxRows(s.run, s.k, s.n) * kMaxRowBytes +
                                  ShardClosing(s.k, s.n).size();
  struct stat st;
  if (::fstat(file.get(), &st) != 0) ThrowFileError(errno, path);
  if (static_cast<unsigned __int128>(st.st_size) > limit)
    throw Failure(path, "is larger than the rows of its part of the run can be");
  const std::size_t rest = static_cast<std::size_t>(std::min<unsigned __int128>(
      limit + 1 - shard.text.size(), std::numeric_limits<std::size_t>::max()));
  shard.text += ReadAtMost(file.get(), rest, path);
  if (shard.text.size() > limit)
    throw Failure(path, "is larger than the rows of its part of the run can be");
  if (const int error = file.Close()) ThrowFileError(error, path);
  return shard;
}

}  // namespace chua
