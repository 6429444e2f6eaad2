// The headless machine (25 rows, a colour adapter, no mouse) with a fresh folder of the
// temporary folder (TMPDIR) as the current one, for the benchmarks that read and
// write files; the folder goes, and the folder before it is current again, when it
// does.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "platform/headless_backend.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"

class HeadlessScratch {
  public:
    HeadlessScratch() {
        platform::setBackend(&machine);
        screen::initScreen();
        screen::resetKeyReader();
        std::random_device random;
        dir_ =
            std::filesystem::temp_directory_path() / ("morvante-bench-" + std::to_string(random()));
        std::filesystem::create_directory(dir_);
        std::filesystem::current_path(dir_);
    }
    ~HeadlessScratch() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
        platform::setBackend(nullptr);
    }
    HeadlessScratch(const HeadlessScratch&) = delete;
    HeadlessScratch& operator=(const HeadlessScratch&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    platform::HeadlessBackend machine{25, true, false};

  private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    std::filesystem::path dir_;
};
