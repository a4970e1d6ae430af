/*
 * Checks that control characters in a file name come out as \xHH escapes between single quotes, so
 * that a name cannot spread a message over several lines. A table tests Quoted directly, and one
 * merge refusal shows the escaped name arriving in the text of an exception.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "io/Quoted.h"
#include "io/ShardFile.h"

namespace chua {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

struct QuotedRow {
  const char* name;
  // A std::string, not a C string: the NulAndDelete row has a zero byte inside and passes its
  // length, 4, to keep what follows it.
  std::string text;
  const char* quoted;
};

const QuotedRow kQuotedRows[] = {
    {"Plain", "teste.cha", "'teste.cha'"},
    {"Empty", "", "''"},
    {"NewlineAndReturn", "a\nb\r", "'a\\x0Ab\\x0D'"},
    {"TerminalEscape", "\x1b[2J", "'\\x1B[2J'"},
    {"NulAndDelete", std::string("x\0y\x7f", 4), "'x\\x00y\\x7F'"},
    // Bytes above 127 are part of 8-bit and UTF-8 names and stay as they are.
    {"Accents", "simula\xc3\xa7\xc3\xa3o", "'simula\xc3\xa7\xc3\xa3o'"},
};

class QuotedTest : public testing::TestWithParam<QuotedRow> {};

TEST_P(QuotedTest, EscapesControlCharactersOnly) {
  EXPECT_EQ(Quoted(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Table, QuotedTest, testing::ValuesIn(kQuotedRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MergeShards, NamesAFileOnOneLine) {
  EXPECT_THAT(
      [] {
        MergeShards({{"shard\n1.csv", "k,t\n"}});
      },
      ThrowsMessage<MergeError>(StrEq("'shard\\x0A1.csv' is not a shard output (its first "
                                      "line is not '# chua-sim shard K/N: ...')")));
}

}  // namespace
}  // namespace chua
