#pragma once
// A fresh folder for one test case: CTest runs every case as its own process, in parallel.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test {

inline std::filesystem::path caseFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "_" + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::path(GAME_BINARY_DIR) / "tmp" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace test
