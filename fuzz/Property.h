#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// A command line from a fuzz input: the input's parts between NUL bytes (which no real
// argument can hold), at most 64 of them.
inline std::vector<std::string> ArgumentsOf(std::string_view bytes) {
  std::vector<std::string> args;
  if (bytes.empty()) return args;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = bytes.find('\0', begin);
    args.emplace_back(bytes.substr(begin, end - begin));
    if (end == std::string_view::npos || args.size() >= 64) break;
    begin = end + 1;
  }
  return args;
}

}  // namespace chua::fuzz
