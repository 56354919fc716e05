/*
 * Holds the one installed ScreenHost and reads through it, answering nil, 0 or, for viewBuilt,
 * true when the member is empty.
 */
#include "uieasy/screen_host.h"

namespace uieasy {

namespace {

ScreenHost& slot() {
    static ScreenHost h;
    return h;
}

}  // namespace

// Replaces the whole host; members left empty in the new one become absent.
void setScreenHost(ScreenHost host) {
    slot() = std::move(host);
}

const ScreenHost& screenHost() {
    return slot();
}

Value hostPlayer() {
    return slot().player ? slot().player() : Value();
}

Value hostModule(int64_t id) {
    return slot().modulesRecord ? slot().modulesRecord(id) : Value();
}

double hostItemCount(const Value& itemId) {
    return slot().itemCount ? slot().itemCount(itemId) : 0;
}

bool hostInGuild() {
    const Value id = hostPlayer().get("guildId");
    // 0 is tested apart because a number 0 can count as truthy.
    return id.truthy() && !(id.isNumber() && id.asNumber() == 0);
}

bool hostViewBuilt(std::string_view name, std::string_view control) {
    return !slot().viewBuilt || slot().viewBuilt(name, control);
}

}  // namespace uieasy
