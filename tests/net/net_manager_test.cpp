#include "net/net_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/json.h"

namespace {

TEST(NetManagerTag, ReadsTheFirstTagMemberOfTheRawText) {
    struct Case {
        const char* text;
        std::optional<int64_t> tag;
    };
    const Case cases[] = {
        {R"({"requestTag":12,"code":0})", 12},
        {"{ \"requestTag\" \t:\n 65536 }", 65536},
        {R"({"code":0,"data":{}})", std::nullopt},
        // A quoted value is no run of letters and digits; the next member that fits counts.
        {R"({"data":{"requestTag":"5"},"requestTag":9})", 9},
        {R"({"requestTag":abc})", std::nullopt},
        // Inside a text the quotes are escaped, so a chat line cannot pass for a tag.
        {R"({"content":"\"requestTag\":4","code":0})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NetManager::readRequestTag(c.text), c.tag);
    }
}

TEST(NetManagerEncode, KeepsSlashesAndBackslashesOfTexts) {
    const std::string content = R"(see http://a/b and a\/b)";
    Value record = makeMap({{"action", "chat/sendChat"}, {"content", content}});
    std::string text = NetManager::encodeRequest(record);
    EXPECT_NE(text.find("http://a/b"), std::string::npos) << text;
    auto back = jsonDecode(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->getString("content"), content);
}

}  // namespace
