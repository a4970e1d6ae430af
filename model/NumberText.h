#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace chua {

// The text-to-number and number-to-text conversions shared by the numeric fields, the plot
// listing, the circuit file and chua-sim. None of them depends on the C locale, and none
// leaves a floating-point fault flag behind for the caller's next check.

// A real number: leading blanks, an optional sign, digits, an optional point with digits, an
// optional exponent with at least one digit, nothing after. Digits are optional on both sides
// of the point, so ".", "-." and "e5" are zero. The point is '.' or `separator`. The result
// is the 80-bit value nearest to the decimal number, with the sign kept on a zero; a text
// beyond the 80-bit range is refused, one below it gives a zero of its sign.
std::optional<long double> ParseReal(std::string_view text, char separator = '.');

// A 32-bit integer: leading blanks, then either "$" and at most eight significant
// hexadecimal digits read as a bit pattern ("$FFFFFFFF" is -1), or an optional sign and
// decimal digits within the 32-bit range. A sign cannot precede "$".
std::optional<std::int32_t> ParseInteger(std::string_view text);

// At most 15 significant digits, fixed notation from 0.0001 to just below 10^15 and
// scientific ("1E15", "-1.5E-7") beyond; zero of either sign gives "0", infinities "INF" and
// NaNs "NAN", without a sign.
std::string GeneralText(long double value, char separator = '.');

// The shortest text that ParseReal reads back to exactly `value`, with '.' as the point:
// "0.1", "0.6122448979591836735", "1e-4000"; a zero keeps its sign ("-0"); infinities give
// "inf" or "-inf" and NaNs "nan" (texts ParseReal refuses).
std::string ShortestRealText(long double value);

// Decimal digits with a leading "-" when negative.
std::string IntegerText(std::int32_t value);

// Twelve characters such as " 5.712E+0002": sign or blank, four significant digits, a signed
// four-digit exponent; zero gives " 0.000E+0000". A non-finite value gives its sign or a
// blank followed by "INF" or "NAN".
std::string ScientificText(long double value);

// Twenty-three characters such as " 3.70000000000000E-0001": "-" when the sign bit is set
// (negative zero too) or a blank, 15 significant digits, a signed four-digit exponent. A
// non-finite value gives the sign column followed by "INF" or "NAN".
std::string CircuitFileNumberText(long double value);

}  // namespace chua
