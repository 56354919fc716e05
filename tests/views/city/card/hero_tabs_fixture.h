#pragma once
// The hub fixture of the hero tabs: the city with the loopback server, hero records in server
// form, and a right panel opened on the hub by its view name.

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "engine/label.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "models/card.h"
#include "mvc/ui_module.h"
#include "utils/easy/config.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_info/card_info_panel.h"
#include "views/city/card/card_info/card_info_view.h"
#include "views/city/city_fixture.h"

namespace test {

// A hero as the server sends it: star, level, bond levels and trained values.
inline Value heroArray(int64_t id, int64_t star, int64_t level = 30,
                       const Value& connections = makeTable(),
                       const Value& trans = makeList({0, 0, 0, 0, 0})) {
    return makeList({id, star, 0, 3, level, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, connections, trans, makeTable(), 0,
                     0});
}

inline Value heroStore(int64_t id, const Value& card) {
    return makeMap({{"autoStore", makeMap({{"2", makeMap({{std::to_string(id), card}})}})}});
}

inline Value okReply(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"data", data}});
}

// Every text shown under the node, in tree order.
inline void textsBelow(const engine::Node& node, std::vector<std::string>& out) {
    if (const auto* t = dynamic_cast<const engine::Text*>(&node)) {
        out.push_back(t->getString());
        return;
    }
    if (const auto* l = dynamic_cast<const engine::Label*>(&node)) out.push_back(l->getString());
    for (const Ref<engine::Node>& c : node.getChildren())
        if (c->isVisible()) textsBelow(*c, out);
}

class HeroTabsFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        ui_->redDotManager()->init();
        message::regMessage("card_info_show_cp", this,
                            [](HeroTabsFixture& self, std::string_view, Args a) {
                                self.cpPosts_.push_back(a.empty() ? "" : jsonEncode(a[0]));
                            });
        Card::setAttrSource(
            {[] { return Value(); }, [](const Value&, const Value&) { return makeTable(); }});
    }
    void TearDown() override {
        message::unRegTargetMessages(this);
        Card::setAttrSource({});
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // The hub of the hero with the named panel in its right area.
    template <class Panel>
    Panel* openPanel(std::string_view view, Value actions = makeTable(), int64_t heroId = 1) {
        startServer(std::move(actions));
        openCity();
        ui_->stackUI(CardInfoView::kViewName, {makeList({heroId}), Value(1)});
        advance(0.6);
        hub_ = dynamic_cast<CardInfoView*>(ui_->getStackTopView());
        if (!hub_) return nullptr;
        hub_->infoPanel()->createRightView(view);
        advance(0.1);
        return current<Panel>();
    }
    template <class Panel>
    Panel* current() const {
        return dynamic_cast<Panel*>(hub_->infoPanel()->getCurView());
    }
    static bool shownNode(const ViewBase& panel, std::string_view path) {
        engine::Node* n = panel.getResourceNode(path);
        return n && n->isVisible();
    }
    static std::string textOf(const ViewBase& panel, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(panel.getResourceNode(path));
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    // The amounts of the cost widgets under the node ("lab_count"), in tree order.
    static std::vector<std::string> amounts(const engine::Node* node) {
        std::vector<std::string> out;
        if (!node) return out;
        if (node->getName() == "lab_count") textsBelow(*node, out);
        for (const Ref<engine::Node>& c : node->getChildren())
            for (std::string& t : amounts(c.get()))
                out.push_back(std::move(t));
        return out;
    }
    void tapAt(const engine::Node& n) {
        engine::touch::tap(engine::touch::centreOf(n));
        advance(0.4);
    }

    CardInfoView* hub_ = nullptr;
    // The records of "card_info_show_cp", as JSON.
    std::vector<std::string> cpPosts_;
};

}  // namespace test
