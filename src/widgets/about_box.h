// The About box of the main menu: name, version and credits, closed by any key.
#pragma once

namespace widgets {

void showAbout();

}  // namespace widgets
