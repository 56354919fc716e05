/*
 * Turns treasure entries into the decisions the suit screen draws and acts on. A hero's worn list
 * is first keyed by position, and that index then feeds the slot states, the before and after
 * comparison and the one-click choice, which must skip filled positions. Entries are read by
 * number: 1 is the strengthen level, 2 the treasure id, 3 the wearer and 5 the gem list. Positions
 * start at 1, so array access subtracts one. No function keeps state between calls.
 */
#include "views/city/suit_gem/suit_rules.h"

#include <cmath>

#include "base/value_order.h"
#include "config/tsv.h"

namespace suit {

namespace {

// The range check here lets the rest rely on index keys from 1 to kPositions; a position of 0 or 5
// gives nothing, just as a missing one does.
std::optional<int64_t> positionOf(const Value& row) {
    const Value p = row.get("position");
    if (!p.isNumber()) return std::nullopt;
    const int64_t pos = p.toInt(0);
    if (pos < 1 || pos > kPositions) return std::nullopt;
    return pos;
}

}  // namespace

WornIndex indexByPosition(const std::vector<uieasy::TreasureEntry>& worn) {
    WornIndex out;
    for (const uieasy::TreasureEntry& e : worn) {
        const Value treasureId = e.data.get(2);
        if (treasureId.isNil()) continue;
        // A later entry of the same position replaces an earlier one, so the index holds at most
        // one treasure per position.
        if (std::optional<int64_t> pos = positionOf(tsv::commonRow("treasure", treasureId)))
            out[*pos] = e;
    }
    return out;
}

std::vector<uieasy::TreasureEntry> wornInPositionOrder(const WornIndex& index) {
    std::vector<uieasy::TreasureEntry> out;
    for (const auto& [pos, entry] : index)
        out.push_back(entry);
    return out;
}

// Positions 1 and 2 before and 2 and 3 now give {1: 0, 3: 1}; position 2 is left out.
std::map<int64_t, int> changeMap(const WornIndex& before, const WornIndex& now) {
    std::map<int64_t, int> out;
    for (int64_t pos = 1; pos <= kPositions; ++pos) {
        const bool was = before.contains(pos);
        const bool is = now.contains(pos);
        if (was && !is) out[pos] = 0;
        if (!was && is) out[pos] = 1;
    }
    return out;
}

Value firstGem(const Value& entry) {
    const Table* gems = entry.get(5).tablePtr();
    if (!gems || gems->length() == 0) return Value();
    return gems->get(Value(int64_t{1}));
}

CentreStates centreStates(const WornIndex& worn, bool gemsOpen) {
    CentreStates out;
    for (int64_t pos = 1; pos <= kPositions; ++pos) {
        auto it = worn.find(pos);
        Status& slot = out.slots[pos - 1];
        Status& socket = out.sockets[pos - 1];
        if (it != worn.end()) {
            slot = Status::Have;
            // A gem already in the socket counts before the feature check, so it shows as Have
            // even while gems are closed.
            if (!firstGem(it->second.data).isNil())
                socket = Status::Have;
            else
                socket = gemsOpen ? Status::CanAdd : Status::GemUnOpen;
        } else {
            slot = Status::CanAdd;
            socket = gemsOpen ? Status::NoSuit : Status::GemUnOpen;
        }
    }
    return out;
}

std::optional<PanelChoice> panelFor(SlotKind kind, Status status, int64_t position,
                                    const Value& heroId, const Value& treasureId,
                                    const Value& gemId) {
    if (kind == SlotKind::Treasure && status == Status::CanAdd)
        return PanelChoice{kSelectPanel, {Value(position), heroId}};
    if (kind == SlotKind::Treasure && status == Status::Have) {
        if (treasureId.isNil()) return std::nullopt;
        return PanelChoice{kUpPanel, {heroId, treasureId}};
    }
    if (kind == SlotKind::Gem && status == Status::Have) {
        if (gemId.isNil()) return std::nullopt;
        return PanelChoice{kGemInfoPanel, {heroId, gemId}};
    }
    if (kind == SlotKind::Gem && status == Status::CanAdd) {
        if (treasureId.isNil()) return std::nullopt;
        return PanelChoice{kGemSelectPanel, {treasureId}};
    }
    // Everything else lands here: a closed socket, a socket whose slot is empty, and the Default
    // state.
    return PanelChoice{kInfoPanel, {heroId}};
}

std::map<int64_t, Value> oneClickWearPicks(const Value& treasures, const Value& rows,
                                           const WornIndex& worn, double heroLevel) {
    struct Kept {
        Value id;
        double quality = 0;
        double level = 0;
    };
    std::map<int64_t, Kept> kept;
    const Table* t = treasures.tablePtr();
    if (!t) return {};
    for (const Value& id : sortedKeys(*t)) {
        const Value entry = t->get(id);
        if (!id.isNumber() || !entry.isTable()) continue;
        const Value row = rows.get(entry.get(2));
        const std::optional<int64_t> pos = positionOf(row);
        if (!pos || worn.contains(*pos)) continue;
        const Value wearer = entry.get(3);
        // A wearer that is no number is passed over, not taken for free.
        if (!wearer.isNumber() || wearer.asNumber() != 0) continue;
        if (heroLevel < row.getNumber("wearLevel")) continue;
        const Kept candidate{id, row.getNumber("qualification"), entry.getNumber(1)};
        auto it = kept.find(*pos);
        // With quality 4 at level 10 kept, quality 4 at level 12 replaces it, and quality 5 at
        // level 1 replaces that in turn.
        if (it == kept.end() || candidate.quality > it->second.quality ||
            (candidate.quality == it->second.quality && candidate.level > it->second.level))
            kept[*pos] = candidate;
    }
    std::map<int64_t, Value> out;
    for (const auto& [pos, k] : kept)
        out[pos] = k.id;
    return out;
}

int64_t attrRowCount(int64_t n) {
    // 1 and 2 give 1, 3 and 4 give 2, and 0 gives 0: half of n, rounded up.
    return static_cast<int64_t>(std::floor(static_cast<double>(n) / 2 + 0.5));
}

int64_t syncPosition(const Value& position) {
    if (!position.isIntegral()) return 1;
    const int64_t p = position.asInt();
    return p >= 1 && p <= kPositions ? p : 1;
}

std::optional<double> cpChangeFrom(const Value& record, const Value& currentCp) {
    const Value from = record.get("fromCp");
    if (!from.isNumber()) return std::nullopt;
    if (!currentCp.isNumber() || currentCp.asNumber() == from.asNumber()) return std::nullopt;
    return from.asNumber();
}

}  // namespace suit
