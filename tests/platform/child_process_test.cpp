#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// The child's shell answers with the bits of its own ignored-signal mask: 1 SIGINT,
// 2 SIGQUIT, 4 SIGXFSZ, 8 SIGPIPE.
const std::string kIgnoredSignals =
    "m=0x$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status); "
    "exit $(( (m >> 1 & 1) | (m >> 2 & 1) << 1 | (m >> 24 & 1) << 2 | (m >> 12 & 1) << 3 ))";

TEST(ChildProcess, StartsWithTheDefaultSignalDispositions) {
    // What the editor has in force while a child runs: a size limit or a closed pipe
    // must fail its own writes, and Ctrl-C is the child's alone.
    struct sigaction ignore = {}, oldXfsz = {}, oldPipe = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &oldXfsz);
    sigaction(SIGPIPE, &ignore, &oldPipe);
    const int ignored = runProgram("/bin/sh", {"-c", kIgnoredSignals});
    sigaction(SIGXFSZ, &oldXfsz, nullptr);
    sigaction(SIGPIPE, &oldPipe, nullptr);
    EXPECT_EQ(ignored, 0) << "1 SIGINT, 2 SIGQUIT, 4 SIGXFSZ, 8 SIGPIPE stayed ignored";
}

TEST(ChildProcess, StatusOfTheChild) {
    EXPECT_EQ(runProgram("/bin/sh", {"-c", "exit 7"}), 7);
    EXPECT_EQ(runProgram("/bin/sh", {"-c", "kill -KILL $$"}), 128 + SIGKILL);
    EXPECT_EQ(runProgram("/nonexistent/program", {}), -1);
}

}  // namespace
}  // namespace platform
