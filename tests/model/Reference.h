/*
 * Loads the reference data that the model tests compare against: sampled rows of a run from a CSV
 * file, and named values and element bytes from a text file. Both readers find their file through
 * DataPath. The run reader parses its numbers at once, while the info reader keeps item values as
 * text for the caller to hand to ParseExact. A file that cannot be opened yields an empty result,
 * not an error, so callers must check for rows or use a lookup that fails.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/CircuitParams.h"

namespace chua::test {

// 21 significant digits recover the exact 80-bit value.
inline long double ParseExact(const std::string& text) {
  return std::strtold(text.c_str(), nullptr);
}

inline std::string DataPath(const std::string& name) {
  return std::string(CHUA_TEST_DATA_DIR) + "/" + name;
}

struct ReferenceRow {
  std::uint64_t step = 0;
  CircuitState state;
};

// The rows of a `step,t,iL,vC,vin` file.
inline std::vector<ReferenceRow> ReadReferenceRun(const std::string& name) {
  std::ifstream in(DataPath(name));
  std::string line;
  // Drops the header line, on which std::stoull would throw.
  std::getline(in, line);
  std::vector<ReferenceRow> rows;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string step, t, iL, vC, vin;
    std::getline(fields, step, ',');
    std::getline(fields, t, ',');
    std::getline(fields, iL, ',');
    std::getline(fields, vC, ',');
    std::getline(fields, vin, ',');
    rows.push_back(
        {std::stoull(step), {ParseExact(t), ParseExact(iL), ParseExact(vC), ParseExact(vin)}});
  }
  return rows;
}

// The `NAME VALUE` items of info-default.txt, and the `PIECE ELEMENT b0 … b5 VALUE` lines
// keyed as "PIECE ELEMENT" with their bytes.
struct ReferenceInfo {
  std::map<std::string, std::string> items;
  std::map<std::string, std::vector<unsigned>> bytes;
};

inline ReferenceInfo ReadReferenceInfo() {
  std::ifstream in(DataPath("info-default.txt"));
  ReferenceInfo info;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Two words make an item, nine a piece line. Lines of any other length are ignored.
    if (w.size() == 2) {
      info.items[w[0]] = w[1];
    } else if (w.size() == 9) {
      std::vector<unsigned> b;
      // Words 2 to 7 are the bytes in hexadecimal, b0 first; word 8, the value, is dropped.
      for (int i = 2; i < 8; ++i) b.push_back(std::stoul(w[i], nullptr, 16));
      info.bytes[w[0] + " " + w[1]] = b;
    }
  }
  return info;
}

}  // namespace chua::test
