// A scratch tree that is drive D:, with the host root as C:, for the tests of the
// DOS file services.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/dos_files.h"
#include "scoped_env.h"
#include "scratch_directory.h"

namespace fs = std::filesystem;

inline fs::perms permsOf(const fs::path& p) {
    return fs::status(p).permissions();
}

// The working directory is put back afterwards. The state folder is the tree's
// state/morvante.
class DosFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("dosfiles");
        root = scratch_->path();
        platform::setDriveMap({{'C', "/"}, {'D', root.string()}});
        state_.emplace("XDG_STATE_HOME", (root / "state").string());
    }
    void TearDown() override {
        state_.reset();
        scratch_.reset();
        platform::resetDriveMap();
    }
    fs::path file(const std::string& rel, const std::string& bytes = "x") {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        writeBytes(p, bytes);
        return p;
    }
    fs::path dir(const std::string& rel) {
        fs::create_directories(root / rel);
        return root / rel;
    }
    // Files left in a directory, dot-files (temporary files) included.
    std::vector<std::string> namesIn(const fs::path& d) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(d)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root;

  private:
    std::optional<ScratchDirectory> scratch_;
    std::optional<ScopedEnv> state_;
};
