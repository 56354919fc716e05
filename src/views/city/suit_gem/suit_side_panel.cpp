#include "views/city/suit_gem/suit_side_panel.h"

#include "app/game_ui.h"

namespace suit {

namespace {

void closeChild(engine::Node& child) {
    if (auto* v = dynamic_cast<ViewBase*>(&child))
        v->onClose();
    else
        child.removeFromParent();
}

}  // namespace

ViewBase* showSidePanel(engine::Node& host, std::string_view view, std::vector<Value> args) {
    const auto children = host.getChildren();
    if (children.size() > 1) {
        for (const Ref<engine::Node>& c : children)
            closeChild(*c);
        host.removeAllChildren();
    } else if (children.size() == 1) {
        engine::Node* shown = children.front().get();
        auto* panel = dynamic_cast<SidePanel*>(shown);
        if (panel && panel->getViewName() == view) {
            panel->resetView(Args(args.data(), args.size()));
            return nullptr;
        }
        closeChild(*shown);
    }
    if (!gGameUI) return nullptr;
    Ref<ViewBase> panel = gGameUI->createView(view, &host);
    if (!panel) return nullptr;
    panel->init(std::move(args));
    return panel.get();
}

}  // namespace suit
