/*
 * Checks that the tables of parameters and methods agree with the structs and functions they
 * describe, and that running a method through its table entry equals calling it directly.
 * Parameters are looked up by name and changed through their id, with the whole struct compared
 * before and after. The run tests collect every delivered state, compare them bit for bit, and
 * then check that faults and stop requests pass through RunMethod.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Euler.h"
#include "model/FloatError.h"
#include "model/Method.h"
#include "model/Params.h"
#include "model/Trapezoid.h"

namespace chua {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(ParamTable, EveryValueOnceUnderItsMemberName) {
  std::set<std::string> names;
  for (const ParamInfo& info : kParams) {
    names.insert(std::string(info.name));
    EXPECT_EQ(ParamNamed(info.name), info.id) << info.name;
    // The member is the one the name says: changing it through the table changes that one only.
    CircuitParams p;
    // An untouched copy to compare with: after one write through the table, exactly one member may
    // differ. A row that points at another's member still changes one, so the named accesses
    // further down check a few by hand.
    const CircuitParams before;
    ValueOf(p, info.id) = -123.0L;
    // The comparison below covers 10 bytes, the size of the 80-bit value; the rest of a long
    // double is padding with no defined content.
    int changed = 0;
    for (const ParamInfo& other : kParams)
      if (std::memcmp(&(p.*other.member), &(before.*other.member), 10) != 0) ++changed;
    EXPECT_EQ(changed, 1) << info.name;
  }
  EXPECT_EQ(names.size(), 15u);
  // Ties the table to the struct: a member added without a row makes the struct larger than 15
  // values and fails here.
  EXPECT_EQ(sizeof(CircuitParams), 15 * sizeof(long double));
  CircuitParams p;
  ValueOf(p, Param::vC0) = 0.25L;
  ValueOf(p, Param::pct) = 7.0L;
  EXPECT_EQ(p.vC0, 0.25L);
  EXPECT_EQ(p.pct, 7.0L);
  EXPECT_EQ(ParamOf(Param::ciclos).name, "ciclos");
}

// Names must match whole and in case; nothing is trimmed or completed.
TEST(ParamTable, OnlyExactNamesAreFound) {
  for (const char* name : {"", "l", "Vmax", "iL(0)", "pontos ", " L", "ciclo", "E"})
    EXPECT_EQ(ParamNamed(name), std::nullopt) << '"' << name << '"';
}

TEST(MethodTable, NamesPointsAndPlotAreas) {
  EXPECT_EQ(MethodNamed("euler"), Method::euler);
  EXPECT_EQ(MethodNamed("trapezoid"), Method::trapezoid);
  for (const char* name : {"", "Euler", "trapezio", "euler "})
    EXPECT_EQ(MethodNamed(name), std::nullopt) << '"' << name << '"';
  // Two different counts, so that a mix-up of the two members would show.
  CircuitParams p;
  p.pontos = 11.0L;
  p.pct = 22.0L;
  EXPECT_EQ(PointsPerCycle(p, Method::euler), 11.0L);
  EXPECT_EQ(PointsPerCycle(p, Method::trapezoid), 22.0L);
  EXPECT_EQ(MethodOf(Method::euler).plotWidth, 358);
  EXPECT_EQ(MethodOf(Method::euler).plotHeight, 326);
  EXPECT_EQ(MethodOf(Method::trapezoid).plotWidth, 359);
  EXPECT_EQ(MethodOf(Method::trapezoid).plotHeight, 327);
}

// A new row cannot silently share another's colour, caption, window or names.
TEST(MethodTable, EveryRowHasItsOwnNamesColourAndPlace) {
  // A set drops duplicates, so each one reaches kMethodCount only if no two rows share that
  // property.
  std::set<std::string> names, titles, objects, boxes;
  std::set<std::uint32_t> colours;
  std::set<std::pair<int, int>> places;
  for (const MethodInfo& m : kMethods) {
    names.insert(std::string(m.name));
    titles.insert(std::string(m.title));
    objects.insert(std::string(m.window.objectName));
    boxes.insert(std::string(m.window.boxName));
    colours.insert(m.colour);
    places.insert({m.window.x, m.window.y});
    EXPECT_EQ(std::string(m.pointsName), m.points == &CircuitParams::pct ? "pct" : "pontos")
        << m.name;
  }
  for (std::size_t size :
       {names.size(), titles.size(), objects.size(), boxes.size(), colours.size(), places.size()})
    EXPECT_EQ(size, kMethodCount);
  EXPECT_EQ(MethodOf(Method::euler).window.boxName, "PBplot");
  EXPECT_EQ(MethodOf(Method::trapezoid).window.boxName, "PBPlott");
}

// Compares the bits of each value without its padding, so 0.0 and -0.0 count as different.
bool SameBits(const CircuitState& a, const CircuitState& b) {
  const long double x[4] = {a.t, a.iL, a.vC, a.vin};
  const long double y[4] = {b.t, b.iL, b.vC, b.vin};
  for (int i = 0; i < 4; ++i)
    if (std::memcmp(&x[i], &y[i], 10) != 0) return false;
  return true;
}

// A chosen method's run is that method's own run, state for state.
TEST(RunMethod, DeliversTheMethodsOwnStates) {
  CircuitParams p;
  // Two cycles keep the stored runs short.
  p.ciclos = 2.0L;
  std::vector<CircuitState> direct[2], chosen[2];
  auto into = [](std::vector<CircuitState>& v) {
    return [&v](const CircuitState& s) { v.push_back(s); };
  };
  EulerRun(p, MakeTimeBase(p, p.pontos), into(direct[0]));
  TrapezoidRun(p, MakeTimeBase(p, p.pct), into(direct[1]));
  for (Method m : {Method::euler, Method::trapezoid}) {
    // Used as an index into both arrays, so the enumerators must follow the order of the direct
    // runs: euler 0, trapezoid 1.
    const int i = static_cast<int>(m);
    EXPECT_EQ(RunMethod(m, p, MethodTimeBase(p, m), into(chosen[i])), RunEnd::finished);
    ASSERT_EQ(chosen[i].size(), direct[i].size());
    for (std::size_t k = 0; k < direct[i].size(); ++k)
      ASSERT_TRUE(SameBits(chosen[i][k], direct[i][k])) << MethodOf(m).name << " state " << k;
  }
}

// A zero L must raise the same message for both methods, through the default-control overload.
TEST(RunMethod, FaultsAndStopsComeThroughAsFromTheMethod) {
  CircuitParams p;
  p.L = 0.0L;
  for (Method m : {Method::euler, Method::trapezoid})
    EXPECT_THAT([&] { RunMethod(m, p, MethodTimeBase(p, m), [](const CircuitState&) {}); },
                ThrowsMessage<FloatError>(StrEq("Floating point division by zero")))
        << MethodOf(m).name;

  const CircuitParams q;
  StopFlag stop;
  // Requested before the run begins, yet the flag takes effect only after kStepsPerCheck + 1
  // states have been delivered.
  stop.Request();
  for (Method m : {Method::euler, Method::trapezoid}) {
    std::size_t delivered = 0;
    EXPECT_EQ(RunMethod(m, q, MethodTimeBase(q, m), RunControl{&stop, nullptr},
                        [&](const CircuitState&) { ++delivered; }),
              RunEnd::stopped);
    EXPECT_EQ(delivered, kStepsPerCheck + 1) << MethodOf(m).name;
  }
}

}  // namespace
}  // namespace chua
