/*
 * Feeds records to getMessage and checks under which bus name each one is posted, using a listener
 * that logs name and text in order of arrival.
 */
#include "models/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/message.h"

namespace {

TEST(Messages, TheFunctionTypePicksTheBusName) {
    message::init();
    struct Listener {
        std::vector<std::string> got;
    } listener;
    const char* names[] = {"server_msg_chat",  "server_msg_mail",   "server_msg_recharge",
                           "server_msg_guild", "server_msg_newDay", "server_msg_notice"};
    for (const char* n : names) {
        message::regMessage(n, &listener, [](Listener& l, std::string_view name, Args args) {
            l.got.push_back(std::string(name) + ":" + args[0].getString("text"));
        });
    }
    Messages messages;
    // Types 4, 0 and 5 give one line each, in this order. 6, -1 and the record without a type
    // below must reach none of the names, so a fallback to chat would show as an extra line.
    for (int type : {4, 0, 5, 6, -1})
        messages.getMessage(makeMap({{"function_type", type}, {"text", std::to_string(type)}}));
    messages.getMessage(makeMap({{"text", "none"}}));
    EXPECT_EQ(listener.got, (std::vector<std::string>{"server_msg_newDay:4", "server_msg_chat:0",
                                                      "server_msg_notice:5"}));
    message::unRegTargetMessages(&listener);
}

}  // namespace
