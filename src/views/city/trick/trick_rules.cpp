/*
 * Free functions that turn trick states and config rows into the decisions the trick screens draw:
 * badges, arguments, places, costs and order. None of them keeps state between calls; the cost
 * lookup and the section split also read the global alterConfigs, and give an empty result while
 * it is null. The selection panel runs selectSections first and then hands its result to
 * openingFocus, whose position counts through both lists as one.
 */
#include "views/city/trick/trick_rules.h"

#include <algorithm>
#include <tuple>

#include "utils/easy/config.h"

namespace trick {

namespace {

// Offsets from the centre of the part places.
constexpr double kAbove = 230;
constexpr double kBelow = -170;
constexpr double kSide = 230;
constexpr double kUpper = 150;

}  // namespace

bool showsBadge(const uieasy::TrickState& state) {
    return state.redDot || state.canUp;
}

bool tabHasBadge(const uieasy::TrickStates& states, int64_t type) {
    for (const auto& [id, s] : states)
        if (s.type == type && showsBadge(s)) return true;
    return false;
}

Value stateArg(const uieasy::TrickState& state) {
    return uieasy::trickStateRecord(state);
}

std::optional<int64_t> trickIdOf(const Value& arg) {
    if (!arg.isTable() || !arg.get("id").isNumber()) return std::nullopt;
    return arg.get("id").toInt();
}

int64_t stepIndex(int64_t index, int64_t step, int64_t count) {
    if (count <= 0) return 1;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. From index 1 with step -1 and count 5: -1 % 5 is -1, plus 5 is 4, and the result
    // is 5.
    const int64_t zeroBased = ((index - 1 + step) % count + count) % count;
    return zeroBased + 1;
}

std::vector<engine::Vec2> partPlaces(size_t count, engine::Vec2 centre) {
    if (count == 3)
        return {{centre.x, centre.y + kAbove},
                {centre.x - kSide, centre.y + kBelow},
                {centre.x + kSide, centre.y + kBelow}};
    if (count == 4)
        return {{centre.x - kSide, centre.y + kUpper},
                {centre.x + kSide, centre.y + kUpper},
                {centre.x - kSide, centre.y + kBelow},
                {centre.x + kSide, centre.y + kBelow}};
    std::vector<engine::Vec2> out;
    // The row is centred: two parts get the offsets -0.5 and 0.5, so they stand 115 to the left
    // and right of the centre.
    for (size_t i = 0; i < count; ++i)
        out.push_back(
            {centre.x + kSide * (static_cast<double>(i) - (count - 1) / 2.0), centre.y + kBelow});
    return out;
}

std::optional<std::vector<CostPair>> nextLevelCost(const Value& partId, int64_t level) {
    if (!alterConfigs) return std::nullopt;
    const Value row = alterConfigs->trick_part.get(partId).get(level + 1);
    if (!row.isTable()) return std::nullopt;
    Value cost = row.get("cost");
    // A cost may be written as one bare pair; a number in its first place tells it from a list of
    // pairs, and it is wrapped into a list of one.
    if (cost.isTable() && cost.get(1).isNumber()) cost = makeList({cost});
    const ::Table* pairs = cost.tablePtr();
    if (!pairs || pairs->length() == 0 || pairs->length() != pairs->size()) return std::nullopt;
    std::vector<CostPair> out;
    bool ok = true;
    pairs->forEachIndex([&](int64_t, const Value& pair) {
        if (!pair.isTable() || !pair.get(1).isNumber() || !pair.get(2).isNumber()) {
            // The return leaves only this callback, so the flag carries the failure out, and one
            // bad pair voids the whole cost.
            ok = false;
            return;
        }
        out.push_back({pair.get(1), pair.get(2).asNumber()});
    });
    if (!ok) return std::nullopt;
    return out;
}

bool hasCostResult(const uieasy::TrickPartState& part) {
    return part.result.isTable();
}

int64_t teamTrickOf(const Value& arg) {
    if (!arg.isNumber()) return 0;
    const int64_t id = arg.toInt(0);
    return id > 0 ? id : 0;
}

SelectSections selectSections(const uieasy::TrickStates& states) {
    SelectSections out;
    for (const auto& [id, state] : states) {
        if (!alterConfigs || !alterConfigs->trick.get(id).get(0).isTable()) continue;
        (state.isActive ? out.unlocked : out.locked).push_back(state);
    }
    // An aptitude that is no number sorts as 0, so the order stays a strict weak one.
    auto before = [](const uieasy::TrickState& a, const uieasy::TrickState& b) {
        // The negated id turns the ascending comparison round for ties: of ids 3 and 7 at equal
        // aptitude, -7 is less than -3, so 7 comes first.
        return std::tuple(a.qualification.toNumber(0), -a.id) <
               std::tuple(b.qualification.toNumber(0), -b.id);
    };
    std::sort(out.unlocked.begin(), out.unlocked.end(), before);
    std::sort(out.locked.begin(), out.locked.end(), before);
    return out;
}

std::optional<size_t> openingFocus(const SelectSections& sections, int64_t equipped) {
    const size_t total = sections.unlocked.size() + sections.locked.size();
    if (total == 0) return std::nullopt;
    for (size_t k = 0; k < total; ++k) {
        const uieasy::TrickState& s = k < sections.unlocked.size()
                                          ? sections.unlocked[k]
                                          : sections.locked[k - sections.unlocked.size()];
        if (equipped > 0 && s.id == equipped) return k;
    }
    return 0;
}

}  // namespace trick
