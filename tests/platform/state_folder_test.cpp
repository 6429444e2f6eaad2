/*
 * Tests where stateFolderPath and stateFolder place the program's state folder, that stateFolder
 * makes it owner-only, and that stateFolder refuses anything other than the user's own folder at
 * that name. Each case points XDG_STATE_HOME and HOME into the fixture's scratch root through
 * ScopedEnv. A refusal shows as an empty string with errno set.
 */
#include "platform/state_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "dos_files_fixture.h"
#include "scoped_env.h"
#include "test_case.h"

using namespace platform;

namespace {

struct Where {
    const char* xdg;   // XDG_STATE_HOME, relative to the scratch root when it has no "/"
    const char* home;  // HOME under the scratch root
    const char* folder;
};

TEST_F(DosFilesTest, TheStateFolderFollowsXdgStateHomeElseHome) {
    // An empty or unset XDG_STATE_HOME falls back to HOME. A trailing slash on either variable is
    // not doubled in the result, as the second and last cases show.
    const Where cases[] = {
        {"/xdg/state", "/home", "/xdg/state/morvante"},
        {"/xdg/state/", "/home", "/xdg/state/morvante"},
        {nullptr, "/home", "/home/.local/state/morvante"},
        {"", "/home", "/home/.local/state/morvante"},
        {"relative/state", "/home/", "/home/.local/state/morvante"},  // ignored: not absolute
    };
    for (const Where& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // An absolute value is moved under the scratch root, so "/xdg/state" becomes root plus
        // "/xdg/state". A relative one is passed unchanged, so the code can be seen to ignore it.
        std::string xdg = c.xdg && c.xdg[0] == '/' ? root.string() + c.xdg : c.xdg ? c.xdg : "";
        ScopedEnv x("XDG_STATE_HOME", c.xdg ? xdg.c_str() : nullptr);
        ScopedEnv h("HOME", root.string() + c.home);
        const std::string want = root.string() + c.folder;
        EXPECT_EQ(stateFolderPath(), want);
        EXPECT_EQ(stateFolder(), want);
        EXPECT_TRUE(fs::is_directory(want));
    }
}

TEST_F(DosFilesTest, TheStateFolderIsMadeForItsOwnerOnly) {
    ScopedEnv x("XDG_STATE_HOME", nullptr);
    ScopedEnv h("HOME", root.string());
    // With umask 022 a plain mkdir would leave 0755, so a result of 0700 shows the mode is set by
    // stateFolder itself.
    const mode_t old = umask(022);
    const std::string folder = stateFolder();
    // The umask is restored before any assertion can end the test.
    umask(old);
    ASSERT_EQ(folder, root.string() + "/.local/state/morvante");
    EXPECT_EQ(permsOf(folder), fs::perms(0700));
    // A folder of the user's own that is already there is taken as it is.
    fs::permissions(folder, fs::perms(0750));
    EXPECT_EQ(stateFolder(), folder);
    EXPECT_EQ(permsOf(folder), fs::perms(0750));
}

// What may stand at the folder's name instead of the user's own folder: each is
// refused, and nothing is made or changed through it.
struct InTheWay {
    const char* what;
    std::function<void(const fs::path& state, const fs::path& elsewhere)> plant;
    int error;
};

TEST_F(DosFilesTest, TheStateFolderIsNeverALinkAFileOrAnotherUsersFolder) {
    const InTheWay cases[] = {
        {"a link to a folder",
         [](const fs::path& s, const fs::path& e) { fs::create_symlink(e, s / "morvante"); },
         ELOOP},
        {"a dangling link",
         [](const fs::path& s, const fs::path& e) {
             fs::create_symlink(e / "missing", s / "morvante");
         },
         ELOOP},
        {"a file", [](const fs::path& s, const fs::path&) { writeBytes(s / "morvante", "x"); },
         ENOTDIR},
        {"another user's folder",
         [](const fs::path& s, const fs::path&) {
             fs::create_directory(s / "morvante");
             if (chown((s / "morvante").c_str(), 65534, 65534) != 0) GTEST_SKIP();
         },
         EPERM},
    };
    for (const InTheWay& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "state");
        fs::remove_all(root / "elsewhere");
        const fs::path state = dir("state");
        const fs::path elsewhere = dir("elsewhere");
        // A known mode here lets the check below catch any change made through a planted link.
        fs::permissions(elsewhere, fs::perms(0755));
        c.plant(state, elsewhere);
        ScopedEnv x("XDG_STATE_HOME", state.string());
        // Cleared so that a stale errno cannot pass the check against c.error.
        errno = 0;
        EXPECT_EQ(stateFolder(), "");
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(permsOf(elsewhere), fs::perms(0755));
        EXPECT_TRUE(fs::is_empty(elsewhere));
        EXPECT_FALSE(fs::exists(elsewhere / "missing"));
    }
}

}  // namespace
