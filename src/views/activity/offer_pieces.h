#pragma once
// Pieces the offer screens share: the argument reading, the centred reward row, the tab group
// with its highlighted label, and the close of a screen opened by the start-up chain (isPopUP)
// or from the city.

#include <functional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/event_pieces.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace offers {

Value argAt(Args args, size_t i);

// The rewards as highlighted item icons in the holder (emptied first), centred in one line:
// with w = the first icon's width + 5, icon k of n at x = -w * (n - 1) / 2 + (k - 1) * w.
// Each shows its item tip when tapped. Returns the icons.
std::vector<engine::Node*> centredRewardRow(engine::Node& holder, const Value& rewards);

// Disables the chosen tab and gives its label (and any other named label) the highlighted
// style; the others are enabled with the plain style.
void chooseTab(const std::vector<engine::Button*>& tabs, size_t chosen,
               const std::vector<std::string_view>& labels = {"lab_name"});

// Removes the screen. Opened by the chain (isPopUP), it then moves the chain on ("msgOnNextPopUp")
// or leaves it ("msgOnClosePopUp" with the continuation, which the chain runs once it closed);
// otherwise nothing is posted and a Leave runs its continuation at once.
void closeOffer(ViewBase& view, bool isPopUP, activity::ChainExit exit,
                std::function<void()> continuation = {});

// Tells the city that the running activities changed (it rebuilds its icons within a second).
void markActivityListChanged();

}  // namespace offers
