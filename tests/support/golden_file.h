#pragma once
// A text held to its golden file under tests/fixtures/: on a mismatch the text is written under
// the test build (build/test/goldens/<folder>/) for diffing and the case fails naming both;
// GAME_UPDATE_GOLDENS=1 writes the golden instead. A missing golden fails the same way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file.h"

namespace test {

inline void expectGolden(std::string_view folder, std::string_view name, const std::string& text) {
    const std::string file = std::string(name) + ".json";
    const std::string golden =
        std::string(GAME_FIXTURES_DIR) + "/" + std::string(folder) + "/" + file;
    if (const char* update = std::getenv("GAME_UPDATE_GOLDENS"); update && *update == '1') {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(writeFileAtomic(golden, text).ok()) << golden;
        return;
    }
    auto expected = readWholeFile(golden);
    if (expected && *expected == text) return;
    const std::string dir = std::string(GAME_BINARY_DIR) + "/goldens/" + std::string(folder);
    std::filesystem::create_directories(dir);
    (void)writeFileAtomic(dir + "/" + file, text);
    ADD_FAILURE() << (expected ? "the text differs from " : "there is no golden ") << golden
                  << "; it is in " << dir << "/" << file;
}

}  // namespace test
