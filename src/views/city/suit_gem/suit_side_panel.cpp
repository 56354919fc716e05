/*
 * Swaps the side panel in a host node and builds the small pieces that hero lists share.
 * showSidePanel first looks at what the host holds, so a repeated choice re-points the living
 * panel, while a different one is closed before its successor is created and given its arguments.
 */
#include "views/city/suit_gem/suit_side_panel.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/head_easy.h"

namespace suit {

namespace {

constexpr double kHeadLift = 20;

// A view is closed through onClose so that its own cleanup runs; any other node is just taken out.
void closeChild(engine::Node& child) {
    if (auto* v = dynamic_cast<ViewBase*>(&child))
        v->onClose();
    else
        child.removeFromParent();
}

}  // namespace

ViewBase* showSidePanel(engine::Node& host, std::string_view view, std::vector<Value> args) {
    // A copy, since closing a child changes the host's own list while the loop runs.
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

std::vector<Value> ownHeroesInOrder() {
    std::vector<Value> heroes;
    if (gGameModel)
        gGameModel->cards().getAllCards().walk([&](const Value& id, const Value&) {
            heroes.push_back(id);
            return true;
        });
    std::sort(heroes.begin(), heroes.end(), uieasy::sortOwnCard);
    return heroes;
}

Ref<engine::Widget> heroListCell(const Value& heroId, engine::Size size, double headScale) {
    Ref<engine::Widget> cell = engine::Widget::create();
    cell->setName("hero_" + heroId.describe());
    cell->setContentSize(size);
    cell->setTouchEnabled(true);
    // Without a head the cell still comes back at full size, so the hero keeps a place in the
    // list.
    if (Ref<engine::Widget> head = uieasy::createOwnHeroHead(heroId, makeMap({{"level", true}}))) {
        head->setName("head");
        head->setScale(headScale);
        head->setPosition({size.width / 2, size.height / 2 + kHeadLift});
        cell->addChild(head);
    }
    return cell;
}

engine::Node* markBehind(const engine::Node& tpl, engine::Node& cell, std::string_view name,
                         engine::Vec2 at, double scale) {
    Ref<engine::Node> mark = tpl.clone();
    mark->setName(std::string(name));
    mark->setVisible(true);
    mark->setScale(scale);
    mark->setPosition(at);
    // The negative order draws the copy under the cell's normal children. The cell owns it, so the
    // returned pointer is good while the copy stays there.
    cell.addChild(mark, -1);
    return mark.get();
}

}  // namespace suit
