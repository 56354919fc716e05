#include "config/stage.h"

#include <algorithm>

#include "config/records.h"
#include "config/row_index.h"

namespace config {

namespace {

constexpr int64_t kBossKind = 2;
constexpr int64_t kFirstClearFlag = 1;

MonsterEntry entryOf(const Table& t) {
    MonsterEntry e;
    e.cardId = t.get(1).toInt();
    e.star = t.get(2).toInt(1);
    e.quality = t.get(3).toInt(1);
    e.level = t.get(4).toInt(1);
    e.boss = t.get(5).toInt() == kBossKind;
    Value x = t.get(6), y = t.get(7);
    if (x.isNumber() || y.isNumber()) {
        e.placed = true;
        e.x = x.toNumber();
        e.y = y.toNumber();
    }
    return e;
}

bool isEntry(const Value& v) {
    const Table* t = v.tablePtr();
    return t && t->get(1).isNumber();
}

// A list of number tuples, or one tuple on its own, as a list.
std::vector<const Table*> tuples(const Value& cell) {
    std::vector<const Table*> out;
    const Table* t = cell.tablePtr();
    if (!t) return out;
    if (t->get(1).isNumber()) {
        out.push_back(t);
        return out;
    }
    t->forEachIndex([&](int64_t, const Value& v) {
        if (isEntry(v)) out.push_back(v.tablePtr());
    });
    return out;
}

bool passed(const Value& stars) {
    return stars.isNumber() && stars.asNumber() >= 0;
}

bool chapterHasProgress(const Value& chapterProgress) {
    bool any = false;
    if (const Table* t = chapterProgress.tablePtr())
        t->forEach([&](const Value&, const Value& v) { any = any || passed(v); });
    return any;
}

bool chapterComplete(const Value& chapterIndex, const Value& chapterProgress) {
    int64_t stages = consecutiveFromOne(chapterIndex);
    for (int64_t i = 1; i <= stages; ++i)
        if (!passed(chapterProgress.get(i))) return false;
    return stages > 0;
}

// The chapters with progress, counted from 1 while they are consecutive, and at least 1.
int64_t chaptersWithProgress(const Value& typeIndex, const Value& progress) {
    int64_t chapters = consecutiveFromOne(typeIndex);
    int64_t n = 0;
    while (n < chapters && chapterHasProgress(progress.get(n + 1)))
        ++n;
    return std::max<int64_t>(n, 1);
}

}  // namespace

Wave waveOf(const Value& cell) {
    Wave w;
    if (cell.isNumber()) {
        w.singleEntry = true;
        MonsterEntry e;
        e.cardId = cell.toInt();
        w.units.push_back(e);
    } else if (isEntry(cell)) {
        w.singleEntry = true;
        w.units.push_back(entryOf(cell.asTable()));
    } else if (const Table* t = cell.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& v) {
            if (isEntry(v)) {
                w.units.push_back(entryOf(v.asTable()));
            } else if (v.isNumber()) {
                MonsterEntry e;
                e.cardId = v.toInt();
                w.units.push_back(e);
            }
        });
    }
    for (size_t i = 0; i < w.units.size(); ++i)
        w.units[i].placeNumber = static_cast<int64_t>(i + 1);
    return w;
}

int waveCount(const Value& instanceRow) {
    if (!instanceRow.get("round3Monsters").isNil()) return 3;
    if (!instanceRow.get("round2Monsters").isNil()) return 2;
    return 1;
}

int64_t currentChapter(const Value& typeIndex, const Value& instance, const Value& progress,
                       int64_t playerLevel) {
    int64_t n = chaptersWithProgress(typeIndex, progress);
    if (chapterComplete(typeIndex.get(n), progress.get(n))) {
        Value next = instance.get(typeIndex.getPath({n + 1, 1}));
        if (next.isTable() && next.getInt("level") <= playerLevel) ++n;
    }
    return n;
}

int64_t passedChapterCount(const Value& typeIndex, const Value& progress) {
    int64_t n = chaptersWithProgress(typeIndex, progress);
    if (!chapterComplete(typeIndex.get(n), progress.get(n))) --n;
    return n;
}

ChapterStars chapterStars(const Value& stages, const Value& progress, const Value& claimed,
                          bool fullClaimed) {
    ChapterStars s;
    if (const Table* t = stages.tablePtr()) {
        t->forEach([&](const Value& place, const Value& row) {
            if (row.getInt("monsterShowType") != static_cast<int64_t>(StageKind::Boss)) return;
            ++s.bossStages;
            Value stars = progress.get(place);
            if (passed(stars)) s.won += stars.toInt();
        });
    }
    s.total = 3 * s.bossStages;
    for (int i = 0; i < 3; ++i) {
        s.thresholds[i] = (i + 1) * s.bossStages;
        if (records::containsId(claimed, i + 1)) {
            s.chests[i] = ChestState::Claimed;
        } else {
            s.chests[i] = s.bossStages > 0 && s.won >= s.thresholds[i] ? ChestState::Openable
                                                                       : ChestState::Closed;
        }
    }
    if (fullClaimed) {
        s.full = ChestState::Claimed;
    } else {
        s.full = s.bossStages > 0 && s.won >= s.total ? ChestState::Openable : ChestState::Closed;
    }
    return s;
}

std::optional<ChapterRewardOffer> chapterRewardOffer(const Value& rows, const Value& rewarded,
                                                     int64_t passedChapters) {
    std::vector<Value> sorted;
    int64_t rewardedCount = 0;
    if (const Table* t = rows.tablePtr())
        t->forEach([&](const Value&, const Value& row) { sorted.push_back(row); });
    rewardedCount = records::memberCount(rewarded);
    if (rewardedCount >= static_cast<int64_t>(sorted.size())) return std::nullopt;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Value& a, const Value& b) {
        return a.getInt("chapter") < b.getInt("chapter");
    });
    for (const Value& row : sorted) {
        if (records::containsId(rewarded, row.getInt("chapter"))) continue;
        ChapterRewardOffer o;
        o.chapter = row.getInt("chapter");
        o.reward = row.get("reward");
        o.passed = passedChapters;
        o.claimable = passedChapters >= o.chapter;
        return o;
    }
    return std::nullopt;
}

std::vector<Drop> previewDrops(const Value& instanceRow, bool hasStars) {
    std::vector<Drop> out;
    if (!hasStars) {
        for (const Table* t : tuples(instanceRow.get("firstDrops"))) {
            if (t->get(3).toInt() == kFirstClearFlag)
                out.push_back({t->get(1).toInt(), t->get(2).toInt(), true});
        }
    }
    const size_t firstClear = out.size();
    for (const Table* t : tuples(instanceRow.get("items"))) {
        int64_t id = t->get(1).toInt();
        bool shown = std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(firstClear),
                                 [&](const Drop& d) { return d.id == id; });
        if (!shown) out.push_back({id, t->get(2).toInt(), t->get(3).toInt() == kFirstClearFlag});
    }
    return out;
}

}  // namespace config
