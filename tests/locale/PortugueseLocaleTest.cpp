// Under Portuguese settings, with a Qt application alive, the C library writes "0,37"; every
// text that a program reads back must still be written with "." and read the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Options.h"
#include "io/CircuitFile.h"
#include "io/RunCsv.h"
#include "model/CircuitParams.h"
#include "model/NumberText.h"
#include "tests/support/DefaultCircuitFile.h"
#include "tests/support/RowName.h"

namespace chua::test {
namespace {

// The "%.21Lg" text of `value` in the "C" locale, for this thread only.
std::string PrintfInTheCLocale(long double value) {
  const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  const locale_t previous = uselocale(c);
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", value);
  uselocale(previous);
  freelocale(c);
  return text;
}

long double ReadInTheCLocale(const std::string& text) {
  const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  const long double value = strtold_l(text.c_str(), nullptr, c);
  freelocale(c);
  return value;
}

std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(CHUA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a command wrote to its standard output, here a temporary file.
class CapturedOutput {
 public:
  CapturedOutput() : file_(std::tmpfile()) {}
  ~CapturedOutput() { std::fclose(file_); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  std::FILE* file() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  std::FILE* file_;
};

class PortugueseLocaleTest : public testing::Test {
 protected:
  void SetUp() override {
    // The precondition: the process's C locale is Portuguese, as the application set it.
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 0.5);
    ASSERT_STREQ(text, "0,50") << "the pt_BR.UTF-8 locale is not in effect";
  }
};

struct ValueCase {
  const char* name;
  long double value;
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

const ValueCase kValues[] = {
    {"Capacitance", 0.37L},
    {"Period", 5.71198664289053316097L},
    {"NegativeTiny", -1.85e-300L},
    {"Large", 1.0e4000L},
    {"Largest", LDBL_MAX},
    {"SmallestSubnormal", std::numeric_limits<long double>::denorm_min()},
    {"Integer", 10000.0L},
    {"NegativeZero", -0.0L},
};

class PortugueseValueTextTest : public PortugueseLocaleTest,
                                public testing::WithParamInterface<ValueCase> {};

TEST_P(PortugueseValueTextTest, SameBytesAsPrintfInTheCLocaleAndReadsBack) {
  const long double v = GetParam().value;
  const std::string text = ValueText(v);
  EXPECT_EQ(text, PrintfInTheCLocale(v));
  EXPECT_EQ(text.find(','), std::string::npos);
  const long double back = ReadInTheCLocale(text);
  EXPECT_EQ(back, v);
  EXPECT_EQ(std::signbit(back), std::signbit(v));
}

INSTANTIATE_TEST_SUITE_P(Values, PortugueseValueTextTest, testing::ValuesIn(kValues),
                         test::RowName);

TEST_F(PortugueseLocaleTest, CsvRowAndHeaderKeepThePoint) {
  const CircuitState s{0.571255789868040119806L, -0.397362972819045420358L, 2.17033038845997872102L,
                       0.485388034468544361653L};
  EXPECT_EQ(RunCsvRow(1000, s),
            "1000,0.571255789868040119806,-0.397362972819045420358,2.17033038845997872102,"
            "0.485388034468544361653\n");
  const std::string header = RunCsvHeader(CircuitParams{}, Method::trapezoid, 10);
  EXPECT_THAT(header, testing::HasSubstr("# C 0.370000000000000000004\n"));
  EXPECT_THAT(header, testing::HasSubstr("# R 1.85000000000000000002\n"));
  EXPECT_EQ(header.find(','), std::string::npos);
}

// The commands run in this process, as a window's export would: their bytes are the reference
// files', written without any Qt application.
TEST_F(PortugueseLocaleTest, InfoAndRunWriteTheReferenceBytes) {
  {
    CapturedOutput out, err;
    EXPECT_EQ(cli::InfoCommand({}, out.file(), err.file()), 0);
    std::string want = ReadData("info-default.txt");
    // The reference predates the line that names the cosine; it follows steps_trapezoid.
    const std::string after = "steps_trapezoid 99900\n";
    ASSERT_NE(want.find(after), std::string::npos);
    want.insert(want.find(after) + after.size(), "cosine correctly-rounded\n");
    // The exact solution's piece lines follow, their numbers with a point too.
    const std::string text = out.Text();
    EXPECT_EQ(text.substr(0, want.size()), want);
    EXPECT_NE(text.find("Central eigenvalue1_re 0.", want.size()), std::string::npos);
    EXPECT_EQ(text.find(',', want.size()), std::string::npos);
    EXPECT_EQ(err.Text(), "");
  }
  {
    CapturedOutput out, err;
    EXPECT_EQ(cli::RunCommand({"--every", "1000", "--quiet"}, out.file(), err.file()), 0);
    EXPECT_EQ(out.Text(), ReadData("euler-default-every-1000.csv"));
    EXPECT_EQ(err.Text(), "");
  }
}

TEST_F(PortugueseLocaleTest, NumberTextsAndTheCircuitFileKeepThePoint) {
  EXPECT_EQ(CircuitFileText(CircuitFileValuesOf(CircuitParams{})), kDefaultCircuitFile);
  EXPECT_EQ(ParseCircuitFile(kDefaultCircuitFile), CircuitFileValuesOf(CircuitParams{}));
  EXPECT_EQ(GeneralText(0.37L), "0.37");
  EXPECT_EQ(ScientificText(571.1986642890533L), " 5.712E+0002");
  EXPECT_EQ(CircuitFileNumberText(-1.85L), "-1.85000000000000E+0000");
  EXPECT_EQ(ParseReal("3.7e-1"), 0.37L);
  EXPECT_EQ(ParseReal("0,37"), std::nullopt);
  const cli::Options options = cli::ParseOptions({"--set", "C=0.5", "--set", "w=.25"}, {"--set"});
  EXPECT_EQ(options.params.C, 0.5L);
  EXPECT_EQ(options.params.w, 0.25L);
}

}  // namespace
}  // namespace chua::test
