#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace chua::fuzz {

// A property every input must keep; a broken one ends the run as a crash, so that libFuzzer
// keeps the input and CI fails.
inline void Require(bool holds, std::string_view property, std::string_view input = {}) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()),
               property.data());
  if (!input.empty()) {
    std::fputs("on the text: \"", stderr);
    for (unsigned char c : input) {
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
        std::fputc(c, stderr);
      else
        std::fprintf(stderr, "\\x%02X", c);
    }
    std::fputs("\"\n", stderr);
  }
  std::abort();
}

// The same 80-bit value, sign of zero included; the padding bytes do not count.
inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace chua::fuzz
