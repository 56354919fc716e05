#pragma once
// Messages: announces a server message record on the message bus by its `function_type`.

#include <optional>
#include <string_view>

#include "base/value.h"

class Messages {
public:
    // The bus name of a function type: 0 "server_msg_chat", 1 "server_msg_mail", 2
    // "server_msg_recharge", 3 "server_msg_guild", 4 "server_msg_newDay", 5 "server_msg_notice".
    static std::optional<std::string_view> messageName(const Value& functionType);
    // Posts the record under that name; another type posts nothing.
    void getMessage(const Value& record);
};
