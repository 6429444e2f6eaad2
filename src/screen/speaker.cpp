/*
 * Forwards tone, silence and delay requests straight to the platform backend.
 */
#include "screen/speaker.h"

#include "platform/backend.h"

namespace screen {

void speakerSound(int hz) {
    platform::backend().sound(hz);
}

void speakerOff() {
    platform::backend().noSound();
}

void delayMilliseconds(int ms) {
    platform::backend().delay(ms);
}

}  // namespace screen
