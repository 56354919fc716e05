#include "config/tsv.h"

#include "base/file.h"
#include "base/json.h"
#include "base/value_arena.h"
#include "config/table_schema.h"

namespace tsv {

namespace {

constexpr const char* kCommon[] = {"activity_task_lib",
                                   "battle_power",
                                   "buy_hero_exp",
                                   "buy_silver",
                                   "buy_strong_stone",
                                   "card",
                                   "card_adv",
                                   "card_attr",
                                   "card_avatar_box",
                                   "card_connection",
                                   "card_connection_price",
                                   "card_handbook",
                                   "card_masteries",
                                   "card_shuxing",
                                   "card_skin",
                                   "card_skin_item",
                                   "card_star",
                                   "card_star_attr",
                                   "card_title",
                                   "chaos_1",
                                   "chaos_2",
                                   "config",
                                   "daily_task",
                                   "daily_task_activity",
                                   "daily_time",
                                   "damage_reward",
                                   "draw_card",
                                   "equip",
                                   "ex_weapon_strengthen",
                                   "function_on",
                                   "function_on_reward",
                                   "function_times",
                                   "gem",
                                   "gem_levelup",
                                   "gem_wash_gailv",
                                   "god",
                                   "god_buy_spar",
                                   "god_skill",
                                   "guanpin",
                                   "guanpin_worship",
                                   "guild_donate",
                                   "guild_icon",
                                   "guild_keji_exp",
                                   "guild_keji_item",
                                   "guild_levelup",
                                   "guild_tansuo_gailv",
                                   "guild_tansuo_jiangli",
                                   "guild_tansuo_renwu",
                                   "guild_tuntian",
                                   "guild_war_build",
                                   "guild_worship",
                                   "harem_attribute",
                                   "harem_exp",
                                   "harem_princess",
                                   "instance",
                                   "instance_chapter_reward",
                                   "instance_silver",
                                   "instance_silver_damage_gold",
                                   "instance_star",
                                   "item",
                                   "jisi",
                                   "jisi_buy",
                                   "jisi_s_skill",
                                   "jisi_skill",
                                   "levelup_exp",
                                   "levelup_stamina",
                                   "money_cat",
                                   "peiyang",
                                   "pvp_peak_star",
                                   "recharge",
                                   "task",
                                   "tower_1",
                                   "tower_2",
                                   "tower_3",
                                   "trans_string",
                                   "treasure",
                                   "treasure_star",
                                   "treasure_strengthen",
                                   "treasure_strengthen_master",
                                   "treasure_suit",
                                   "trick",
                                   "trick_part",
                                   "tujian_card",
                                   "tujian_card_level",
                                   "tujian_config",
                                   "tujian_level",
                                   "vip",
                                   "weapon",
                                   "weapon_strengthen",
                                   "weapon_wash_1",
                                   "weapon_wash_2",
                                   "weapon_wash_3",
                                   "weapon_wash_4",
                                   "weapon_wash_5",
                                   "weapon_wash_level",
                                   "world_map",
                                   "world_map_city",
                                   "world_map_enemy",
                                   "world_map_enemy_pos",
                                   "world_map_mining",
                                   "world_map_mining_pos",
                                   "world_map_ruin"};

constexpr const char* kData[] = {"activity_show",
                                 "buff",
                                 "card_string_map",
                                 "card_voice",
                                 "draw_card_detal",
                                 "drop_item",
                                 "drop_item_conf",
                                 "forbidden_words",
                                 "guild_instance_boss_info",
                                 "help_page",
                                 "instance_info",
                                 "item_atlas_render",
                                 "loading",
                                 "map_info",
                                 "name",
                                 "newbie_guide",
                                 "popup",
                                 "property",
                                 "skill",
                                 "skill_combo",
                                 "skill_common",
                                 "skill_flyobj",
                                 "skill_node",
                                 "story_guide_1",
                                 "story_guide_11",
                                 "string_map",
                                 "talk",
                                 "talk_trigger",
                                 "task_tiaozhuan",
                                 "trick_effect",
                                 "ui_string_map",
                                 "weapon_skill",
                                 "weather",
                                 "yd_disanfang",
                                 "yd_ertong",
                                 "yd_yinsizhengce",
                                 "yd_yonghuxieyi"};

constexpr const char* kUnloaded[] = {"activity_task",
                                     "battlepower",
                                     "guild_store",
                                     "guild_storehouse",
                                     "guild_technology",
                                     "guild_technology_donate",
                                     "harem_game",
                                     "harem_game_reward",
                                     "harem_sex_reward",
                                     "item_drop",
                                     "item_price",
                                     "legion_icon",
                                     "masteries",
                                     "month_card",
                                     "power",
                                     "skin",
                                     "skin_item",
                                     "vip_function"};

static_assert(std::size(kCommon) == 102);
static_assert(std::size(kData) == 37);
static_assert(std::size(kUnloaded) == 18);

Value gStore;

// The store's tables are made in one arena: they live and go together, and chunks this large are
// mapped on large pages, where an arena per file would fault in small pages for each file.
constexpr size_t kStoreArenaBytes = size_t{32} << 20;

// A decoding fault in the words of the table: its row and cell, and where inside the cell.
std::string faultText(const std::string& name, const JsonFault& fault) {
    const std::vector<Value>& path = fault.path;
    const bool null = fault.kind == JsonFault::Kind::Null;
    std::string out = "design table " + name;
    // "1" and "1.0" name one row; a second one would silently replace the first.
    if (fault.kind == JsonFault::Kind::RepeatedNumber)
        return out + " has two rows keyed " + path[0].describe();
    if (path.empty()) return out + (null ? " is null" : "");
    if (path.size() == 1) {
        return out + (null ? ", row " + path[0].describe() + ": null"
                           : " has two rows keyed " + path[0].describe());
    }
    out += ", row " + path[0].describe();
    if (path.size() == 2 && !null) return out + ": two cells named " + path[1].describe();
    // The innermost step is the null or the repeated name; the steps before it lead there.
    const size_t inCell = null ? path.size() : path.size() - 1;
    out += ", cell " + path[1].describe();
    for (size_t i = 2; i < inCell; ++i)
        out += path[i].isString() ? "." + path[i].describe() : "[" + path[i].describe() + "]";
    return out + (null ? ": null" : ": two members named " + path.back().describe());
}

Result<Value> loadNamespace(const std::string& dir, std::span<const char* const> names) {
    Ref<Table> ns = Table::make(0, names.size());
    for (const char* name : names) {
        std::string path = dir + "/" + name + ".json";
        auto text = readWholeFile(path);
        if (!text) return Error{"design table " + std::string(name) + " not found: " + path};
        // Row keys that read as numbers become numbers as the file is read; an array keeps its
        // keys 1..n.
        JsonFault fault;
        auto table = jsonDecodeStrict(*text, &fault, JsonRootKeys::Numbers);
        if (!table) {
            if (fault.kind == JsonFault::Kind::Invalid)
                return Error{"design table " + path + ": " + table.error().message};
            return Error{faultText(name, fault)};
        }
        if (!table->isTable())
            return Error{"design table " + std::string(name) + " is not an object or array"};
        ns->set(name, std::move(*table));
    }
    return Value(std::move(ns));
}

// The check of every table against its readers' rules, apart from decoding: the first fault.
Result<void> checkNamespace(const Value& ns, std::span<const char* const> names) {
    for (const char* name : names) {
        auto checked = checkTable(name, ns.get(name), cellRules(name));
        if (!checked) return checked;
    }
    return {};
}

}  // namespace

std::span<const char* const> commonTableNames() {
    return kCommon;
}
std::span<const char* const> dataTableNames() {
    return kData;
}
std::span<const char* const> unloadedTableNames() {
    return kUnloaded;
}

Result<void> load(const std::string& root) {
    gStore = Value();
    ValueArena arena(kStoreArenaBytes);
    auto common = loadNamespace(root + "/common", kCommon);
    if (!common) return common.error();
    auto data = loadNamespace(root + "/data", kData);
    if (!data) return data.error();
    if (auto checked = checkNamespace(*common, kCommon); !checked) return checked;
    if (auto checked = checkNamespace(*data, kData); !checked) return checked;
    gStore = makeMap({{"common", std::move(*common)}, {"data", std::move(*data)}});
    return {};
}

void clear() {
    gStore = Value();
}

const Value& store() {
    return gStore;
}

Value common(std::string_view table) {
    return gStore.get("common").get(table);
}
Value data(std::string_view table) {
    return gStore.get("data").get(table);
}

Value commonRow(std::string_view table, const Value& key) {
    return common(table).get(key);
}
Value dataRow(std::string_view table, const Value& key) {
    return data(table).get(key);
}

void setStore(Value store) {
    gStore = std::move(store);
}

}  // namespace tsv
