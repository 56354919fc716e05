#pragma once
// The weapon screens on the real view stack over the city's player, the shipped design tables
// and the loopback test server: the player's weapon record and items set per case, extra weapon
// rows where a case needs more weapons on a page, and readers of what a tile or a line shows.

#include <string>
#include <string_view>
#include <vector>

#include "engine/label.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"
#include "views/city/city_fixture.h"
#include "views/city/weapon/sb_view.h"
#include "views/city/weapon/weapon_info.h"

namespace test {

class WeaponFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        easy::loadConfigAcc();
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    // The weapon record (record 20) from JSON text; keys and numbers as the server's merge
    // makes them.
    void setWeapons(std::string_view json) {
        auto decoded = jsonDecode(json);
        ASSERT_TRUE(decoded) << json;
        setRecord(ModulesRecord::weaponModule, *decoded);
    }
    void setItems(std::initializer_list<std::pair<const char*, int64_t>> counts) {
        Value items = makeTable();
        for (const auto& [id, n] : counts)
            items.set(id, n);
        merge(makeMap({{"autoStore", makeMap({{"1", items}})}}));
    }
    // A design row of the weapon table, changed in place for the case (the store is reloaded
    // for every case).
    Value weaponRow(int64_t id) {
        Value table = tsv::common("weapon");
        Value row = table.get(id);
        if (!row.isTable()) {
            row = tsv::commonRow("weapon", Value(1)).deepCopy();
            row.set("hide", Value());
            table.set(id, row);
        }
        return row;
    }

    SBView& openList() {
        ui_->stackUI(SBView::kViewName);
        auto* view = dynamic_cast<SBView*>(ui_->getStackViewByName(SBView::kViewName));
        EXPECT_NE(view, nullptr);
        return *view;
    }
    WeaponInfo& openInfo(int64_t id, int64_t mode = 1) {
        ui_->stackUI(WeaponInfo::kViewName, {Value(id), Value(mode)});
        auto* view = dynamic_cast<WeaponInfo*>(ui_->getStackTopView());
        EXPECT_NE(view, nullptr);
        advance(0.5);
        return *view;
    }

    // The text of a text widget or label at the path below the node.
    static std::string textAt(engine::Node& root, std::string_view path) {
        engine::Node* n = root.getChildByPath(path);
        if (auto* t = dynamic_cast<engine::Text*>(n)) return t->getString();
        if (auto* l = dynamic_cast<engine::Label*>(n)) return l->getString();
        return "<no text " + std::string(path) + ">";
    }
    static bool shownAt(engine::Node& root, std::string_view path) {
        engine::Node* n = root.getChildByPath(path);
        return n && n->isVisible();
    }
    // Every text shown below the node, in tree order.
    static std::vector<std::string> texts(const engine::Node& root) {
        std::vector<std::string> out;
        for (const Ref<engine::Node>& child : root.getChildren()) {
            if (!child->isVisible()) continue;
            if (auto* t = dynamic_cast<engine::Text*>(child.get())) out.push_back(t->getString());
            if (auto* l = dynamic_cast<engine::Label*>(child.get())) out.push_back(l->getString());
            if (auto* r = dynamic_cast<engine::RichText*>(child.get())) {
                std::string line;
                for (const engine::RichElement& e : r->getElements())
                    line += e.text;
                out.push_back(line);
            }
            for (std::string& s : texts(*child))
                out.push_back(std::move(s));
        }
        return out;
    }
};

}  // namespace test
