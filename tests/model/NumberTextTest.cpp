/*
 * Pins down how long double and 32-bit integer values become text and are read back, to the last
 * bit and the last character. Tables of named rows feed parameterised tests: the parsing rows give
 * a text and the value or refusal expected, the writing rows a value and its exact text.
 * Round-trip tests then join writers and reader, so a change to the digits, exponent form or
 * blanks on one side shows up on the other. The shortest-text tests take their reference from the
 * C library instead of from a table. The last test shares the thread's floating-point flags with
 * the conversions and so clears them before and after.
 */
#include "model/NumberText.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "model/FloatError.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

// Kept out of the round-trip tables: the writers turn infinities and NaN into words, and ParseReal
// refuses "inf" and "nan".
constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
// The lowest bit of the 80-bit format: the least normal exponent is -16382 and 63 fraction bits
// lie below it, so -16382 - 63 = -16445.
constexpr long double kSmallestSubnormal = 0x1p-16445L;

// The same 80-bit value, telling the two zeros apart.
bool SameValue(long double a, long double b) {
  // 0.0 == -0.0 is true, so the sign bit has to decide between them. A NaN equals nothing, itself
  // included, so this returns false for it and NaN results are checked by their text instead.
  return a == b && std::signbit(a) == std::signbit(b);
}

// A text with the value it must give. PrintTo is found through the type's namespace, so a failing
// case is reported by its row name and not as raw bytes of the struct.
struct ParseRealRow {
  const char* name;
  friend void PrintTo(const ParseRealRow& c, std::ostream* os) { *os << c.name; }
  const char* text;
  // The decimal mark passed to ParseReal. With ',' the point is accepted too, so "1,5" and "1.5"
  // both give 1.5; with '.' a comma is refused.
  char separator;
  // No value means that the text must be refused, which differs from reading as zero: "." and "e5"
  // give 0, while "" and "E" give nothing.
  std::optional<long double> expected;
};

// Expected values are the compiler's own correctly rounded literals.
constexpr ParseRealRow kParseRealRows[] = {
    {"Plain", "0.37", '.', 0.37L},
    {"ExponentForm", "3.7e-1", '.', 0.37L},
    {"UpperExponentWithPlus", "1.5E+3", '.', 1500.0L},
    {"LeadingBlanks", "   5", '.', 5.0L},
    {"BlanksThenSign", " -5", '.', -5.0L},
    {"PlusSign", "+2", '.', 2.0L},
    {"TrailingPoint", "5.", '.', 5.0L},
    {"LeadingPoint", ".5", '.', 0.5L},
    {"PointAlone", ".", '.', 0.0L},
    {"MinusPointIsNegativeZero", "-.", '.', -0.0L},
    {"MinusZero", "-0", '.', -0.0L},
    {"ExponentAlone", "e5", '.', 0.0L},
    {"SignedExponentAlone", "-E-7", '.', -0.0L},
    {"ThirtyDigits", "3.14159265358979323846264338327", '.', 3.14159265358979323846264338327L},
    {"ManyZerosBeforeDigit", "0.000000000000000000000000000001e30", '.', 1.0L},
    // Exactly halfway between 1 and the next value: ties go to even.
    {"HalfwayTiesToEven", "1.00000000000000000005421010862427522170037264004349708557128906250",
     '.', 1.0L},
    {"JustAboveHalfway", "1.00000000000000000005421010862427522170037264004349708557128906251", '.',
     1.0L + 0x1p-63L},
    {"LongExponentWithZeros", "1e0000000000000000000000005", '.', 1e5L},
    {"ZeroWithHugeExponent", "0e99999999999999999999", '.', 0.0L},
    {"Largest", "1.18973149535723176502e4932", '.', LDBL_MAX},
    {"SmallestSubnormal", "3.6451995318824746025e-4951", '.', kSmallestSubnormal},
    {"TinyBecomesZero", "1e-5000", '.', 0.0L},
    {"NegativeTinyBecomesNegativeZero", "-1e-5000", '.', -0.0L},
    {"HugeNegativeExponent", "1e-99999999999999999999999", '.', 0.0L},
    {"CommaSeparator", "1,5", ',', 1.5L},
    {"PointBesideCommaSeparator", "1.5", ',', 1.5L},
    {"CommaSeparatorLeading", "-,25", ',', -0.25L},
    {"Empty", "", '.', std::nullopt},
    {"BlanksOnly", "   ", '.', std::nullopt},
    {"MinusAlone", "-", '.', std::nullopt},
    {"PlusAlone", "+", '.', std::nullopt},
    {"BlanksAndSignAlone", "  -", '.', std::nullopt},
    {"ExponentLetterAlone", "E", '.', std::nullopt},
    {"CommaWithPointSeparator", "1,5", '.', std::nullopt},
    {"TrailingBlank", "5 ", '.', std::nullopt},
    {"BlankAfterSign", "- 5", '.', std::nullopt},
    {"InnerBlank", "1 5", '.', std::nullopt},
    {"TabBeforeNumber", "\t5", '.', std::nullopt},
    {"SecondPoint", "1..2", '.', std::nullopt},
    {"PointAndCommaSeparator", "1.2,3", ',', std::nullopt},
    {"TwoSigns", "--1", '.', std::nullopt},
    {"ExponentWithoutDigits", "1e", '.', std::nullopt},
    {"ExponentSignWithoutDigits", "1e+", '.', std::nullopt},
    {"FractionalExponent", "1e5.5", '.', std::nullopt},
    {"Hexadecimal", "$1F", '.', std::nullopt},
    {"CFloatHexadecimal", "0x10", '.', std::nullopt},
    {"Infinity", "inf", '.', std::nullopt},
    {"NotANumber", "nan", '.', std::nullopt},
    {"BeyondRange", "1e5000", '.', std::nullopt},
    {"NegativeBeyondRange", "-1e5000", '.', std::nullopt},
    {"JustBeyondLargest", "1.2e4932", '.', std::nullopt},
};

class ParseRealTest : public testing::TestWithParam<ParseRealRow> {};

// The two ends of the range are treated differently: "1e-5000" is accepted and becomes a zero that
// keeps its sign, while "1e5000" is refused. Blanks may stand before the sign but not after it or
// at the end, and a tab does not count as a blank.
TEST_P(ParseRealTest, AcceptsTheGrammarAndRoundsCorrectly) {
  const ParseRealRow& row = GetParam();
  const std::optional<long double> parsed = ParseReal(row.text, row.separator);
  // Stops the test when one side has a value and the other has none, so the dereference below is
  // reached with both present.
  ASSERT_EQ(parsed.has_value(), row.expected.has_value());
  if (row.expected) {
    // EXPECT_EQ would let 0.0 pass for -0.0 in rows such as "-.". The message narrows the value to
    // double, so it can look right when the last bits differ: 1 + 2^-63 is printed as 1.
    EXPECT_TRUE(SameValue(*parsed, *row.expected)) << "got " << static_cast<double>(*parsed);
  }
}

// GoogleTest needs parameter names that are unique within the suite and free of blanks and
// punctuation, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Texts, ParseRealTest, testing::ValuesIn(kParseRealRows), test::RowName);

// A text with the 32-bit integer it must give, or no value where it must be refused.
struct ParseIntegerRow {
  const char* name;
  friend void PrintTo(const ParseIntegerRow& c, std::ostream* os) { *os << c.name; }
  const char* text;
  std::optional<std::int32_t> expected;
};

// The smallest value is written -2147483647 - 1 because 2147483648 alone does not fit an int
// before the minus is applied. Hexadecimal texts give the 32-bit pattern, so "$FFFFFFFF" is -1 and
// "$80000000" the smallest value. What counts is the value and not the number of digits:
// "$000000001" has nine and is accepted, "$123456789" has nine and is refused.
constexpr ParseIntegerRow kParseIntegerRows[] = {
    {"Zero", "0", 0},
    {"LeadingBlanks", "  42", 42},
    {"PlusSign", "+7", 7},
    {"Negative", "-12", -12},
    {"LeadingZeros", "0002147483647", 2147483647},
    {"Largest", "2147483647", 2147483647},
    {"Smallest", "-2147483648", -2147483647 - 1},
    {"Hexadecimal", "$1F", 31},
    {"HexadecimalLowerCase", "$ff", 255},
    {"HexadecimalAllOnesIsMinusOne", "$FFFFFFFF", -1},
    {"HexadecimalSignBit", "$80000000", -2147483647 - 1},
    {"HexadecimalLeadingZeros", "$000000001", 1},
    {"BlanksBeforeHexadecimal", " $10", 16},
    {"BeyondLargest", "2147483648", std::nullopt},
    {"BeyondSmallest", "-2147483649", std::nullopt},
    {"FarBeyond", "99999999999", std::nullopt},
    {"NinthHexadecimalDigit", "$123456789", std::nullopt},
    {"SignBeforeHexadecimal", "-$1F", std::nullopt},
    {"PlusBeforeHexadecimal", "+$1F", std::nullopt},
    {"DollarAlone", "$", std::nullopt},
    {"NotHexadecimal", "$1G", std::nullopt},
    {"Empty", "", std::nullopt},
    {"BlanksOnly", "  ", std::nullopt},
    {"MinusAlone", "-", std::nullopt},
    {"TrailingBlank", "5 ", std::nullopt},
    {"Fraction", "1.0", std::nullopt},
    {"Exponent", "1e3", std::nullopt},
    {"TwoSigns", "--1", std::nullopt},
};

class ParseIntegerTest : public testing::TestWithParam<ParseIntegerRow> {};

TEST_P(ParseIntegerTest, AcceptsTheGrammarAndTheRange) {
  const ParseIntegerRow& row = GetParam();
  // Comparing the optionals covers both outcomes at once: two empty ones are equal, and an empty
  // one differs from any number, 0 included.
  EXPECT_EQ(ParseInteger(row.text), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerTest, testing::ValuesIn(kParseIntegerRows),
                         test::RowName);

// A value and its text for the writers that take no separator. The general-text rows need their
// own type because the decimal mark varies there.
struct TextRow {
  const char* name;
  friend void PrintTo(const TextRow& c, std::ostream* os) { *os << c.name; }
  long double value;
  const char* text;
};

struct GeneralTextRow {
  const char* name;
  friend void PrintTo(const GeneralTextRow& c, std::ostream* os) { *os << c.name; }
  long double value;
  char separator;
  const char* text;
};

// Fifteen significant digits, with trailing zeros dropped. The form is chosen after rounding:
// 999999999999999.5 carries to 1E15 and leaves the fixed form, while 0.000099999999999999996
// carries to 0.0001 and enters it. A tie goes away from zero: 1000000000000005 has 16 digits, so
// its final 5 lifts the fifteenth digit and gives 1.00000000000001E15. The signs of zero, infinity
// and NaN are not written.
const GeneralTextRow kGeneralTextRows[] = {
    {"Zero", 0.0L, '.', "0"},
    {"NegativeZero", -0.0L, '.', "0"},
    {"Infinity", kInfinity, '.', "INF"},
    {"NegativeInfinity", -kInfinity, '.', "INF"},
    {"NotANumber", kNaN, '.', "NAN"},
    {"NegativeNotANumber", -kNaN, '.', "NAN"},
    {"Fraction", 0.37L, '.', "0.37"},
    {"WithIntegerPart", 1.85L, '.', "1.85"},
    {"Integer", 10000.0L, '.', "10000"},
    {"PaddedWithZeros", 100.0L, '.', "100"},
    {"Negative", -2.5L, '.', "-2.5"},
    {"Third", 1.0L / 3.0L, '.', "0.333333333333333"},
    {"LargestFixed", 999999999999999.0L, '.', "999999999999999"},
    {"PowerFifteen", 1e15L, '.', "1E15"},
    {"SmallestFixed", 0.0001L, '.', "0.0001"},
    {"BelowSmallestFixed", 0.00001L, '.', "1E-5"},
    {"SmallScientific", 0.00005L, '.', "5E-5"},
    {"NegativeScientific", -1.5e-7L, '.', "-1.5E-7"},
    {"ManyDigitsScientific", 123456789012345678.0L, '.', "1.23456789012346E17"},
    {"HalfRoundsAwayFromZero", 1000000000000005.0L, '.', "1.00000000000001E15"},
    {"NegativeHalfRoundsAwayFromZero", -1000000000000005.0L, '.', "-1.00000000000001E15"},
    {"BelowHalfRoundsDown", 1000000000000004.0L, '.', "1E15"},
    {"CarryIntoNewDigit", 9999999999999995.0L, '.', "1E16"},
    {"CarryIntoScientific", 999999999999999.5L, '.', "1E15"},
    {"CarryIntoFixed", 0.000099999999999999996L, '.', "0.0001"},
    {"CarryToOne", 0.99999999999999995L, '.', "1"},
    {"Largest", LDBL_MAX, '.', "1.18973149535723E4932"},
    {"SmallestSubnormal", kSmallestSubnormal, '.', "3.64519953188247E-4951"},
    {"CommaFraction", 0.37L, ',', "0,37"},
    {"CommaScientific", -1.5e-7L, ',', "-1,5E-7"},
    {"CommaInteger", 10000.0L, ',', "10000"},
};

class GeneralTextTest : public testing::TestWithParam<GeneralTextRow> {};

TEST_P(GeneralTextTest, WritesFifteenDigits) {
  const GeneralTextRow& row = GetParam();
  // The separator changes only the decimal mark. Whole numbers have none, so 10000 reads the same
  // with ',' and no grouping mark is added.
  EXPECT_EQ(GeneralText(row.value, row.separator), row.text);
}

INSTANTIATE_TEST_SUITE_P(Values, GeneralTextTest, testing::ValuesIn(kGeneralTextRows),
                         test::RowName);

struct IntegerTextRow {
  const char* name;
  friend void PrintTo(const IntegerTextRow& c, std::ostream* os) { *os << c.name; }
  std::int32_t value;
  const char* text;
};

// The smallest value is the hard row: its magnitude, 2147483648, is not an int32_t, so a writer
// that negates first and then takes digits would overflow.
constexpr IntegerTextRow kIntegerTextRows[] = {
    {"Zero", 0, "0"},
    {"Positive", 100, "100"},
    {"Negative", -12, "-12"},
    {"Largest", 2147483647, "2147483647"},
    {"Smallest", -2147483647 - 1, "-2147483648"},
};

class IntegerTextTest : public testing::TestWithParam<IntegerTextRow> {};

// The extreme rows appear among the ParseInteger rows as well, so the writer and the reader are
// held to the same range.
TEST_P(IntegerTextTest, WritesDecimalDigits) {
  EXPECT_EQ(IntegerText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, IntegerTextTest, testing::ValuesIn(kIntegerTextRows),
                         test::RowName);

// One digit, the point, three decimals and an exponent of four digits. 12345 is 1.2345E4, a tie at
// the third decimal, and must give 1.235; rounding to even would give 1.234. 9.9996 carries into a
// new digit and raises the exponent, while 9.9994 stays at 9.999. Negative zero gets the blank of
// a positive number.
const TextRow kScientificTextRows[] = {
    {"Zero", 0.0L, " 0.000E+0000"},
    {"NegativeZeroIsNotNegative", -0.0L, " 0.000E+0000"},
    {"EndTime", 571.1986642890533L, " 5.712E+0002"},
    {"EulerStep", 5.712557898680401e-4L, " 5.713E-0004"},
    {"TrapezoidStep", 5.717704347237771e-3L, " 5.718E-0003"},
    {"Negative", -2.5L, "-2.500E+0000"},
    {"LargeExponent", 1e100L, " 1.000E+0100"},
    {"One", 1.0L, " 1.000E+0000"},
    {"CarryIntoNewDigit", 9.9996L, " 1.000E+0001"},
    {"BelowCarry", 9.9994L, " 9.999E+0000"},
    {"HalfRoundsAwayFromZero", 12345.0L, " 1.235E+0004"},
    {"NegativeHalfRoundsAwayFromZero", -12345.0L, "-1.235E+0004"},
    {"Largest", LDBL_MAX, " 1.190E+4932"},
    {"SmallestSubnormal", kSmallestSubnormal, " 3.645E-4951"},
};

class ScientificTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(ScientificTextTest, WritesTwelveCharacters) {
  const std::string text = ScientificText(GetParam().value);
  EXPECT_EQ(text, GetParam().text);
  // Sign or blank 1, digit 1, point 1, decimals 3, "E" and its sign 2, exponent 4: 12 in all. The
  // check also catches a table row whose own text has the wrong length.
  EXPECT_EQ(text.size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(Values, ScientificTextTest, testing::ValuesIn(kScientificTextRows),
                         test::RowName);

// The same layout as the scientific texts with 14 decimals in place of 3, which makes 15
// significant digits. Here negative zero keeps its minus, unlike in GeneralText and
// ScientificText, so the sign survives in a circuit file.
const TextRow kCircuitFileTextRows[] = {
    {"One", 1.0L, " 1.00000000000000E+0000"},
    {"Fraction", 0.37L, " 3.70000000000000E-0001"},
    {"WithIntegerPart", 1.85L, " 1.85000000000000E+0000"},
    {"Zero", 0.0L, " 0.00000000000000E+0000"},
    {"NegativeZeroKeepsItsSign", -0.0L, "-0.00000000000000E+0000"},
    {"Negative", -0.025L, "-2.50000000000000E-0002"},
    {"Integer", 10000.0L, " 1.00000000000000E+0004"},
    {"Frequency", 1.1L, " 1.10000000000000E+0000"},
    {"Third", 1.0L / 3.0L, " 3.33333333333333E-0001"},
    {"HalfRoundsAwayFromZero", 1000000000000005.0L, " 1.00000000000001E+0015"},
    {"CarryIntoNewDigit", 9999999999999995.0L, " 1.00000000000000E+0016"},
    {"Largest", LDBL_MAX, " 1.18973149535723E+4932"},
    {"SmallestSubnormal", kSmallestSubnormal, " 3.64519953188247E-4951"},
};

class CircuitFileNumberTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(CircuitFileNumberTextTest, WritesTwentyThreeCharacters) {
  const std::string text = CircuitFileNumberText(GetParam().value);
  EXPECT_EQ(text, GetParam().text);
  // Eleven decimals more than the 12 characters of ScientificText. The column for the sign is
  // filled even for positive numbers, and the exponent has four digits even when it is zero.
  EXPECT_EQ(text.size(), 23u);
}

INSTANTIATE_TEST_SUITE_P(Values, CircuitFileNumberTextTest, testing::ValuesIn(kCircuitFileTextRows),
                         test::RowName);

// Finite, nonzero values, so that a bound relative to the value has a meaning. They reach from the
// smallest normal number to half the largest, with some that have no short decimal form.
const TextRow kRoundTripRows[] = {
    {"Fraction", 0.37L, ""},
    {"Third", 1.0L / 3.0L, ""},
    {"Pi", 3.14159265358979323846L, ""},
    {"NegativeSmall", -1.234567890123456789e-7L, ""},
    {"Large", 9.87654321098765432e200L, ""},
    {"NearlyLargest", LDBL_MAX / 2.0L, ""},
    {"SmallestNormal", LDBL_MIN, ""},
    {"EulerStep", 5.712557898680401e-4L, ""},
};

class RoundTripTest : public testing::TestWithParam<TextRow> {};

TEST_P(RoundTripTest, GeneralTextReadsBackWithinFifteenDigits) {
  const long double value = GetParam().value;
  const std::optional<long double> back = ParseReal(GeneralText(value));
  ASSERT_TRUE(back.has_value());
  // With the value scaled to one digit before the point, 14 decimals leave an error of at most
  // half of 1e-14, that is 5e-15, and the scaled value is at least 1. For 1/3 the text
  // 0.333333333333333 is off by about 3.3e-16, a relative error of 1e-15.
  EXPECT_LE(std::fabs(*back - value), 5e-15L * std::fabs(value));
}

// Both texts carry the same 15 rounded digits, so they read back as the same value.
TEST_P(RoundTripTest, FileTextReadsBackAsTheGeneralText) {
  const long double value = GetParam().value;
  // This text starts with a blank or a minus and pads its exponent, as in "
  // 3.70000000000000E-0001", so the reader must accept leading blanks and zeros in the exponent.
  const std::optional<long double> fromFile = ParseReal(CircuitFileNumberText(value));
  const std::optional<long double> fromField = ParseReal(GeneralText(value));
  ASSERT_TRUE(fromFile.has_value());
  ASSERT_TRUE(fromField.has_value());
  EXPECT_TRUE(SameValue(*fromFile, *fromField));
}

INSTANTIATE_TEST_SUITE_P(Values, RoundTripTest, testing::ValuesIn(kRoundTripRows), test::RowName);

// The 64-bit significand holds any decimal of up to 18 digits well enough to recover it. A literal
// of at most 15 digits is therefore written as the same decimal, and correct rounding brings back
// the same bits.
TEST(NumberTextRoundTrip, FifteenDigitValuesComeBackExactly) {
  for (long double value : {0.37L, 1.85L, 0.7L, 0.4L, 0.6L, 1.1L, -0.025L, 1e-300L}) {
    EXPECT_TRUE(SameValue(*ParseReal(GeneralText(value)), value)) << GeneralText(value);
    EXPECT_TRUE(SameValue(*ParseReal(CircuitFileNumberText(value)), value));
  }
}

// The fewest significant digits with which the C library's correctly rounded printf gives a
// text that reads back to `value`: the reference for ShortestRealText.
int FewestDigits(long double value) {
  // 21 digits are enough to tell any two 64-bit significands apart, so for a finite value the loop
  // returns by then. Going upwards makes the first hit the smallest count.
  for (int digits = 1; digits <= 21; ++digits) {
    char text[64];
    // The precision counts the digits after the point and "%Le" puts one before it, hence digits -
    // 1.
    std::snprintf(text, sizeof text, "%.*Le", digits - 1, value);
    if (SameValue(std::strtold(text, nullptr), value)) return digits;
  }
  // Reached for a NaN, which SameValue never finds equal to what was read back.
  return 0;
}

// The significant digits of a number's text: its digits before any exponent, without the
// zeros that lead or trail.
int SignificantDigits(const std::string& text) {
  std::string digits;
  // The exponent must go first: "1e-4000" would otherwise collect "14000" and count two digits
  // instead of one. Without an exponent the search gives npos and the whole text is kept.
  for (char c : text.substr(0, text.find_first_of("eE")))
    if (c >= '0' && c <= '9') digits += c;
  const std::size_t first = digits.find_first_not_of('0');
  // A text of zeros alone has no significant digit, and the subtraction below needs a valid
  // position.
  if (first == std::string::npos) return 0;
  // "0.45" collects "045", with the first nonzero digit at 1 and the last at 2, so the count is 2.
  // "100" counts 1, which matches the "1e+02" of FewestDigits.
  return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

struct ShortestRow {
  const char* name;
  friend void PrintTo(const ShortestRow& c, std::ostream* os) { *os << c.name; }
  long double value;
};

// No texts are listed, because the digit count to reach is worked out by FewestDigits. Short
// decimals, results of arithmetic such as the sweep value, a power of two and both ends of the
// range are covered.
const ShortestRow kShortestRows[] = {
    {"OneTenth", 0.1L},
    {"StartUpC", 0.37L},
    {"OneThird", 1.0L / 3.0L},
    {"SweepValue", 0.45L + 26.0L * (0.3L / 47.0L)},
    {"Hundred", 100.0L},
    {"TwoToThe64", 0x1p64L},
    {"NegativeSmall", -2.5e-7L},
    {"Huge", 1e4000L},
    {"Tiny", 1e-4000L},
    {"Largest", LDBL_MAX},
    {"SmallestSubnormal", kSmallestSubnormal},
};

class ShortestTextTest : public testing::TestWithParam<ShortestRow> {};

// Exact reading back alone would allow 21 digits each time, and a small count alone would allow a
// wrong number, so both are required. Neither the layout nor the choice among equally short digit
// strings is fixed here.
TEST_P(ShortestTextTest, ReadsBackExactlyWithTheFewestDigits) {
  const long double value = GetParam().value;
  const std::string text = ShortestRealText(value);
  const std::optional<long double> back = ParseReal(text);
  ASSERT_TRUE(back.has_value()) << text;
  EXPECT_TRUE(SameValue(*back, value)) << text;
  EXPECT_EQ(SignificantDigits(text), FewestDigits(value)) << text;
}

INSTANTIATE_TEST_SUITE_P(Values, ShortestTextTest, testing::ValuesIn(kShortestRows), test::RowName);

// Unlike GeneralText, the shortest text keeps the sign of zero, so "-0" reads back as negative
// zero. Infinities keep their sign as well.
TEST(ShortestTextSpecials, ZerosKeepTheirSignAndNonFiniteValuesAreNamed) {
  EXPECT_EQ(ShortestRealText(0.0L), "0");
  EXPECT_EQ(ShortestRealText(-0.0L), "-0");
  EXPECT_EQ(ShortestRealText(kInfinity), "inf");
  EXPECT_EQ(ShortestRealText(-kInfinity), "-inf");
  EXPECT_EQ(ShortestRealText(kNaN), "nan");
}

// A refused overflow or a flushed underflow inside the conversion must not look like a
// fault of the caller's next computation, and a fault already pending must stay pending.
TEST(NumberTextFloatFlags, ConversionsLeaveTheCallersFlagsAlone) {
  // The flags are sticky, so whatever earlier work in this thread raised must go before zero can
  // be expected.
  ClearFloatFlags();
  EXPECT_FALSE(ParseReal("1e5000").has_value());
  EXPECT_TRUE(ParseReal("1e-5000").has_value());
  EXPECT_EQ(GeneralText(LDBL_MAX), "1.18973149535723E4932");
  // A NaN gets the sign column but not the fixed width of 12, which is why it is checked here and
  // not in the table.
  EXPECT_EQ(ScientificText(kNaN), " NAN");
  EXPECT_EQ(PendingFloatFlags(), 0u);

  // volatile keeps the multiplication at run time; folded by the compiler, it would raise no flag
  // and leave nothing pending.
  volatile long double largest = LDBL_MAX;
  long double overflowed = largest * 2.0L;
  Settle(overflowed);
  // The second half proves something only if a fault is really pending, so the test stops here
  // without one.
  ASSERT_EQ(PendingFloatFlags(), kOverflowFlag);
  EXPECT_TRUE(ParseReal("0.37").has_value());
  EXPECT_EQ(CircuitFileNumberText(0.37L), " 3.70000000000000E-0001");
  EXPECT_EQ(PendingFloatFlags(), kOverflowFlag);
  // The overflow was raised on purpose and would otherwise stay pending for the next test in this
  // process.
  ClearFloatFlags();
}

}  // namespace
}  // namespace chua
