#include "model/MpfrThreadCache.h"

#include <mpfr.h>

namespace chua {
namespace {

struct MpfrCacheRelease {
  ~MpfrCacheRelease() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

}  // namespace

void ReleaseMpfrCachesWhenThreadEnds() {
  // Built once per thread on the first call; destroyed when the thread ends.
  static thread_local const MpfrCacheRelease release;
  (void)release;
}

}  // namespace chua
