#pragma once
// BattleModule: a part of the battle view that the engine's notifications reach by module name
// ("stage", "objmanager", "flyobjmanager", "mainarea", "skillinfo", "settings", or an append
// panel such as "yjdx_panel"). A module answers the methods it has; a method it lacks gives
// nothing, and the notification is ignored.

#include <optional>
#include <string_view>

#include "base/value.h"

namespace battleview {

class BattleModule {
public:
    virtual ~BattleModule() = default;
    // The result of the module's operation of that name, or nothing when it has none.
    virtual std::optional<Value> notify(std::string_view method, Args args) {
        (void)method;
        (void)args;
        return std::nullopt;
    }
};

// The argument at i, nil past the end.
inline const Value& argAt(Args args, size_t i) {
    static const Value none;
    return i < args.size() ? args[i] : none;
}

}  // namespace battleview
