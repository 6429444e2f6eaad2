// F1 help: a framed window with the page of the current help context, closed by
// any key or click. Bound to F1 at start-up, so it runs inside any key wait.
#pragma once

namespace widgets {

void showHelp();

}  // namespace widgets
