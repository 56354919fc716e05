#pragma once
// What the UI kit needs of the application above it: the view stack (GameUI), the node whose
// timers outlive screens, and the player's heroes and timed items (GameModel). The kit lies below
// the application, so the application installs this at start-up (app/uieasy_link.h) and tests
// install their own. An empty member counts as absent: the kit then does without (logged where it
// matters).

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "engine/task.h"
#include "uieasy/top_bar_ids.h"

namespace engine {
class Node;
}

namespace uieasy {

struct Host {
    // GameUI's closeUIRoot (the city is put aside) and switchUI (a new root by view name).
    std::function<void()> closeUIRoot;
    std::function<void(std::string_view viewName)> switchUI;
    // The frame lists (".plist" names) that the city put aside loaded; empty before that.
    std::function<std::set<std::string>()> cityPlistFiles;
    // GameUI's base layer: timers on it end only with the UI (a reload). Null while none.
    std::function<engine::Node*()> timerNode;
    // Nothing while there is no data model; else the owned hero's record (CardKVData: `level`,
    // `star`, `quality`, `starStep` ...), nil when the player does not own it.
    std::function<std::optional<Value>(const Value& cardId)> getCard;
    // Nothing while there is no data model; else every owned hero: hero id -> its record.
    std::function<std::optional<Value>()> ownedCards;
    // The red-dot manager's cached star-up cost of the hero: the {`id`, `count`} costs of its
    // next star step, its fragments first. Nothing when the manager has none.
    std::function<std::optional<Value>(const Value& cardId)> cardStarUpCost;
    // Nothing while there is no data model; else the timed item of the instance id (modules
    // record 66: 1 start time, 2 item id, 3 day last opened, 4 times opened), nil when none.
    std::function<std::optional<Value>(const Value& instanceId)> timedItem;

    // The root view (shakes move it); null while none.
    std::function<engine::Node*()> rootView;
    // GameUI's stackUI with the arguments in order; the view, null when none opened.
    std::function<engine::Node*(std::string_view viewName, const std::vector<Value>& args)> stackUI;
    // The top currency bar's getCurrencyWorldPos: nothing without a bar, a panel or its icon.
    std::function<std::optional<engine::Vec2>(std::optional<CurrencyPanel> panel)> currencyWorldPos;
    // The finished guide ids (modules record 61, entry 1); nil without a data model.
    std::function<Value()> finishedGuides;
    // The guide manager's checkGuideCondition and showGuide.
    std::function<bool(const Value& guideId, const Value& params)> checkGuideCondition;
    std::function<void(const Value& guideId)> showGuide;
    // The story panel's startTalk (the panel made once on the story layer); done runs when the
    // talk ends.
    std::function<void(const Value& talkId, std::function<void()> done)> startTalk;
    // The preloading screen on the message layer: runs load as its loading task with the budget,
    // then, once minSeconds have passed, closes and runs finish.
    struct Preloading {
        std::function<engine::Task()> load;
        std::function<void()> finish;
        int budget = 0;
        double minSeconds = 0;
        // The OK of the load-error box, once the screen closed; empty: the city back when the
        // load left no root.
        std::function<void()> afterError;
    };
    std::function<void(Preloading)> showPreloading;
    // The battle engine's check of a battle record: nothing when it takes it, else the reason.
    std::function<std::optional<std::string>(const Value& battle)> refuseBattle;
    // The battle engine's check of another client's battle input (a replay) before a battle is
    // built from it: nothing when it takes it, else the first bad member's path and fault.
    std::function<std::optional<std::string>(const Value& input)> refuseBattleInput;
    // The battle screen's visitBattleResources: gathers and loads what the battle input needs.
    std::function<engine::Task(const Value& battle)> visitBattleResources;
    // GameUI's switchUI with the view's arguments.
    std::function<void(std::string_view viewName, const std::vector<Value>& args)> switchUIWith;
    // The per-run record gvars (openChapter, openChapterPassIdx ...); nil while none.
    std::function<Value()> gvars;
};

void setHost(Host host);
const Host& host();

// The owned hero's record through the host; nothing without a data model or when the player does
// not own the hero.
std::optional<Value> ownedCard(const Value& cardId);
// The numbered record of `modules` (20 weapons, 22 treasures, 23 tricks, 44 gems ...) through the
// screen host; nothing without a data model or when the player has none.
std::optional<Value> moduleRecord(int64_t record);
// The owned count of an item through the screen host; 0 without one.
int64_t ownedItemCount(const Value& itemId);

}  // namespace uieasy
