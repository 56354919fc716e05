#pragma once
// The testserver's VXSign checks done with the client's own signing, so that a test server
// refuses exactly the openings and posts that the game server would refuse.

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/value.h"
#include "net/encrpyt.h"
#include "test_server.h"

namespace test {

// A WebSocket opening: VXSign over the decoded query fields the client signs.
inline bool checkQuerySign(const testserver::QueryFields& fields, std::string_view salt) {
    auto sign = fields.find("VXSign");
    if (sign == fields.end()) return false;
    Ref<Table> record = Table::make();
    for (const char* name : {"VXAccountId", "VXAccountSign", "VXServerId", "VXTimeStamp",
                             "reconnectPlayerId", "reconnectSign"}) {
        if (auto it = fields.find(name); it != fields.end()) record->set(name, it->second);
    }
    return encrpyt::signMD5(Value(record), salt) == sign->second;
}

// A post: VXSign over the body without VXSign.
inline bool checkBodySign(const Value& body, std::string_view salt) {
    if (!body.isTable() || !body.get("VXSign").isString()) return false;
    Value unsigned_ = body.deepCopy();
    std::string sign = body.getString("VXSign");
    unsigned_.set("VXSign", Value());
    try {
        return encrpyt::signMD5(unsigned_, salt) == sign;
    } catch (const ValueKindError&) {
        return false;  // a member without a signed form
    }
}

}  // namespace test
