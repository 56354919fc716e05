#pragma once
// A fresh folder for one test case: CTest runs every case as its own process, in parallel, and
// every binary once more whole (cmake/GameTargets.cmake), with GAME_CASE_ROOT naming a root of its
// own for that run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

inline std::filesystem::path caseFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "_" + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const char* root = std::getenv("GAME_CASE_ROOT");
    auto dir = (root && *root ? std::filesystem::path(root)
                              : std::filesystem::path(GAME_BINARY_DIR) / "tmp") /
               name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace test
