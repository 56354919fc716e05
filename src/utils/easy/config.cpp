/*
 * Re-keys the design tables of the store into the nested lookups of alterConfigs, so that readers
 * find a row by its fields without a scan. Both loaders fill a local AlterConfigs and move it into
 * the global as their last step, so a half-made build is not visible there. The helpers above them
 * cover the shapes that indexRows alone does not give: grouped and sorted lists, rows that carry
 * their key, and joined text keys. Three of the lookups also go to the bonus formatter, and
 * resetDerivedLookups takes them back.
 */
#include "utils/easy/config.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/number.h"
#include "base/value_order.h"
#include "config/row_index.h"
#include "config/setting_in_force.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config_acc.h"
#include "utils/easy/derived_build.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/foo/func.h"

std::optional<AlterConfigs> alterConfigs;

namespace {

using config::indexRows;

// Empty text when no channel is set. The view does not own its text, so use it at once and do not
// keep it.
std::string_view channel() {
    return app::CHANNEL ? std::string_view(*app::CHANNEL) : std::string_view();
}

// Once alterConfigs exists it alone answers: a name it does not hold gives nil, and the store's
// row is not tried as well.
Value settingInForceOf(const Value& name) {
    if (alterConfigs) return alterConfigs->config.get(name);
    // Made on the first call and kept, so that later reads do not build the table name again.
    static const Symbol table("config");
    return config::valueInForce(tsv::commonRow(table, name), channel());
}

// Numbers and texts key a lookup; a row whose field is of another kind cannot be found by it.
bool isKey(const Value& v) {
    // A number differs from itself only when it is NaN, and a row filed under NaN could not be
    // found again.
    return (v.isNumber() && v.asNumber() == v.asNumber()) || v.isString();
}

// field -> list of rows (or of row keys), in table order.
Value groupRows(const Value& table, const char* field, bool keysOnly) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            Value k = row.get(field);
            if (!isKey(k)) return;
            k = k.normalizedKey();
            Value list = out.get(k);
            // The list is stored when its first row arrives, and later rows are appended to that
            // same shared table. If rows 7 and 9 both have the field value 3, the result is 3 ->
            // {7, 9} with keysOnly, else 3 -> the two rows.
            if (!list.isTable()) out.set(k, list = makeTable());
            list.asTable().append(keysOnly ? key : row);
        });
    }
    return out;
}

// Sorts each list of a grouped lookup in place; equal elements keep their table order.
template <typename Less>
void sortEachList(const Value& grouped, Less less) {
    grouped.asTable().forEach([&](const Value&, const Value& list) {
        std::vector<Value> sorted;
        list.asTable().forEachIndex([&](int64_t, const Value& v) { sorted.push_back(v); });
        std::stable_sort(sorted.begin(), sorted.end(), less);
        Table& t = list.asTable();
        // The same table is emptied and refilled, so `grouped` needs no set while it is being
        // walked. `sorted` keeps the values alive across the clear.
        t.clear();
        for (Value& v : sorted)
            t.append(std::move(v));
    });
}

// field -> ascending list of the keys of the rows that carry it.
Value keysByField(const Value& table, const char* field) {
    // Rows without a usable field are in no list. Rows 12 and 4 that both name hero 30 give 30 ->
    // {4, 12} after the sort.
    Value out = groupRows(table, field, true);
    sortEachList(out, keyOrderLess);
    return out;
}

// Row key -> row, each row carrying its key as `id` (written into the store's row).
Value withKeysAsIds(const Value& table) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            if (!row.isTable()) return;
            // Only the outer table is new. The row is shared with the store, so an `id` it already
            // had is replaced there too.
            row.set("id", key);
            out.set(key, row);
        });
    }
    return out;
}

// Three views of the same skin rows: lists by hero, rows by skin id, and rows by hero and skin id.
// Only skinData starts as a table, because it is filled row by row while the other two are
// assigned whole.
struct Skins {
    Value skin, skinData = makeTable(), skinMap;
};

// A row without skinId is the hero's own look, skin 0.
Skins skins(const Value& table) {
    const Value ownLook(int64_t{0});
    Skins s;
    s.skinMap = indexRows(table, {{"id"}, {"skinId", ownLook}});
    s.skin = groupRows(table, "id", false);
    sortEachList(s.skin, [&](const Value& a, const Value& b) {
        Value x = a.get("skinId"), y = b.get("skinId");
        return keyOrderLess(x.isNil() ? ownLook : x, y.isNil() ? ownLook : y);
    });
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            Value id = row.get("skinId");
            // Skin 0 can belong to many heroes, so as a key it would not name one row. Such rows
            // are reached through skinMap with the hero id.
            if (isKey(id) && !(id.isNumber() && id.asNumber() == 0))
                s.skinData.set(id.normalizedKey(), row);
        });
    }
    return s;
}

// Every row is entered; the later of two rows with the same keys wins.
Value instanceKeys(const Value& table) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            Value type = row.get("dungeonType");
            if (type.isNil()) return;
            Value chapter = row.get("chapter"), idx = row.get("idx");
            // A missing chapter or idx becomes 0, so each entry has the full depth of three keys:
            // a row of type 4 with neither is found at 4 -> 0 -> 0.
            if (chapter.isNil()) chapter = Value(int64_t{0});
            if (idx.isNil()) idx = Value(int64_t{0});
            Value byType = out.get(type.normalizedKey());
            if (!byType.isTable()) out.set(type.normalizedKey(), byType = makeTable());
            Value byChapter = byType.get(chapter.normalizedKey());
            if (!byChapter.isTable()) byType.set(chapter.normalizedKey(), byChapter = makeTable());
            // The leaf is the row's key and not the row, so a reader still has to fetch the row
            // from the `instance` table.
            byChapter.set(idx.normalizedKey(), key);
        });
    }
    return out;
}

// Rows without a type are left out; the item id is the row's key.
Value itemsByTypeAndQuality(const Value& table) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& id, const Value& row) {
            Value type = row.get("itemType"), quality = row.get("itemQuality");
            if (!isKey(type)) return;
            // Unlike the type, a missing quality does not drop the item: item 501 of type 2
            // without a quality is found at 2 -> 0 -> 501.
            if (!isKey(quality)) quality = Value(int64_t{0});
            Value byType = out.get(type.normalizedKey());
            if (!byType.isTable()) out.set(type.normalizedKey(), byType = makeTable());
            Value byQuality = byType.get(quality.normalizedKey());
            if (!byQuality.isTable()) byType.set(quality.normalizedKey(), byQuality = makeTable());
            byQuality.set(id, row);
        });
    }
    return out;
}

Value talkTriggers(const Value& table) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            Value type = row.get("triggerType"), dungeon = row.get("dungeon");
            if (type.isNil() || dungeon.isNil()) return;
            Value parts = checkTableData(dungeon).data;
            out.set(easy::talkTriggerKey(type, parts.get(1), parts.get(2), parts.get(3)),
                    row.get("talkId"));
        });
    }
    return out;
}

// The three wash tables that weapons name by `attrTableId`.
Value weaponWashTables() {
    Value out = makeTable();
    // The number is both the key and the end of the table's name, so `attrTableId` 2 leads to the
    // rows of weapon_wash_2.
    for (int64_t n = 1; n <= 3; ++n)
        out.set(n,
                indexRows(tsv::common("weapon_wash_" + std::to_string(n)), {{"id"}, {"quality"}}));
    return out;
}

// Rows of one category with equal subType stay in table order, because the sort is stable.
Value handbookPages(const Value& table) {
    Value out = groupRows(table, "id", false);
    sortEachList(out, [](const Value& a, const Value& b) {
        return keyOrderLess(a.get("subType"), b.get("subType"));
    });
    return out;
}

// The text "3" and the number 3 give the same part, so a parsed cell and a number from a caller
// meet in one key.
std::string keyPart(const Value& v) {
    if (v.isNumber()) return numberToText(v);
    if (v.isString()) return std::string(v.asString());
    return "0";
}

// The lookups battles read: the settings in force, the card attributes by star, the skins and
// the weapon skills by level.
void addBattleLookups(AlterConfigs& c) {
    // Shared by both loaders, so a battle-only program and the full game build these lookups in
    // the same way.
    c.config = config::settingsInForce(tsv::common("config"), channel());
    c.card_attr = indexRows(tsv::common("card_attr"), {{"id"}, {"star"}});
    Skins s = skins(tsv::common("card_skin"));
    c.skin = std::move(s.skin);
    c.skinData = std::move(s.skinData);
    c.skinMap = std::move(s.skinMap);
    c.weapon_skill = indexRows(tsv::data("weapon_skill"), {{"id"}, {"level", Value(int64_t{1})}});
}

}  // namespace

namespace easy {

void loadConfig() {
    const Value ownLevel(int64_t{1});
    AlterConfigs c;
    addBattleLookups(c);
    // The rows get their `id` first and are then indexed by type and step. Both passes share the
    // same rows, so those found in c.task carry the id.
    Value tasks = withKeysAsIds(tsv::common("task"));
    c.task = indexRows(tasks, {{"type"}, {"typeId"}});
    c.daily_task = withKeysAsIds(tsv::common("daily_task"));
    c.activity_task_lib = indexRows(tsv::common("activity_task_lib"), {{"id"}, {"taskId"}});
    c.harem_exp = indexRows(tsv::common("harem_exp"), {{"id"}, {"level"}});
    c.draw_card = indexRows(tsv::common("draw_card"), {{"drawType"}});
    c.card_adv = indexRows(tsv::common("card_adv"), {{"id"}, {"advanced"}});
    c.card_star = indexRows(tsv::common("card_star"), {{"id"}, {"star"}});
    c.card_star_attr =
        indexRows(tsv::common("card_star_attr"), {{"id"}, {"classes"}, {"star"}, {"starStep"}});
    c.card_connection = keysByField(tsv::common("card_connection"), "heroId");
    c.power = groupRows(tsv::common("battle_power"), "id", false);
    c.gem_levelup = indexRows(tsv::common("gem_levelup"), {{"id"}, {"level", ownLevel}});
    c.instance = instanceKeys(tsv::common("instance"));
    c.instanceStar =
        indexRows(tsv::common("instance_star"), {{"id"}, {"chapter"}, {"boxType"}, {"boxId"}});
    c.instanceChapterReward = groupRows(tsv::common("instance_chapter_reward"), "id", false);
    c.guild_tansuo_renwu = indexRows(tsv::common("guild_tansuo_renwu"), {{"id"}, {"taskId"}});
    c.guild_tansuo_jiangli = indexRows(tsv::common("guild_tansuo_jiangli"), {{"id"}, {"rewardId"}});
    c.guild_keji_exp = indexRows(tsv::common("guild_keji_exp"), {{"id"}, {"level"}});
    c.guild_keji_item = indexRows(tsv::common("guild_keji_item"), {{"id"}, {"skillId"}, {"level"}});
    c.jisi = indexRows(tsv::common("jisi"), {{"id"}, {"level"}});
    c.jisi_skill = indexRows(tsv::common("jisi_skill"), {{"id"}, {"level"}});
    c.talk_trigger = talkTriggers(tsv::data("talk_trigger"));
    c.newbie_guide = keysByField(tsv::data("newbie_guide"), "autoCheckPoint");
    // This list holds item ids, while `power` above, grouped by the same helper, holds whole rows.
    c.item = groupRows(tsv::common("item"), "attribute1", true);
    c.itemAccType = itemsByTypeAndQuality(tsv::common("item"));
    // A row for levels 1 to 10 is filed under 10 and is not found with 7. For sums at any level in
    // between, use accConfigs->weapon_attr.
    c.weapon_strengthen = indexRows(tsv::common("weapon_strengthen"), {{"id"}, {"levelMax"}});
    c.weapon_wash = weaponWashTables();
    c.treasure_star = indexRows(tsv::common("treasure_star"), {{"id"}, {"star"}});
    c.treasure_strengthen = indexRows(tsv::common("treasure_strengthen"), {{"id"}, {"levelMax"}});
    c.treasure_suit = indexRows(tsv::common("treasure_suit"), {{"id"}, {"star"}});
    c.trick = indexRows(tsv::common("trick"), {{"id"}, {"star"}});
    c.trick_part = indexRows(tsv::common("trick_part"), {{"id"}, {"level"}});
    c.draw_card_detal = indexRows(tsv::data("draw_card_detal"), {{"id"}, {"groupId"}});
    c.tujian_config = handbookPages(tsv::common("tujian_config"));
    c.tujian_card = indexRows(tsv::common("tujian_card"), {{"id"}, {"groupId"}});

    // Start from the lookups now in force and replace three, so that the trick sums from
    // loadConfigAcc survive whichever loader runs last. This has to come before `c` is moved from.
    ExtLookups lookups = extLookups();
    lookups.jisi = c.jisi;
    lookups.jisiSkill = c.jisi_skill;
    lookups.guildKejiItem = c.guild_keji_item;
    setExtLookups(std::move(lookups));
    alterConfigs = std::move(c);
}

// The formatter's lookups are left as they are. Since alterConfigs now exists, a later
// buildDerivedNow will not call loadConfig, and the remaining members stay unfilled until a reset.
void loadBattleLookups() {
    AlterConfigs c;
    addBattleLookups(c);
    alterConfigs = std::move(c);
}

// Forgetting the build first makes a runner in progress lose its claim. The calculator goes before
// the two structures it captures, so a reference from calcAttrHelperNow must not be kept across
// this call.
void resetDerivedLookups() {
    forgetDerivedBuild();
    calcAttrHelper.reset();
    accConfigs.reset();
    alterConfigs.reset();
    ExtLookups lookups = extLookups();
    lookups.jisi = Value();
    lookups.jisiSkill = Value();
    lookups.guildKejiItem = Value();
    // This one was handed over by loadConfigAcc, so it is dropped here together with accConfigs.
    lookups.trickPartAttr = Value();
    setExtLookups(std::move(lookups));
}

std::string talkTriggerKey(const Value& triggerType, const Value& chapter, const Value& idx,
                           const Value& wave) {
    return keyPart(triggerType) + "." + keyPart(chapter) + "." + keyPart(idx) + "." + keyPart(wave);
}

Value settingInForce(std::string_view name) {
    return settingInForceOf(Value(name));
}

Value settingInForce(const Symbol& name) {
    return settingInForceOf(name.value());
}

}  // namespace easy
