/*
 * Checks which picture names are accepted: a kept name comes back unchanged with the extension
 * added, and a refused one gives an empty optional.
 */
#include "config/server_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ServerPicture, ConfinedToTheResourceRoot) {
    const struct {
        // A std::string with an explicit length keeps all 7 characters of the name holding a zero
        // byte, where a plain literal would end at that byte.
        std::string name;
        bool kept;
    } cases[] = {
        {"res/img/daditu/1", true},
        {"common_icon/weizhi_avatar", true},
        {"res/a..b/c", true},
        {"res/time:12", true},  // a colon after the first folder names no scheme
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"res/../../secret", false},
        {std::string("res/a\0b", 7), false},
        {"http://example.com/a", false},
        {"file:res/a", false},
        {"C:/windows/a", false},
        {"svn+ssh:x", false},
        {"data:image/png;base64,AAAA", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = config::serverPicture(c.name, ".astc");
        EXPECT_EQ(got.has_value(), c.kept);
        if (got) {
            EXPECT_EQ(*got, c.name + ".astc");
        }
    }
}

}  // namespace
