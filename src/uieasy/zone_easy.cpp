/*
 * Answers questions about dungeon progress by joining the design tables (alterConfigs and tsv)
 * with the player's records from hostModule. Small lookups such as instanceId and chapterEntry
 * feed the level counts and passed checks, and the strip, chests, milestones and story frontier
 * are worked out from those. Progress is not cached here, so an answer reflects the records at the
 * time of the call. Missing data travels as nil or an empty optional, and callers give it a
 * meaning such as not passed, closed or unlimited, so changing a helper's empty result changes
 * several rules at once. Only updateStoryFrontier stores a result, in the host's gvars.
 */
#include "uieasy/zone_easy.h"

#include <algorithm>

#include "base/format.h"
#include "config/tsv.h"
#include "uieasy/box_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr const char* kModule = "zone_easy";
constexpr int64_t kDungeonModule = 11;
constexpr int64_t kTimesModule = 40;
constexpr int64_t kTimesByInstance = 4;
// Stands in for the needed level when the next chapter has no first-level row, so that the story
// frontier stays on the last chapter.
constexpr int64_t kMissingChapterLevel = 9999;

// Compares as a double, so 2.0 is accepted while 1.5 and the string "2" are not.
bool knownType(const Value& type) {
    if (!type.isNumber()) return false;
    const double t = type.asNumber();
    return t == 1 || t == 2 || t == 3;
}

// Takes a pointer to the member so that the check for unset alterConfigs sits in one place; until
// they are set, lookups yield nil.
Value lookups(Value AlterConfigs::*member) {
    return alterConfigs ? (*alterConfigs).*member : Value();
}

// dungeonModule[type][chapter]; nil unless it is a list (a table).
Value chapterEntry(const Value& type, const Value& chapter) {
    const Value byType = hostModule(kDungeonModule).get(type);
    if (!byType.isTable()) return Value();
    const Value entry = byType.get(chapter);
    return entry.isTable() ? entry : Value();
}

// An entry of 0 is a level passed without stars; a negative or non-numeric entry is not passed.
bool passedEntry(const Value& v) {
    return v.isNumber() && v.asNumber() >= 0;
}

// Reads timesModule[counter][4][instanceId]. A missing entry means nothing has been used yet,
// hence 0.
int64_t usedToday(int64_t counter, const Value& instanceId) {
    const Value used =
        hostModule(kTimesModule).get(Value(counter)).get(Value(kTimesByInstance)).get(instanceId);
    return used.isNumber() ? used.toInt() : 0;
}

Value chestList(const Value& type, const Value& chapter) {
    const Value line = hostModule(kDungeonModule).get("rewardLine").get(type);
    return line.isTable() ? line.get(chapter) : Value();
}

// Searches the values, not the keys. Numbers are also compared by asNumber, so the same number
// held in another representation still matches.
bool listHas(const Value& list, const Value& v) {
    const ::Table* t = list.tablePtr();
    if (!t) return false;
    bool found = false;
    t->forEach([&](const Value&, const Value& e) {
        if (e == v || (e.isNumber() && v.isNumber() && e.asNumber() == v.asNumber())) found = true;
    });
    return found;
}

}  // namespace

const char* ZoneConfig::dungeonBgRes(int64_t type) const {
    switch (type) {
        case 1:
            return "datu_yq/tongyong_bj_2.astc";
        case 2:
            return "fuben_yq/fb_jingying.astc";
        case 3:
            return "fuben_yq/fb_emeng.astc";
        default:
            return nullptr;
    }
}

const ZoneConfig& getZoneConfig() {
    static const ZoneConfig config;
    return config;
}

// An empty result for the normal type is what makes fightsLeft and resetState report no limit.
std::optional<DungeonCounters> dungeonCounters(const Value& type) {
    if (!type.isNumber()) return std::nullopt;
    if (type.asNumber() == 2) return DungeonCounters{10072, 10078, 5};
    if (type.asNumber() == 3) return DungeonCounters{10073, 10079, 6};
    return std::nullopt;
}

// A part that is no number gives nil before any table is read. chapterLevelCount depends on nil to
// end its loop.
Value instanceId(const Value& type, const Value& chapter, const Value& idx) {
    if (!type.isNumber() || !chapter.isNumber() || !idx.isNumber()) return Value();
    return lookups(&AlterConfigs::instance)
        .get(type.normalizedKey())
        .get(chapter.normalizedKey())
        .get(idx.normalizedKey());
}

Value instanceRow(const Value& id) {
    // Lets callers pass the result of instanceId straight in without testing it first.
    if (id.isNil()) return Value();
    const Value row = tsv::common("instance").get(id);
    return row.isTable() ? row : Value();
}

int64_t chapterLevelCount(const Value& type, const Value& chapter) {
    int64_t n = 0;
    // Stops at the first gap: with indexes 1, 2 and 4 present the count is 2.
    while (!instanceId(type, chapter, Value(n + 1)).isNil())
        ++n;
    return n;
}

int64_t playerLevel() {
    return hostPlayer().getInt("level", 0);
}

// An empty result means the chapter is not in the design table, which is different from a needed
// level of 0; stripChapters ends on it.
std::optional<int64_t> chapterNeedLevel(const Value& type, const Value& chapter) {
    const Value row = instanceRow(instanceId(type, chapter, Value(1)));
    if (row.isNil()) return std::nullopt;
    return row.getInt("level", 0);
}

std::optional<int64_t> levelStars(const Value& type, const Value& chapter, const Value& idx) {
    const Value v = chapterEntry(type, chapter).get(idx);
    if (!passedEntry(v)) return std::nullopt;
    return v.toInt();
}

// Counts passed values under whatever key they have, whereas levelStars looks at one index.
int64_t chapterPassedCount(const Value& type, const Value& chapter) {
    const ::Table* t = chapterEntry(type, chapter).tablePtr();
    if (!t) return 0;
    int64_t n = 0;
    t->forEach([&](const Value&, const Value& v) {
        if (passedEntry(v)) ++n;
    });
    return n;
}

int64_t progressChapterCount(const Value& type) {
    const ::Table* t = hostModule(kDungeonModule).get(type).tablePtr();
    return t ? static_cast<int64_t>(t->length()) : 0;
}

bool chapterFullyPassed(const Value& type, const Value& chapter) {
    const int64_t passed = chapterPassedCount(type, chapter);
    // The first test matters for a chapter with no entries and no levels, where 0 >= 0 alone would
    // make it passed.
    return passed > 0 && passed >= chapterLevelCount(type, chapter);
}

std::optional<int64_t> currentLevel(const Value& type, const Value& chapter) {
    const int64_t levels = chapterLevelCount(type, chapter);
    // Tests whether the optional is set, not the star count, so a level passed with 0 stars is
    // skipped as passed.
    for (int64_t i = 1; i <= levels; ++i)
        if (!levelStars(type, chapter, Value(i))) return i;
    return std::nullopt;
}

bool checkEnterLevel(const Value& id) {
    const Value row = instanceRow(id);
    const int64_t need = row.getInt("level", 0);
    if (playerLevel() >= need) return true;
    // A refusal shows a tip on the screen, so this suits an actual attempt to enter rather than a
    // silent query; for that, compare playerLevel with the row's level.
    showTip(langtool::formatStr("instance_level_not_enough", need));
    return false;
}

std::vector<StripChapter> stripChapters(const Value& type) {
    std::vector<StripChapter> out;
    // Ends at a chapter missing from the design table or after the first one not fully passed. The
    // push comes before that second test, so the unfinished chapter is included: with 1 and 2
    // passed and 3 begun, the strip holds 1, 2 and 3. The lock depends on the player's level
    // alone.
    for (int64_t c = 1;; ++c) {
        const std::optional<int64_t> need = chapterNeedLevel(type, Value(c));
        if (!need) break;
        out.push_back({c, playerLevel() < *need, *need});
        if (!chapterFullyPassed(type, Value(c))) break;
    }
    return out;
}

std::optional<int64_t> getDungeonTypeMaxChapter(const Value& type) {
    if (!knownType(type)) return std::nullopt;
    // Without progress the player is still in chapter 1. With progress in 3 chapters, the third
    // fully passed and chapter 4 needing level 30, a player of level 28 gets 3 and one of level 30
    // gets 4. If chapter 4 is not in the table, the answer stays 3.
    const int64_t c = std::max<int64_t>(progressChapterCount(type), 1);
    const std::optional<int64_t> next = chapterNeedLevel(type, Value(c + 1));
    if (chapterFullyPassed(type, Value(c)) && next && playerLevel() >= *next) return c + 1;
    return c;
}

std::optional<int64_t> getDungeonTypePassChapter(const Value& type) {
    if (!knownType(type)) return std::nullopt;
    const int64_t c = std::max<int64_t>(progressChapterCount(type), 1);
    // Only the latest chapter is tested; the ones before it are taken as passed. With progress in
    // 3 chapters and the third unfinished the result is 2, and without progress it is 0.
    return chapterFullyPassed(type, Value(c)) ? c : c - 1;
}

ChapterStars chapterStars(const Value& type, const Value& chapter) {
    ChapterStars s;
    const int64_t levels = chapterLevelCount(type, chapter);
    for (int64_t i = 1; i <= levels; ++i) {
        const Value row = instanceRow(instanceId(type, chapter, Value(i)));
        // Stars won on levels of another type do not count towards the chests, so won and total
        // cover the same levels.
        if (row.getInt("monsterShowType", 0) != static_cast<int64_t>(LevelType::Boss)) continue;
        ++s.bosses;
        s.won += levelStars(type, chapter, Value(i)).value_or(0);
    }
    s.total = s.bosses * getZoneConfig().PassStar;
    return s;
}

int64_t commonChestNeed(const ChapterStars& stars, int64_t chest) {
    // With 4 boss levels the chests need 4, 8 and 12 stars. The last one takes the total directly,
    // so it keeps asking for full stars if PassStar changes.
    return chest >= getZoneConfig().BoxNum ? stars.total : chest * stars.bosses;
}

std::array<ChestState, 3> commonChestStates(const Value& type, const Value& chapter) {
    const ChapterStars stars = chapterStars(type, chapter);
    const Value claimed = chestList(type, chapter);
    std::array<ChestState, 3> states{};
    for (int64_t i = 1; i <= 3; ++i) {
        ChestState& s = states[static_cast<size_t>(i - 1)];
        s = ChestState::Closed;
        // The test on total keeps a chapter without boss levels closed, where 0 >= 0 would make
        // its chests ready. The claimed test comes last so that it overrides Ready.
        if (stars.total > 0 && stars.won >= commonChestNeed(stars, i)) s = ChestState::Ready;
        if (listHas(claimed, Value(i))) s = ChestState::Claimed;
    }
    return states;
}

ChestState fullStarChestState(const Value& type, const Value& chapter) {
    const Value line = hostModule(kDungeonModule).get("rewardLine").get(type);
    const Value full = line.isTable() ? line.get("full").get(chapter) : Value();
    // A value in slot 1 marks the chest as claimed, and it is tested first so that a claimed chest
    // never shows as ready again.
    if (full.isTable() && !full.get(1).isNil()) return ChestState::Claimed;
    const ChapterStars stars = chapterStars(type, chapter);
    return stars.total > 0 && stars.won >= stars.total ? ChestState::Ready : ChestState::Closed;
}

Value chestRow(const Value& type, const Value& chapter, BoxType box, int64_t boxId) {
    return lookups(&AlterConfigs::instanceStar)
        .get(type.normalizedKey())
        .get(chapter.normalizedKey())
        .get(Value(static_cast<int64_t>(box)))
        .get(Value(boxId));
}

Milestone nextMilestone(const Value& type) {
    Milestone m;
    std::vector<Value> rows;
    if (const ::Table* t = lookups(&AlterConfigs::instanceChapterReward).get(type).tablePtr())
        t->forEach([&](const Value&, const Value& row) {
            if (row.isTable()) rows.push_back(row);
        });
    // The loop below takes the first unclaimed row, so the rows must be in ascending chapter order
    // for that to be the nearest milestone.
    std::stable_sort(rows.begin(), rows.end(), [](const Value& a, const Value& b) {
        return a.getNumber("chapter", 0) < b.getNumber("chapter", 0);
    });
    const Value claimed = hostModule(kDungeonModule).get("rewardLineChapterReward").get(type);
    const ::Table* c = claimed.tablePtr();
    const size_t claimedCount = c ? c->size() : 0;
    // Compares counts only. It also covers a type without reward rows, where 0 >= 0 reports
    // everything as claimed.
    if (claimedCount >= rows.size()) {
        m.allClaimed = true;
        return m;
    }
    // With rows for chapters 5, 10 and 15, chapter 5 claimed and 7 chapters passed, this picks the
    // row of 10: not claimable, 3 chapters short.
    for (const Value& row : rows) {
        if (listHas(claimed, row.get("chapter"))) continue;
        m.row = row;
        const int64_t passed = getDungeonTypePassChapter(type).value_or(0);
        const int64_t chapter = row.getInt("chapter", 0);
        m.claimable = chapter <= passed;
        m.chaptersShort = std::max<int64_t>(chapter - passed, 0);
        return m;
    }
    // Reached when the claims are fewer than the rows yet cover every row's chapter, as when two
    // rows share a chapter.
    m.allClaimed = true;
    return m;
}

std::optional<double> fightsLeft(const Value& type, const Value& instanceId) {
    const std::optional<DungeonCounters> c = dungeonCounters(type);
    if (!c) return std::nullopt;
    // Can fall below zero if more fights are recorded than the limit allows, which is why
    // fightCheck tests for <= 0.
    return getFunctionTimesData(Value(c->fights)) -
           static_cast<double>(usedToday(c->fights, instanceId));
}

std::optional<ResetState> resetState(const Value& type, const Value& instanceId) {
    const std::optional<DungeonCounters> c = dungeonCounters(type);
    if (!c) return std::nullopt;
    ResetState r;
    r.bought = static_cast<double>(usedToday(c->resets, instanceId));
    r.allowed = getFunctionTimesData(Value(c->resets));
    r.canBuy = r.bought < r.allowed;
    // The price is looked up by the number of resets already bought, so it must follow the reading
    // of r.bought.
    r.price = getPriceByID(Value(c->priceId), Value(r.bought));
    return r;
}

StoryFrontier storyFrontier() {
    const Value normal(static_cast<int64_t>(DungeonType::Normal));
    StoryFrontier f;
    f.chapter = std::max<int64_t>(progressChapterCount(normal), 1);
    f.passed = chapterPassedCount(normal, Value(f.chapter));
    const int64_t total = chapterLevelCount(normal, Value(f.chapter));
    const int64_t next =
        chapterNeedLevel(normal, Value(f.chapter + 1)).value_or(kMissingChapterLevel);
    // Moves on only when the chapter is complete and the next one is within the player's level.
    // With 10 of 10 levels passed in chapter 3 and chapter 4 needing level 25, a player of level
    // 25 gets chapter 4 with 0 passed; at level 24 the result stays chapter 3 with 10 passed.
    if (f.passed == total && next <= playerLevel()) {
        ++f.chapter;
        f.passed = 0;
    }
    return f;
}

void updateStoryFrontier() {
    // The host may have no gvars hook, or return something that is no table; the frontier is then
    // not stored.
    const Value vars = host().gvars ? host().gvars() : Value();
    if (!vars.isTable()) return;
    const StoryFrontier f = storyFrontier();
    vars.set("openChapter", Value(f.chapter));
    vars.set("openChapterPassIdx", Value(f.passed));
}

std::string storyKey(StoryTrigger trigger, const Value& chapter, const Value& idx,
                     const Value& wave) {
    return easy::talkTriggerKey(Value(static_cast<int64_t>(trigger)), chapter, idx, wave);
}

void loadChapterTilteImage(engine::Node* node, const Value&, const Value& chapter) {
    if (!node) return;
    // The pattern has two placeholders, and the first is always filled with 1: chapter 3 loads
    // "text_yq/fuben/fb_bt_1_3.astc".
    spritetool::loadTextureEx(node, formatText(getZoneConfig().TtileRes, 1, chapter));
}

void loadChapterTilteImageInLevel(engine::Node* node, const Value& chapter) {
    if (!node) return;
    spritetool::loadTextureEx(node, formatText(getZoneConfig().TtileResInLevel, chapter));
}

// The first element decides the shape: {101, 5} is one entry, while {{101, 5}, {102, 1}} is two. A
// cell that is no table gives an empty list.
std::vector<Value> entryList(const Value& cell) {
    std::vector<Value> out;
    const ::Table* t = cell.tablePtr();
    if (!t) return out;
    // One entry standing alone has a number first.
    if (t->get(1).isNumber()) return {cell};
    for (size_t i = 1; i <= t->length(); ++i) {
        const Value e = t->get(static_cast<int64_t>(i));
        if (e.isTable()) out.push_back(e);
    }
    return out;
}

std::vector<Value> lastWaveEnemies(const Value& row, size_t cap) {
    std::vector<Value> wave;
    for (const char* key : {"round3Monsters", "round2Monsters", "round1Monsters"}) {
        wave = entryList(row.get(key));
        // The wave is chosen before its entries are filtered by kind, so a non-empty third round
        // is used even if none of its entries is of kind 1 or 2.
        if (!wave.empty()) break;
    }
    std::vector<Value> out;
    // Two passes over the wave put kind 1 first while keeping the design order within a kind. The
    // cap covers both: with a cap of 5 and four entries of kind 1, one of kind 2 still fits.
    for (int64_t kind : {1, 2})
        for (const Value& e : wave)
            if (e.getInt(5, 0) == kind && out.size() < cap) out.push_back(e);
    return out;
}

std::vector<Value> levelRewards(const Value& row, int64_t stars) {
    const std::vector<Value> items = entryList(row.get("items"));
    if (stars > 0) return items;
    std::vector<Value> out;
    for (const Value& e : entryList(row.get("firstDrops")))
        if (e.getInt(3, 0) == 1) out.push_back(e);
    // Remembers where the first-clear drops end, so ordinary drops are compared with those only
    // and repeats among the ordinary ones stay. First drops {101, 1, 1} and {102, 1, 0} with items
    // {101, 5} and {103, 2} give {101, 1, 1} and {103, 2}.
    const size_t firsts = out.size();
    for (const Value& e : items) {
        bool repeated = false;
        for (size_t i = 0; i < firsts; ++i)
            if (out[i].get(1) == e.get(1)) repeated = true;
        if (!repeated) out.push_back(e);
    }
    return out;
}

// The first failing test decides, so a player short of both level and stamina is told about the
// level. An empty fightsLeft means no daily limit and passes.
FightCheck fightCheck(const Value& row, const Value& type, const Value& instanceId) {
    if (playerLevel() < row.getInt("level", 0)) return FightCheck::LevelLow;
    if (hostPlayer().getNumber("pveStamina", 0) < row.getNumber("cost", 0))
        return FightCheck::StaminaLow;
    const std::optional<double> left = fightsLeft(type, instanceId);
    if (left && *left <= 0) return FightCheck::NoFightsLeft;
    return FightCheck::Ok;
}

void addZoneEasy(Table& table) {
    table.setFunction(kModule, "getDungeonTypeMaxChapter", [](Args args) {
        // orNil passes an unknown type's empty result on to the table's callers as nil.
        return margs::orNil(getDungeonTypeMaxChapter(margs::at(args, 0)));
    });
    table.setFunction(kModule, "getDungeonTypePassChapter", [](Args args) {
        return margs::orNil(getDungeonTypePassChapter(margs::at(args, 0)));
    });
    // (node, type, chapter)
    table.setFunction(kModule, "loadChapterTilteImage", [](Args args) {
        loadChapterTilteImage(margs::node(margs::at(args, 0)), margs::at(args, 1),
                              margs::at(args, 2));
    });
    // (node, chapter)
    table.setFunction(kModule, "loadChapterTilteImageInLevel", [](Args args) {
        loadChapterTilteImageInLevel(margs::node(margs::at(args, 0)), margs::at(args, 1));
    });
}

}  // namespace uieasy
