#pragma once
// Where screenshot tests leave their pictures for a person to look at: $RAZORLINE_SCREENSHOT_DIR when set,
// otherwise a folder under the test framework's temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

// The path for the picture `name`.png; the folder exists on return.
inline std::filesystem::path ScreenshotFile(const std::string& name) {
    const char* dir = std::getenv("RAZORLINE_SCREENSHOT_DIR");
    std::filesystem::path folder =
        dir ? std::filesystem::path(dir) : std::filesystem::path(::testing::TempDir()) / "razorline-screens";
    std::filesystem::create_directories(folder);
    return folder / (name + ".png");
}

}  // namespace test
