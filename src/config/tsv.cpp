#include "config/tsv.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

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

// Each loading thread decodes into an arena of its own, mapped, so that its pages leave with the
// store's tables rather than stay with the heap of a thread that has ended. The first chunk is
// about what a thread fills at the shipped content: a large-page chunk each, zeroed on first
// touch, cost more than the small pages the threads use.
constexpr size_t kLoaderArenaBytes = size_t{1} << 20;
// Threads that read and decode the files; more gain little for 139 files.
constexpr unsigned kMaxLoadThreads = 8;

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

// The text of one file at a time, read with one open and, mostly, one read, into pages of its
// own that the next file reuses: a loading thread leaves nothing in the heap behind it, where
// texts from malloc would stay with its heap after it ends.
class FileText {
public:
    FileText() = default;
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;
    ~FileText() {
        if (data_) munmap(data_, capacity_);
    }

    // The whole file; false when it cannot be opened or read.
    [[nodiscard]] bool read(const std::string& path) {
        size_ = 0;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st;
        // One byte more than the file's size is asked for, so that the end shows at once.
        bool ok = ::fstat(fd, &st) == 0 && reserve(static_cast<size_t>(st.st_size) + 1);
        while (ok) {
            if (size_ == capacity_ && !reserve(capacity_ * 2)) {
                ok = false;
                break;
            }
            const ssize_t n = ::read(fd, data_ + size_, capacity_ - size_);
            if (n == 0) break;
            if (n > 0) {
                size_ += static_cast<size_t>(n);
            } else if (errno != EINTR) {
                ok = false;
            }
        }
        ::close(fd);
        return ok;
    }
    std::string_view text() const { return {data_, size_}; }

private:
    bool reserve(size_t bytes) {
        if (bytes <= capacity_) return true;
        static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        bytes = std::max(kMinTextBytes, (bytes + page - 1) / page * page);
        void* m = data_ ? mremap(data_, capacity_, bytes, MREMAP_MAYMOVE)
                        : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                               -1, 0);
        if (m == MAP_FAILED) return false;
        data_ = static_cast<char*>(m);
        capacity_ = bytes;
        return true;
    }

    static constexpr size_t kMinTextBytes = size_t{256} << 10;
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// One file as its loading thread leaves it: the table, or the fault of reading or decoding it,
// or the first fault of its check against its readers' rules.
struct LoadedTable {
    Value table;
    std::optional<Error> fault;
    std::optional<Error> checkFault;
    std::exception_ptr thrown;
};

void loadTable(const std::string& dir, const char* name, FileText& text, LoadedTable& out) {
    std::string path = dir + "/" + name + ".json";
    if (!text.read(path)) {
        out.fault = Error{"design table " + std::string(name) + " not found: " + path};
        return;
    }
    // Row keys that read as numbers become numbers as the file is read; an array keeps its
    // keys 1..n.
    JsonFault fault;
    auto table = jsonDecodeStrict(text.text(), &fault, JsonRootKeys::Numbers);
    if (!table) {
        out.fault = fault.kind == JsonFault::Kind::Invalid
                        ? Error{"design table " + path + ": " + table.error().message}
                        : Error{faultText(name, fault)};
        return;
    }
    if (!table->isTable()) {
        out.fault = Error{"design table " + std::string(name) + " is not an object or array"};
        return;
    }
    // The check reads this table alone, so it runs here too.
    if (auto checked = checkTable(name, *table, cellRules(name)); !checked)
        out.checkFault = checked.error();
    out.table = std::move(*table);
}

// The files of both namespaces in loading order, and the next one not yet taken.
struct LoadWork {
    std::string commonDir;
    std::string dataDir;
    std::vector<LoadedTable> tables =
        std::vector<LoadedTable>(std::size(kCommon) + std::size(kData));
    std::atomic<size_t> next{0};
};

// A loading thread: takes files in loading order until none is left. Its values are touched by
// no other thread until it is joined; values are counted without atomics.
void loadTables(LoadWork& work, FileText& text) {
    ValueArena arena(kLoaderArenaBytes, ArenaChunks::Mapped);
    for (;;) {
        const size_t i = work.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= work.tables.size()) return;
        LoadedTable& out = work.tables[i];
        try {
            if (i < std::size(kCommon)) {
                loadTable(work.commonDir, kCommon[i], text, out);
            } else {
                loadTable(work.dataDir, kData[i - std::size(kCommon)], text, out);
            }
        } catch (...) {
            out.table = Value();
            out.thrown = std::current_exception();
        }
    }
}

// Runs loading threads first .. first + count - 1: this one, and the others started from here
// and from them in turn, so that they are all running after a few thread starts instead of seven
// in a row. Returns when all have ended.
void runLoaders(LoadWork& work, std::vector<FileText>& texts, unsigned first, unsigned count) {
    std::array<std::thread, 32> started;  // count halves each time
    for (std::thread& t : started) {
        if (count <= 1) break;
        const unsigned half = count / 2;
        try {
            t = std::thread(runLoaders, std::ref(work), std::ref(texts), first + count - half,
                            half);
        } catch (const std::system_error&) {
            // No thread to be had: those running share its files.
        }
        count -= half;
    }
    loadTables(work, texts[first]);
    for (std::thread& t : started) {
        if (t.joinable()) t.join();
    }
}

unsigned loadThreads(unsigned asked) {
    if (asked == 0)
        asked = std::min(std::max(std::thread::hardware_concurrency(), 1u), kMaxLoadThreads);
    return asked;
}

Value makeNamespace(std::span<const char* const> names, std::span<LoadedTable> tables) {
    Ref<Table> ns = Table::make(0, names.size());
    for (size_t i = 0; i < names.size(); ++i)
        ns->set(names[i], std::move(tables[i].table));
    return Value(std::move(ns));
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

Result<void> load(const std::string& root, unsigned threads) {
    gStore = Value();
    LoadWork work{root + "/common", root + "/data"};
    const unsigned count = loadThreads(threads);
    // The texts' pages go after the join: an unmapping stops every other running thread of the
    // process to flush its address translations.
    std::vector<FileText> texts(count);
    runLoaders(work, texts, 0, count);
    // The first fault in loading order: of reading and decoding first, then of the checks, as
    // when the files are read one after the other and checked after.
    for (LoadedTable& t : work.tables) {
        if (t.thrown) std::rethrow_exception(t.thrown);
        if (t.fault) return *t.fault;
    }
    for (LoadedTable& t : work.tables) {
        if (t.checkFault) return *t.checkFault;
    }
    std::span<LoadedTable> tables(work.tables);
    Value common = makeNamespace(kCommon, tables.first(std::size(kCommon)));
    Value data = makeNamespace(kData, tables.subspan(std::size(kCommon)));
    gStore = makeMap({{"common", std::move(common)}, {"data", std::move(data)}});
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
