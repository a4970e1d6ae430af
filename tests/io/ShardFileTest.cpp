/*
 * Checks how the outputs of a run split into shards are merged into one CSV text. A shard is an
 * opening line with its fraction K/N and the run's description, a CSV header, its rows and a
 * closing line; small builders put these together so that a case can damage one part. MergeShards
 * takes such texts with their names and either gives back one header and the rows in order, or
 * throws a MergeError naming the shard at fault. The description is what rows are checked against:
 * it fixes which values must appear, in which order and how many.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/ShardFile.h"

namespace chua {
namespace {

// A small plane as chua-sim describes it: x = 0, 0.5, 1 and y = 2, three points.
constexpr char kPlane[] =
    "plane rows method=exact x=F from=0 to=1 count=3 y=w from=2 to=2 count=1 periods=1 "
    "max-period=32";
constexpr char kPlaneHeader[] = "x,y,period,lambda1\n";
// One point for each form of the period field: a number, none and fault. Each row carries its own
// line end, so rows are joined by plain concatenation.
const std::string kPoint[] = {"0,2,1,0\n", "0.5,2,none,-1\n", "1,2,fault,nan\n"};

// A diagram of the values 0, 0.5, 1 with at most two samples each.
constexpr char kDiagram[] =
    "bifurcation rows method=exact param=F from=0 to=1 count=3 periods=2 max-period=32";
constexpr char kDiagramHeader[] = "value,k,iL,vC\n";
// The same sweep as the diagram's, but a summary has one row for each value where the diagram has
// one for each sample.
constexpr char kSummary[] =
    "bifurcation summary method=exact param=F from=0 to=1 count=3 periods=2 max-period=32";
constexpr char kSummaryHeader[] = "value,period,lambda1,lambda2\n";

// The description and the header must change together, because a run's description decides the
// header it must have; a case that changes one of them alone is a refusal. The rows are not
// checked against k and n here, so each case must itself give the shard its proper part.
std::string Shard(int k, int n, const std::string& rows, const std::string& description = kPlane,
                  const std::string& header = kPlaneHeader) {
  return ShardOpening(k, n, description) + header + rows + ShardClosing(k, n);
}

std::string Diagram(const std::string& rows) { return Shard(0, 1, rows, kDiagram, kDiagramHeader); }

// The texts come in the order 2, 0, 1, and the fraction in each opening line decides the place,
// not the position in the list or the name.
TEST(MergeShards, PutsTheRowsTogetherInTheOrderOfK) {
  const std::vector<ShardText> shards = {{"two", Shard(2, 3, kPoint[2])},
                                         {"zero", Shard(0, 3, kPoint[0])},
                                         {"one", Shard(1, 3, kPoint[1])}};
  // The header appears once, and the opening and closing lines are gone.
  EXPECT_EQ(MergeShards(shards), kPlaneHeader + kPoint[0] + kPoint[1] + kPoint[2]);
  EXPECT_EQ(ShardOpening(2, 3, "run"), "# chua-sim shard 2/3: run\n");
  EXPECT_EQ(ShardClosing(2, 3), "# end of shard 2/3\n");
}

// Sets that chua-sim can write, merged to their rows as they stand.
struct AcceptedRow {
  const char* name;
  std::vector<ShardText> shards;
  std::string merged;
};

// Three points in four shards leave the first one empty: the bounds k*3/4 rounded down are 0, 0,
// 1, 2 and 3. Two shards split them at 0, 1 and 3, so the first summary shard holds one row and
// the second two. A diagram value may have fewer samples than periods allows, so a row's value
// alone need not tell which point of the sweep it belongs to: in 2,0 then 2,0 then 2,1 the second
// k=0 must start another of the three equal values.
std::vector<AcceptedRow> Accepted() {
  const std::string all = kPoint[0] + kPoint[1] + kPoint[2];
  return {
      {"MoreShardsThanPoints",
       {{"a", Shard(0, 4, "")},
        {"b", Shard(1, 4, kPoint[0])},
        {"c", Shard(2, 4, kPoint[1])},
        {"d", Shard(3, 4, kPoint[2])}},
       kPlaneHeader + all},
      {"DiagramSamples",
       {{"f", Diagram("0,0,1,2\n0,1,1,2\n0.5,0,1,2\n0.5,1,1,2\n1,0,1,2\n1,1,1,2\n")}},
       std::string(kDiagramHeader) + "0,0,1,2\n0,1,1,2\n0.5,0,1,2\n0.5,1,1,2\n1,0,1,2\n1,1,1,2\n"},
      // A value that faults writes the samples before its fault, or none.
      {"DiagramFaults",
       {{"f", Diagram("0,0,1,2\n1,0,-inf,nan\n")}},
       std::string(kDiagramHeader) + "0,0,1,2\n1,0,-inf,nan\n"},
      {"DiagramOfOneValueThrice",
       {{"f", Shard(0, 1, "2,0,1,1\n2,0,1,1\n2,1,1,1\n",
                    "bifurcation rows param=F from=2 to=2 count=3 periods=2 max-period=32",
                    kDiagramHeader)}},
       std::string(kDiagramHeader) + "2,0,1,1\n2,0,1,1\n2,1,1,1\n"},
      // −0 first, then +0: the first value faulted before its first sample.
      {"DiagramFromMinusZero",
       {{"f", Shard(0, 1, "0,0,1,1\n0,0,1,1\n",
                    "bifurcation rows param=F from=-0 to=0 count=3 periods=1 max-period=32",
                    kDiagramHeader)}},
       std::string(kDiagramHeader) + "0,0,1,1\n0,0,1,1\n"},
      {"Summary",
       {{"f", Shard(0, 2, "0,32,1,-1\n", kSummary, kSummaryHeader)},
        {"g", Shard(1, 2, "0.5,none,0,0\n1,fault,nan,-nan\n", kSummary, kSummaryHeader)}},
       std::string(kSummaryHeader) + "0,32,1,-1\n0.5,none,0,0\n1,fault,nan,-nan\n"},
  };
}

class MergeAccepted : public testing::TestWithParam<AcceptedRow> {};

TEST_P(MergeAccepted, GivesTheRows) {
  // Equality of the whole text also shows that the numbers are passed on as written, such as -nan
  // and -inf, and not formatted again.
  EXPECT_EQ(MergeShards(GetParam().shards), GetParam().merged);
}

INSTANTIATE_TEST_SUITE_P(Table, MergeAccepted, testing::ValuesIn(Accepted()),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalRow {
  const char* name;
  // The names 'f' and 'g' are what the messages quote, and the first shard given is the one the
  // others are compared with.
  std::vector<ShardText> shards;
  const char* message;
};

std::vector<RefusalRow> Refusals() {
  const std::string all = kPoint[0] + kPoint[1] + kPoint[2];
  return {
      {"None", {}, "no shard to merge"},
      {"NotAShard",
       {{"f", "a,b\n1,2\n"}},
       "'f' is not a shard output (its first line is not '# chua-sim shard K/N: ...')"},
      {"BadFraction",
       {{"f", "# chua-sim shard 2/2: run\na,b\n# end of shard 2/2\n"}},
       "'f' has a malformed first line"},
      {"NoHeader", {{"f", ShardOpening(0, 1, kPlane)}}, "'f' ends before its CSV header"},
      {"Incomplete",
       {{"f", ShardOpening(0, 1, kPlane) + kPlaneHeader + kPoint[0]}},
       "'f' is incomplete: its shard's work did not finish"},
      {"ClosingOfAnother",
       {{"f", ShardOpening(0, 2, kPlane) + kPlaneHeader + kPoint[0] + ShardClosing(1, 2)}},
       "'f' is incomplete: its shard's work did not finish"},
      {"Missing", {{"f", Shard(0, 2, kPoint[0])}}, "shard 1/2 is missing"},
      {"Twice",
       {{"f", Shard(0, 2, kPoint[0])}, {"g", Shard(0, 2, kPoint[0])}},
       "shard 0/2 is given twice ('g')"},
      {"OtherRun",
       {{"f", Shard(0, 2, kPoint[0])}, {"g", Shard(1, 2, kPoint[1] + kPoint[2], kSummary)}},
       "'g' belongs to another run than 'f'"},
      {"OtherCount",
       {{"f", Shard(0, 2, kPoint[0])}, {"g", Shard(1, 3, kPoint[1])}},
       "'g' belongs to another run than 'f'"},
      {"OtherHeader",
       {{"f", Shard(0, 2, kPoint[0])}, {"g", Shard(1, 2, kPoint[1] + kPoint[2], kPlane, "a,c\n")}},
       "'g' has another CSV header than 'f'"},
      // What a hand or a broken disk makes of a shard.
      {"KWithALeadingZero",
       {{"f", "# chua-sim shard 00/1: " + std::string(kPlane) + "\n" + kPlaneHeader + all +
                  "# end of shard 00/1\n"}},
       "'f' has a malformed first line"},
      {"RunOfNoCommand", {{"f", Shard(0, 1, all, "run")}}, "'f' has a malformed first line"},
      {"ReversedSweep",
       {{"f", Shard(0, 1, "1,0,1,1\n",
                    "bifurcation rows param=F from=1 to=0 count=1 periods=1 max-period=32",
                    kDiagramHeader)}},
       "'f' has a malformed first line"},
      {"HeaderOfAnotherRun",
       {{"f", Shard(0, 1, all, kPlane, "a,b\n")}},
       "'f' line 2: expected the CSV header 'x,y,period,lambda1'"},
      {"PointsMissing",
       {{"f", Shard(0, 1, kPoint[0] + kPoint[1])}},
       "'f' line 5: the shard ends after 2 of its 3 rows"},
      {"PointDeleted",
       {{"f", Shard(0, 1, kPoint[0] + kPoint[2])}},
       "'f' line 4: expected the point x=0.5 y=2"},
      {"PointTwice",
       {{"f", Shard(0, 1, kPoint[0] + kPoint[0] + kPoint[1] + kPoint[2])}},
       "'f' line 4: expected the point x=0.5 y=2"},
      {"PointBeyond",
       {{"f", Shard(0, 1, all + kPoint[2])}},
       "'f' line 6: expected the end of the shard"},
      {"TrailingJunk",
       {{"f", Shard(0, 1, kPoint[0] + "0.5,2,none,-0.0073junk\n" + kPoint[2])}},
       "'f' line 4: field 4 is not a number as chua-sim writes it"},
      {"NulBytes",
       {{"f", Shard(0, 1, std::string("0\0,2,1,0\n", 9) + kPoint[1] + kPoint[2])}},
       "'f' line 3: field 1 is not a number as chua-sim writes it"},
      {"NumberNotAsWritten",
       {{"f", Shard(0, 1, "0,2.0,1,0\n" + kPoint[1] + kPoint[2])}},
       "'f' line 3: field 2 is not a number as chua-sim writes it"},
      {"CarriageReturns",
       {{"f", Shard(0, 1, "0,2,1,0\r\n" + kPoint[1] + kPoint[2])}},
       "'f' line 3: field 4 is not a number as chua-sim writes it"},
      {"FiveFields",
       {{"f", Shard(0, 1, "0,2,1,0,0\n" + kPoint[1] + kPoint[2])}},
       "'f' line 3: a row has 4 fields, separated by commas"},
      {"PeriodBeyondTheLargest",
       {{"f", Shard(0, 1, "0,2,33,0\n" + kPoint[1] + kPoint[2])}},
       "'f' line 3: field 3 is not a period (1 to max-period, none or fault)"},
      {"EndLineAmongTheRows",
       {{"f", Shard(0, 1, kPoint[0] + ShardClosing(0, 1) + kPoint[1] + kPoint[2])}},
       "'f' line 4: the end of the shard stands before its last line"},
      {"RowRunningIntoTheEndLine",
       {{"f", Shard(0, 1, kPoint[0] + kPoint[1] + "1,2,fault,nan")}},
       "'f' line 5: the end of the shard does not start a line"},
      {"SummaryOfAnotherValue",
       {{"f", Shard(0, 1, "0,1,1,1\n0.25,1,1,1\n1,1,1,1\n", kSummary, kSummaryHeader)}},
       "'f' line 4: expected the value 0.5"},
      {"SampleSkipped",
       {{"f", Diagram("0,0,1,2\n0.5,1,1,2\n")}},
       "'f' line 4: expected k=1 of the value 0 or k=0 of a later value"},
      {"SamplesBeyondThePeriods",
       {{"f", Diagram("0,0,1,2\n0,1,1,2\n0,2,1,2\n")}},
       "'f' line 5: expected k=0 of a later value"},
      {"SampleOfNoValue",
       {{"f", Diagram("0.25,0,1,2\n")}},
       "'f' line 3: expected k=0 of one of its values"},
      {"SampleAfterTheLast",
       {{"f", Diagram("1,0,1,2\n1,1,1,2\n1,0,1,2\n")}},
       "'f' line 5: expected the end of the shard"},
      {"CountNotAsWritten",
       {{"f", Diagram("0,00,1,2\n")}},
       "'f' line 3: field 2 is not a count as chua-sim writes it"},
  };
}

class MergeRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(MergeRefusal, SaysWhy) {
  // The matcher calls the lambda itself and catches what it throws, so the merge must be wrapped
  // and not called in the argument. No exception, another type or a message that differs in one
  // character all fail.
  EXPECT_THAT([&] { MergeShards(GetParam().shards); },
              testing::ThrowsMessage<MergeError>(testing::StrEq(GetParam().message)));
}

INSTANTIATE_TEST_SUITE_P(Table, MergeRefusal, testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chua
