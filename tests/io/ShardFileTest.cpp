/*
 * Joins the texts of several shards into one CSV and checks the result and the message of each
 * refusal. A shard is an opening line with k, n and a description, then a CSV header, its rows,
 * and a closing line that repeats k/n. From these the merge sees whether the shards are complete,
 * belong to one run and leave no gap. The Shard helper builds whole ones, and the table of
 * refusals damages or mismatches them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/ShardFile.h"

namespace chua {
namespace {

std::string Shard(int k, int n, const std::string& rows, const std::string& description = "run") {
  return ShardOpening(k, n, description) + "a,b\n" + rows + ShardClosing(k, n);
}

TEST(MergeShards, PutsTheRowsTogetherInTheOrderOfK) {
  // The shards come out of order and 1/3 has no rows: k decides the order, and an empty shard adds
  // nothing but must still be given.
  const std::vector<ShardText> shards = {
      {"two", Shard(2, 3, "5,6\n")}, {"zero", Shard(0, 3, "1,2\n")}, {"one", Shard(1, 3, "")}};
  EXPECT_EQ(MergeShards(shards), "a,b\n1,2\n5,6\n");
  EXPECT_EQ(ShardOpening(2, 3, "run"), "# chua-sim shard 2/3: run\n");
  EXPECT_EQ(ShardClosing(2, 3), "# end of shard 2/3\n");
}

struct RefusalRow {
  const char* name;
  std::vector<ShardText> shards;
  const char* message;
};

// BadFraction uses 2/2 because k runs from 0 to n - 1. ClosingOfAnother opens as 0/2 and closes as
// 1/2, so a closing line counts only if it matches the opening. When two files disagree, the
// message blames the later one.
std::vector<RefusalRow> Refusals() {
  return {
      {"None", {}, "no shard to merge"},
      {"NotAShard",
       {{"f", "a,b\n1,2\n"}},
       "'f' is not a shard output (its first line is not '# chua-sim shard K/N: ...')"},
      {"BadFraction",
       {{"f", "# chua-sim shard 2/2: run\na,b\n# end of shard 2/2\n"}},
       "'f' has a malformed first line"},
      {"NoHeader", {{"f", "# chua-sim shard 0/1: run\n"}}, "'f' ends before its CSV header"},
      {"Incomplete",
       {{"f", ShardOpening(0, 1, "run") + "a,b\n1,2\n"}},
       "'f' is incomplete: its shard's work did not finish"},
      {"ClosingOfAnother",
       {{"f", ShardOpening(0, 2, "run") + "a,b\n" + ShardClosing(1, 2)}},
       "'f' is incomplete: its shard's work did not finish"},
      {"Missing", {{"f", Shard(0, 2, "")}}, "shard 1/2 is missing"},
      {"Twice", {{"f", Shard(0, 2, "")}, {"g", Shard(0, 2, "")}}, "shard 0/2 is given twice ('g')"},
      {"OtherRun",
       {{"f", Shard(0, 2, "")}, {"g", Shard(1, 2, "", "other")}},
       "'g' belongs to another run than 'f'"},
      {"OtherCount",
       {{"f", Shard(0, 2, "")}, {"g", Shard(1, 3, "")}},
       "'g' belongs to another run than 'f'"},
      {"OtherHeader",
       {{"f", Shard(0, 2, "")}, {"g", ShardOpening(1, 2, "run") + "a,c\n" + ShardClosing(1, 2)}},
       "'g' has another CSV header than 'f'"},
  };
}

class MergeRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(MergeRefusal, SaysWhy) {
  EXPECT_THAT([&] { MergeShards(GetParam().shards); },
              testing::ThrowsMessage<MergeError>(testing::StrEq(GetParam().message)));
}

INSTANTIATE_TEST_SUITE_P(Table, MergeRefusal, testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chua
