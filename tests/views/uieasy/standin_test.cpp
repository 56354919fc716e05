#include "views/uieasy/standin.h"

#include <gtest/gtest.h>

#include <vector>

#include "utils/message.h"

namespace {

TEST(UieasyStandIn, TheNoticeIsPostedWithItsText) {
    message::init();
    std::vector<Value> posted;
    int target = 0;
    message::regMessage("paomadeng_refresh", &target,
                        [&](int&, std::string_view, Args args) { posted.push_back(args[0]); });
    uieasy::showPaoMaDengNotice("dragon");
    message::init();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], Value("dragon"));
}

}  // namespace
