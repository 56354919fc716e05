#pragma once
// Pieces the guild boss screens share: the boss figure with its placement and the animation
// guard, a row of reward icons, the bottom counters, and the picture setter.

#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/skeleton_animation.h"

namespace engine {
class Node;
class ImageView;
}  // namespace engine

namespace guild_fb {

// The boss hero's figure, facing left, at the row's `offset` x scale (scale from the row's
// column, 1 by default), moved by the shift; null without a figure.
Ref<engine::SkeletonAnimation> bossFigure(int64_t heroId, std::string_view scaleColumn,
                                          double shiftX);
// Sets the animation only when it differs from the one last set ("stand" loops).
void playOnce(engine::SkeletonAnimation& figure, const std::string& animation);

// One item icon per entry of the reward map (item id -> count), by ascending item id, left to
// right, 10 apart, at the scale; a tap shows the item tip.
void rewardIcons(engine::Node& holder, const Value& rewards, double scale);

// The picture of the path on the image; hidden for an empty path.
void setPicture(engine::ImageView& image, const std::string& path);

// Fills "lab_round", "lab_challenge_times", "bar_stamina", "lab_percent" and the marks on
// "node_add_one" of the bottom panel.
void refreshBottom(engine::Node& bottom, int64_t round, const Value& personal, const Value& config);

// An event record given after a screen's own arguments (the developer's --open) is parsed and
// kept as the cached event data, as an entry would.
void adoptEventData(Args args, size_t index);

// The ids of the player's heroes, ascending.
std::vector<int64_t> ownedHeroIds();

}  // namespace guild_fb
