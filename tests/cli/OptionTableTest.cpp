/*
 * Checks the option table against everything that has to agree with it: the analysis settings'
 * defaults, the commands that accept its rows, the usage lines, the fuzzer's dictionary and the
 * manual page. The parsing tests build a small command that accepts a single option, pass it to
 * ParseCommandLine and inspect the resulting Options. The others walk OptionRows or Commands, so a
 * new row is checked without being listed here, except that a row with a fallback also needs an
 * entry in kFallbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "analysis/Attractor.h"
#include "analysis/Continuation.h"
#include "analysis/Orbit.h"
#include "analysis/Period.h"
#include "cli/CommandTable.h"
#include "cli/Options.h"

namespace {

using chua::cli::Accepted;
using chua::cli::CommandLine;
using chua::cli::OptionInfo;
using chua::cli::Options;

// The value a command starts from when an option is not given: its row's fallback, which must be
// what the command's help and the analysis' own settings say.
struct FallbackRow {
  const char* name;
  const char* option;
  // Together with the option's name this picks the row: --method has one row with an empty variant
  // and another for "analysis", each with its own fallback.
  const char* variant;
  // Tests the one field of Options that the fallback should have set.
  std::function<bool(const Options&)> holds;
  friend void PrintTo(const FallbackRow& r, std::ostream* os) { *os << r.name; }
};

// An x87 long double has 10 bytes of value; the rest of its storage is padding with no defined
// content, so comparing sizeof(long double) bytes could fail for equal numbers. Unlike ==, this
// tells 0 from -0.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Where the analysis has a settings struct, the expected value is read from a default-constructed
// one, so changing a default there without changing the table's fallback fails here. The other
// entries state the value directly.
const FallbackRow kFallbacks[] = {
    {"RunMethod", "--method", "", [](const Options& o) { return o.method == chua::Method::euler; }},
    {"AnalysisMethod", "--method", "analysis",
     [](const Options& o) { return o.method == chua::Method::exact; }},
    {"Every", "--every", "", [](const Options& o) { return o.every == 1; }},
    {"Across", "--x", "", [](const Options& o) { return o.plotX == chua::PlotVariable::iL; }},
    {"Up", "--y", "", [](const Options& o) { return o.plotY == chua::PlotVariable::vC; }},
    {"Listing", "--listing", "", [](const Options& o) { return o.listing; }},
    {"Colour", "--color", "", [](const Options& o) { return o.colour == 0xFFFFFF; }},
    {"Transient", "--transient", "",
     [](const Options& o) { return o.section.transient == chua::SectionSettings{}.transient; }},
    {"Periods", "--periods", "",
     [](const Options& o) { return o.section.periods == chua::SectionSettings{}.periods; }},
    {"Phase", "--phase", "",
     [](const Options& o) { return SameBits(o.section.phase, chua::SectionSettings{}.phase); }},
    {"Precision", "--precision", "",
     [](const Options& o) { return SameBits(o.rule.precision, chua::ExponentRule{}.precision); }},
    {"MaxPeriods", "--max-periods", "",
     [](const Options& o) { return o.rule.maxPeriods == chua::ExponentRule{}.maxPeriods; }},
    {"MaxPeriod", "--max-period", "",
     [](const Options& o) { return o.period.maxPeriod == chua::PeriodSettings{}.maxPeriod; }},
    {"Tolerance", "--tolerance", "",
     [](const Options& o) {
       return SameBits(o.period.tolerance, chua::PeriodSettings{}.tolerance);
     }},
    {"Measure", "--measure", "",
     [](const Options& o) { return o.measure == chua::Measure::period; }},
    {"Grid", "--grid", "", [](const Options& o) { return o.grid == chua::StateGrid{}.x.count; }},
    {"MaxStep", "--max-step", "",
     [](const Options& o) { return SameBits(o.maxStep, chua::ContinuationSettings{}.maxStep); }},
};

class OptionFallback : public testing::TestWithParam<FallbackRow> {};

TEST_P(OptionFallback, IsTheDocumentedDefault) {
  const Accepted taken[] = {{GetParam().option, GetParam().variant}};
  // The argument list is empty, so whatever holds finds was not typed by a user. For the same
  // reason given must stay empty: a fallback does not count as a given option.
  const Options o = chua::cli::ParseCommandLine({.command = "test", .options = taken}, {});
  EXPECT_TRUE(GetParam().holds(o));
  EXPECT_TRUE(o.given.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, OptionFallback, testing::ValuesIn(kFallbacks),
                         [](const auto& info) { return std::string(info.param.name); });

// A fallback added to the table gets its row above.
TEST(OptionTable, EveryFallbackIsChecked) {
  std::size_t fallbacks = 0;
  // Adds 1 for each row whose fallback is not empty, so --method counts twice, once per variant.
  // With 17 entries above, an eighteenth fallback in the table fails the test until it gets its
  // own entry.
  for (const OptionInfo& row : chua::cli::OptionRows()) fallbacks += !row.fallback.empty();
  EXPECT_EQ(fallbacks, std::size(kFallbacks));
}

// Each command names rows that exist, each at most once, and has a usage line of its own name.
TEST(OptionTable, EveryCommandTakesRowsOfTheTable) {
  for (const chua::cli::CommandInfo& command : chua::cli::Commands()) {
    EXPECT_EQ(command.line.command, command.name);
    for (const Accepted& a : command.line.options) {
      // This entry is not an option, so it has no row to find and may be repeated.
      if (a.name == "\n") continue;
      EXPECT_NE(chua::cli::OptionRow(a.name, a.variant), nullptr)
          << command.name << " " << a.name << " " << a.variant;
      int times = 0;
      // Counts by name alone, ignoring the variant: a command that took both meanings of --x would
      // be counted twice and fail, since what the user types is the same. The entry finds itself,
      // so 1 means unique.
      for (const Accepted& b : command.line.options) times += b.name == a.name;
      EXPECT_EQ(times, 1) << command.name << " " << a.name;
    }
    EXPECT_EQ(chua::cli::UsageLines(command.line)
                  .rfind("usage: chua-sim " + std::string(command.name), 0),
              0u);
  }
}

// An option of several values says which it needs when they are missing.
TEST(OptionTable, EveryOptionOfSeveralValuesNamesThem) {
  // Works in both directions: an option with one value or none must leave needs empty.
  for (const OptionInfo& row : chua::cli::OptionRows())
    EXPECT_EQ(row.values > 1, !row.needs.empty()) << row.name << " " << row.variant;
}

// The option fuzzer's dictionary holds every option's name.
TEST(OptionTable, TheFuzzerKnowsEveryOption) {
  std::ifstream in(std::string(CHUA_SOURCE_DIR) + "/fuzz/options_fuzzer.dict");
  const std::string dictionary{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
  // An unreadable file gives an empty string; stopping here reports that once and not as a failure
  // for every option.
  ASSERT_FALSE(dictionary.empty());
  for (const OptionInfo& row : chua::cli::OptionRows()) {
    // The quotes and newlines around the name demand a whole line, so an entry "--xy" does not
    // stand in for "--x". The entry must have a line before it, since the match starts with that
    // line's newline.
    std::string line = "\n\"";
    line.append(row.name).append("\"\n");
    EXPECT_NE(dictionary.find(line), std::string::npos) << row.name;
  }
}

// The manual page's OPTIONS describe every option of the table.
TEST(OptionTable, TheManualPageDescribesEveryOption) {
  std::ifstream in(std::string(CHUA_SOURCE_DIR) + "/packaging/chua-sim.1");
  std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  page.erase(std::remove(page.begin(), page.end(), '\\'), page.end());  // "\-" is "-"
  const std::size_t from = page.find("\n.SH OPTIONS\n");
  ASSERT_NE(from, std::string::npos);
  // The search for the next heading starts one past from, so it cannot find the OPTIONS heading
  // again. If OPTIONS is the last section, find returns npos and substr simply runs to the end of
  // the page.
  const std::string options = page.substr(from, page.find("\n.SH ", from + 1) - from);
  for (const OptionInfo& row : chua::cli::OptionRows()) {
    bool named = false;  // as a whole word: "--x" is not "--xy"
    for (std::size_t at = options.find(row.name); !named && at != std::string::npos;
         at = options.find(row.name, at + 1)) {
      // A match at the very end is fine: indexing a std::string at its size yields a null
      // character, which ends the word. For "--max-period", a hit inside "--max-periods" is
      // followed by 's' and the search moves on.
      const char next = options[at + row.name.size()];
      named = !(next == '-' || (next >= 'a' && next <= 'z'));
    }
    EXPECT_TRUE(named) << row.name;
  }
}

// One name with two meanings: plot's --x takes a quantity, plane's a circuit value and a range.
struct MeaningRow {
  const char* name;
  const char* variant;
  std::vector<std::string> args;
  std::function<bool(const Options&)> holds;
  friend void PrintTo(const MeaningRow& r, std::ostream* os) { *os << r.name; }
};

// Each case also checks that the other meaning's field is untouched: a quantity leaves xName
// empty, and an axis leaves plotX at iL. In the axis form the values are the name, the two ends of
// the range and the count, so the final 3 must arrive in x.count.
const MeaningRow kMeanings[] = {
    {"PlotQuantity",
     "",
     {"--x", "vin"},
     [](const Options& o) { return o.plotX == chua::PlotVariable::vin && o.xName.empty(); }},
    {"PlaneAxis",
     "axis",
     {"--x", "F", "0.5", "1", "3"},
     [](const Options& o) {
       return o.xName == "F" && o.x.count == 3 && o.plotX == chua::PlotVariable::iL;
     }},
};

class OptionMeaning : public testing::TestWithParam<MeaningRow> {};

TEST_P(OptionMeaning, IsTheOneItsCommandTakes) {
  // The variant listed here is all that differs in how the two cases are set up; the option is
  // typed as --x in both.
  const Accepted taken[] = {{"--x", GetParam().variant}};
  const Options o =
      chua::cli::ParseCommandLine({.command = "test", .options = taken}, GetParam().args);
  EXPECT_TRUE(GetParam().holds(o));
}

INSTANTIATE_TEST_SUITE_P(Table, OptionMeaning, testing::ValuesIn(kMeanings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
