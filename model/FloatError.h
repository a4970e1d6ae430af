#pragma once

#include <stdexcept>

namespace chua {

// The arithmetic faults that end a computation; underflow and inexact results are not faults.
enum class FloatFault { invalid, divisionByZero, overflow };

// An arithmetic fault, carrying the exact text the user sees.
class FloatError : public std::runtime_error {
 public:
  explicit FloatError(FloatFault fault);
  FloatFault fault() const { return fault_; }

 private:
  FloatFault fault_;
};

// A run set-up that is refused before anything is computed or drawn (a run that could
// never end); the message is the user's Portuguese text.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The x87 status word's sticky fault bits. All 80-bit arithmetic runs on the x87 unit, so
// its status word alone records the faults of the computation.
inline constexpr unsigned kInvalidFlag = 0x01;
inline constexpr unsigned kDivisionByZeroFlag = 0x04;
inline constexpr unsigned kOverflowFlag = 0x08;
inline constexpr unsigned kFaultFlags = kInvalidFlag | kDivisionByZeroFlag | kOverflowFlag;

inline void ClearFloatFlags() { asm volatile("fnclex"); }

inline unsigned PendingFloatFlags() {
  unsigned short status;
  asm volatile("fnstsw %0" : "=am"(status));
  return status & kFaultFlags;
}

// Makes the compiler finish computing `value` before any later flag test.
template <class T>
inline void Settle(T& value) {
  asm volatile("" : "+m"(value));
}

// Throws the fault that came first among `flags` and clears the flags. Within one chain of
// dependent operations an invalid operation can only follow an overflow or a division by
// zero (their infinity feeds it), never precede one (a NaN raises nothing more).
[[noreturn]] void ThrowFloatError(unsigned flags);

// Throws when a fault is pending.
inline void CheckFloatFlags() {
  if (unsigned flags = PendingFloatFlags()) [[unlikely]]
    ThrowFloatError(flags);
}

// `value` once its computation is known to be free of faults.
inline long double Checked(long double value) {
  Settle(value);
  CheckFloatFlags();
  return value;
}

}  // namespace chua
