// The number parsers of the fields, the circuit file and chua-sim, against an MPFR reading of
// the same text and against the program's own number texts.
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/Property.h"
#include "io/RunCsv.h"
#include "model/NumberText.h"

namespace chua::fuzz {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsFrom(std::string_view text, std::size_t i) {
  std::size_t n = 0;
  while (i + n < text.size() && IsDigit(text[i + n])) ++n;
  return n;
}

// The syntax of a real as the user documentation states it: blanks, an optional sign, digits,
// an optional point with digits, an optional exponent with at least one digit. `digits`
// tells whether the significand has any digit (else the value is a zero of its sign).
struct RealSyntax {
  bool valid = false;
  bool digits = false;
  bool negative = false;
  std::string_view number;  // the text after the blanks
};

RealSyntax ReadRealSyntax(std::string_view text, char separator) {
  RealSyntax s;
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return s;
  s.number = text.substr(i);
  if (text[i] == '+' || text[i] == '-') s.negative = text[i++] == '-';
  if (i == text.size()) return s;
  std::size_t n = DigitsFrom(text, i);
  s.digits = n > 0;
  i += n;
  if (i < text.size() && (text[i] == '.' || text[i] == separator)) {
    n = DigitsFrom(text, ++i);
    s.digits = s.digits || n > 0;
    i += n;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    n = DigitsFrom(text, i);
    if (n == 0) return s;
    i += n;
  }
  s.valid = i == text.size();
  return s;
}

// The 80-bit value nearest to the decimal text (with '.' as its point), subnormals included,
// by MPFR at the format's precision and exponent range; nothing when it overflows.
std::optional<long double> MpfrNearest(std::string text) {
  const mpfr_exp_t emin = mpfr_get_emin();
  const mpfr_exp_t emax = mpfr_get_emax();
  mpfr_set_emin(LDBL_MIN_EXP - LDBL_MANT_DIG + 1);
  mpfr_set_emax(LDBL_MAX_EXP);
  mpfr_t x;
  mpfr_init2(x, LDBL_MANT_DIG);
  char* end = nullptr;
  int ternary = mpfr_strtofr(x, text.c_str(), &end, 10, MPFR_RNDN);
  Require(end == text.c_str() + text.size(), "MPFR reads the whole valid text", text);
  ternary = mpfr_check_range(x, ternary, MPFR_RNDN);
  mpfr_subnormalize(x, ternary, MPFR_RNDN);
  std::optional<long double> value;
  if (!mpfr_inf_p(x)) value = mpfr_get_ld(x, MPFR_RNDN);
  mpfr_clear(x);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return value;
}

// The significand in the form MPFR reads: digits on both sides of the point.
std::string ForMpfr(std::string_view number, char separator) {
  std::string text;
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    const bool point = c == '.' || c == separator;
    const bool before = i == 0 || !IsDigit(number[i - 1]);
    const bool after = i + 1 < number.size() && IsDigit(number[i + 1]);
    if (point && before) text += '0';
    text += point ? '.' : c;
    if (point && !after) text += '0';
  }
  return text;
}

// The value of a valid text whose exponent has more than seven significant digits: given
// fewer than a million digits, a zero of its sign below the range and nothing above it.
// MPFR is not asked: it wraps such an exponent past the range of `long` (1e-9223372036854775807
// with a leading zero in the significand reads as infinity).
std::optional<std::optional<long double>> BeyondAnyExponent(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  if (e == std::string_view::npos) return std::nullopt;
  std::string_view exponent = number.substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
  const std::size_t first = exponent.find_first_not_of('0');
  if (first == std::string_view::npos || exponent.size() - first <= 7) return std::nullopt;
  const std::string_view significand = number.substr(0, e);
  const long double zero = significand.find('-') != std::string_view::npos ? -0.0L : 0.0L;
  if (negative || significand.find_first_of("123456789") == std::string_view::npos)
    return std::optional<long double>(zero);
  return std::optional<long double>();
}

void CheckReal(std::string_view text, char separator) {
  const std::optional<long double> parsed = ParseReal(text, separator);
  const RealSyntax syntax = ReadRealSyntax(text, separator);
  // Without digits the value is a zero of its sign; beyond the range the text is refused.
  std::optional<long double> expected;
  if (syntax.valid) {
    if (!syntax.digits)
      expected = syntax.negative ? -0.0L : 0.0L;
    else if (const auto beyond = BeyondAnyExponent(syntax.number))
      expected = *beyond;
    else
      expected = MpfrNearest(ForMpfr(syntax.number, separator));
  }
  Require(parsed.has_value() == expected.has_value(),
          "ParseReal accepts exactly the documented syntax within the 80-bit range", text);
  if (!parsed) return;
  const long double v = *parsed;
  Require(std::isfinite(v), "an accepted real is finite", text);
  Require(SameBits(v, *expected), "ParseReal gives the 80-bit value nearest to the text", text);

  // Printed back by the program's own texts, the value reads back: exactly from the
  // 21-digit text of the CSV, and to a fixed point from the 15-digit texts.
  const std::string exact = ValueText(v);
  const std::optional<long double> reread = ParseReal(exact);
  Require(reread && SameBits(*reread, v), "the 21-digit text reads back to the same value", exact);
  for (char point : {'.', ','}) {
    const std::string general = GeneralText(v, point);
    const std::optional<long double> g = ParseReal(general, point);
    Require(g && GeneralText(*g, point) == general, "GeneralText reads back to the same text",
            general);
  }
  const std::string fileText = CircuitFileNumberText(v);
  const std::optional<long double> f = ParseReal(fileText);
  Require(f && CircuitFileNumberText(*f) == fileText && std::signbit(*f) == std::signbit(v),
          "the circuit file's number text reads back to the same text", fileText);
}

// The decimal and "$" hexadecimal syntax of a 32-bit integer, checked digit by digit.
std::optional<std::int32_t> ReferenceInteger(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  if (text[i] == '$') {
    const std::string_view hex = text.substr(i + 1);
    if (hex.empty() || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
      return std::nullopt;
    const std::string_view significant =
        hex.substr(std::min(hex.find_first_not_of('0'), hex.size()));
    if (significant.size() > 8) return std::nullopt;
    std::uint32_t pattern =
        significant.empty() ? 0 : std::stoul(std::string(significant), nullptr, 16);
    return static_cast<std::int32_t>(pattern);
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  const std::string_view digits = text.substr(i);
  if (digits.empty() || DigitsFrom(digits, 0) != digits.size()) return std::nullopt;
  const std::string_view significant =
      digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  if (significant.size() > 10) return std::nullopt;
  const long long magnitude = significant.empty() ? 0 : std::stoll(std::string(significant));
  const long long value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void CheckInteger(std::string_view text) {
  const std::optional<std::int32_t> parsed = ParseInteger(text);
  Require(parsed == ReferenceInteger(text), "ParseInteger reads the documented syntax", text);
  if (!parsed) return;
  const std::string printed = IntegerText(*parsed);
  Require(ParseInteger(printed) == parsed, "an accepted integer prints back to itself", printed);
}

}  // namespace
}  // namespace chua::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Far longer than any field or file token; the exponent rule above needs fewer digits.
  if (size > 100000) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  chua::fuzz::CheckReal(text, '.');
  chua::fuzz::CheckReal(text, ',');
  chua::fuzz::CheckInteger(text);
  return 0;
}
