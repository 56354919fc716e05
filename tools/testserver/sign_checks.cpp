/*
 * Recomputes a request's VXSign with the client's signing code and compares it with the one that
 * was sent. Both checks are plugged into Options as callbacks and get the salt with each call.
 */
#include "sign_checks.h"

#include <string>

#include "net/encrpyt.h"

namespace testserver {

bool checkQuerySign(const QueryFields& fields, std::string_view salt) {
    auto sign = fields.find("VXSign");
    if (sign == fields.end()) return false;
    Ref<Table> record = Table::make();
    for (const char* name : {"VXAccountId", "VXAccountSign", "VXServerId", "VXTimeStamp",
                             "reconnectPlayerId", "reconnectSign"}) {
        // A field the query lacks is left out of the signed record, not set to an empty text.
        if (auto it = fields.find(name); it != fields.end()) record->set(name, it->second);
    }
    return encrpyt::signMD5(Value(record), salt) == sign->second;
}

bool checkBodySign(const Value& body, std::string_view salt) {
    if (!body.isTable() || !body.get("VXSign").isString()) return false;
    // A deep copy, so that taking VXSign out leaves the caller's body as it came.
    Value unsigned_ = body.deepCopy();
    std::string sign = body.getString("VXSign");
    unsigned_.set("VXSign", Value());
    try {
        return encrpyt::signMD5(unsigned_, salt) == sign;
    } catch (const ValueKindError&) {
        return false;  // a member without a signed form
    }
}

void plugSignChecks(Options& options) {
    options.querySignCheck = checkQuerySign;
    options.bodySignCheck = checkBodySign;
}

}  // namespace testserver
