#pragma once
// What a screen that started a battle hears when it ends: "onDungeonEnd" and "onDungeonAbort",
// each recorded as "name arg arg ...", while the recorder lives.

#include <string>
#include <string_view>
#include <vector>

#include "utils/message.h"

namespace test {

struct PostedMessages {
    std::vector<std::string> lines;
    PostedMessages() {
        for (std::string_view name : {"onDungeonEnd", "onDungeonAbort"})
            message::regMessage(name, this, [](PostedMessages& self, std::string_view n, Args a) {
                std::string line(n);
                for (const Value& v : a)
                    line += " " + v.describe();
                self.lines.push_back(line);
            });
    }
    ~PostedMessages() { message::unRegTargetMessages(this); }
    PostedMessages(const PostedMessages&) = delete;
    PostedMessages& operator=(const PostedMessages&) = delete;
};

}  // namespace test
