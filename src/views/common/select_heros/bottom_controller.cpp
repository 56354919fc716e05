/*
 * Keeps the heroes and the trick chosen on a SelectHerosScreen, draws them in the bar and carries
 * them on to saving and launching. selectOneHero edits currId_ and currExtraId_, and
 * refreshHerosAndSoOn then brings the heads and the combat power into line. selectedId_,
 * selectedExtraId_ and plan_ hold the choice to return to while another team is edited, and
 * moreTeamTb_ holds the teams of the multi-team mode. The fire button checks the count, rents a
 * garrison hero if needed, saves through store_ and goes on from the store's callback.
 */
#include "views/common/select_heros/bottom_controller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/log.h"
#include "base/number.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_base.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/host.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/select_heros_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/trick_easy.h"
#include "utils/easy/config.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/world_boss/world_boss_config.h"
#include "views/common/select_heros/select_heros_battle.h"

namespace {

using select_heros::Key;
using select_heros::KeyList;
using select_heros::kRentedPos;
using select_heros::separateKey;

constexpr std::string_view kTag = "[BottomController]";
constexpr std::string_view kRentGarrison = "guildCamp/rentGarrison";
constexpr std::string_view kNamingDialog = "city.myinfo.activation_team_name";
constexpr std::string_view kGuideClick = "MsgGuideClick";
constexpr std::string_view kLockName = "img_lock";
constexpr std::string_view kRentPriceSetting = "GUILD_GARRISON_PRICE";
// Slot 9 of a hero array: its combat power.
constexpr int64_t kHeroArrayCp = 9;
// The trick cell of the bar: the icon's and its stars' scales, and the stars' offset.
constexpr double kTrickScale = 0.4;
constexpr double kTrickStarScale = 0.44;
constexpr engine::Vec2 kTrickStarOffset{-4, 0};

const auto& kType = game::DUNGEON_TYPE_NAME;

Value userField(const engine::Node* node, std::string_view name) {
    return node ? node->getUserField(name) : Value();
}

// The removal of the key from the list; true when it was there.
bool removeKey(KeyList& keys, Key key) {
    auto at = std::find(keys.begin(), keys.end(), key);
    if (at == keys.end()) return false;
    keys.erase(at);
    return true;
}

// The ids come by value, so sorting leaves the caller's list in its own order.
Value sortedAscending(std::vector<int64_t> ids) {
    std::sort(ids.begin(), ids.end());
    Value out = makeTable();
    for (int64_t id : ids)
        out.asTable().append(Value(id));
    return out;
}

// Anything but a table gives an empty list and entries that are not integral are skipped, so a nil
// record reads as no heroes.
std::vector<int64_t> idsOf(const Value& list) {
    std::vector<int64_t> ids;
    if (const Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& id) {
            if (id.isIntegral()) ids.push_back(id.asInt());
        });
    return ids;
}

// A list sorted in team order (sortHerosInTeamByCardId: ids without a card row, such as
// garrison ids, after the own heroes), ties kept in their order.
Value inTeamOrder(std::vector<Value> ids) {
    std::stable_sort(ids.begin(), ids.end(), uieasy::sortHerosInTeamByCardId);
    Value out = makeTable();
    for (const Value& id : ids)
        out.asTable().append(id);
    return out;
}

// {trick id} of a plan's first entry when it is a number, else empty.
Value planOf(const Value& plan) {
    const Value id = plan.get(1);
    return id.isNumber() ? makeList({id}) : makeTable();
}

}  // namespace

BottomController::BottomController(SelectHerosScreen& screen) : screen_(screen) {
    // Must be set before initSelected, since initData branches on it.
    isMoreTeam_ = screen_.dungeonType() == kType["dianfengPVP"];
    // Both fields exist from the start, so a team that was never saved still reads as tables.
    for (Value& team : moreTeamTb_)
        team = makeMap({{"heros", makeTable()}, {"plan", makeTable()}});
    currPlan_ = makeTable();
    plan_ = makeTable();
    initUI();
    initSelected();
}

bool BottomController::isWorldBoss() const {
    return screen_.dungeonType() == kType["worldBoss"];
}

bool BottomController::fightParam() const {
    return screen_.params().get("fight").truthy();
}

// The returned function tests a weak reference to the screen's view when it runs and does nothing
// if the view is gone. The locked Ref stays in scope through the call, so fn may close the screen
// without the view being freed under it.
std::function<void()> BottomController::whileScreenLives(std::function<void()> fn) {
    return [weak = screen_.view().weakSelf(), fn = std::move(fn)] {
        if (Ref<ViewBase> alive = weak.lock()) fn();
    };
}

// --- Set-up -------------------------------------------------------------------------------------

void BottomController::initUI() {
    const SelectHerosScreen::BarNodes nodes = screen_.barNodes();
    for (engine::Node* slot : nodes.slots) {
        if (!slot) continue;
        slot->setDrawTag(kSlotDrawTag);
        if (engine::Node* parent = slot->getParent()) parent->setDrawGroups(engine::DrawGroups::On);
    }
}

// Empties the choice and loads the starting team into selectedId_, selectedExtraId_ and plan_. No
// hero is chosen yet at the end: change2CommonState does that. drawSlotLocks has to follow
// initData because it reads maxSelect_.
void BottomController::initSelected() {
    clean();
    currId_.clear();
    currExtraId_.clear();
    currPlan_ = makeTable();
    moreTeamHashTb_.clear();
    initData();
    const SelectHerosScreen::BarNodes nodes = screen_.barNodes();
    if (auto* trick = dynamic_cast<engine::Widget*>(nodes.trick)) trick->setTouchEnabled(false);
    if (nodes.fire)
        widgetex::onClick(*nodes.fire, [this](const widgetex::ClickPayload&) { btnFireHandler(); });
    drawSlotLocks();
}

void BottomController::initData() {
    store_ = select_heros_data::reset(screen_.instanceId(), fightParam());
    Value start;
    if (isMoreTeam_) {
        // The teams are read once. A later initSelected starts from moreTeamTb_ as edited so far,
        // not from the parameters or the store again.
        if (!moreTeamInited_) {
            const Value given = screen_.params().get("attackTeams");
            const Value teams =
                given.isTable() ? given : (store_ ? store_->getSaveData() : makeTable());
            for (size_t i = 0; i < kPeakTeams; ++i) {
                // Keyed by numbers, or by their texts.
                Value team = teams.get(static_cast<int64_t>(i + 1));
                if (team.isNil()) team = teams.get(Value(std::to_string(i + 1)));
                // A faulty record is skipped, which leaves that team as it stood before the load.
                if (uieasy::teamRecordFault(team)) continue;
                moreTeamTb_[i] = makeMap({{"heros", sortedAscending(idsOf(team.get("heros")))},
                                          {"plan", planOf(team.get("plan"))}});
            }
            moreTeamInited_ = true;
        }
        start = moreTeam(screen_.teamIdx());
    } else {
        start = store_ ? store_->getSaveData() : uieasy::SHTeamDataFormat();
    }
    plan_ = planOf(start.get("plan"));
    const select_heros_data::RestoreLists lists = select_heros_data::restoreLists(start);
    selectedId_ = select_heros::changeHerosKey(lists.heros);
    selectedExtraId_ = select_heros::changeHerosKey(lists.extra);

    maxSelect_ = SelectHerosScreen::Config::MaxSelect;
    // The world boss team size depends on the kill count; a count that is missing or not integral
    // is taken as 0.
    if (isWorldBoss()) {
        const Value kills = screen_.params().get("killTimes");
        maxSelect_ = static_cast<size_t>(
            world_boss_config::teamSize(kills.isIntegral() ? kills.asInt() : 0));
    }
}

void BottomController::drawSlotLocks() {
    const SelectHerosScreen::BarNodes nodes = screen_.barNodes();
    for (size_t i = 0; i < nodes.slots.size(); ++i) {
        engine::Node* slot = nodes.slots[i];
        if (!slot) continue;
        // i counts from 0 and maxSelect_ is a number of heroes: with maxSelect_ at 4, index 3
        // stays open (4 > 4 is false) and index 4 is locked.
        const bool locked = i + 1 > maxSelect_;
        gCache.setShader(*slot, locked ? "darken" : "normal");
        if (engine::Node* lock = slot->getChildByName(kLockName)) lock->setVisible(locked);
    }
}

// --- The choice ---------------------------------------------------------------------------------

bool BottomController::isSelectedThisHero(Key key) const {
    return select_heros::hasKey(currId_, key) || select_heros::hasKey(currExtraId_, key);
}

bool BottomController::haveZJHero() const {
    return std::any_of(currId_.begin(), currId_.end(),
                       [](Key k) { return separateKey(k).pos == kRentedPos; });
}

// Toggles the hero of a cell. A chosen key leaves whichever list holds it; a new one joins
// currId_, or currExtraId_ for the world boss once currId_ holds MaxDisplay heroes. Returns
// nothing, with the choice unchanged, when the cell is null, when its _cardId or _pos is not
// integral, or when a new hero would exceed maxSelect_.
std::optional<BottomController::TapResult> BottomController::selectOneHero(engine::Node* cell) {
    const Value heroId = userField(cell, "_cardId");
    const Value pos = userField(cell, "_pos");
    if (!cell || !heroId.isIntegral() || !pos.isIntegral()) return std::nullopt;
    const Value owner = userField(cell, "_playerId");
    const Key key =
        select_heros::getKey(heroId.asInt(), pos.asInt(), owner.isIntegral() ? owner.asInt() : 0);
    const size_t count = getTotalSelectedLen();
    // The limit applies to additions alone, so a full team can still drop a hero.
    if (!isSelectedThisHero(key) && count >= maxSelect_) {
        uieasy::showTip(langtool::getStr("tip_dwym"));
        return std::nullopt;
    }
    bool removed = removeKey(currId_, key);
    // The call stands to the left of || so that it runs even after a successful removal above; the
    // other way round it would be skipped.
    removed = removeKey(currExtraId_, key) || removed;
    // After setMoreTeamCommonState this set also holds heroes of the other teams. Tapping one of
    // them counts as a removal: it loses its mark here and joins no list, and a second tap adds it
    // to the current team.
    if (isMoreTeam_) removed = moreTeamHashTb_.erase(heroId.asInt()) > 0 || removed;
    bool isXF = false;
    if (!removed) {
        if (currId_.size() < SelectHerosScreen::Config::MaxDisplay) {
            currId_.push_back(key);
            isXF = true;
            if (isMoreTeam_) moreTeamHashTb_.insert(heroId.asInt());
        } else if (isWorldBoss()) {
            currExtraId_.push_back(key);
        }
    }
    refreshHerosAndSoOn();
    // isXF is true when the hero went into currId_, and false for a removal or a hero put in
    // currExtraId_.
    return TapResult{!removed, isXF, currId_.size()};
}

// Asks the screen to toggle the cell instead of editing the lists here. A key without a cell stays
// chosen.
void BottomController::removeOneHero(Key key) {
    if (engine::Node* cell = screen_.cellOf(key))
        screen_.onSelectHero(cell, SelectHerosScreen::ByTouch::No);
}

// Keys at kRentedPos are left out, so the teams saved from this list hold no rented heroes. The
// order of the keys is kept.
Value BottomController::ownIds(const KeyList& keys) const {
    Value ids = makeTable();
    for (Key k : keys) {
        const select_heros::KeyParts parts = separateKey(k);
        if (parts.pos != kRentedPos) ids.asTable().append(Value(parts.heroId));
    }
    return ids;
}

// --- The bar ------------------------------------------------------------------------------------

engine::Widget* BottomController::headOf(Key key) const {
    auto at = currNode_.find(key);
    return at == currNode_.end() ? nullptr : at->second.get();
}

// A rented hero is drawn from the hero array in its garrison record, an own hero from its id. Null
// means that no head could be built; the hero stays chosen all the same.
Ref<engine::Widget> BottomController::makeHead(Key key) {
    const select_heros::KeyParts parts = separateKey(key);
    const Value heroId(parts.heroId);
    Ref<engine::Widget> head;
    if (parts.pos == kRentedPos) {
        std::optional<SelectHerosScreen::Garrison> garrison = screen_.getExtraData(key);
        const Value hero = garrison ? garrison->record.get("hero") : Value();
        if (!hero.isTable()) {
            logf(LogLevel::Warn, kTag, "the rented hero {} has no hero array: no head", key);
            return nullptr;
        }
        head = uieasy::createOtherHeroHead(heroId, formatCardData(hero));
    } else {
        head = uieasy::createOwnHeroHead(
            heroId,
            makeMap({{"combo", true}, {"level", true}, {"star", true}, {"starStep", true}}));
    }
    if (!head) return nullptr;
    head->setScale(kHeadScale);
    head->setUserField("_cardId", heroId);
    // placeHeads uses this field to get from a head back to its entry in headX_.
    head->setUserField("_key", Value(key));
    head->setTouchEnabled(true);
    // The key is captured rather than the cell, which is looked up at the tap, so no cell pointer
    // has to stay valid.
    widgetex::onClick(*head, [this, key](const widgetex::ClickPayload&) { removeOneHero(key); });
    return head;
}

// Reconciles the heads with currId_ instead of rebuilding the row: heads no longer chosen go,
// missing ones are made and the rest keep their nodes, so they can slide. Heroes in currExtraId_
// get no head and add nothing to the combat power.
void BottomController::refreshHerosAndSoOn() {
    engine::Node* row = screen_.barNodes().heads;
    for (auto it = currNode_.begin(); it != currNode_.end();) {
        if (select_heros::hasKey(currId_, it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromParent();
        // Reads the key through the iterator, so it must come before the erase that invalidates
        // it.
        headX_.erase(it->first);
        it = currNode_.erase(it);
    }
    std::set<Key> created;
    for (Key k : currId_) {
        if (currNode_.count(k)) continue;
        Ref<engine::Widget> head = makeHead(k);
        // No entry is stored for a head that failed, so the next refresh tries it again.
        if (!head) continue;
        if (row) row->addChild(head);
        currNode_[k] = head;
        created.insert(k);
    }
    placeHeads(created);

    double cp = 0;
    for (Key k : currId_) {
        const select_heros::KeyParts parts = separateKey(k);
        // Rented heroes and heroes of another owner do not count: own cards of 1000 and 500 next
        // to a rented hero of 800 give 1500.
        if (parts.pos == kRentedPos || parts.ownerId != 0) continue;
        if (std::optional<Value> card = uieasy::ownedCard(Value(parts.heroId)))
            cp += card->getNumber("cp", 0);
    }
    setCombatPower(cp);
}

// Lays the heads out leftwards from the row's origin, in team order. If heads were 90 wide and
// kHeadGap were 10, the first would go to x = -100 and the second to x = -200.
void BottomController::placeHeads(const std::set<Key>& created) {
    std::vector<engine::Widget*> heads;
    for (Key k : currId_)
        if (engine::Widget* head = headOf(k)) heads.push_back(head);
    std::stable_sort(heads.begin(), heads.end(), [](engine::Widget* a, engine::Widget* b) {
        return uieasy::sortHerosInTeamByCardId(a->getUserField("_cardId"),
                                               b->getUserField("_cardId"));
    });
    // During a restore, and until the first one has ended, heads fade in at their places instead
    // of sliding there.
    const bool fadeIn = restoring_ || !restoredOnce_;
    double x = 0;
    for (engine::Widget* head : heads) {
        x -= head->getContentSize().width + kHeadGap;
        const Key key = head->getUserField("_key").asInt();
        auto known = headX_.find(key);
        // headX_ holds the target, not the current position, so a refresh that changes nothing
        // lets a running slide finish. Comparing doubles exactly works because the same widths
        // subtracted in the same order give the same result.
        const bool moved = known == headX_.end() || known->second != x;
        headX_[key] = x;
        if (fadeIn) {
            // A slide still running would carry the head away from the position set next.
            head->stopActionsByTag(kSlideTag);
            head->setPosition(x, 0);
            head->setOpacity(0);
            head->runAction(engine::actions::fadeIn(kHeadFadeSeconds));
        } else if (created.count(key)) {
            head->setPosition(x, 0);
        } else if (moved) {
            head->stopActionsByTag(kSlideTag);
            Ref<engine::Action> slide = engine::actions::moveTo(kHeadSlideSeconds, {x, 0});
            // The tag lets a later call stop this slide without touching other actions, such as
            // the fade.
            slide->setTag(kSlideTag);
            head->runAction(slide);
        }
    }
}

void BottomController::setCombatPower(double cp) {
    if (engine::Text* label = screen_.barNodes().cp) label->setString(numberToText(cp));
}

// A nil id clears the trick; otherwise the plan becomes a list of one id, which refreshTrick reads
// at index 1.
void BottomController::resetTrick(const Value& trickId) {
    currPlan_ = trickId.isNil() ? makeTable() : makeList({trickId});
    refreshTrick();
}

// Hides the cell when the plan has no numeric id or no record is found for it. currPlan_ is not
// changed by this, so such an id would still be saved.
void BottomController::refreshTrick() {
    engine::Node* cell = screen_.barNodes().trick;
    if (!cell) return;
    const Value id = currPlan_.get(1);
    std::optional<Value> record = id.isNumber() ? uieasy::trickGetOneData(id) : std::nullopt;
    if (!record || !record->isTable()) {
        cell->setVisible(false);
        return;
    }
    uieasy::TrickIconOptions options;
    options.scale = kTrickScale;
    options.star = uieasy::TrickStarOption{kTrickStarScale, {0, 0}, kTrickStarOffset};
    uieasy::trickRefreshIcon(cell, {id, record->get(1), true}, options);
    cell->setVisible(true);
}

// Clears what is drawn, not what is chosen: the callers empty currId_ and the other lists
// themselves. The heads leave their parent before currNode_ drops the references that reach them.
void BottomController::clean() {
    const SelectHerosScreen::BarNodes nodes = screen_.barNodes();
    if (nodes.trick) nodes.trick->setVisible(false);
    setCombatPower(0);
    for (auto& [key, head] : currNode_)
        head->removeFromParent();
    currNode_.clear();
    headX_.clear();
}

// --- States -------------------------------------------------------------------------------------

void BottomController::resetSelected(const KeyList& heroKeys, const Value& plan,
                                     const KeyList& extraKeys) {
    // Stays set until the last refresh below, so that each refresh caused by the toggles fades the
    // heads in.
    restoring_ = true;
    currPlan_ = plan.isTable() ? plan.deepCopy() : makeTable();
    refreshTrick();
    // The screen's selection toggles, so when adding, a key already chosen must be skipped or it
    // would be taken out again. A key given in both heroKeys and extraKeys is therefore added
    // once.
    auto toggle = [this](const KeyList& keys, bool onlyNew) {
        for (Key k : keys) {
            if (onlyNew && isSelectedThisHero(k)) continue;
            if (engine::Node* cell = screen_.cellOf(k))
                screen_.onSelectHero(cell, SelectHerosScreen::ByTouch::No);
        }
    };
    // Loops over a copy because the toggles remove keys from currId_ meanwhile. The clear that
    // follows drops the keys without a cell, which could not be toggled.
    toggle(KeyList(currId_), false);
    currId_.clear();
    toggle(KeyList(currExtraId_), false);
    currExtraId_.clear();
    // heroKeys go first because selectOneHero fills currId_ before currExtraId_, so the order
    // decides which heroes get a head.
    toggle(heroKeys, true);
    toggle(extraKeys, true);
    // Needed besides the toggles: if the clears dropped keys and nothing was added afterwards,
    // their heads would still be in the row.
    refreshHerosAndSoOn();
    restoring_ = false;
    restoredOnce_ = true;
}

void BottomController::change2TeamState(const std::optional<KeyList>& heroKeys,
                                        const std::optional<Value>& plan,
                                        const std::optional<KeyList>& extraKeys) {
    // Puts the current choice aside before resetSelected overwrites it; change2CommonState without
    // arguments brings it back. An argument left out here means an empty list or plan.
    plan_ = currPlan_.deepCopy();
    selectedId_ = currId_;
    selectedExtraId_ = currExtraId_;
    resetSelected(heroKeys.value_or(KeyList{}), plan.value_or(makeTable()),
                  extraKeys.value_or(KeyList{}));
}

void BottomController::change2CommonState(const std::optional<KeyList>& heroKeys,
                                          const std::optional<Value>& plan,
                                          const std::optional<KeyList>& extraKeys) {
    // An argument that is given replaces the stored value and one left out keeps it, so a call
    // with none restores what was put aside.
    if (heroKeys) selectedId_ = *heroKeys;
    if (plan) plan_ = plan->isTable() ? plan->deepCopy() : makeTable();
    if (extraKeys) selectedExtraId_ = *extraKeys;
    resetSelected(selectedId_, plan_, selectedExtraId_);
}

// Team numbers start at 1. A number out of range gives an empty team instead of reading outside
// the array.
Value BottomController::moreTeam(int teamNumber) const {
    if (teamNumber < 1 || teamNumber > static_cast<int>(kPeakTeams))
        return makeMap({{"heros", makeTable()}, {"plan", makeTable()}});
    return moreTeamTb_[static_cast<size_t>(teamNumber - 1)];
}

// Restores the current team first and marks the heroes of the teams afterwards. The order matters:
// selectOneHero takes a hero found in moreTeamHashTb_ for a removal, so marks set first would keep
// the stored heroes from being added.
void BottomController::setMoreTeamCommonState() {
    change2CommonState();
    const int current = screen_.teamIdx();
    for (int team = 1; team <= static_cast<int>(kPeakTeams); ++team) {
        const KeyList keys = select_heros::changeHerosKey(moreTeam(team).get("heros"));
        for (Key k : keys) {
            moreTeamHashTb_.insert(separateKey(k).heroId);
            // The restore has already dealt with the current team's cells; the others are
            // refreshed with the number of the team that holds them.
            if (team == current) continue;
            if (engine::Node* cell = screen_.cellOf(k))
                screen_.refreshOneHero(cell, {true, false, team});
        }
    }
}

// Joins both lists into one ascending list of own heroes, so the split between currId_ and
// currExtraId_ is not kept in a team record.
Value BottomController::getCurTeamData() const {
    std::vector<int64_t> ids = idsOf(ownIds(currId_));
    for (int64_t id : idsOf(ownIds(currExtraId_)))
        ids.push_back(id);
    return makeMap({{"heros", sortedAscending(std::move(ids))}, {"plan", currPlan_.deepCopy()}});
}

// Stores the current choice as the given team and takes its heroes out of the other teams, so that
// no hero is in two. If team 1 now holds 7 and 9, a team 2 of 9 and 12 keeps at most 12, and that
// only while isInMoreTeams accepts it. With a number out of range the choice is not stored, but
// the teams are still trimmed.
Value BottomController::saveCurTeamData(int teamNumber) {
    const Value current = getCurTeamData();
    const std::vector<int64_t> taken = idsOf(current.get("heros"));
    for (int team = 1; team <= static_cast<int>(kPeakTeams); ++team) {
        if (team == teamNumber) continue;
        Value& other = moreTeamTb_[static_cast<size_t>(team - 1)];
        std::vector<int64_t> kept;
        for (int64_t id : idsOf(other.get("heros")))
            if (std::find(taken.begin(), taken.end(), id) == taken.end() && isInMoreTeams(id))
                kept.push_back(id);
        other.set("heros", sortedAscending(std::move(kept)));
    }
    if (teamNumber >= 1 && teamNumber <= static_cast<int>(kPeakTeams))
        moreTeamTb_[static_cast<size_t>(teamNumber - 1)] = current;
    // The keys are texts, which initData accepts as well as numbers. Deep copies keep later edits
    // of moreTeamTb_ out of the result.
    Value teams = makeTable();
    for (int team = 1; team <= static_cast<int>(kPeakTeams); ++team)
        teams.set(Value(std::to_string(team)), moreTeam(team).deepCopy());
    return teams;
}

// Also empties the choice put aside, so a later change2CommonState without arguments cannot bring
// old heroes back. moreTeamInited_ is left alone, so teams already loaded are not loaded again.
void BottomController::cleanAllTeamData() {
    for (Value& team : moreTeamTb_)
        team = makeMap({{"heros", makeTable()}, {"plan", makeTable()}});
    clean();
    currId_.clear();
    currExtraId_.clear();
    currPlan_ = makeTable();
    plan_ = makeTable();
    selectedId_.clear();
    selectedExtraId_.clear();
    moreTeamHashTb_.clear();
}

Value BottomController::getCurrSelectedData() const {
    return makeMap({{"name", ""},
                    {"heros", ownIds(currId_)},
                    {"plan", plan_.deepCopy()},
                    {"extra", ownIds(currExtraId_)}});
}

// The size of a full team for this player: with 3 own candidates and maxSelect_ at 6 it is 3, so
// nobody is asked for heroes they do not have.
size_t BottomController::getMaxSelect2() const {
    return std::min(screen_.ownCandidateCount(), maxSelect_);
}

// --- The fire button ----------------------------------------------------------------------------

void BottomController::btnFireHandler() {
    // The multi-team mode skips the count checks below; moreTeamNoFightJustSave has its own.
    if (isMoreTeam_) {
        moreTeamNoFightJustSave();
        return;
    }
    const size_t chosen = getTotalSelectedLen();
    const size_t need = getMaxSelect2();
    const bool common = screen_.state() == SelectHerosScreen::State::Common;
    if (chosen == 0) {
        uieasy::showTip(langtool::getStr("need_heros_2_fight"));
        return;
    }
    if (chosen < need) {
        // Outside the Common state the button opens the naming dialog and does not launch.
        if (!common) {
            stackNaming();
            return;
        }
        const std::string count = langtool::getStr(Value("number_" + std::to_string(need)));
        // The launch waits for the yes button. The screen may be gone by then, hence
        // whileScreenLives.
        Value params = makeMap(
            {{"content", langtool::formatStr("select_heros_not_select_full", count)},
             {"yesCb", Value::function([fire = whileScreenLives([this] { fightAndSave(); })](Args) {
                  fire();
                  return Value();
              })},
             {"noCb", true}});
        uieasy::showMessageBox(params);
        return;
    }
    // From here chosen is at least need, so chosen - need further down cannot wrap. With need at 3
    // and maxSelect_ at 6, 3 heroes go ahead here, 4 pass the last test if there are rented
    // candidates in the Common state, and 5 do nothing.
    if (chosen == need) {
        if (common) {
            fightAndSave();
        } else {
            stackNaming();
        }
        return;
    }
    // One rented hero beyond the own heroes a player has.
    if (chosen <= maxSelect_ && chosen - need == 1 && screen_.hasRentedCandidates() && common)
        fightAndSave();
}

void BottomController::stackNaming() {
    if (gGameUI) gGameUI->stackUI(kNamingDialog);
}

// Sorts the chosen heroes into own ids and garrison ids, fills the launch context with them, then
// rents or saves.
void BottomController::fightAndSave() {
    Value choiceTeam = makeTable();
    Value rentedIds = makeTable();
    std::vector<Value> positions;
    std::vector<Rented> rented;
    KeyList chosen = currId_;
    chosen.insert(chosen.end(), currExtraId_.begin(), currExtraId_.end());
    for (Key k : chosen) {
        const select_heros::KeyParts parts = separateKey(k);
        if (parts.pos != kRentedPos) {
            choiceTeam.asTable().append(Value(parts.heroId));
            positions.emplace_back(parts.heroId);
            continue;
        }
        std::optional<SelectHerosScreen::Garrison> garrison = screen_.getExtraData(k);
        // Returns before the launch context is touched, so it keeps its earlier contents.
        if (!garrison || garrison->id.isNil()) {
            logf(LogLevel::Warn, kTag, "the rented hero {} has no garrison id: nothing is saved",
                 k);
            return;
        }
        rentedIds.asTable().append(garrison->id);
        positions.push_back(garrison->id);
        const Value cp = garrison->record.get("hero").get(kHeroArrayCp);
        rented.push_back({k, garrison->id, Value(parts.heroId), cp.isNumber() ? cp.asNumber() : 0});
    }
    FightLaunchContext& launch = screen_.launchContext();
    launch.choiceTeam = choiceTeam;
    launch.chioceZJTeam = rentedIds;
    launch.choosePlan = currPlan_.deepCopy();
    launch.posIds = inTeamOrder(std::move(positions));

    // A hero the screen already reports as rented is not paid for again: its id must be a number
    // equal to that of the first rented hero chosen.
    const Value alreadyRented = screen_.rentZJHeroId();
    if (!rented.empty() && !(alreadyRented.isNumber() && alreadyRented == rented.front().heroId)) {
        rentAndSave(rented.front());
        return;
    }
    save();
}

void BottomController::rentAndSave(const Rented& rented) {
    const Value setting = easy::settingInForce(kRentPriceSetting);
    // A setting that is not a number above zero ends the attempt, which also keeps zero out of the
    // division below.
    if (!setting.isNumber() || setting.asNumber() <= 0) {
        logf(LogLevel::Warn, kTag, "{} is {}: the garrison hero {} cannot be rented",
             kRentPriceSetting, setting.describe(), rented.garrisonId.describe());
        return;
    }
    // Rounded down: a power of 12345 and a setting of 100 give a price of 123.
    const double price = std::floor(rented.cp / setting.asNumber());
    const Value garrisonId = rented.garrisonId;
    // The coins are checked when the player confirms, not when the box opens, and save waits for
    // the reply to the rent request.
    auto rent = whileScreenLives([this, price, garrisonId] {
        const Value coin(ui::ITEM_ID["Coin"]);
        if (!uieasy::isCurrencyEnough(coin, Value(price))) return;
        if (!gGameNet) return;
        gGameNet->doServerLogic(
            kRentGarrison, [this](const Value&) { save(); }, {garrisonId},
            ReplyOwner(&screen_.view()));
    });
    Value params = makeMap(
        {{"content", langtool::formatStr("select_heros_garrison_buy_tip", numberToText(price))},
         {"yesCb", Value::function([rent](Args) {
              rent();
              return Value();
          })},
         {"noCb", true}});
    uieasy::showMessageBox(params);
}

void BottomController::save() {
    if (!store_) {
        logf(LogLevel::Warn, kTag, "instance {} has no team store: nothing is saved",
             screen_.instanceId().describe());
        return;
    }
    // goToFight runs from the store's callback, not straight after the request.
    store_->saveData(
        saveDataHandler(), fightParam(), [this] { goToFight(); }, ReplyOwner(&screen_.view()));
}

// Without the fight parameter the screen shows a tip and closes; with it the battle starts, except
// in the multi-team mode.
void BottomController::goToFight() {
    if (!fightParam()) {
        uieasy::showTip(langtool::getStr("select_heros_save_heros_completed"));
        screen_.view().onClose();
        return;
    }
    if (isMoreTeam_) return;
    uieasy::playSound(ui::SOUND_NAME["battle_start"]);
    // Works on a copy, which is moved into goFight, so the screen's own context stays as
    // fightAndSave filled it.
    FightLaunchContext launch = screen_.launchContext();
    launch.instanceId = screen_.instanceId();
    launch.params = screen_.params();
    SelectHerosScreen* screen = &screen_;
    launch.onClose2 = select_heros_battle::closeForLaunch(
        screen_.view(), [screen](ViewBase&) { screen->removeForLaunch(); },
        screen_.params().get("func2"));
    select_heros_battle::goFight(std::move(launch));
    message::postMessage(kGuideClick, "btn_fire");
}

// The heroes of currExtraId_ are written twice: among "heros" and alone, in the order picked, in
// "reinforcements". With 30 and 10 in currId_ and 20 in currExtraId_, "heros" is 10, 20, 30 and
// "reinforcements" is 20. Unlike the posIds of the launch context, those saved here hold no
// garrison ids.
Value BottomController::saveDataHandler() const {
    Value team = uieasy::SHTeamDataFormat();
    std::vector<int64_t> ids = idsOf(ownIds(currId_));
    const std::vector<int64_t> backups = idsOf(ownIds(currExtraId_));
    ids.insert(ids.end(), backups.begin(), backups.end());
    const Value heros = sortedAscending(ids);
    team.set("heros", heros);
    team.set("plan", currPlan_.deepCopy());
    team.set("reinforcements", ownIds(currExtraId_));
    std::vector<Value> positions;
    heros.asTable().forEachIndex([&](int64_t, const Value& id) { positions.push_back(id); });
    team.set("posIds", inTeamOrder(std::move(positions)));
    return team;
}

// Teams 1 to 3 each need a hero before anything is posted or sent. The current choice goes into
// moreTeamTb_ first, so it is kept even when an empty team stops the save.
void BottomController::moreTeamNoFightJustSave() {
    const Value teams = saveCurTeamData(screen_.teamIdx());
    for (const char* key : {"1", "2", "3"}) {
        const Table* heros = teams.get(key).get("heros").tablePtr();
        if (!heros || heros->empty()) {
            uieasy::showTip(langtool::getStr("dfyw_tip12"));
            return;
        }
    }
    // Attack teams go out as a message, keyed by numbers, and are not sent to the store.
    if (screen_.params().get("isAttackTeams").truthy()) {
        Value attack = makeTable();
        for (int team = 1; team <= static_cast<int>(kPeakTeams); ++team)
            attack.set(team, moreTeam(team).deepCopy());
        message::postMessage(select_heros_battle::kMsgResetTeamsAttackCards, attack);
        screen_.view().onClose();
        return;
    }
    if (!store_) return;
    // The screen closes from the callback, so it stays open until the store has answered.
    store_->saveToServer2(
        teams, [this] { screen_.view().onClose(); }, ReplyOwner(&screen_.view()));
}
