// What the status line shows about the machine: the wall clock and the free memory.
// The widgets ask here rather than the platform, so that everything above the
// screen reaches the machine through this layer only.
#pragma once

#include <cstdint>

#include "platform/backend.h"

using LocalTime = platform::LocalTime;

// The local date and time now.
LocalTime localTimeNow();
// The bytes of memory still free for the program.
uint64_t freeMemoryBytes();
