#pragma once
// What the dungeon screens share of their look: the tints of open and locked chapters and
// levels, and the chest animations.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "uieasy/btn_easy.h"

namespace zone_look {

inline constexpr engine::Color3B kWhiteColor{255, 255, 255};
inline constexpr engine::Color3B kDarkColor{110, 110, 110};
inline constexpr double kPressScale = 0.95;

// The skeleton of chest n (1 to 3); its loops are "baoxiang_" and the chest state.
inline std::string chestSkeleton(int64_t n) {
    return formatText("res/spine/common/%s/%s.skel", "chest", formatText("chest%s", n));
}

// The tab buttons of the dungeon screens; their function ids are their dungeon types.
struct Tab {
    const char* button;
    int64_t type;
};
inline constexpr Tab kTabs[] = {{"btn_common", 1}, {"btn_elite", 2}, {"btn_nightmare", 3}};

// Marks the tab of the type as chosen among the tab buttons by type.
template <class Button>
void markTab(const std::map<int64_t, Button*>& tabs, int64_t type) {
    std::vector<engine::Node*> buttons;
    for (const Tab& t : kTabs)
        buttons.push_back(tabs.at(t.type));
    uieasy::btnTheChosenOne(buttons, Value(tabs.at(type)->getName()));
}

// A node below the node by dotted path, of the type; null when absent or of another type.
template <class T = engine::Node>
T* childOf(engine::Node& node, std::string_view path) {
    return dynamic_cast<T*>(node.getChildByPath(path));
}

}  // namespace zone_look
