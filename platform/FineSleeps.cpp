/*
 * Sets the calling thread's timer slack to one nanosecond; zero would restore the default.
 */
#include "FineSleeps.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace platform {

void UseFineSleeps() {
#ifdef __linux__
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

}  // namespace platform
