// Sleeps that wake at their time. Linux lets a sleeping thread wake up to
// 50 µs late by default (its timer slack), which is more than half a byte's
// time at 115200 baud: a thread that paces bytes as a wire would asks for
// the finest slack there is. Elsewhere nothing changes.
#pragma once

namespace platform {

// For the calling thread.
void UseFineSleeps();

}  // namespace platform
