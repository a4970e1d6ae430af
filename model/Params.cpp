/*
 * Finds a value's id by a linear search of kParams.
 */
#include "model/Params.h"

namespace chua {

std::optional<Param> ParamNamed(std::string_view name) {
  for (const ParamInfo& info : kParams)
    if (info.name == name) return info.id;
  return std::nullopt;
}

}  // namespace chua
