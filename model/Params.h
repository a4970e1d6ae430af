#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "model/CircuitParams.h"

namespace chua {

// The fifteen values of CircuitParams, one enumerator each, named as the members.
enum class Param { L, C, R, m1, m2, E1, F, w, iL0, vC0, vmax, imax, ciclos, pontos, pct };

// A value's name (as --set and `info` write it) and its member.
struct ParamInfo {
  Param id;
  std::string_view name;
  long double CircuitParams::*member;
};

// Every value once, in the enumerators' order (which is the order `info` lists them); a
// consumer that needs another order keeps its own list of Param.
inline constexpr ParamInfo kParams[] = {
    {Param::L, "L", &CircuitParams::L},
    {Param::C, "C", &CircuitParams::C},
    {Param::R, "R", &CircuitParams::R},
    {Param::m1, "m1", &CircuitParams::m1},
    {Param::m2, "m2", &CircuitParams::m2},
    {Param::E1, "E1", &CircuitParams::E1},
    {Param::F, "F", &CircuitParams::F},
    {Param::w, "w", &CircuitParams::w},
    {Param::iL0, "iL0", &CircuitParams::iL0},
    {Param::vC0, "vC0", &CircuitParams::vC0},
    {Param::vmax, "vmax", &CircuitParams::vmax},
    {Param::imax, "imax", &CircuitParams::imax},
    {Param::ciclos, "ciclos", &CircuitParams::ciclos},
    {Param::pontos, "pontos", &CircuitParams::pontos},
    {Param::pct, "pct", &CircuitParams::pct},
};
inline constexpr std::size_t kParamCount = std::size(kParams);

constexpr const ParamInfo& ParamOf(Param id) { return kParams[static_cast<std::size_t>(id)]; }

constexpr bool ParamsInEnumeratorOrder() {
  for (std::size_t i = 0; i < kParamCount; ++i)
    if (static_cast<std::size_t>(kParams[i].id) != i) return false;
  return true;
}
static_assert(ParamsInEnumeratorOrder(), "kParams is indexed by Param");

// The value named `name` exactly (case counts), or none.
std::optional<Param> ParamNamed(std::string_view name);

inline long double& ValueOf(CircuitParams& p, Param id) { return p.*ParamOf(id).member; }
inline long double ValueOf(const CircuitParams& p, Param id) { return p.*ParamOf(id).member; }

}  // namespace chua
