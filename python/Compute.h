#pragma once

#include <pybind11/pybind11.h>

#include <functional>

#include "model/RunControl.h"

namespace chua::python {

// Runs `work` on a thread of its own with the GIL released. Meanwhile the calling thread looks
// every 50 ms for a signal (Ctrl-C: Python's handlers run and raise KeyboardInterrupt) and
// hands `progress` (None, or a callable taking done and total) the work's progress; an
// exception there requests the work's stop flag, and is raised once the work has ended at its
// next clean boundary. An exception of the work itself is rethrown as it was.
void Compute(const pybind11::object& progress, const std::function<void(const RunControl&)>& work);

}  // namespace chua::python
