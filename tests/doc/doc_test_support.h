// A headless machine with a fresh directory of its own as the current one, for tests
// that read and write files. Everything the doc subsystem keeps is reset around it.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "doc/doc_globals.h"
#include "doc/edit_file.h"
#include "doc/file_table.h"
#include "file_bytes.h"
#include "headless_fixture.h"
#include "platform/dos_files.h"
#include "scoped_env.h"
#include "scratch_directory.h"

namespace fs = std::filesystem;

namespace doc {

class DocTest : public HeadlessTest {
  protected:
    DocTest() : dir(scratch.path()) {
        fs::current_path(dir);
        platform::setDriveMap({{'C', "/"}});
        noBackups = 0;
        anyFileSaved = 0;
    }
    ~DocTest() override {
        releaseFileTable();
        noBackups = 0;
        anyFileSaved = 0;
        platform::resetDriveMap();
    }

    // An entry named as fillEntry would name it, not loaded yet.
    static std::unique_ptr<EditFile> entryFor(const std::string& dosName) {
        auto file = std::make_unique<EditFile>();
        std::snprintf(file->fileName, sizeof file->fileName, "%s", dosName.c_str());
        return file;
    }

    // Loads a file of the directory with the given bytes; the test fails if it does not load.
    std::unique_ptr<EditFile> loaded(const std::string& dosName, std::string_view bytes) {
        writeBytes(dir / dosName, bytes);
        auto file = entryFor(dosName);
        EXPECT_EQ(file->loadLines(), 1) << dosName;
        return file;
    }

    // What the line edit does; the file is modified.
    static void replaceLine(EditFile& file, int32_t index, std::string_view text) {
        ASSERT_TRUE(file.replace(index, text));
    }

    static std::vector<std::string> linesOf(const EditFile& file) {
        const auto all = file.lines().all();
        return std::vector<std::string>(all.begin(), all.end());
    }

    ScratchDirectory scratch{"morvante-doc"};
    fs::path dir;
    // The state folder's parent: copies kept while a file is written in place.
    ScratchDirectory stateHome{"morvante-state"};
    ScopedEnv stateVariable{"XDG_STATE_HOME", stateHome.path().string()};
};

}  // namespace doc
