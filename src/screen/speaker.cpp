#include "screen/speaker.h"

#include "platform/backend.h"

void speakerSound(int hz) {
    platform::backend().sound(hz);
}

void speakerOff() {
    platform::backend().noSound();
}

void delayMilliseconds(int ms) {
    platform::backend().delay(ms);
}
