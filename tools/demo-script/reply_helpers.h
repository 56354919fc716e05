#pragma once
// Small makers shared by the demo's reply files: an accepted reply with its data or its merge, a
// refusal, a reply given only to a request with the fields, and a record of a parent made when it
// is missing.

#include "base/value.h"

namespace demo {

inline Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

// An accepted reply whose data is the merge into the player's records.
inline Value okStore(const Value& autoStore) {
    return ok(makeMap({{"autoStore", autoStore}}));
}

// The reply, given only to a request whose fields match.
inline Value when(const Value& fields, const Value& reply) {
    Value r = reply.deepCopy();
    r.set("when", fields);
    return r;
}

inline Value refused(const char* why) {
    return makeMap({{"code", 5}, {"message", why}});
}

inline Value tableOf(const Value& parent, const char* key) {
    Value t = parent.get(key);
    if (!t.isTable()) {
        t = makeTable();
        parent.set(key, t);
    }
    return t;
}

}  // namespace demo
