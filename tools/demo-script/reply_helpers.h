#pragma once
// Small makers shared by the demo's reply files: an accepted reply with its data, a refusal, and
// a record of a parent made when it is missing.

#include "base/value.h"

namespace demo {

inline Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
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
