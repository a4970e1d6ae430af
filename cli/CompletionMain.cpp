// Writes chua-sim's bash completion, as packaging/chua-sim.bash holds it, on standard output.
#include <cstdio>

#include "cli/CommandTable.h"

int main() { return std::fputs(chua::cli::BashCompletion().c_str(), stdout) < 0 ? 1 : 0; }
