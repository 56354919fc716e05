#pragma once
// The story dungeon rules of the UI kit (module zone_easy): which chapters and levels are open,
// the stars and chests of a chapter, the milestone rewards, the daily fights and resets of elite
// and nightmare levels and the story frontier. Pure reads of the design tables (through
// alterConfigs) and the mirrored records 11 (dungeonModule) and 40 (timesModule); nothing here
// sends a request or changes the progress.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/table.h"

namespace engine {
class Node;
}

namespace uieasy {

enum class DungeonType : int64_t { Normal = 1, Elite = 2, Nightmare = 3 };
// 1 ordinary, 2 boss (the instance row's monsterShowType).
enum class LevelType : int64_t { Normal = 1, Boss = 2 };
// Kinds of chapter chest.
enum class BoxType : int64_t { Common = 1, Full = 2 };
// Chest states; also the suffixes of the chest animations "baoxiang_N".
enum class ChestState : int64_t { Closed = 1, Ready = 2, Claimed = 4 };

struct ZoneConfig {
    int64_t BoxNum = 3;
    int64_t PassStar = 3;
    int64_t OneTempLevel = 4;
    const char* ChapterRes = "text_yq/fuben/fb_zj_%s.astc";
    const char* TtileRes = "text_yq/fuben/fb_bt_%s_%s.astc";
    const char* TtileResInLevel = "text_yq/fuben/fb_putong_ny_%s.astc";
    // Full-screen background by dungeon type; nullptr for an unknown type.
    const char* dungeonBgRes(int64_t type) const;
    // Card ids above 1200 stand for the card 200 below.
    static int64_t GetBossCardId(int64_t cardId) { return cardId > 1200 ? cardId - 200 : cardId; }
};
// Built once; read-only.
const ZoneConfig& getZoneConfig();

// Counters and prices of a dungeon type; absent for the normal type (unlimited fights).
struct DungeonCounters {
    int64_t fights;   // daily fight counter of function_times
    int64_t resets;   // daily reset counter
    int64_t priceId;  // server price rows of a reset
};
std::optional<DungeonCounters> dungeonCounters(const Value& type);

// The key of the instance row of (type, chapter, level index); nil when there is none.
Value instanceId(const Value& type, const Value& chapter, const Value& idx);
// The instance row by id; nil when absent.
Value instanceRow(const Value& id);
// How many levels the chapter has in the design table (indexes 1, 2, ... without a gap).
int64_t chapterLevelCount(const Value& type, const Value& chapter);
// The player's level (0 without a player record).
int64_t playerLevel();
// The level needed for the first level of the chapter; nothing when the chapter has none.
std::optional<int64_t> chapterNeedLevel(const Value& type, const Value& chapter);

// The stars of a passed level (an entry of 0 or more); nothing when it is not passed.
std::optional<int64_t> levelStars(const Value& type, const Value& chapter, const Value& idx);
// The passed entries of the chapter; 0 when the chapter entry is not a list.
int64_t chapterPassedCount(const Value& type, const Value& chapter);
// Chapters with progress of the type (the length of its entry).
int64_t progressChapterCount(const Value& type);
// Every level of the chapter passed; a chapter without levels or entries is not passed.
bool chapterFullyPassed(const Value& type, const Value& chapter);
// The first level, by index, that is not passed; nothing when all are.
std::optional<int64_t> currentLevel(const Value& type, const Value& chapter);
// The player may enter the level; else the level tip is shown and false is returned.
bool checkEnterLevel(const Value& instanceId);

struct StripChapter {
    int64_t chapter = 0;
    bool locked = false;
    int64_t needLevel = 0;
};
// The chapters of the chapter strip: 1 upwards up to the first one not fully passed.
std::vector<StripChapter> stripChapters(const Value& type);
// The highest chapter the player may enter; nothing for an absent type.
std::optional<int64_t> getDungeonTypeMaxChapter(const Value& type);
// The number of fully passed chapters; nothing for an absent type.
std::optional<int64_t> getDungeonTypePassChapter(const Value& type);

struct ChapterStars {
    int64_t won = 0;
    int64_t total = 0;  // 3 for each boss level; 0 without boss levels
    int64_t bosses = 0;
};
ChapterStars chapterStars(const Value& type, const Value& chapter);
// The stars chest i (1 to 3) needs.
int64_t commonChestNeed(const ChapterStars& stars, int64_t chest);
// States of the three common chests. A chapter without stars keeps them closed.
std::array<ChestState, 3> commonChestStates(const Value& type, const Value& chapter);
ChestState fullStarChestState(const Value& type, const Value& chapter);
// The instance_star row of the chest; nil when absent.
Value chestRow(const Value& type, const Value& chapter, BoxType box, int64_t boxId);

struct Milestone {
    bool allClaimed = false;
    Value row;                  // the next reward row while not all are claimed
    bool claimable = false;     // its chapter is passed
    int64_t chaptersShort = 0;  // chapters still to pass before it can be claimed
};
Milestone nextMilestone(const Value& type);

// Fights left today at the level; nothing for the normal type (unlimited).
std::optional<double> fightsLeft(const Value& type, const Value& instanceId);
struct ResetState {
    double bought = 0;
    double allowed = 0;
    bool canBuy = false;
    std::optional<Price> price;  // of the next reset; unknown before the server's prices
};
// Resets of the level; nothing for the normal type.
std::optional<ResetState> resetState(const Value& type, const Value& instanceId);

struct StoryFrontier {
    int64_t chapter = 1;
    int64_t passed = 0;
};
// The normal chapter being played and its passed levels.
StoryFrontier storyFrontier();
// Writes storyFrontier into gvars.openChapter / gvars.openChapterPassIdx.
void updateStoryFrontier();
// Story trigger types of the dungeon screens.
enum class StoryTrigger : int64_t {
    dungeonChosen = 4,
    battleWinBack = 5,
    chapterPass = 6,
    newChapter = 7,
    newChapter2 = 8
};
// "type.chapter.idx.wave", "0" for an absent part.
std::string storyKey(StoryTrigger trigger, const Value& chapter, const Value& idx = Value(),
                     const Value& wave = Value());

// The chapter title of the strip (always the normal type's picture); nothing for no node.
void loadChapterTilteImage(engine::Node* node, const Value& type, const Value& chapter);
void loadChapterTilteImageInLevel(engine::Node* node, const Value& chapter);

// A design cell that is one entry {a, b, ...} or a list of them, as a list; entries that are
// not lists are skipped.
std::vector<Value> entryList(const Value& cell);
// The last wave of the level (round3Monsters, else 2, else 1): kind 1 entries, then kind 2
// (bosses), others left out; at most `cap`.
std::vector<Value> lastWaveEnemies(const Value& row, size_t cap = 5);
// The drops shown for a level: before the first clear (stars <= 0) the first-clear drops (flag
// 1) followed by the ordinary drops of other items; after it the ordinary drops alone.
std::vector<Value> levelRewards(const Value& row, int64_t stars);
// What stops a fight, a sweep or a test, checked in this order.
enum class FightCheck { Ok, LevelLow, StaminaLow, NoFightsLeft };
FightCheck fightCheck(const Value& row, const Value& type, const Value& instanceId);

// Registers these members in the module's table.
void addZoneEasy(Table& table);

}  // namespace uieasy
