#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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

// A set-up refusal's text, in the windows' Portuguese and in the command line's English.
struct SetupText {
  const char* portuguese;
  const char* english;
};

inline constexpr SetupText kNeverEnds{
    "O passo de tempo dt não avança o tempo até o fim da simulação: a simulação nunca "
    "terminaria (verifique w, Ciclos e Pontos/ciclo)",
    "the time step dt does not carry the time to the end of the run: the run would never end "
    "(check w, ciclos and pontos or pct)"};
inline constexpr SetupText kTooStiff{
    "O circuito tem constantes de tempo curtas demais diante do período da fonte: a solução "
    "exata precisaria de mais de 67 milhões de passos por período",
    "the circuit's time constants are too short for the source's period: the exact solution "
    "would need more than 67 million steps per period"};
inline constexpr SetupText kJumpingDiode{
    "Com E1 negativo e m1 diferente de m2 a característica do diodo salta em v = 0: a solução "
    "exata não se aplica",
    "with E1 negative and m1 different from m2 the diode's characteristic jumps at v = 0: the "
    "exact solution does not apply"};

// A run set-up that is refused before anything is computed or drawn (a run that could
// never end, a circuit the exact solution cannot follow); what() is the Portuguese text.
class SetupError : public std::runtime_error {
 public:
  explicit SetupError(const SetupText& text) : std::runtime_error(text.portuguese) {}
};

// The command line's text of a message: a set-up refusal's Portuguese text, wherever it
// stands in the message (after "F=0.5: ", say), becomes its English one; the rest stays.
std::string CommandLineText(std::string_view message);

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
