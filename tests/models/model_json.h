#pragma once
// JSON fixtures for the model tests: keys that read as numbers become numbers, as the server
// link hands merged data over.

#include <gtest/gtest.h>

#include <string_view>

#include "base/json.h"
#include "utils/foo/func.h"

namespace test {

inline Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? keyToNumber(*v) : Value();
}

}  // namespace test

#define EXPECT_VALUE(actual, expectedJson)                                                   \
    do {                                                                                     \
        Value a_ = (actual);                                                                 \
        EXPECT_TRUE(deepEquals(a_, ::test::json(expectedJson))) << "got " << jsonEncode(a_); \
    } while (0)
