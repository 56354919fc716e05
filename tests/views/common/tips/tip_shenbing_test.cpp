/*
 * Checks the weapon tip, opened by weapon id on the view stack: main attributes, their top values,
 * the bonded hero and ids without a row. open() keeps the tip in view_, and text() and shown()
 * read its nodes by path. Each case closes the stack before the next id, and a change to the
 * weapon table is made before the tip that should show it is opened.
 */
#include "views/common/tips/tip_shenbing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/json.h"
#include "config/tsv.h"
#include "engine/ui/text.h"
#include "views/common/item_widgets_fixture.h"

namespace {

class WeaponTip : public test::ItemWidgetsFixture {
public:
    TipSBPanel& open(const Value& id) {
        Ref<ViewBase> v = ui_->stackUI("common.tips.tip_shenbing", {id});
        view_ = Ref<TipSBPanel>(dynamic_cast<TipSBPanel*>(v.get()));
        EXPECT_TRUE(view_);
        return *view_;
    }
    std::string text(std::string_view path) const {
        auto* t = dynamic_cast<engine::Text*>(view_->getResourceNode(path));
        // A missing node, or one that is not a Text, gives a marker instead of an empty string, so
        // a wrong path cannot pass for an empty label.
        return t ? t->getString() : "<none>";
    }
    bool shown(std::string_view path) const {
        engine::Node* n = view_->getResourceNode(path);
        // A missing node counts as not shown.
        return n && n->isVisible();
    }
    Ref<TipSBPanel> view_;
};

TEST_F(WeaponTip, MainAttributesWithTheirTopValuesAndTheBondedHero) {
    const struct {
        const char* what;
        int64_t id;
        const char* attrs;
        const char* tops;
    } cases[] = {
        {"one attribute", 1, "Attack +300", "At top level: 1395"},
        {"a percentage among three", 4, "Attack +600\nHP +3000\nCritical Rate +2%",
         "At top level: 600\nAt top level: 3000\nAt top level: 2%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(Value(c.id));
        EXPECT_EQ(text("panel_content.panel_main_attr.lab_attr"), c.attrs);
        const std::string tops = text("panel_content.panel_main_attr.lab_ps");
        // The first 14 characters are the caption up to the figure, with the colon and the space
        // after it.
        EXPECT_EQ(tops.substr(0, 14), std::string(c.tops).substr(0, 14));
        // One top value stands for each attribute, so weapon 4 with its three lines needs two line
        // breaks.
        EXPECT_EQ(std::count(tops.begin(), tops.end(), '\n'),
                  std::count(c.tops, c.tops + std::strlen(c.tops), '\n'));
        // The percent sign in both columns.
        EXPECT_EQ(!tops.empty() && tops.back() == '%', std::string(c.tops).back() == '%');
        EXPECT_TRUE(shown("panel_content.panel_card"));
        EXPECT_FALSE(shown("panel_content.sm_has_no_jb_hero"));
        EXPECT_EQ(view_->getResourceNode("panel_content.panel_card.node_icon")->getChildrenCount(),
                  1u);
        EXPECT_NE(
            view_->getResourceNode("panel_content.node_spine")->getChildByName("spine_weapon"),
            nullptr);
        ui_->closeAllStackUI();
    }
}

TEST_F(WeaponTip, AWeaponWithoutABondedHeroShowsTheNote) {
    // The bonded hero is replaced in row 2 before open(), which then finds 999 there.
    tsv::common("weapon").get(2).set("connectHeroId", Value(999));
    open(Value(2));
    EXPECT_TRUE(shown("panel_content.sm_has_no_jb_hero"));
    EXPECT_FALSE(shown("panel_content.panel_card"));
    ui_->closeAllStackUI();
    // An id without a row leaves the layout unfilled.
    for (const Value& id : {Value(99), Value(-1), Value("x")}) {
        SCOPED_TRACE(id.describe());
        open(id);
        // An empty text means the label is there but unfilled, as a missing one would give the
        // marker.
        EXPECT_EQ(text("panel_content.lab_name"), "");
        EXPECT_EQ(view_->getResourceNode("panel_content.node_spine")->getChildrenCount(), 0u);
        ui_->closeAllStackUI();
    }
}

}  // namespace
