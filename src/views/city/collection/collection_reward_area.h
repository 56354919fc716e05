#pragma once
// The page reward area that the item and hero group pages share: the progress label and bar,
// the received mark and, until received, the reward's icon, lit once the page is complete.

#include <cstdint>

#include "base/value.h"

namespace engine {
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

namespace collection_reward {

struct Area {
    engine::Text* progress = nullptr;
    engine::LoadingBar* bar = nullptr;
    engine::Node* holder = nullptr;
    engine::Widget* received = nullptr;
};

// Draws the page row's `subTypeReward` against `count` of its `maxNumber`.
void draw(const Area& area, const Value& pageRow, int64_t count, bool complete, bool received);

// A tap on the reward: nothing once received, the preview before completion; true when the
// reward may be claimed.
bool tapClaims(const Value& pageRow, bool complete, bool received);

}  // namespace collection_reward
