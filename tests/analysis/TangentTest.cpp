#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "model/Method.h"
#include "model/Sampler.h"

namespace chua {
namespace {

// The map of `periods` source periods from the circuit's initial state, by one method's sampler,
// with its tangent when asked.
CircuitState Map(const CircuitParams& p, Method method, int periods, Tangent* J) {
  const std::unique_ptr<Sampler> sampler = MethodOf(method).sampler(p, 0.0L);
  CircuitState s = sampler->Next();
  long double trace = 0;
  for (int i = 0; i < periods; ++i) s = J ? sampler->Next(*J, trace) : sampler->Next();
  return s;
}

struct TangentRow {
  const char* name;
  friend void PrintTo(const TangentRow& r, std::ostream* os) { *os << r.name; }
  Method method;
  CircuitParams p;
};

// Started off the break point, on the chaotic attractor's scale, over three periods and many
// crossings of the break points.
constexpr TangentRow kRows[] = {
    {"Euler", Method::euler, {.iL0 = 0.3L, .vC0 = 1.7L, .pontos = 2001}},
    {"Trapezoid", Method::trapezoid, {.iL0 = 0.3L, .vC0 = 1.7L}},
    {"Exact", Method::exact, {.iL0 = 0.3L, .vC0 = 1.7L}},
};

class SamplerTangent : public testing::TestWithParam<TangentRow> {};

// The tangent is the derivative of the sampler's own map: central differences of the map
// agree with its columns.
TEST_P(SamplerTangent, IsTheDerivativeOfTheMap) {
  const TangentRow& row = GetParam();
  Tangent J;
  Map(row.p, row.method, 3, &J);
  const long double h = 1e-7L;
  for (int column = 0; column < 2; ++column) {
    CircuitParams up = row.p, down = row.p;
    (column == 0 ? up.iL0 : up.vC0) += h;
    (column == 0 ? down.iL0 : down.vC0) -= h;
    const CircuitState a = Map(up, row.method, 3, nullptr);
    const CircuitState b = Map(down, row.method, 3, nullptr);
    const long double diL = (a.iL - b.iL) / (2 * h), dvC = (a.vC - b.vC) / (2 * h);
    const long double scale = std::hypot(J.m[0][column], J.m[1][column]);
    EXPECT_NEAR(J.m[0][column], diL, 1e-5L * scale) << "column " << column;
    EXPECT_NEAR(J.m[1][column], dvC, 1e-5L * scale) << "column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SamplerTangent, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chua
