#pragma once

#include <memory>
#include <type_traits>

#include "model/CircuitParams.h"

namespace chua {

// A reference to any callable taking `const CircuitState&`, called through one indirect call,
// so that a run compiled once serves every consumer. It does not own the callable, which must
// outlive it.
class StateSink {
 public:
  template <class Consumer>
  requires(!std::is_same_v<std::remove_cv_t<Consumer>, StateSink>)
      StateSink(Consumer& consumer)  // NOLINT: converts implicitly, as a function reference would
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(consumer)))),
        call_([](void* object, const CircuitState& s) { (*static_cast<Consumer*>(object))(s); }) {}

  void operator()(const CircuitState& s) const { call_(object_, s); }

 private:
  void* object_;
  void (*call_)(void* object, const CircuitState& s);
};

}  // namespace chua
