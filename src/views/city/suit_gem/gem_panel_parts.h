#pragma once
// What the gem panels share: their line labels bound by one naming, the bright line style, the
// gem's icon and name, and the messages after a gem changed.

#include <string>
#include <vector>

#include "base/value.h"
#include "uieasy/gem_easy.h"
#include "views/city/suit_gem/gem_rules.h"
#include "views/city/suit_gem/suit_rules.h"

namespace engine {
class Node;
}  // namespace engine

namespace gem {

// Binds "node_base.lab_name_n", "lab_value_n", "lab_max_n" (n = 1, 2) and "node_xl.lab_xl_n",
// "lab_xl_max_n", "img_sign_n" (n = 1 to 5) under the prefix with the view's bind.
template <class Bind>
void bindGemLines(Bind bind, const std::string& prefix, std::vector<uieasy::GemBaseLabels>& base,
                  std::vector<uieasy::GemExtraLabels>& extra) {
    base.clear();
    extra.clear();
    for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        base.push_back({bind(prefix + "node_base.lab_name_" + n),
                        bind(prefix + "node_base.lab_value_" + n),
                        bind(prefix + "node_base.lab_max_" + n)});
    }
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        extra.push_back({bind(prefix + "node_xl.lab_xl_" + n),
                         bind(prefix + "node_xl.lab_xl_max_" + n),
                         bind(prefix + "node_xl.img_sign_" + n)});
    }
}

// The panels' line style: bright quality colours at font size 34.
uieasy::GemLabelStyle brightLines();

// The gem's icon with its hero band in the icon node and its name in its colour; false (both
// emptied) when the gem has no record or rows.
bool drawGemHead(const Value& gemId, engine::Node& nodeIcon, engine::Node& labName);

// After a successful eat or wash: the gem's attributes changed, and the combat power since
// fromCp.
template <class Panel>
void postGemChanged(Panel& panel, const Value& fromCp) {
    panel.postMsg(kAttributesChange);
    panel.postMsg(suit::kShowCp, makeMap({{"fromCp", fromCp}}));
}

// After a successful socket request: the combat power since fromCp, then the suit screen
// re-reads its centre.
template <class Panel>
void postSocketChanged(Panel& panel, const Value& fromCp) {
    panel.postMsg(suit::kShowCp, makeMap({{"fromCp", fromCp}}));
    panel.postMsg(suit::kResetCenter);
}

}  // namespace gem
