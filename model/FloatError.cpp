/*
 * Turns fault flags into a FloatError with fixed text, and swaps set-up refusals from Portuguese
 * to English by substring search.
 */
#include "model/FloatError.h"

namespace chua {
namespace {

const char* MessageOf(FloatFault fault) {
  switch (fault) {
    case FloatFault::invalid: return "Invalid floating point operation";
    case FloatFault::divisionByZero: return "Floating point division by zero";
    case FloatFault::overflow: return "Floating point overflow";
  }
  return "Invalid floating point operation";
}

constexpr SetupText kSetupTexts[] = {kNeverEnds, kTooStiff, kJumpingDiode};

}  // namespace

std::string CommandLineText(std::string_view message) {
  std::string text(message);
  for (const SetupText& t : kSetupTexts) {
    const std::string_view portuguese = t.portuguese;
    // Replaces the first occurrence only; a message holding none of the texts passes unchanged.
    if (const auto at = text.find(portuguese); at != std::string::npos)
      text.replace(at, portuguese.size(), t.english);
  }
  return text;
}

FloatError::FloatError(FloatFault fault) : std::runtime_error(MessageOf(fault)), fault_(fault) {}

void ThrowFloatError(unsigned flags) {
  // `flags` is a copy, so clearing first loses nothing and leaves no stale fault for the next
  // check.
  ClearFloatFlags();
  // Flags 0x09, overflow with invalid, report overflow.
  if (flags & kOverflowFlag) throw FloatError(FloatFault::overflow);
  if (flags & kDivisionByZeroFlag) throw FloatError(FloatFault::divisionByZero);
  throw FloatError(FloatFault::invalid);
}

}  // namespace chua
