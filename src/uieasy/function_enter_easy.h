#pragma once
// The UI kit's feature unlock and entry rules (module function_enter_easy): whether a feature is
// open for the player and why not (the rule of config/function_on.h over the player's data, with
// the reason as a toast on request), the test of a chain of features, the one entry point of the
// features whose main screen needs server data first, and another player's card.
//
// The tests only decide what the client shows and sends; the server checks again. A route sends
// its request and stacks its screen in the reply's callback, so nothing opens when the request
// fails.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "config/function_on.h"
#include "uieasy/table.h"

namespace uieasy {

// The player's state as the unlock rule reads it, from the screen host's data.
function_on::PlayerState unlockState();

enum class ShowTip { No, Yes };
struct FeatureOpen {
    bool open = false;
    std::string reason;  // the short reason: set only for the level and stage conditions
};
// Nothing of a closed feature is shown unless ShowTip::Yes: then its full reason is a toast.
FeatureOpen functionOn(const Value& functionId, ShowTip tip = ShowTip::No);
// One id or a list: as functionOn for the first closed id (105 stands for 91, 101, 105; a single
// id of 0 or less is open). In a developer build with the guide switched off every feature is
// open.
FeatureOpen functionOnTrace(const Value& ids, ShowTip tip = ShowTip::No);

// A feature's one-time unlock reward: claimed once its feature is open and its id is among the
// claimed ids (rewardLine of modules record 69), claimable while open and not claimed, locked
// while the feature is closed, whatever the record holds.
enum class UnlockReward { Locked, Claimable, Claimed };
UnlockReward unlockRewardState(const Value& functionId);

// What functionEnterMainView answers: Routed (a request is under way or a screen open), Closed
// (closed, a screen of the route not built yet, or no route) or Stopped (a further condition of
// the route stopped it). The screens of the route are tested before anything is sent: one that
// is not built gives the host's toast and log line, which name the control (default "function"
// and the id).
enum class Entry { Routed, Closed, Stopped };
using EntryCallback = std::function<void(bool opened)>;
Entry functionEnterMainView(const Value& functionId, EntryCallback callback = {},
                            std::vector<Value> extra = {}, std::string_view control = {});

// "friend/getPlayerInfo", then "common.player_info" with the reply's data.
void openPlayerInfoPanel(const Value& playerId);
// The review build's feature list: IOS_FBI_SWITCH 1 and a row of the `fbi` table.
bool isFBIOpenFunc(const Value& functionId);

// The module's members in the table.
void addFunctionEnterEasy(Table& table);

}  // namespace uieasy
