#pragma once
// DropItemInfo: the ways an item can be had. The forms table is fixed here (function ids, tap
// target, not-open tip); which forms and story levels apply to an item comes from the design
// tables drop_item and drop_item_conf. sourceEntries turns an item's rows into the entries of
// the sources list; nothing here draws or opens a screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace drop_item_info {

// What a tap on an entry of the form does.
enum class Action {
    None,          // never available, or information only
    Shop,          // "city.shop.shop"(arg)
    Enter,         // the kit's feature entry of funcId[0], with the page arg when above 0
    CheckPub,      // check 181 with a tip, then "city.pub.pub_new" (page arg when above 0)
    Pub,           // "city.pub.pub_new" without a page
    Trial,         // "city.liliansuo.liliansuo_preview"(arg, true)
    Towers,        // "city.liliansuo.liliansuo_wdsy_entrance"
    Chapters,      // "city.zone.chapter"(arg) then "city.zone.level"(arg)
    TimedDraw,     // "timeLimitDrawCard/get" then "activity.activity152"
    Recharge,      // "city.chongzhi.chongzhi"
    Recast,        // "city.baowu.chongzhu"
    Exchange,      // "common.universal_prop_exchange"(arg, opened item)
    GuildExplore,  // enter 101, then "city.guild.guild_tansuo"
    Collection,    // "city.collection.collection"(1)
};

struct DropForm {
    int64_t form = 0;
    std::vector<int64_t> funcId;  // {0} always open, {-1} never
    Action action = Action::None;
    int64_t arg = 0;
    std::string_view dropTips;  // the not-open tip of the form, when it has its own
};

// The forms, 1 to 52 (story levels, form 0, are built from `battleId`).
const std::vector<DropForm>& getDropForm();
const DropForm* findForm(int64_t form);

// Open rule of a form's function ids: empty or {-1} closed, {0} open, else every id open.
bool formOpen(const std::vector<int64_t>& funcIds);

// Passed levels of chapter 1 of the normal story, as the elite form reads them: 1 when none,
// capped at the chapter's level count (1 when unknown).
int64_t eliteProgress();
inline constexpr int64_t kEliteNeed = 5;

struct LevelState {
    bool open = false;
    int64_t stars = 0;
};
// Open with its stars when passed, open with 0 when the previous index is passed, else closed;
// so the first level of a chapter is closed until passed.
LevelState levelState(const Value& instanceRow);

struct SourceEntry {
    int64_t id = 0;       // the instance id of a story level, else the form number
    bool level = false;   // a story level
    std::string name;     // shown text of the name
    std::string descKey;  // string key of the description
    std::string icon;     // the form's picture, or the level picture
    bool open = false;
    int64_t stars = 0;        // story levels
    int64_t dungeonType = 0;  // story levels
    int64_t chapter = 0;      // story levels
    std::string tipKey;       // shown when tapped while closed
    const DropForm* form = nullptr;
};

// Values that are numbers, from one number or a list; anything else is left out.
std::vector<int64_t> numbersOf(const Value& v);

// The entries of the item's sources list, in the order of its `dropType`; nullopt when the item
// has no drop_item row or the conf table is missing.
std::optional<std::vector<SourceEntry>> sourceEntries(const Value& itemId);

// The path of a form's picture name.
std::string formIconPath(std::string_view dropIcon);
// The path of a level's picture.
std::string levelIconPath(std::string_view guanqiaIcon);

}  // namespace drop_item_info
