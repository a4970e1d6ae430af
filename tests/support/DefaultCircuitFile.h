#pragma once

namespace chua::test {

// The 250 bytes that "Salvar" writes for the start-up values.
inline constexpr char kDefaultCircuitFile[] =
    " 1.00000000000000E+0000\r\n"
    " 3.70000000000000E-0001\r\n"
    " 1.85000000000000E+0000\r\n"
    " 7.00000000000000E-0001\r\n"
    " 4.00000000000000E-0001\r\n"
    " 1.00000000000000E+0000\r\n"
    " 6.00000000000000E-0001\r\n"
    " 0.00000000000000E+0000\r\n"
    " 1.00000000000000E+0000\r\n"
    " 1.10000000000000E+0000\r\n";

}  // namespace chua::test
