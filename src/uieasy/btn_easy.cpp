/*
 * Drives the look of buttons from a simple state: which member of a group is chosen, whether a
 * single button is usable, and a looping glow laid over a node. The functions keep no state of
 * their own, since everything lives on the nodes they are given. addBtnEasy publishes them in the
 * table, turning loose arguments into nodes, text and an optional callback first.
 */
#include "uieasy/btn_easy.h"

#include <string>

#include "base/format.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/member_args.h"

namespace uieasy {

namespace {

using engine::Node;

constexpr std::string_view kBtnModule = "btn_easy";
constexpr std::string_view kGlowSpine = "btn_glow";
constexpr std::string_view kGlowName = "spine_glow";

// fn(member handle, chosen) for each member of the group; empty when fn is no function.
std::function<void(Node&, bool)> chosenCallback(const Value& fn) {
    // An empty function is what btnTheChosenOne tests for before calling; invoking an empty
    // std::function would throw.
    if (!fn.isFunction()) return {};
    return [fn](Node& member, bool chosen) { fn(margs::handle(Ref<Node>(&member)), chosen); };
}

}  // namespace

void btnTheChosenOne(const std::vector<Node*>& buttons, const Value& chosen,
                     std::string_view markField, std::function<void(Node&, bool)> cb) {
    if (buttons.empty() || chosen.isNil()) return;
    std::string chosenName;
    // Members are compared by name even when a node is given, so members sharing the chosen name
    // are all marked, and an unknown name leaves the whole group unchosen.
    if (Node* n = margs::node(chosen))
        chosenName = n->getName();
    else
        chosenName = chosen.toString();
    for (Node* member : buttons) {
        if (!member) continue;
        const bool isChosen = member->getName() == chosenName;
        Node* mark = nullptr;
        if (!markField.empty()) mark = margs::node(member->getUserField(markField));
        // The mark is looked up per member: one without it falls through to the type-based states
        // below, while one that has it keeps its enabled state untouched.
        if (mark) {
            mark->setVisible(isChosen);
        } else if (auto* button = dynamic_cast<engine::Button*>(member)) {
            button->setEnabled(!isChosen);
        } else if (auto* image = dynamic_cast<engine::ImageView*>(member)) {
            image->setEnabled(!isChosen);
        } else {
            member->setVisible(isChosen);
        }
        if (cb) cb(*member, isChosen);
    }
}

void setBtnStateND(Node* button, std::string_view textureFormat, bool enabled) {
    // The cast gives null for a null node as well as for a node that is no button.
    auto* b = dynamic_cast<engine::Button*>(button);
    if (!b) return;
    b->setTouchEnabled(enabled);
    // For example "tab_%s.astc" becomes "tab_n.astc" when enabled and "tab_d.astc" when not.
    b->loadTextureNormal(formatText(textureFormat, enabled ? "n" : "d"));
}

Ref<Node> addDefBtnEffect(Node* node) {
    if (!node) return nullptr;
    SpineParams params;
    params.anim = "stand";
    params.loop = true;
    params.name = std::string(kGlowName);
    Ref<engine::SkeletonAnimation> glow = createCommonSpine(commonSpinePath(kGlowSpine), params);
    if (!glow) return nullptr;
    const engine::Size size = node->getContentSize();
    // Half the content size, so a 200 x 80 node gets its glow at (100, 40); this is computed once
    // and does not follow a later resize.
    glow->setPosition(size.width / 2, size.height / 2);
    node->addChild(glow);
    return glow;
}

void addBtnEasy(Table& table) {
    using margs::at;
    table.setFunction(kBtnModule, "btnTheChosenOne", [](Args args) {
        // An argument that is no node list becomes an empty group, which returns at once; a mark
        // field that is no string selects the type-based states.
        btnTheChosenOne(margs::nodes(at(args, 0)).value_or(std::vector<Node*>{}), at(args, 1),
                        at(args, 2).isString() ? at(args, 2).asString() : std::string_view{},
                        chosenCallback(at(args, 3)));
    });
    table.setFunction(kBtnModule, "setBtnStateND", [](Args args) {
        setBtnStateND(margs::node(at(args, 0)), at(args, 1).toString(), at(args, 2).truthy());
    });
    table.setFunction(kBtnModule, "addDefBtnEffect", [](Args args) {
        return margs::handle(addDefBtnEffect(margs::node(at(args, 0))));
    });
}

}  // namespace uieasy
