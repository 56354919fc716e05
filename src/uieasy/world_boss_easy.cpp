#include "uieasy/world_boss_easy.h"

#include "uieasy/screen_host.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "world_boss_easy";
// The timed events of serverExInfo; entry 1 is the world boss event.
constexpr int64_t kTimedEventsRecord = 11;
constexpr int64_t kWorldBossEntry = 1;
constexpr int64_t kBossCardSlot = 4;

// The row of that key; rows the server sent without their own id are keyed by position.
Value bossRow(const Value& rows, const Value& key) {
    const ::Table* t = rows.tablePtr();
    if (!t || key.isNil()) return Value();
    if (Value row = t->get(key); row.isTable()) return row;
    Value found;
    t->forEach([&](const Value&, const Value& row) {
        if (found.isNil() && row.isTable() && row.get("id") == key) found = row;
    });
    return found;
}

}  // namespace

std::optional<int64_t> WBGetCurrBossId() {
    const ScreenHost& host = screenHost();
    if (!host.serverExInfo || !host.serverTsv) return std::nullopt;
    const Value event = host.serverExInfo(kTimedEventsRecord).get(kWorldBossEntry);
    if (!event.isTable()) return std::nullopt;
    const Value nextId = event.get("nextId");
    const Value key = nextId.isNil() ? event.get("id") : nextId;
    const Value row = bossRow(host.serverTsv("worldBoss"), key);
    const Value card = row.isTable() ? row.get(kBossCardSlot) : Value();
    if (!card.isNumber()) return std::nullopt;
    return card.toInt();
}

void addWorldBossEasy(Table& table) {
    table.setFunction(kModule, "WBGetCurrBossId", [](Args) {
        const std::optional<int64_t> id = WBGetCurrBossId();
        return id ? Value(*id) : Value();
    });
}

}  // namespace uieasy
