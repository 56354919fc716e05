/*
 * Decides whether a guide chain may start and keeps the record of the running ones.
 * checkGuideCondition looks up the row, refuses it while another chain is in the way, then tests
 * the row's conditions against the player's data. showGuide tests none of this itself: it files
 * the start id, puts a new chain on the guide layer and starts it, and removeGuide takes the entry
 * out again. allGuideNodes_ is the one state behind all of it.
 */
#include "views/common/newbie_guide_manager.h"

#include "app/game_ui.h"
#include "base/log.h"
#include "config/task_judgment.h"
#include "config/tsv.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/pub_easy.h"
#include "views/common/newbie_guide.h"

namespace {

const mvc::ModuleRegistration<NewbieGuideManager> kRegistration{"common.newbie_guide"};

constexpr std::string_view kTag = "[guide]";
constexpr std::string_view kTable = "newbie_guide";
constexpr int64_t kNormalDungeon = 1;
constexpr int64_t kChapterOneBoxStars = 3;
constexpr int64_t kChapterOneBox = 1;
// A chain whose start row has no check point is filed under 0.
constexpr int64_t kNoCheckPoint = 0;

// Gives nil without a model or after it was cleaned. Callers chain get and getPath on the result
// untested and so see missing data.
Value record(ModulesRecord r) {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->modules().record(r);
}

Ref<Card> ownedCard(const Value& cardId) {
    if (!gGameModel || gGameModel->isCleaned() || !cardId.isNumber()) return nullptr;
    return gGameModel->cards().getCard(cardId);
}

// {card id, max}: the owned hero's value read by get is at most max (0 when absent).
template <class Get>
bool ownedAtMost(const Value& pair, Get get) {
    // For {12, 5} hero 12 must be owned: a value of 5 holds, 6 does not. A hero the player lacks
    // fails the condition instead of counting as 0, and a missing maximum is read as 0.
    const Ref<Card> card = ownedCard(pair.get(1));
    if (!card) return false;
    return get(*card) <= pair.get(2).toNumber(0);
}

Value taskRow(const Value& taskId) {
    return taskId.isNumber() ? tsv::commonRow("task", taskId) : Value();
}

bool holdsAnyItem(const Value& ids) {
    if (!gGameModel || gGameModel->isCleaned()) return false;
    if (ids.isNumber()) return gGameModel->items().getOneItemById(ids) > 0;
    const ::Table* list = ids.tablePtr();
    if (!list) return false;
    bool any = false;
    // The ids may be one number or a list, of which a single held item is enough. The any flag
    // spares the remaining lookups once one is found.
    list->forEach([&](const Value&, const Value& id) {
        if (!any && id.isNumber() && gGameModel->items().getOneItemById(id) > 0) any = true;
    });
    return any;
}

// Needs at least 3 stars at the first level and box 1 still unclaimed: 2 stars fail, and so do 3
// stars with the box taken. Without a record the stars read as 0, so the answer is false.
bool chapterOneBoxOpen() {
    const Value dungeon = record(ModulesRecord::dungeonModule);
    if (dungeon.getPath({kNormalDungeon, 1, 1}).toNumber(0) < kChapterOneBoxStars) return false;
    const Value claimed = dungeon.get("rewardLine").getPath({kNormalDungeon, 1});
    return !uieasy::idSetHas(claimed, Value(kChapterOneBox));
}

}  // namespace

namespace newbie_guide {

Value guideRow(const Value& guideId) {
    if (!guideId.isNumber()) return Value();
    const Value row = tsv::dataRow(kTable, guideId);
    return row.isTable() ? row : Value();
}

std::optional<int64_t> checkPointOf(const Value& row) {
    const Value point = row.get("autoCheckPoint");
    if (!point.isNumber()) return std::nullopt;
    return point.toInt();
}

bool conditionHolds(std::string_view field, const Value& value, const Value& params) {
    if (field == "preGuideId") {
        // A test call skips only this condition; the other fields of the row are still checked.
        if (params.get("isTest").truthy()) return true;
        const Value finished = record(ModulesRecord::guideModule).get(1);
        return uieasy::idSetHas(finished, value);
    }
    if (field == "instanceId") {
        const Value asked = params.get("instanceId");
        // Both sides must be numbers, so a call that passes no instanceId never matches.
        return asked.isNumber() && value.isNumber() && asked.asNumber() == value.asNumber();
    }
    // Holds while the hero is not owned, the reverse of cardIdGot. Without a model no hero counts
    // as owned, so this one holds and cardIdGot fails.
    if (field == "cardId") return !ownedCard(value);
    if (field == "cardIdGot") return static_cast<bool>(ownedCard(value));
    if (field == "taskId")
        return task_judgment::mainTaskReadyToClaim(taskRow(value),
                                                   record(ModulesRecord::mainTaskModule),
                                                   record(ModulesRecord::dungeonModule));
    if (field == "taskIdDone")
        return task_judgment::mainTaskClaimed(taskRow(value),
                                              record(ModulesRecord::mainTaskModule));
    if (field == "cardLevel")
        return ownedAtMost(value, [](const Card& c) { return c.getKVAttr("level").toNumber(0); });
    if (field == "cardSkill1")
        return ownedAtMost(value,
                           [](const Card& c) { return c.getKVAttr("skills").get(1).toNumber(0); });
    if (field == "cardStep")
        return ownedAtMost(value,
                           [](const Card& c) { return c.getKVAttr("starStep").toNumber(0); });
    if (field == "itemIdGot") return holdsAnyItem(value);
    // A false or nil value asks for nothing and holds; it does not demand that the box be closed.
    // The draw field works the same way.
    if (field == "chapter1Box") return !value.truthy() || chapterOneBoxOpen();
    if (field == "draw")
        return !value.truthy() ||
               uieasy::getDrawFreeTimes(Value(uieasy::draw_type::GoldDrawOne)).left > 0;
    return true;
}

bool conditionsHold(const Value& conditions, const Value& params) {
    const ::Table* fields = conditions.tablePtr();
    if (!fields) return true;
    bool holds = true;
    fields->forEach([&](const Value& key, const Value& value) {
        // All fields must hold. After the first failure the remaining ones are passed over
        // untested, and keys that are not strings are ignored.
        if (holds && key.isString() && !conditionHolds(key.asString(), value, params))
            holds = false;
    });
    return holds;
}

}  // namespace newbie_guide

bool NewbieGuideManager::checkGuideCondition(const Value& guideId, const Value& params) const {
    const Value row = newbie_guide::guideRow(guideId);
    if (row.isNil()) return false;
    if (isInSameGuiding(newbie_guide::checkPointOf(row))) return false;
    return newbie_guide::conditionsHold(row.get("conditions"), params);
}

bool NewbieGuideManager::isInSameGuiding(std::optional<int64_t> checkPoint) const {
    // Despite the name, check points are not compared for equality. A chain without one, or with
    // the battle check point 5, may always run beside others. For the rest, any running chain not
    // filed under 5 blocks: with {0: {101}} running, check point 3 is refused; with only {5: {40}}
    // it may start.
    if (!checkPoint || *checkPoint == newbie_guide::kBattleCheckPoint) return false;
    for (const auto& [point, ids] : allGuideNodes_)
        if (point != newbie_guide::kBattleCheckPoint && !ids.empty()) return true;
    return false;
}

void NewbieGuideManager::showGuide(const Value& guideId) {
    const Value row = newbie_guide::guideRow(guideId);
    if (row.isNil() || !gGameUI) {
        // Nothing is filed on this path, so a failed start cannot block later chains.
        logf(LogLevel::Warn, kTag, "showGuide: no row {}", guideId.describe());
        return;
    }
    const int64_t id = guideId.toInt();
    recordGuide(newbie_guide::checkPointOf(row), id, Record::Add);
    logf(LogLevel::Debug, kTag, "chain {} starts", id);
    // The local reference keeps the chain alive until start returns, even if its first step ends
    // it and takes the node off the layer.
    Ref<NewbieGuide> chain = NewbieGuide::create(*this);
    gGameUI->guideLayer().addChild(chain);
    chain->start(id);
}

void NewbieGuideManager::removeGuide(const NewbieGuide& chain) {
    // Finds the entry only while the chain reports the check point and start id that showGuide
    // filed; with other values the old entry would stay and go on blocking.
    recordGuide(chain.checkPoint(), chain.startId(), Record::Remove);
}

void NewbieGuideManager::recordGuide(std::optional<int64_t> checkPoint, int64_t guideId,
                                     Record change) {
    const int64_t point = checkPoint.value_or(kNoCheckPoint);
    if (change == Record::Add) {
        allGuideNodes_[point].insert(guideId);
        return;
    }
    auto found = allGuideNodes_.find(point);
    // Removing an entry that is not there does nothing, so a repeated removal does no harm.
    if (found == allGuideNodes_.end()) return;
    found->second.erase(guideId);
    // An emptied set must go as well, because isNowHasGuideOn looks only at whether the map has
    // entries.
    if (found->second.empty()) allGuideNodes_.erase(found);
}

bool NewbieGuideManager::isNowHasGuideOn() const {
    return !allGuideNodes_.empty();
}
