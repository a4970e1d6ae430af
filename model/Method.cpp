/*
 * Finds a method's id by comparing names along kMethods, case included.
 */
#include "model/Method.h"

namespace chua {

std::optional<Method> MethodNamed(std::string_view name) {
  for (const MethodInfo& info : kMethods)
    if (info.name == name) return info.id;
  return std::nullopt;
}

}  // namespace chua
