#pragma once
// Rules over the stage tables (`instance`, `instance_star`, `instance_chapter_reward`): waves,
// chapter order, chapter stars and chests, chapter rewards and preview drops.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"

namespace config {

// Stage kinds of `monsterShowType`.
enum class StageKind : int64_t { Normal = 1, Boss = 2 };

struct MonsterEntry {
    int64_t cardId = 0;
    int64_t star = 1;
    int64_t quality = 1;
    int64_t level = 1;
    bool boss = false;
    bool placed = false;  // x or y given: the unit's place is fixed
    double x = 0;
    double y = 0;
    int64_t placeNumber = 0;  // position in the wave, from 1
};
struct Wave {
    std::vector<MonsterEntry> units;
    // The cell was one entry or a bare card id rather than a list of entries (worth a format
    // warning by the reader).
    bool singleEntry = false;
};
// The units of a wave cell: a list of entries {card id, star, quality, level, kind, x, y}, one
// entry on its own or a bare card id. Entries without a card id are skipped.
Wave waveOf(const Value& cell);
// The number of waves of a stage row: 3 with wave 3, else 2 with wave 2, else 1.
int waveCount(const Value& instanceRow);

// Chapter order of a story mode. typeIndex: chapter -> place -> instance id (the derived lookup
// of one dungeon type); progress: chapter -> place -> stars won (0 or more: passed).
int64_t currentChapter(const Value& typeIndex, const Value& instance, const Value& progress,
                       int64_t playerLevel);
int64_t passedChapterCount(const Value& typeIndex, const Value& progress);

enum class ChestState { Closed, Openable, Claimed };
struct ChapterStars {
    int64_t bossStages = 0;  // B: stages of kind 2
    int64_t total = 0;       // 3 x B
    int64_t won = 0;
    std::array<int64_t, 3> thresholds{};  // i x B
    std::array<ChestState, 3> chests{};
    ChestState full = ChestState::Closed;
};
// The stars and chests of a chapter. stages: place -> instance row; progress: place -> stars;
// claimed: the chapter's claimed chest numbers; fullClaimed: its full-star reward was claimed.
ChapterStars chapterStars(const Value& stages, const Value& progress, const Value& claimed,
                          bool fullClaimed);

struct ChapterRewardOffer {
    int64_t chapter = 0;  // passed chapters needed
    Value reward;
    int64_t passed = 0;
    bool claimable = false;  // the passed count has reached the chapter
};
// The chapter reward offered: the row with the lowest `chapter` not yet rewarded; nullopt (the
// offer hidden) once every row is rewarded. rows: the `instance_chapter_reward` rows of one
// type; rewarded: the type's rewarded chapters.
std::optional<ChapterRewardOffer> chapterRewardOffer(const Value& rows, const Value& rewarded,
                                                     int64_t passedChapters);

struct Drop {
    int64_t id = 0;
    int64_t count = 0;
    bool firstClear = false;
};
// The drops a stage preview lists: before the stage has stars the first-clear entries with flag
// 1, then the `items` entries not among them; once it has stars the `items` entries alone. A
// single triple counts as a list of one.
std::vector<Drop> previewDrops(const Value& instanceRow, bool hasStars);

}  // namespace config
