#pragma once
// A test fixture that loads the shipped design tables into `tsv` for each case and empties the
// store afterwards, with short accessors for the rows the cases read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(r.ok()) << r.error().message;
    }
    void TearDown() override { tsv::clear(); }

    static Value table(const char* name) { return tsv::common(name); }
    static Value row(const char* name, const Value& key) { return tsv::commonRow(name, key); }
};

// Failure lines of a content check, joined for one assertion message.
inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}
