#pragma once
// The numbers of the records that the server addresses inside the models `modules` (3),
// `serverExInfo` (4) and `guildExInfo` (5). Screens name a record by these enumerators, never
// by a bare number; the feature that reads a record owns its fields and adds its record here
// when it has none yet.

#include <cstdint>

// Records of `modules`. Those marked "bonus" feed the heroes' bonus data.
enum class ModulesRecord : int64_t {
    teamModule = 2,     // server-saved teams by TEAM_TYPE
    flagModule = 3,     // one-off flags and times by key
    vipGiftModule = 4,  // VIP gifts bought, by VIP level
    powerModule = 9,    // combat powers shown: `weapon` by weapon id
    mainTaskModule = 10,
    dungeonModule = 11,   // story progress by dungeon type and chapter
    activityModule = 12,  // progress per activity id
    godModule = 13,       // bonus: god altar
    dailyTaskModule = 14,
    memoModule = 16,   // declarations by MEMO_TYPE, in wire form
    focusModule = 17,  // followed players
    peakArenaModule = 18,
    titleModule = 19,   // bonus: playerTitle (-1 none), onlineTimer
    weaponModule = 20,  // bonus: weapons; field 4 the hero wearing it
    worldBossModule = 21,
    treasureModule = 22,  // bonus: treasures (field 3 hero, field 5 gems) and `heros`
    trickModule = 23,     // bonus: team tricks (field 1 level, field 2 parts)
    skinModule = 24,
    towerModule = 25,
    dailySignModule = 26,  // the monthly sign-in: signTimes, signDoneType, sign2, reSignTimes
    mallModule = 27,
    monthCardModule = 28,  // month cards by card id: [1] expiry, [2] today's reward taken
    featuredDrawModule = 30,
    companionModule = 31,  // bonus: companions by card id
    rentModule = 33,       // `rent`: the garrison heroes rented, by owner
    drawModule = 34,       // draw counters: totalDrawTimes, featured pools {oTimes, sTimes}
    frameModule = 35,      // bonus: owned head frames
    chaosModule = 36,
    guildPersonalModule = 37,
    passRecord = 39,   // the activity pass: vip, level, exp, rewardLine, task, times, buyTimes
    timesModule = 40,  // daily counters; field 1 the used count
    statModule = 41,
    randBoxModule = 42,      // the chaos trial's reward boxes by box id
    privateChatModule = 43,  // the player's private chat, sent and received, by key
    gemModule = 44,          // bonus: gems (field 1 level, field 6 lines, field 7 treasure)
    officialModule = 45,
    trainingModule = 46,  // pending training results by hero id, changes under keys 0 to 4
    peakTeamModule = 52,
    dailySignNewModule = 60,  // the newer sign-in: as 26, and rewardLine of the sign counts
    guideModule = 61,         // field 1 finished guides, field 2 unlock animations shown (sets)
    guildFarmModule = 62,
    guildSkillModule = 63,  // bonus: personal guild technology (`skillLevel` by tree 2 and 3)
    guildExploreModule = 64,
    guildGiftGivenModule = 65,
    timedItemModule = 66,
    timedGiftModule = 67,
    guildBossModule = 68,
    unlockRewardModule = 69,
    titleOwnModule = 71,
    collectionModule = 73,  // bonus: collection progress
};

// Records of `serverExInfo`.
enum class ServerExRecord : int64_t {
    serverChatModule = 1,
    activityListModule = 8,  // running activities by id, each an 11-slot array
    moneyCatWinLog = 9,      // entry 1: the money cat's recent wins of all players
    serverEventModule = 11,  // 1 world boss, 2 weather arena, 4 peak season, 11 guild boss
    worldBossDailyModule = 12,
};

// Records of `guildExInfo`.
enum class GuildExRecord : int64_t {
    guildMemberModule = 1,  // member player id -> record with `job`
    guildCtbtModule = 2,    // daily contribution
    guildStoreModule = 4,
    garrisonModule = 5,
    guildChatModule = 6,
    guildBoxModule = 7,  // treasure boxes left
    guildLogModule = 9,
    guildGiftAskModule = 10,  // gift asks; fields 4 and 5 the count given and wanted
    guildTechModule = 11,     // bonus: guild technology `level` and `skillLevel`
    guildBossStateModule = 12,
    impeachModule = 13,  // a running impeachment, `endTimer`
};

constexpr int64_t recordNumber(ModulesRecord r) {
    return static_cast<int64_t>(r);
}
constexpr int64_t recordNumber(ServerExRecord r) {
    return static_cast<int64_t>(r);
}
constexpr int64_t recordNumber(GuildExRecord r) {
    return static_cast<int64_t>(r);
}
