#include "model/NumberText.h"

#include <locale.h>
#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace chua {

namespace {

// Keeps the caller's floating-point environment: the C library's conversions may raise the
// overflow or underflow flags, which a later fault check must not mistake for its own.
class FloatEnvironmentKept {
 public:
  FloatEnvironmentKept() { std::feholdexcept(&saved_); }
  ~FloatEnvironmentKept() { std::fesetenv(&saved_); }
  FloatEnvironmentKept(const FloatEnvironmentKept&) = delete;
  FloatEnvironmentKept& operator=(const FloatEnvironmentKept&) = delete;

 private:
  std::fenv_t saved_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::size_t SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// The "C" locale, so that the conversion reads '.' whatever the process's locale is.
locale_t ClassicLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

// |v| = 0.d1d2d3… × 10^exponent with d1 ≠ 0.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Every significant digit of a finite nonzero magnitude. A binary fraction with k places
// below the point has exactly k decimal places, and the C library prints them exactly.
Decimal ExactDecimal(long double magnitude) {
  int binaryExponent = 0;
  std::frexp(magnitude, &binaryExponent);
  // The 64-bit significand reaches 2^(binaryExponent − 64); subnormals lie within that too.
  const int places = binaryExponent >= 64 ? 0 : 64 - binaryExponent;
  const int length = std::snprintf(nullptr, 0, "%.*Lf", places, magnitude);
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*Lf", places, magnitude);

  // The printed decimal point follows the C locale, so it is found as the first non-digit.
  Decimal result;
  std::size_t integerDigits = std::string::npos;
  for (char c : text) {
    if (IsDigit(c))
      result.digits.push_back(c);
    else if (integerDigits == std::string::npos)
      integerDigits = result.digits.size();
  }
  if (integerDigits == std::string::npos) integerDigits = result.digits.size();
  const std::size_t leadingZeros = result.digits.find_first_not_of('0');
  result.digits.erase(0, leadingZeros);
  result.digits.erase(result.digits.find_last_not_of('0') + 1);
  result.exponent = static_cast<int>(integerDigits) - static_cast<int>(leadingZeros);
  return result;
}

// Exactly `count` digits: the first dropped digit rounds up from 5 (away from zero), and a
// carry out of the first digit gives 1000… with the exponent raised by one.
Decimal Rounded(Decimal d, std::size_t count) {
  const bool up = d.digits.size() > count && d.digits[count] >= '5';
  d.digits.resize(count, '0');
  if (up) {
    std::size_t i = count;
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits[0] = '1';
      ++d.exponent;
    } else {
      ++d.digits[i - 1];
    }
  }
  return d;
}

// The decimal form of a finite nonzero value rounded to `count` significant digits.
Decimal RoundedDecimal(long double value, std::size_t count) {
  return Rounded(ExactDecimal(std::fabs(value)), count);
}

// An exponent as a sign and exactly four digits; the 80-bit range needs no more.
std::string FourDigitExponent(int exponent) {
  std::string text = exponent < 0 ? "-0000" : "+0000";
  for (int rest = exponent < 0 ? -exponent : exponent, i = 4; rest > 0 && i > 0; rest /= 10, --i)
    text[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
  return text;
}

std::string NonFiniteText(char signColumn, long double value) {
  return std::string(1, signColumn) + (std::isnan(value) ? "NAN" : "INF");
}

// d1.d2…dn followed by "E" and the four-digit exponent; zero and non-finite values apart.
std::string ScientificLayout(char signColumn, long double value, std::size_t count) {
  if (!std::isfinite(value)) return NonFiniteText(signColumn, value);
  std::string digits(count, '0');
  int exponent = 0;
  if (value != 0.0L) {
    const Decimal d = RoundedDecimal(value, count);
    digits = d.digits;
    exponent = d.exponent - 1;
  }
  std::string text(1, signColumn);
  text += digits[0];
  text += '.';
  text.append(digits, 1);
  text += 'E';
  text += FourDigitExponent(exponent);
  return text;
}

}  // namespace

std::optional<long double> ParseReal(std::string_view text, char separator) {
  std::size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;

  const std::size_t integerBegin = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::string_view integerDigits = text.substr(integerBegin, i - integerBegin);
  std::string_view fractionDigits;
  if (i < text.size() && (text[i] == '.' || text[i] == separator)) {
    const std::size_t fractionBegin = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fractionDigits = text.substr(fractionBegin, i - fractionBegin);
  }
  std::string_view exponent;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    const std::size_t exponentBegin = ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsBegin = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digitsBegin) return std::nullopt;
    exponent = text.substr(exponentBegin, i - exponentBegin);
  }
  if (i != text.size()) return std::nullopt;

  const long double zero = negative ? -0.0L : 0.0L;
  if (integerDigits.empty() && fractionDigits.empty()) return zero;

  // The validated parts in the one form the C library reads the same everywhere; it rounds
  // correctly for any number of digits and any exponent.
  std::string canonical = "0";
  canonical += integerDigits;
  canonical += '.';
  canonical += fractionDigits;
  if (!exponent.empty()) {
    canonical += 'e';
    canonical += exponent;
  }
  FloatEnvironmentKept environment;
  const long double magnitude = strtold_l(canonical.c_str(), nullptr, ClassicLocale());
  if (std::isinf(magnitude)) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t i = SkipBlanks(text);
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return std::nullopt;
    std::uint32_t pattern = 0;
    for (; i < text.size(); ++i) {
      const int digit = HexDigitValue(text[i]);
      if (digit < 0 || pattern > 0x0FFFFFFFu) return std::nullopt;
      pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(pattern);
  }

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  // Accumulated as a magnitude, whose limit is one larger on the negative side.
  const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
  std::uint32_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    const auto digit = static_cast<std::uint32_t>(text[i] - '0');
    if (magnitude > (limit - digit) / 10u) return std::nullopt;
    magnitude = magnitude * 10u + digit;
  }
  return negative ? static_cast<std::int32_t>(0u - magnitude)
                  : static_cast<std::int32_t>(magnitude);
}

std::string GeneralText(long double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return "INF";
  if (value == 0.0L) return "0";

  FloatEnvironmentKept environment;
  Decimal d = RoundedDecimal(value, 15);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  const int x = d.exponent;
  const auto n = static_cast<int>(d.digits.size());

  std::string text = value < 0.0L ? "-" : "";
  if (x >= -3 && x <= 15) {
    if (x <= 0) {
      text += '0';
      text += separator;
      text.append(static_cast<std::size_t>(-x), '0');
      text += d.digits;
    } else {
      text.append(d.digits, 0, static_cast<std::size_t>(x));
      if (n < x) text.append(static_cast<std::size_t>(x - n), '0');
      if (n > x) {
        text += separator;
        text.append(d.digits, static_cast<std::size_t>(x));
      }
    }
  } else {
    text += d.digits[0];
    if (n > 1) {
      text += separator;
      text.append(d.digits, 1);
    }
    text += 'E';
    text += std::to_string(x - 1);
  }
  return text;
}

std::string ShortestRealText(long double value) {
  FloatEnvironmentKept environment;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string IntegerText(std::int32_t value) { return std::to_string(value); }

std::string ScientificText(long double value) {
  FloatEnvironmentKept environment;
  return ScientificLayout(value < 0.0L ? '-' : ' ', value, 4);
}

std::string CircuitFileNumberText(long double value) {
  FloatEnvironmentKept environment;
  return ScientificLayout(std::signbit(value) ? '-' : ' ', value, 15);
}

}  // namespace chua
