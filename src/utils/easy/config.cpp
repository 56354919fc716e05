#include "utils/easy/config.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/row_index.h"
#include "config/setting_in_force.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config_acc.h"
#include "utils/easy/fmt_server_data.h"

std::optional<AlterConfigs> alterConfigs;

namespace {

using config::indexRows;

std::string channel() {
    return app::CHANNEL.value_or(std::string());
}

// field -> list of rows (or of row keys), in table order.
Value groupRows(const Value& table, const char* field, bool keysOnly) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            Value k = row.get(field);
            if (k.isNil()) return;
            k = k.normalizedKey();
            Value list = out.get(k);
            if (!list.isTable()) out.set(k, list = makeTable());
            list.asTable().append(keysOnly ? key : row);
        });
    }
    return out;
}

Value dailyTasks(const Value& table) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            if (!row.isTable()) return;
            Ref<Table> copy = row.asTable().shallowCopy();
            copy->set("id", key);
            out.set(key, Value(std::move(copy)));
        });
    }
    return out;
}

struct Skins {
    Value skin = makeTable(), skinData = makeTable(), skinMap;
};

Skins skins(const Value& table) {
    Skins s;
    s.skinMap = indexRows(table, {{"id"}, {"skinId"}});
    s.skinMap.asTable().forEach([&](const Value& hero, const Value& bySkin) {
        std::vector<std::pair<double, Value>> rows;
        bySkin.asTable().forEach([&](const Value& skinId, const Value& row) {
            rows.emplace_back(skinId.toNumber(), row);
            if (skinId.toNumber() != 0) s.skinData.set(skinId, row);
        });
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Ref<Table> list = Table::make(rows.size());
        for (auto& [id, row] : rows)
            list->append(row);
        s.skin.set(hero, Value(std::move(list)));
    });
    return s;
}

Value connectionsByHero(const Value& table) {
    Value out = groupRows(table, "heroId", true);
    out.asTable().forEach([](const Value&, const Value& ids) {
        std::vector<Value> sorted;
        ids.asTable().forEachIndex([&](int64_t, const Value& id) { sorted.push_back(id); });
        std::stable_sort(sorted.begin(), sorted.end(), [](const Value& a, const Value& b) {
            return a.toNumber() < b.toNumber();
        });
        Table& t = ids.asTable();
        t.clear();
        for (Value& id : sorted)
            t.append(std::move(id));
    });
    return out;
}

// Every row is entered; the later of two rows with the same keys wins.
Value instanceKeys(const Value& table) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            Value type = row.get("dungeonType");
            if (type.isNil()) return;
            Value chapter = row.get("chapter"), idx = row.get("idx");
            if (chapter.isNil()) chapter = Value(int64_t{0});
            if (idx.isNil()) idx = Value(int64_t{0});
            Value byType = out.get(type.normalizedKey());
            if (!byType.isTable()) out.set(type.normalizedKey(), byType = makeTable());
            Value byChapter = byType.get(chapter.normalizedKey());
            if (!byChapter.isTable()) byType.set(chapter.normalizedKey(), byChapter = makeTable());
            byChapter.set(idx.normalizedKey(), key);
        });
    }
    return out;
}

}  // namespace

namespace easy {

void loadConfig() {
    AlterConfigs c;
    c.config = config::settingsInForce(tsv::common("config"), channel());
    c.daily_task = dailyTasks(tsv::common("daily_task"));
    c.activity_task_lib = indexRows(tsv::common("activity_task_lib"), {{"id"}, {"taskId"}});
    c.harem_exp = indexRows(tsv::common("harem_exp"), {{"id"}, {"level"}});
    c.draw_card = indexRows(tsv::common("draw_card"), {{"drawType"}});
    c.card_attr = indexRows(tsv::common("card_attr"), {{"id"}, {"star"}});
    c.card_adv = indexRows(tsv::common("card_adv"), {{"id"}, {"advanced"}});
    c.card_star = indexRows(tsv::common("card_star"), {{"id"}, {"star"}});
    c.card_star_attr =
        indexRows(tsv::common("card_star_attr"), {{"id"}, {"classes"}, {"star"}, {"starStep"}});
    Skins s = skins(tsv::common("card_skin"));
    c.skin = std::move(s.skin);
    c.skinData = std::move(s.skinData);
    c.skinMap = std::move(s.skinMap);
    c.card_connection = connectionsByHero(tsv::common("card_connection"));
    c.power = groupRows(tsv::common("battle_power"), "id", false);
    c.gem_levelup = indexRows(tsv::common("gem_levelup"), {{"id"}, {"level", Value(int64_t{1})}});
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

    ExtLookups lookups = extLookups();
    lookups.jisi = c.jisi;
    lookups.jisiSkill = c.jisi_skill;
    lookups.guildKejiItem = c.guild_keji_item;
    setExtLookups(std::move(lookups));
    alterConfigs = std::move(c);
}

void resetDerivedLookups() {
    calcAttrHelper.reset();
    accConfigs.reset();
    alterConfigs.reset();
    ExtLookups lookups = extLookups();
    lookups.jisi = Value();
    lookups.jisiSkill = Value();
    lookups.guildKejiItem = Value();
    lookups.trickPartAttr = Value();
    setExtLookups(std::move(lookups));
}

Value settingInForce(std::string_view name) {
    if (alterConfigs) return alterConfigs->config.get(Value(name));
    return config::valueInForce(tsv::commonRow("config", Value(name)), channel());
}

}  // namespace easy
