#pragma once
// The task judge: the condition types of the main tasks (`task`) and of daily and
// pass-activity tasks, whether a task shows and how far it is, and the chains of main tasks.
// The screens' jumps to where a task is done belong to the task screens.

#include <cstdint>
#include <vector>

#include "base/value.h"

namespace task_judgment {

// Condition types as the task tables number them (names as the client spells them).
enum class DailyCondition : int64_t {
    NormalInsFightTimes = 1,
    NormalInsPassTimes = 2,
    EliteInsFightTimes = 3,
    EliteInsPassTimes = 4,
    NightmareInsFightTimes = 5,
    NightmareInsPassTimes = 6,
    CBDK = 7,
    GGZJ = 8,
    GGZJPass = 9,
    LLS = 10,
    WDSY = 11,
    GPChallenge = 12,
    GPChallengePass = 13,
    PVP = 14,
    PVPWin = 15,
    PVPWeatherFight = 16,
    PVPWeatherWin = 17,
    PVPDFFight = 18,
    PVPDFWin = 19,
    WordBossFight = 21,
    CommonChouKa = 25,
    EliteChouKa = 26,
    ChouKa = 27,
    HaremGift = 28,
    HaremGiftLove = 29,
    CommonShop = 31,
    MysteryShop = 32,
    SkillUpdate = 33,
    SBStrenghten = 34,
    GuildZJ = 35,
    GuildGift = 36,
    AnyRecharge = 37,
    JYSYinLiang = 38,
    JYSTiLi = 39,
    CostXCurrency = 40,
    RechargeTotal = 41,
    InstanceWinTimes = 47,
    HeroTrain = 48,
    DailyTaskCount = 49,
    GuildDonate = 50,
    SBCZTimes = 55,
    GuildBossFightTimes = 56,
    shop = 151,
    shop_mystery = 152,
    world_boss = 153,
};

// Whether a number is one of the condition types above.
bool isDailyCondition(int64_t type);

struct DailyJudge {
    bool complete = false;
    int64_t progress = 0;
    int64_t target = 0;
};

// Whether the daily task `id` with its row shows: not among the claimed ids (`rewardLine`) of
// the daily task record, `openLevel` present and reached, and its `openBattle` stage, when it
// has one, present in the story progress record. (The spelling is the client's.)
bool judgeDaliyCanShow(int64_t id, const Value& row, int64_t playerLevel, const Value& dailyRecord,
                       const Value& dungeon);

// The task's progress: the daily task record's `record` count for the id (0 when absent),
// complete when it reaches `target`.
DailyJudge judgeDaily(int64_t id, const Value& row, const Value& dailyRecord);

// Condition types of the main tasks; each type is one chain of tasks (names as the client
// spells them). Types 13 and 18 have no condition: a task of such a type is never done.
enum class MainCondition : int64_t {
    Level = 1,
    HeroCount = 2,
    HeroQualityCount = 3,
    CommonInstanceTimes = 4,
    CommonInstanceOnce = 5,
    EliteInstanceOnce = 6,
    OwnHero = 7,
    EliteInstanceTimes = 8,
    SBStrenghtenCount = 9,
    SBQualificationCount = 10,
    SBCount = 11,
    HaremCount = 12,
    GPPromotion = 14,
    MyFocus = 15,
    NightmareInstanceOnce = 16,
    WDSYTypeAndFloor = 17,
    HaremFavorability = 19,
};

// What the main conditions are judged on: the player's level and heroes and the numbered module
// records they name (a missing record or entry counts as 0).
struct MainTaskData {
    int64_t playerLevel = 0;
    Value heroes;      // the owned heroes: hero id -> CardKVData (`quality`)
    Value dungeon;     // record 11: stars by dungeon type, chapter and place; `record` the fights
    Value weapons;     // record 20: weapon id -> {level, ...}; level 0 or absent: not forged
    Value companions;  // record 31: card id -> {gfLevel = ...}
    Value focus;       // record 17: `watch`, the followed players
    Value tower;       // record 25: `pos`, tower number -> floors passed
    Value official;    // record 45: `level`, the official rank level
};

// A judged main task. Most types also give the current value and the target, which the task
// list shows joined by "/"; the others (and a row without what its test needs) give neither.
struct MainJudge {
    bool complete = false;
    bool showsProgress = false;
    int64_t progress = 0;
    int64_t target = 0;
};

// Whether a main task row shows: the player's level reaches `openLevel` (0 when absent) and the
// dungeon record holds its `openBattle` stage, when it names one.
bool judgeMainCanShow(const Value& row, int64_t playerLevel, const Value& dungeon);

// Whether the main task is done, by the condition of its `type`. A count that must be at least 1
// and is not (a fault of the row) is never done.
MainJudge judgeMain(const Value& row, const MainTaskData& data);

// The current task of a chain: the row whose `typeId` is one past the chain's last claimed step
// in the main task record (module record 10, type -> `typeId`; 0 when absent); nil once the chain
// is finished. tasks: the derived lookup `task` (type -> typeId -> row).
Value currentMainTask(const Value& tasks, int64_t type, const Value& mainTaskRecord);

struct MainTaskEntry {
    int64_t type = 0;
    Value row;
    MainJudge judge;
};
// The main tasks the task list shows: the current task of every chain, by type ascending, that
// judgeMainCanShow lets show. The task badge counts the complete ones.
std::vector<MainTaskEntry> mainTaskList(const Value& tasks, const Value& mainTaskRecord,
                                        const MainTaskData& data);
// The task badge: how many of the tasks mainTaskList shows are complete.
int64_t completeMainTaskCount(const Value& tasks, const Value& mainTaskRecord,
                              const MainTaskData& data);

// The newbie guide's two conditions on a main task, given its `task` row (by task id). Claimed:
// the main task record's step for the row's type has reached its `typeId`. Ready: not claimed,
// and the normal stage that the first two values of its `target` name (chapter, index) has at
// least one star in the dungeon record. A missing row, or one without what the test reads,
// holds neither.
bool mainTaskClaimed(const Value& row, const Value& mainTaskRecord);
bool mainTaskReadyToClaim(const Value& row, const Value& mainTaskRecord, const Value& dungeon);

}  // namespace task_judgment
