/*
 * Lists where an item can be obtained and whether each source is open to the player now.
 * sourceEntries walks the item's dropType numbers in order: 0 expands into one entry per level in
 * battleId, any other number is looked up both in the fixed form table and in drop_item_conf.
 * Levels take their open state from levelState, forms from formOpen, with eliteProgress added for
 * form 15. Only the form table is kept between calls; the open states are worked out afresh each
 * time.
 */
#include "views/common/obtain_way/drop_item_info.h"

#include <algorithm>
#include <cmath>

#include "config/tsv.h"
#include "def/game_def.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"

namespace drop_item_info {

namespace {

constexpr int64_t kStoryLevels = 0;
constexpr int64_t kElite = 15;
constexpr int64_t kFirstExchange = 26;
constexpr int64_t kLastExchange = 29;
constexpr std::string_view kNotOpen = "frag_get_way_not_open";
constexpr std::string_view kLevelClosed = "frag_get_way_battle_open";

// Each row starts with its form number, by which findForm looks it up, so the order of rows is
// free but a number must stay unique: the first match wins. The second element lists the function
// ids that must be open, where a lone 0 means always open and a lone -1 never.
std::vector<DropForm> buildForms() {
    const int64_t elite = game::DUNGEON_TYPE_NAME["elite"];
    const int64_t nightmare = game::DUNGEON_TYPE_NAME["nightmare"];
    std::vector<DropForm> forms = {
        {1, {91}, Action::Shop, game::SHOP_ID["common"], kLevelClosed},
        {2, {91}, Action::Shop, game::SHOP_ID["jingJiChang"], {}},
        {3, {91}, Action::Shop, game::SHOP_ID["rongYu"], {}},
        {4, {91, 101}, Action::Shop, game::SHOP_ID["junTuan"], {}},
        {5, {91}, Action::Shop, game::SHOP_ID["shenYuan"], {}},
        {6, {91}, Action::Shop, game::SHOP_ID["longHun"], {}},
        {7, {92}, Action::Enter, 1, {}},
        {8, {181}, Action::CheckPub, 1, {}},
        {9, {0}, Action::Pub, 0, {}},
        {10, {21, 22}, Action::Trial, 22, {}},
        {11, {21, 25}, Action::Trial, 25, {}},
        {12, {21, 26}, Action::Trial, 26, {}},
        {13, {27}, Action::Enter, 0, {}},
        {14, {21, 23}, Action::Towers, 0, {}},
        {15, {2}, Action::Chapters, elite, {}},
        {16, {3}, Action::Chapters, nightmare, {}},
        {17, {101}, Action::Enter, 0, {}},
        {18, {42}, Action::Enter, 0, {}},
        {19, {131}, Action::Enter, 0, {}},
        {20, {0}, Action::TimedDraw, 152, {}},
        {21, {-1}, Action::None, 0, {}},
        {22, {-1}, Action::None, 0, {}},
        {23, {0}, Action::Recharge, 0, {}},
        {24, {0}, Action::Recast, 0, {}},
        {25, {-1}, Action::None, 0, {}},
        {26, {0}, Action::Exchange, 984, {}},
        {27, {0}, Action::Exchange, 986, {}},
        {28, {0}, Action::Exchange, 985, {}},
        {29, {0}, Action::Exchange, 987, {}},
        {30, {27}, Action::Enter, 0, {}},
        {31, {0}, Action::None, 0, {}},
    };
    // The argument follows from the form number: 32 gives 1 and 40 gives 9.
    for (int64_t f = 32; f <= 40; ++f)
        forms.push_back({f, {201}, Action::Enter, f - 31, {}});
    forms.push_back({41, {201}, Action::Enter, 1001, {}});
    forms.push_back({42, {201}, Action::Enter, 1002, {}});
    // Continues form 7, which has argument 1 for the same function 92: 43 gives 2, 46 gives 5.
    for (int64_t f = 43; f <= 46; ++f)
        forms.push_back({f, {92}, Action::Enter, f - 41, {}});
    // Continues form 8 in the same way: 47 gives 2, 50 gives 5.
    for (int64_t f = 47; f <= 50; ++f)
        forms.push_back({f, {181}, Action::CheckPub, f - 45, {}});
    forms.push_back({51, {101, 107}, Action::GuildExplore, 0, {}});
    forms.push_back({52, {401}, Action::Collection, 0, {}});
    return forms;
}

std::optional<int64_t> numberOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    const double d = v.asNumber();
    // Accepts whole numbers only: 3.0 gives 3, while 3.5 is refused. Infinity equals its own
    // floor, so it needs the separate test before the cast.
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    return static_cast<int64_t>(d);
}

std::string text(const Value& key) {
    return key.isNil() ? std::string() : langtool::getStr(key);
}

}  // namespace

const std::vector<DropForm>& getDropForm() {
    // Built on the first call and never changed afterwards, so the pointers that findForm returns,
    // and that entries keep in their form field, stay valid.
    static const std::vector<DropForm> forms = buildForms();
    return forms;
}

const DropForm* findForm(int64_t form) {
    const std::vector<DropForm>& forms = getDropForm();
    auto it = std::find_if(forms.begin(), forms.end(),
                           [form](const DropForm& f) { return f.form == form; });
    return it == forms.end() ? nullptr : &*it;
}

bool formOpen(const std::vector<int64_t>& funcIds) {
    // The empty list needs its own test, since all_of would call it open. The markers 0 and -1
    // count only when they stand alone; {21, 22} needs both functions open.
    if (funcIds.empty() || funcIds == std::vector<int64_t>{-1}) return false;
    if (funcIds == std::vector<int64_t>{0}) return true;
    return std::all_of(funcIds.begin(), funcIds.end(),
                       [](int64_t id) { return uieasy::functionOn(Value(id)).open; });
}

int64_t eliteProgress() {
    const int64_t normal = game::DUNGEON_TYPE_NAME["normal"];
    const Value first = uieasy::instanceRow(uieasy::instanceId(Value(normal), Value(1), Value(1)));
    const int64_t total = std::max<int64_t>(first.getInt("totalCount", 1), 1);
    const int64_t passed =
        std::max<int64_t>(uieasy::chapterPassedCount(Value(normal), Value(1)), 1);
    // The result lies between 1 and the level total of the first normal chapter. With a total of
    // 8, 0 passed levels give 1 and 12 give 8; without the instance row the total falls back to 1,
    // and so does the result.
    return std::min(passed, total);
}

LevelState levelState(const Value& row) {
    const Value type = row.get("dungeonType");
    const Value chapter = row.get("chapter");
    const int64_t idx = row.getInt("idx", 0);
    if (const auto stars = uieasy::levelStars(type, chapter, Value(idx))) return {true, *stars};
    // A level without stars of its own is open once the level before it has a record: with level 3
    // done, level 4 is open with 0 stars. The look back stays within the chapter, so level 1 is
    // open only through its own record.
    if (idx > 1 && uieasy::levelStars(type, chapter, Value(idx - 1))) return {true, 0};
    return {};
}

// Takes a single number or a list and keeps the list's order. Elements that are not whole numbers
// are dropped: {3, 5.5, 7} gives 3 and 7.
std::vector<int64_t> numbersOf(const Value& v) {
    std::vector<int64_t> out;
    if (const auto n = numberOf(v)) {
        out.push_back(*n);
        return out;
    }
    if (const ::Table* t = v.tablePtr())
        for (size_t i = 1; i <= t->length(); ++i)
            if (const auto n = numberOf(t->get(static_cast<int64_t>(i)))) out.push_back(*n);
    return out;
}

std::string formIconPath(std::string_view dropIcon) {
    return "res/img/function_icon/" + std::string(dropIcon) + ".astc";
}

std::string levelIconPath(std::string_view guanqiaIcon) {
    return "res/img/instance/" + std::string(guanqiaIcon) + ".astc";
}

std::optional<std::vector<SourceEntry>> sourceEntries(const Value& itemId) {
    const Value row = tsv::dataRow("drop_item", itemId);
    // No value means that the item has no row or the form texts are not there. A known item
    // without a usable source gives an empty list instead, so callers can tell the two apart.
    if (!row.isTable() || !tsv::data("drop_item_conf").isTable()) return std::nullopt;
    std::vector<SourceEntry> entries;
    for (const int64_t form : numbersOf(row.get("dropType"))) {
        if (form == kStoryLevels) {
            for (const int64_t id : numbersOf(row.get("battleId"))) {
                const Value level = uieasy::instanceRow(Value(id));
                const Value info = tsv::dataRow("instance_info", Value(id));
                // A level needs both rows; one that lacks either is left out and the others are
                // still listed. Forms below are treated alike.
                if (!level.isTable() || !info.isTable()) continue;
                const LevelState state = levelState(level);
                SourceEntry e;
                e.id = id;
                e.level = true;
                e.name = langtool::formatStr("itme_zhangjie", level.getInt("chapter", 0));
                e.descKey = info.getString("guanqia_name");
                e.icon = levelIconPath(info.getString("guanqia_icon"));
                e.open = state.open;
                e.stars = state.stars;
                e.dungeonType = level.getInt("dungeonType", 0);
                e.chapter = level.getInt("chapter", 0);
                e.tipKey = kLevelClosed;
                entries.push_back(std::move(e));
            }
            continue;
        }
        const DropForm* f = findForm(form);
        const Value confRow = tsv::dataRow("drop_item_conf", Value(form));
        if (!f || !confRow.isTable()) continue;
        // Forms 26 to 29 are left out altogether for items that fail this test, rather than shown
        // as closed.
        if (form >= kFirstExchange && form <= kLastExchange && !uieasy::isOwnCardOrShenBing(itemId))
            continue;
        SourceEntry e;
        e.id = form;
        e.name = text(confRow.get("dropName"));
        e.descKey = confRow.getString("dropDesc");
        e.icon = formIconPath(confRow.getString("dropIcon"));
        e.form = f;
        if (form == kElite) {
            // Form 15 needs the progress in the first normal chapter as well as its function;
            // either one missing closes it.
            e.open = eliteProgress() >= kEliteNeed && formOpen(f->funcId);
            e.tipKey = kNotOpen;
        } else {
            e.open = formOpen(f->funcId);
            // The tip is filled in for open entries too, so it says nothing about the state; open
            // decides that.
            e.tipKey = f->dropTips.empty() ? kNotOpen : f->dropTips;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace drop_item_info
