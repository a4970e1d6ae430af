#pragma once

namespace chua {

// MPFR keeps caches for each thread (constants, a pool of integers for its series) that only
// mpfr_free_cache2 gives back. A model function that calls MPFR calls this first, so that a
// thread that used it, a plot window's worker or a parallel item, releases them when it ends.
void ReleaseMpfrCachesWhenThreadEnds();

}  // namespace chua
