#pragma once
// Cases that test a developer aid need the developer build (the CMake option
// GAME_DEVELOPER_BUILD), the only one the aids are compiled into; in a release build they skip
// themselves.

#include <gtest/gtest.h>

namespace test {

#ifdef GAME_DEVELOPER_BUILD
inline constexpr bool kDeveloperBuild = true;
#else
inline constexpr bool kDeveloperBuild = false;
#endif

}  // namespace test

// First in a case: skips it unless the developer aids are compiled in.
#define SKIP_WITHOUT_DEVELOPER_BUILD()                                             \
    do {                                                                           \
        if (!::test::kDeveloperBuild)                                              \
            GTEST_SKIP() << "needs the developer build (GAME_DEVELOPER_BUILD=ON)"; \
    } while (0)
