/*
 * Works out what can be activated, raised or collected in the collection and keeps the results in
 * one shared table. Each refresh function reads the player's record and the config afresh and
 * replaces its own part of that table. Item states come from comparing what is activated with what
 * is owned, reward states from comparing counts with the page limits. The badge queries read a
 * given table without refreshing it, so their answer is as recent as the last refresh. In a full
 * refresh the skin pass must follow the general item pass, because both write the same entry.
 */
#include "views/common/collection_service.h"

#include <optional>

#include "base/number.h"
#include "config/tsv.h"
#include "models/module_records.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"

namespace collection {

namespace {

constexpr int64_t kWeaponRecord = 20, kTreasureRecord = 22, kSkinRecord = 24;

// One table for the whole program, made on first use. The refresh functions write into it, and
// redDot() and getTJData() hand it out.
Value& state() {
    static Value s = makeMap({{"TJItems", makeTable()},
                              {"TJRewards", makeTable()},
                              {"TJLvRewardState", kUnReach},
                              {"OwnSuitItemIdHash", makeTable()}});
    return s;
}

Value tableOr(const Value& v) {
    return v.isTable() ? v : makeTable();
}

// A value that is not a number matches no state, so nested tables can sit among the states without
// being mistaken for one.
bool isState(const Value& v, int64_t s) {
    return v.isNumber() && v.toNumber() == static_cast<double>(s);
}

bool anyIs(const Value& map, int64_t s) {
    bool found = false;
    if (const ::Table* t = map.tablePtr())
        t->forEach([&](const Value&, const Value& v) { found = found || isState(v, s); });
    return found;
}

// Compares text with text only: the page key "3_2" is found if the list holds that same text,
// while a number in the list matches nothing.
bool listHas(const Value& list, const Value& key) {
    bool found = false;
    if (const ::Table* t = list.tablePtr())
        t->forEach([&](const Value&, const Value& v) {
            found = found || (v.isString() && key.isString() && v.asString() == key.asString());
        });
    return found;
}

// The numeric ids under a page key of categories 1 to 4.
Value activatedSet(const Value& rec, const std::string& key) {
    // The record holds a list of ids; turning them into keys lets itemStateOf() look up an item
    // directly instead of searching the list for each one.
    Value set = makeTable();
    if (const ::Table* t = rec.get(key).tablePtr())
        t->forEach([&](const Value&, const Value& id) {
            if (id.isIntegral()) set.set(id.toInt(), true);
        });
    return set;
}

// Quality -> item id -> row of one item type.
Value itemsOfType(int64_t itemType) {
    if (!alterConfigs) return makeTable();
    return tableOr(alterConfigs->itemAccType.get(itemType));
}

// Each item type has its own proof of ownership: the bag count, the set of treasure ids, the
// weapon record or the skin record. Any other type counts as not owned.
bool ownsItem(int64_t itemType, int64_t itemId, const Value& row, const Value& suits) {
    switch (itemType) {
        case kItemEquipment:
            return uieasy::hostItemCount(Value(itemId)) >= 1;
        case kItemTreasure:
            return suits.get(itemId).truthy();
        case kItemShenBing: {
            // Weapons are recorded under the id in attribute2, not under the item id; without that
            // id the weapon cannot be owned.
            const Value weaponId = row.get("attribute2");
            return !weaponId.isNil() && !uieasy::hostModule(kWeaponRecord).get(weaponId).isNil();
        }
        case kItemSkin:
            return !uieasy::hostModule(kSkinRecord).get(itemId).isNil();
        default:
            return false;
    }
}

int64_t itemStateOf(int64_t itemType, int64_t itemId, const Value& row, const Value& activated,
                    const Value& suits) {
    // Activation is tested first, so an activated item stays active even when the player no longer
    // holds it.
    if (activated.get(itemId).truthy()) return kActive;
    return ownsItem(itemType, itemId, row, suits) ? kCanActive : kUnActive;
}

// Replaces the category's whole entry, so items or pages that are no longer listed do not linger
// from an earlier refresh.
void setCategoryEntry(const char* member, int64_t category, Value entry) {
    Value holder = state().get(member);
    if (!holder.isTable()) {
        holder = makeTable();
        state().set(member, holder);
    }
    holder.set(category, std::move(entry));
}

// Every hero of the group passes the stage row's test; a hero not owned fails it.
bool groupMeets(const Value& heroIds, const Value& stageRow) {
    const int64_t type = stageRow.getInt("type");
    const int64_t param = stageRow.getInt("param");
    // With type 1 and param 5, every hero needs star 5 or more. A type other than 1, 2 or 3 leaves
    // the field null, and then owning the heroes is enough.
    const char* field = type == 1 ? "star" : type == 2 ? "level" : type == 3 ? "quality" : nullptr;
    bool ok = true;
    heroIds.asTable().forEachIndex([&](int64_t, const Value& id) {
        // The walk cannot be stopped from inside the callback, so after the first failure the
        // remaining heroes are passed over; without this a later hero could set ok back to true.
        if (!ok) return;
        const std::optional<Value> card = uieasy::ownedCard(id);
        if (!card || !card->isTable()) {
            ok = false;
            return;
        }
        if (field) ok = numberOr0(card->get(field)) >= param;
    });
    return ok;
}

// Tests ownership alone, as the first stage needs nothing more; an empty list passes.
bool ownsAll(const Value& heroIds) {
    bool ok = true;
    heroIds.asTable().forEachIndex([&](int64_t, const Value& id) {
        if (!ok) return;
        const std::optional<Value> card = uieasy::ownedCard(id);
        ok = card && card->isTable();
    });
    return ok;
}

}  // namespace

int64_t itemTypeOf(int64_t category) {
    switch (category) {
        case kEquip:
            return kItemEquipment;
        case kTreasure:
            return kItemTreasure;
        case kWeapon:
            return kItemShenBing;
        case kSkin:
            return kItemSkin;
        case kCard:
            return kItemCard;
        default:
            return 0;
    }
}

// Function ids follow the category number: category 1 gives 402 and category 3 gives 404. Outside
// the valid range the result is 0.
int64_t functionIdOf(int64_t category) {
    return category >= 1 && category <= kCategoryCount ? 401 + category : 0;
}

// For example "3_2" for category 3, page 2. The same form names the pages in the record, the page
// rewards already taken and, with a line number in place of the page, the chests already taken, so
// changing it breaks all three lookups.
std::string pageKey(int64_t category, int64_t subType) {
    return std::to_string(category) + "_" + std::to_string(subType);
}

// An absent record reads as an empty table, so the callers see nothing activated and nothing
// taken.
Value record() {
    return tableOr(uieasy::hostModule(recordNumber(ModulesRecord::collectionModule)));
}

// Rows keep their config order and those without a whole subType are left out.
// refreshTJRewardOne() numbers its states by position in this list, not by subType.
std::vector<Value> pageRows(int64_t category) {
    std::vector<Value> rows;
    if (!alterConfigs) return rows;
    if (const ::Table* t = alterConfigs->tujian_config.get(category).tablePtr())
        t->forEachIndex([&](int64_t, const Value& row) {
            if (row.get("subType").isIntegral()) rows.push_back(row);
        });
    return rows;
}

int64_t numberOr0(const Value& v) {
    return v.isNumber() ? static_cast<int64_t>(v.toNumber()) : 0;
}

// The record has two shapes. For heroes a page maps each group to its level, and groups at level 1
// or more count, so levels 2, 0 and 1 give 2. For the other categories a page lists item ids, and
// each whole number counts.
int64_t activatedCount(const Value& rec, int64_t category, int64_t subType) {
    const ::Table* t = rec.get(pageKey(category, subType)).tablePtr();
    if (!t) return 0;
    int64_t n = 0;
    t->forEach([&](const Value&, const Value& v) {
        if (category == kCard ? numberOr0(v) >= 1 : v.isIntegral()) ++n;
    });
    return n;
}

// Hands out the states as they stand, without a refresh.
const Value& redDot() {
    return state();
}

// Adds to the set kept in the shared table and takes nothing out: an id seen once stays until
// resetState(), even if its treasure has since left the record.
Value getOwnSuitHash() {
    Value hash = state().get("OwnSuitItemIdHash");
    if (!hash.isTable()) {
        hash = makeTable();
        state().set("OwnSuitItemIdHash", hash);
    }
    if (const ::Table* t = uieasy::hostModule(kTreasureRecord).tablePtr())
        t->forEach([&](const Value& key, const Value& entry) {
            if (!key.isIntegral()) return;  // the numbered entries only
            // The second value of a treasure's entry is its item id; the key is just the entry's
            // own number.
            const Value id = entry.isTable() ? entry.get(int64_t{2}) : Value();
            if (id.isIntegral()) hash.set(id.toInt(), true);
        });
    return hash;
}

// Gives one state per page under 1, 2, 3 and so on, plus the chest lines under "total". While
// walking the pages it sums their limits and activated counts, which the lines then need.
void refreshTJRewardOne(int64_t category) {
    const Value rec = record();
    const Value taken = rec.get("subTypeReward");
    const Value chests = rec.get("typeReward");
    Value entry = makeTable();
    int64_t total = 0, owned = 0, i = 0;
    for (const Value& row : pageRows(category)) {
        ++i;
        const int64_t subType = row.getInt("subType");
        const int64_t n = activatedCount(rec, category, subType);
        const int64_t max = numberOr0(row.get("maxNumber"));
        total += max;
        owned += n;
        int64_t s = n >= max ? kCanReceive : kUnReach;
        // Set after the count test so that a reward already taken stays received whatever the
        // count says now.
        if (listHas(taken, Value(pageKey(category, subType)))) s = kReceived;
        entry.set(i, s);
    }
    // Whole division, rounding down. A total of 20 gives 10, so a line numbered 1 is reached at 10
    // activated and one numbered 2 at 20.
    const int64_t half = total / 2;
    Value lines = makeTable();
    for (int64_t line = kLineHalf; line <= kLineAll; ++line) {
        int64_t s = owned >= half * line ? kCanReceive : kUnReach;
        if (listHas(chests, Value(pageKey(category, line)))) s = kReceived;
        lines.set(line, s);
    }
    entry.set("total", lines);
    setCategoryEntry("TJRewards", category, entry);
}

// Takes each page as one quality and judges that quality's items against the ids activated on the
// page. The result is one flat map of item id to state for the whole category.
void refreshTJItemStateOne(int64_t category, int64_t itemType) {
    const Value rec = record();
    const Value byQuality = itemsOfType(itemType);
    const Value suits = itemType == kItemTreasure ? getOwnSuitHash() : makeTable();
    const bool offset = itemType == kItemTreasure || itemType == kItemShenBing;
    Value states = makeTable();
    for (const Value& row : pageRows(category)) {
        const int64_t subType = row.getInt("subType");
        // Treasure and weapon pages number their subType higher than the quality by a fixed
        // offset, which must come off before the config lookup; the record key still uses the full
        // subType.
        const int64_t quality = offset ? subType - kQualityOffset : subType;
        const Value activated = activatedSet(rec, pageKey(category, subType));
        if (const ::Table* items = byQuality.get(quality).tablePtr())
            items->forEach([&](const Value& id, const Value& item) {
                if (!id.isIntegral()) return;
                states.set(id.toInt(), itemStateOf(itemType, id.toInt(), item, activated, suits));
            });
    }
    setCategoryEntry("TJItems", category, states);
}

// Writes the same entry as refreshTJItemStateOne() does for skins, so whichever runs last decides
// it.
void refreshTJSkinRewardState() {
    const Value rec = record();
    const Value byQuality = itemsOfType(kItemSkin);
    const Value none = makeTable();
    Value states = makeTable();
    // The category is judged whole: every skin against each page in turn, the last page deciding.
    for (const Value& row : pageRows(kSkin)) {
        const Value activated = activatedSet(rec, pageKey(kSkin, row.getInt("subType")));
        if (const ::Table* qualities = byQuality.tablePtr())
            qualities->forEach([&](const Value&, const Value& items) {
                if (const ::Table* t = items.tablePtr())
                    t->forEach([&](const Value& id, const Value& item) {
                        if (!id.isIntegral()) return;
                        states.set(id.toInt(),
                                   itemStateOf(kItemSkin, id.toInt(), item, activated, none));
                    });
            });
    }
    setCategoryEntry("TJItems", kSkin, states);
}

// The hero entry is one level deeper than the others: page, then group, then state.
// entryHasCanActive() relies on this shape.
void refreshTJEventItemState() {
    const Value rec = record();
    const Value stages = tsv::common("tujian_card_level");
    const int64_t max = stages.isTable() ? static_cast<int64_t>(stages.asTable().length()) : 0;
    Value pages = makeTable();
    for (const Value& row : pageRows(kCard)) {
        const int64_t subType = row.getInt("subType");
        const Value levels = tableOr(rec.get(pageKey(kCard, subType)));
        const Value groups = alterConfigs ? alterConfigs->tujian_card.get(subType) : Value();
        Value states = makeTable();
        if (const ::Table* t = groups.tablePtr())
            t->forEach([&](const Value& groupId, const Value& group) {
                const Value heroIds = group.get("heroIds");
                if (!heroIds.isTable()) return;  // no group without its heroes
                const int64_t level = numberOr0(levels.get(groupId));
                int64_t s = kUnActive;
                if (level >= 1) {
                    s = kActive;
                    // The group's level is also its row number in the stage table. With 5 stages,
                    // a group at level 2 is tested against row 3, while one at level 5 has no next
                    // row and stays active.
                    const Value next = level < max ? stages.get(level + 1) : Value();
                    // Both fields must be present, since a missing one would read as a default and
                    // could let the group pass.
                    if (!next.get("type").isNil() && !next.get("param").isNil() &&
                        groupMeets(heroIds, next))
                        s = kCanUp;
                } else if (ownsAll(heroIds)) {
                    s = kCanActive;
                }
                states.set(groupId, s);
            });
        pages.set(subType, states);
    }
    setCategoryEntry("TJItems", kCard, pages);
}

void refreshTJLevelReward() {
    const Value rec = record();
    const Value levels = tsv::common("tujian_level");
    const int64_t rows = levels.isTable() ? static_cast<int64_t>(levels.asTable().length()) : 0;
    const int64_t level = numberOr0(rec.get("level"));
    const int64_t exp = numberOr0(rec.get("exp"));
    int64_t s = kUnReach;
    // The last row has nothing above it to reach: with 10 rows, levels 1 to 9 can be ready and
    // level 10 stays unreached. The experience needed is that of the current level's row.
    if (level >= 1 && level < rows) {
        const Value need = levels.get(level).get("exp");
        if (need.isNumber() && static_cast<double>(exp) >= need.toNumber()) s = kCanReceive;
    }
    state().set("TJLvRewardState", s);
}

// Empties the reward and item states first, then fills them again; the set of owned treasure ids
// is kept.
void refreshTJAll() {
    state().set("TJRewards", makeTable());
    state().set("TJItems", makeTable());
    state().set("TJLvRewardState", kUnReach);
    for (int64_t c = 1; c <= kCategoryCount; ++c) {
        refreshTJRewardOne(c);
        // Categories after the skins are left out, as the hero category needs the nested form
        // built below.
        if (c <= kSkin) refreshTJItemStateOne(c, itemTypeOf(c));
    }
    refreshTJSkinRewardState();
    refreshTJEventItemState();
    refreshTJLevelReward();
}

// Refreshes one category with the same order as the full refresh, skins again after the general
// pass. The level reward is worked out each time, whatever the category.
void refeshTJOne(int64_t category) {
    refreshTJRewardOne(category);
    if (category >= 1 && category <= kSkin) refreshTJItemStateOne(category, itemTypeOf(category));
    if (category == kSkin) refreshTJSkinRewardState();
    if (category == kCard) refreshTJEventItemState();
    refreshTJLevelReward();
}

// Does a full refresh on every call; redDot() gives the same table without that work.
Value getTJData() {
    refreshTJAll();
    return state();
}

namespace {

// Something to activate in one category's entry of `TJItems`: the hero groups of every page for
// the hero category, the items themselves for the others.
bool entryHasCanActive(const Value& items, bool heroGroups) {
    if (!heroGroups) return anyIs(items, kCanActive);
    bool found = false;
    if (const ::Table* t = items.tablePtr())
        t->forEach(
            [&](const Value&, const Value& page) { found = found || anyIs(page, kCanActive); });
    return found;
}

// Accepts the key as a number or as text, so a table with text keys still has its hero entry read
// page by page.
bool isCardCategory(const Value& key) {
    return key.isNumber() ? key.toNumber() == static_cast<double>(kCard)
                          : key.isString() && key.asString() == std::to_string(kCard);
}

}  // namespace

// Looks for kCanActive alone, so a hero group that is ready to be raised does not count here.
bool categoryHasCanActive(const Value& tjData, int64_t category) {
    return entryHasCanActive(tjData.get("TJItems").get(category), category == kCard);
}

bool hasBadge(const Value& tjData) {
    bool badge = false;
    if (const ::Table* items = tjData.get("TJItems").tablePtr())
        items->forEach([&](const Value& category, const Value& entry) {
            badge = badge || entryHasCanActive(entry, isCardCategory(category));
        });
    if (const ::Table* rewards = tjData.get("TJRewards").tablePtr())
        rewards->forEach([&](const Value&, const Value& e) {
            // The lines under "total" form a table of their own, which the first test passes over,
            // so they need a second one.
            badge = badge || anyIs(e, kCanReceive) || anyIs(e.get("total"), kCanReceive);
        });
    return badge || isState(tjData.get("TJLvRewardState"), kCanReceive);
}

// Refreshes just the item states whose inputs moved; reward and level states are left as they are.
// The posted callback, if given, runs after each refresh, so up to four times in one call.
void dataChangeLogic(const Value&, const ChangeFlags& flags, const std::function<void()>& posted) {
    auto step = [&](bool moved, const std::function<void()>& refresh) {
        if (!moved) return;
        refresh();
        if (posted) posted();
    };
    step(flags.CardCount || flags.CardStarCount || flags.CardQualityCount,
         [] { refreshTJEventItemState(); });
    step(flags.treasureCount, [] { refreshTJItemStateOne(kTreasure, kItemTreasure); });
    step(flags.skinCount, [] { refreshTJItemStateOne(kSkin, kItemSkin); });
    step(flags.SBCount, [] { refreshTJItemStateOne(kWeapon, kItemShenBing); });
}

// Assigns over the existing table value, so a reference obtained from redDot() stays valid. This
// is also what empties the set of owned treasure ids.
void resetState() {
    state() = makeMap({{"TJItems", makeTable()},
                       {"TJRewards", makeTable()},
                       {"TJLvRewardState", kUnReach},
                       {"OwnSuitItemIdHash", makeTable()}});
}

}  // namespace collection
