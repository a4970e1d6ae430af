/*
 * Copies text byte by byte, replacing only bytes below 0x20 and 0x7F.
 */
#include "io/Quoted.h"

namespace chua {

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    // Unsigned, or UTF-8 bytes from 0x80 up could compare below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace chua
