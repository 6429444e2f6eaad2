// What the status line shows about the machine: the wall clock and the free memory.
// The widgets ask here rather than the platform: everything above the screen
// reaches the machine (the backend) through this layer only, as it reaches the
// keyboard and mouse through key_reader.h, the user's screen and a child program
// through user_screen.h and the speaker through speaker.h.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace screen {

using LocalTime = platform::LocalTime;

// The local date and time now.
LocalTime localTimeNow();
// The bytes of memory still free for the program.
uint64_t freeMemoryBytes();

}  // namespace screen
