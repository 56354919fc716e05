/*
 * Judges task rows against the player's records and gives back whether a task shows, how far it
 * has come and whether it is complete. Daily tasks compare a stored count with the row's target;
 * main tasks go through a switch on the row's type, whose cases read the target entry by entry and
 * take their progress from the records in MainTaskData. A target of the wrong shape travels up as
 * an empty optional and is logged in one place, while a condition without a result is a default
 * MainJudge. The list of main tasks picks the current row per chain, drops hidden ones and then
 * judges the rest; the badge count is taken from that same list. Nothing here writes to a record.
 */
#include "config/task_judgment.h"

#include <optional>

#include "base/error_hook.h"
#include "base/log.h"
#include "base/value_order.h"
#include "config/harem.h"
#include "config/records.h"
#include "config/tsv.h"

namespace task_judgment {

// The cast is well defined for any number because the enum has a fixed underlying type, so a gap
// in the numbering such as 20 matches no case and ends at the final false. A new enumerator must
// be added to this list as well, or it is not recognised.
bool isDailyCondition(int64_t type) {
    switch (static_cast<DailyCondition>(type)) {
        case DailyCondition::NormalInsFightTimes:
        case DailyCondition::NormalInsPassTimes:
        case DailyCondition::EliteInsFightTimes:
        case DailyCondition::EliteInsPassTimes:
        case DailyCondition::NightmareInsFightTimes:
        case DailyCondition::NightmareInsPassTimes:
        case DailyCondition::CBDK:
        case DailyCondition::GGZJ:
        case DailyCondition::GGZJPass:
        case DailyCondition::LLS:
        case DailyCondition::WDSY:
        case DailyCondition::GPChallenge:
        case DailyCondition::GPChallengePass:
        case DailyCondition::PVP:
        case DailyCondition::PVPWin:
        case DailyCondition::PVPWeatherFight:
        case DailyCondition::PVPWeatherWin:
        case DailyCondition::PVPDFFight:
        case DailyCondition::PVPDFWin:
        case DailyCondition::WordBossFight:
        case DailyCondition::CommonChouKa:
        case DailyCondition::EliteChouKa:
        case DailyCondition::ChouKa:
        case DailyCondition::HaremGift:
        case DailyCondition::HaremGiftLove:
        case DailyCondition::CommonShop:
        case DailyCondition::MysteryShop:
        case DailyCondition::SkillUpdate:
        case DailyCondition::SBStrenghten:
        case DailyCondition::GuildZJ:
        case DailyCondition::GuildGift:
        case DailyCondition::AnyRecharge:
        case DailyCondition::JYSYinLiang:
        case DailyCondition::JYSTiLi:
        case DailyCondition::CostXCurrency:
        case DailyCondition::RechargeTotal:
        case DailyCondition::InstanceWinTimes:
        case DailyCondition::HeroTrain:
        case DailyCondition::DailyTaskCount:
        case DailyCondition::GuildDonate:
        case DailyCondition::SBCZTimes:
        case DailyCondition::GuildBossFightTimes:
        case DailyCondition::shop:
        case DailyCondition::shop_mystery:
        case DailyCondition::world_boss:
            return true;
    }
    return false;
}

// An `openLevel` that is missing or not a number hides a daily task, whereas judgeMainCanShow
// reads a missing one as 0 and lets the main task through.
bool judgeDaliyCanShow(int64_t id, const Value& row, int64_t playerLevel, const Value& dailyRecord,
                       const Value& dungeon) {
    if (records::containsId(dailyRecord.get("rewardLine"), id)) return false;
    Value openLevel = row.get("openLevel");
    if (!openLevel.isNumber() || playerLevel < openLevel.toInt()) return false;
    Value stage = row.get("openBattle");
    if (!stage.isNil() && !records::stagePassed(dungeon, stage)) return false;
    return true;
}

// Progress is not capped at the target: a count of 7 against a target of 5 is returned as 7 and 5,
// complete.
DailyJudge judgeDaily(int64_t id, const Value& row, const Value& dailyRecord) {
    DailyJudge j;
    j.progress = dailyRecord.get("record").getInt(id);
    j.target = row.getInt("target");
    j.complete = j.progress >= j.target;
    return j;
}

namespace {

// The values are the keys of the dungeon record's first level and of the level below its `record`
// entry, so they must keep matching the stored data.
enum class DungeonType : int64_t { Normal = 1, Elite = 2, Nightmare = 3 };

// The target's entry n as a whole number; nothing when it is no number.
std::optional<int64_t> part(const Value& target, int64_t n) {
    // A bare number is read as a list of one entry: target 30 gives 30 for n = 1 and nothing for n
    // = 2, while {3, 5} gives 3 and 5.
    Value v = target.isTable() ? target.get(n) : (n == 1 ? target : Value());
    if (!v.isNumber()) return std::nullopt;
    return v.toInt();
}

// Completion is passed in separately because several conditions are stricter than progress >=
// target.
MainJudge counted(int64_t progress, int64_t target, bool complete) {
    return MainJudge{complete, true, progress, target};
}

// Accepts a target of 0, which is complete at once; atLeastOne is the variant that refuses it.
MainJudge atLeast(int64_t progress, int64_t target) {
    return counted(progress, target, progress >= target);
}

// A target below 1 where the condition needs one is a fault of the design row: reported
// through the error hook, and the row gives no result.
bool usefulTarget(int64_t target) {
    if (target >= 1) return true;
    reportError("judge task condition, condition is not a useful number!");
    return false;
}

// A count that the row must ask for at least once.
MainJudge atLeastOne(int64_t progress, int64_t target) {
    // The default judgement is a result, not an empty optional, so a target already reported by
    // usefulTarget is not logged a second time by wrongShape.
    if (!usefulTarget(target)) return {};
    return counted(progress, target, progress >= target);
}

// A target whose shape does not fit its condition gives no result.
MainJudge wrongShape(const Value& row) {
    logf(LogLevel::Warn, "[Task]", "main task {}.{}: target {} does not fit its condition",
         row.get("type").describe(), row.get("typeId").describe(), row.get("target").describe());
    return {};
}

// A stage passed with a star: stars over 1 while it is not.
std::optional<MainJudge> starOnce(const Value& dungeon, DungeonType type, const Value& target) {
    auto chapter = part(target, 1), place = part(target, 2);
    if (!chapter || !place) return std::nullopt;
    // A stage without an entry reads as 0 stars and so counts as not passed.
    const int64_t stars = dungeon.getPath({static_cast<int64_t>(type), *chapter, *place}).toInt();
    if (stars >= 1) return MainJudge{true, false, 0, 0};
    return counted(stars, 1, false);
}

// The target is {chapter, place, times}, and the fights come from the `record` branch, not from
// the stars. With {2, 5, 3}, three fights at chapter 2, place 5 give 3 of 3, complete. The test
// against 0 keeps a row asking for 0 times incomplete until the first fight.
std::optional<MainJudge> fightTimes(const Value& dungeon, DungeonType type, const Value& target) {
    auto chapter = part(target, 1), place = part(target, 2), times = part(target, 3);
    if (!chapter || !place || !times) return std::nullopt;
    const int64_t fights =
        dungeon.getPath({"record", static_cast<int64_t>(type), *chapter, *place}).toInt();
    return counted(fights, *times, fights >= *times && fights != 0);
}

// Chooses whether weapons at level 0 take part in a count.
enum class Forged { Only, Any };

// The weapons of the record (with Forged::Only those above level 0) for which the test holds.
template <class Test>
int64_t weaponCount(const Value& weapons, Forged forged, Test test) {
    int64_t n = 0;
    if (const Table* t = weapons.tablePtr()) {
        for (const Value& id : sortedKeys(*t)) {
            // The level is the first entry of the weapon's record; a missing one reads as 0, which
            // Forged::Only leaves out.
            const int64_t level = t->get(id).get(int64_t{1}).toInt();
            if ((forged == Forged::Any || level > 0) && test(id, level)) ++n;
        }
    }
    return n;
}

// Counts heroes of exactly this quality, so a hero of quality 4 does not help a row that asks for
// 3. A hero without the field counts as quality 1.
int64_t heroCount(const Value& heroes, int64_t quality) {
    int64_t n = 0;
    if (const Table* t = heroes.tablePtr())
        t->forEach([&](const Value&, const Value& h) { n += h.getInt("quality", 1) == quality; });
    return n;
}

int64_t entryCount(const Value& record) {
    const Table* t = record.tablePtr();
    return t ? static_cast<int64_t>(t->size()) : 0;
}

}  // namespace

bool judgeMainCanShow(const Value& row, int64_t playerLevel, const Value& dungeon) {
    // This also ends a finished chain: currentMainTask gives nil for it, and nil is no table.
    if (!row.isTable()) return false;
    if (playerLevel < row.getInt("openLevel")) return false;
    Value stage = row.get("openBattle");
    const Table* t = stage.tablePtr();
    // Only a list with entries restricts the task; an absent or empty `openBattle` leaves it open.
    if (t && t->length() > 0) return records::stagePassed(dungeon, stage);
    return true;
}

namespace {

// The judgement of the row's condition; nothing when its target does not fit the condition.
std::optional<MainJudge> judgeCondition(const Value& row, const MainTaskData& data) {
    Value target = row.get("target");
    // Read ahead for the cases that need a first entry, and left unchecked here because the stage
    // cases read their own parts. A case that uses it must test it first.
    auto n = part(target, 1);
    switch (static_cast<MainCondition>(row.getInt("type"))) {
        case MainCondition::Level:
            if (!n) return std::nullopt;
            return MainJudge{data.playerLevel >= *n, false, 0, 0};
        case MainCondition::HeroCount:
            if (!n) return std::nullopt;
            return atLeast(entryCount(data.heroes), *n);
        case MainCondition::HeroQualityCount: {
            auto count = part(target, 2);
            if (!n || !count) return std::nullopt;
            return atLeast(heroCount(data.heroes, *n), *count);
        }
        case MainCondition::CommonInstanceTimes:
            return fightTimes(data.dungeon, DungeonType::Normal, target);
        case MainCondition::CommonInstanceOnce:
            return starOnce(data.dungeon, DungeonType::Normal, target);
        case MainCondition::EliteInstanceOnce:
            return starOnce(data.dungeon, DungeonType::Elite, target);
        case MainCondition::OwnHero:
            if (!n) return std::nullopt;
            // Owning the hero means that a table is stored under its id; until then the progress
            // is 0 of 1.
            if (data.heroes.get(*n).isTable()) return MainJudge{true, false, 0, 0};
            return counted(0, 1, false);
        case MainCondition::EliteInstanceTimes:
            return fightTimes(data.dungeon, DungeonType::Elite, target);
        // The target is {level, count}: {5, 3} asks for three weapons of level 5 or higher, and
        // two such weapons give 2 of 3.
        case MainCondition::SBStrenghtenCount: {
            auto count = part(target, 2);
            if (!n || !count) return std::nullopt;
            const int64_t level = *n;
            int64_t have = weaponCount(data.weapons, Forged::Only,
                                       [&](const Value&, int64_t l) { return l >= level; });
            // A count of 0 in the row stays incomplete, here without a report through the error
            // hook.
            return counted(have, *count, *count > 0 && have > 0 && have >= *count);
        }
        case MainCondition::SBQualificationCount: {
            auto count = part(target, 2);
            if (!n || !count) return std::nullopt;
            const int64_t grade = *n;
            int64_t have = weaponCount(data.weapons, Forged::Any, [&](const Value& id, int64_t) {
                // The grade comes from the shared `weapon` table by weapon id, since the player's
                // record is read only for levels. It must be equal, and weapons at level 0 count
                // too.
                return tsv::commonRow("weapon", id).getInt("weaponQualification") == grade;
            });
            return counted(have, *count, *count > 0 && have > 0 && have >= *count);
        }
        case MainCondition::SBCount:
            if (!n) return std::nullopt;
            return atLeastOne(
                weaponCount(data.weapons, Forged::Any, [](const Value&, int64_t) { return true; }),
                *n);
        case MainCondition::HaremCount:
            if (!n) return std::nullopt;
            return atLeastOne(entryCount(data.companions), *n);
        case MainCondition::GPPromotion: {
            if (!n) return std::nullopt;
            if (!usefulTarget(*n)) return MainJudge{};
            const int64_t level = data.official.getInt("level");
            return counted(level, *n, level > 0 && level >= *n);
        }
        case MainCondition::MyFocus:
            if (!n) return std::nullopt;
            return atLeastOne(records::memberCount(data.focus.get("watch")), *n);
        case MainCondition::NightmareInstanceOnce:
            return starOnce(data.dungeon, DungeonType::Nightmare, target);
        case MainCondition::WDSYTypeAndFloor: {
            auto floor = part(target, 2);
            // The lookup runs before the target is checked, hence the nil key when the first entry
            // is missing; the next line then discards the result.
            Value passed = data.tower.get("pos").get(n ? Value(*n) : Value());
            if (!n || !floor) return std::nullopt;
            // A tower with no stored floor gives no progress to show, rather than 0 of the wanted
            // floor.
            if (!passed.isNumber()) return MainJudge{};
            const int64_t floors = passed.toInt();
            return counted(floors, *floor, floors > 0 && *floor > 0 && floors >= *floor);
        }
        case MainCondition::HaremFavorability:
            if (!n) return std::nullopt;
            return atLeastOne(harem::totalFavourLevel(data.companions), *n);
    }
    // Types without a case, such as 13, land here with a result that is incomplete, so they cause
    // no warning about the target.
    return MainJudge{};
}

}  // namespace

MainJudge judgeMain(const Value& row, const MainTaskData& data) {
    // Such a row is turned away quietly, before its target could be logged as misfitting.
    if (!row.get("type").isNumber() || !row.get("typeId").isNumber()) return {};
    std::optional<MainJudge> judged = judgeCondition(row, data);
    return judged ? *judged : wrongShape(row);
}

Value currentMainTask(const Value& tasks, int64_t type, const Value& mainTaskRecord) {
    // The record holds one number per chain: 4 claimed leads to row 5, and no entry leads to row
    // 1.
    const int64_t claimed = mainTaskRecord.get(type).toInt();
    return tasks.get(type).get(claimed + 1);
}

std::vector<MainTaskEntry> mainTaskList(const Value& tasks, const Value& mainTaskRecord,
                                        const MainTaskData& data) {
    std::vector<MainTaskEntry> out;
    const Table* chains = tasks.tablePtr();
    if (!chains) return out;
    for (const Value& type : sortedKeys(*chains)) {
        // Keys that are not whole numbers are passed over, as asInt below relies on one.
        if (!type.isIntegral()) continue;
        Value row = currentMainTask(tasks, type.asInt(), mainTaskRecord);
        // Must come before judgeMain, so that hidden tasks and finished chains are not judged or
        // logged.
        if (!judgeMainCanShow(row, data.playerLevel, data.dungeon)) continue;
        out.push_back({type.asInt(), row, judgeMain(row, data)});
    }
    return out;
}

// Runs the whole list, so the badge agrees with what the list shows, at the cost of judging every
// shown task again.
int64_t completeMainTaskCount(const Value& tasks, const Value& mainTaskRecord,
                              const MainTaskData& data) {
    int64_t n = 0;
    for (const MainTaskEntry& e : mainTaskList(tasks, mainTaskRecord, data))
        n += e.judge.complete;
    return n;
}

bool mainTaskClaimed(const Value& row, const Value& mainTaskRecord) {
    Value type = row.get("type"), step = row.get("typeId");
    if (!type.isIntegral() || !step.isIntegral()) return false;
    // One number covers all earlier steps: with 4 stored, steps 1 to 4 are claimed and step 5 is
    // not.
    return mainTaskRecord.get(type).toInt() >= step.asInt();
}

bool mainTaskReadyToClaim(const Value& row, const Value& mainTaskRecord, const Value& dungeon) {
    // Checked here as well because mainTaskClaimed also answers false for a row without these
    // keys, which would otherwise pass as unclaimed.
    if (!row.get("type").isIntegral() || !row.get("typeId").isIntegral()) return false;
    if (mainTaskClaimed(row, mainTaskRecord)) return false;
    Value target = row.get("target");
    // The row's type plays no part in this test: a target {2, 5, 3} is judged by the stars of
    // normal stage 2, 5 alone, and the 3 is ignored.
    auto chapter = part(target, 1), place = part(target, 2);
    if (!chapter || !place) return false;
    const int64_t normal = static_cast<int64_t>(DungeonType::Normal);
    return dungeon.getPath({normal, *chapter, *place}).toInt() >= 1;
}

}  // namespace task_judgment
