// Version texts: which is newer, and which texts may enter an address.

#include "base/version_text.h"

#include <gtest/gtest.h>

namespace {

struct NewerCase {
    const char* a;
    const char* b;
    bool newer;
};

TEST(VersionText, NewerComparesUpToFourComponentsAsNumbers) {
    const NewerCase cases[] = {
        {"1.0.10", "1.0.9", true},
        {"1.0.9", "1.0.10", false},
        {"1.2.0.1", "1.2", false},
        {"1.2", "1.2.0.1", false},
        {"1.0.0", "1.0.0", false},
        {"2", "1.9.9", true},
        // A fifth component is never compared.
        {"1.0.0.0.9", "1.0.0.0.1", false},
        {"1.0.0.1.0", "1.0.0.0.9", true},
        // A component that is no number passes on to the next.
        {"1.x.2", "1.5.1", true},
        {"", "1.0", false},
    };
    for (const NewerCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(isVersionNewer(c.a, c.b), c.newer);
    }
}

TEST(VersionText, OnlyDigitsWithUpToFourComponentsAreAVersionText) {
    for (const char* good : {"1", "1.0.2", "1.2.3.4", "0.0", "123456789"})
        EXPECT_TRUE(isVersionText(good)) << good;
    for (const char* bad : {"", ".", "1.", ".1", "1..2", "1.2.3.4.5", "1.0/../x", "1.0.2 ", "-1",
                            "1e3", "1234567890", "1.0%2F"})
        EXPECT_FALSE(isVersionText(bad)) << bad;
}

}  // namespace
