/*
 * Turns a record's function_type into a bus name and posts the whole record under it; a type that
 * is not integral or lies outside the table is dropped silently.
 */
#include "models/messages.h"

#include "utils/message.h"

std::optional<std::string_view> Messages::messageName(const Value& functionType) {
    // A name's position is its wire value, so new names go at the end.
    static constexpr std::string_view kNames[] = {"server_msg_chat",     "server_msg_mail",
                                                  "server_msg_recharge", "server_msg_guild",
                                                  "server_msg_newDay",   "server_msg_notice"};
    if (!functionType.isIntegral()) return std::nullopt;
    const int64_t type = functionType.asInt();
    if (type < 0 || type >= static_cast<int64_t>(std::size(kNames))) return std::nullopt;
    return kNames[type];
}

void Messages::getMessage(const Value& record) {
    if (auto name = messageName(record.get("function_type"))) message::postMessage(*name, record);
}
