// Plays the tune of a SoundOf line of T-MAIL.CTL on the PC speaker, so that the
// user hears a line as soon as it has been edited.
#pragma once

#include <string>

namespace editor {

// Plays `text` when it is a SoundOf line (the first six characters compared without
// regard to case), and returns when the tune is over with the speaker off. Any
// other line plays nothing. No key is read meanwhile, except that Esc typed during
// the tune ends it (and is used up).
void playSoundOf(const std::string& text);

}  // namespace editor
