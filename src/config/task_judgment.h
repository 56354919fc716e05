#pragma once
// The daily part of the task judge: the condition types of daily and pass-activity tasks, and
// whether a daily task shows and how far it is. The screens' jumps to where a task is done
// belong to the task screens.

#include <cstdint>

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

}  // namespace task_judgment
