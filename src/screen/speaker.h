// The PC speaker and the clock's delay, as the tune player sounds a tune: the
// player sits above the screen, and only the screen reaches the machine.
#pragma once

namespace screen {

// Starts a tone of hz; it sounds until the next tone or speakerOff.
void speakerSound(int hz);
void speakerOff();
// Waits ms milliseconds; the screen is shown first, since the user looks at it meanwhile.
void delayMilliseconds(int ms);

}  // namespace screen
