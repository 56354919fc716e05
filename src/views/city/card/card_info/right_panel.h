#pragma once
// CardRightPanel: what the hero info hub asks of a panel of its right area. The hub creates the
// panel by view name inside the area, hands it the tip node and calls init with the hero id; a
// panel that can show another hero says so (canReset) and is then reset in place, any other is
// made anew, so it never shows the former hero.

#include <cstdint>

#include "base/value.h"

class ViewBase;
namespace engine {
class Node;
}

// Whether a hero's red-dot record badges its skins: a skin in state 1 (owned, not activated) or
// 2 (its materials held).
inline bool skinBadgeShown(const Value& info) {
    bool on = false;
    const Value skins = info.get("skin");
    if (skins.isTable())
        skins.asTable().forEach([&](const Value&, const Value& state) {
            const int64_t s = state.toInt();
            if (s == 1 || s == 2) on = true;
        });
    return on;
}

// The hero's record of the red-dot manager; nil without one.
Value heroRedDotInfo(int64_t heroId);
// Whether the red-dot record holds the flag.
bool redDotFlag(const Value& info, const char* key);
// Shows or hides the button's badge "img_red".
void showTabBadge(engine::Node* button, bool on);
// Removes the panel in the next frame: a panel with nothing to show leaves the tab empty, also
// while the hub is still making it.
void closeRightPanelSoon(ViewBase& panel);

class CardRightPanel {
public:
    // Whether resetView may show another hero (or the same one refreshed) on this node.
    virtual bool canReset() const { return false; }
    virtual void resetView(int64_t heroId, bool force) {
        (void)heroId;
        (void)force;
    }
    // The layout root, searched by the guide's focus hook.
    virtual engine::Node* uiWidget() const = 0;
    // The node over which floating texts are drawn; set before init.
    void setTipNode(engine::Node* node) { tipNode_ = node; }
    engine::Node* tipNode() const { return tipNode_; }

protected:
    ~CardRightPanel() = default;

private:
    engine::Node* tipNode_ = nullptr;
};
