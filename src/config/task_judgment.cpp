#include "config/task_judgment.h"

#include "config/records.h"

namespace task_judgment {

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

bool judgeDaliyCanShow(int64_t id, const Value& row, int64_t playerLevel, const Value& dailyRecord,
                       const Value& dungeon) {
    if (records::containsId(dailyRecord.get("rewardLine"), id)) return false;
    Value openLevel = row.get("openLevel");
    if (!openLevel.isNumber() || playerLevel < openLevel.toInt()) return false;
    Value stage = row.get("openBattle");
    if (!stage.isNil() && !records::stagePassed(dungeon, stage)) return false;
    return true;
}

DailyJudge judgeDaily(int64_t id, const Value& row, const Value& dailyRecord) {
    DailyJudge j;
    j.progress = dailyRecord.get("record").getInt(id);
    j.target = row.getInt("target");
    j.complete = j.progress >= j.target;
    return j;
}

}  // namespace task_judgment
