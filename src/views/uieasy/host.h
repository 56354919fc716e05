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

#include "base/value.h"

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
    // Nothing while there is no data model; else the timed item of the instance id (modules
    // record 66: 1 start time, 2 item id, 3 day last opened, 4 times opened), nil when none.
    std::function<std::optional<Value>(const Value& instanceId)> timedItem;
};

void setHost(Host host);
const Host& host();

// The owned hero's record through the host; nothing without a data model or when the player does
// not own the hero.
std::optional<Value> ownedCard(const Value& cardId);

}  // namespace uieasy
