/*
 * Reads the local time and free memory from the platform backend.
 */
#include "screen/system_status.h"

namespace screen {

LocalTime localTimeNow() {
    return platform::backend().localTime();
}

uint64_t freeMemoryBytes() {
    return platform::backend().freeMemory();
}

}  // namespace screen
