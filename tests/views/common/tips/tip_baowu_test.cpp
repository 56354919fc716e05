/*
 * Checks the treasure tip on the view stack: its animated picture or floating icon, its suit list,
 * and a second tip opened by tapping a suit icon. open() stacks a tip by id and keeps it in view_,
 * which picture() and the tests search for nodes, so a new open() changes what they look at. Tests
 * close the stack between ids and step time with advance() before they read a moving position or
 * tap.
 */
#include "views/common/tips/tip_baowu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number.h"
#include "engine/skeleton_animation.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "views/common/item_widgets_fixture.h"

namespace {

class TreasureTip : public test::ItemWidgetsFixture {
public:
    TipBWPanel& open(const Value& id) {
        Ref<ViewBase> v = ui_->stackUI("common.tips.tip_baowu", {id});
        view_ = Ref<TipBWPanel>(dynamic_cast<TipBWPanel*>(v.get()));
        EXPECT_TRUE(view_);
        return *view_;
    }
    engine::Node* picture() const {
        // Null when the tip was not filled, which the tests take as the sign of an id that is no
        // treasure.
        return view_->getResourceNode("panel_content.node_spine")->getChildByName("node_picture");
    }
    Ref<TipBWPanel> view_;
    size_t tipsOnTop() const {
        size_t n = 0;
        // Stack indexes start at 1 and the top one counts, hence <=. Each matching view adds 1,
        // since true converts to 1.
        for (int i = 1; i <= ui_->getUIStackTopIdx(); ++i)
            n += dynamic_cast<TipBWPanel*>(ui_->getStackViewByIdx(i)) != nullptr;
        return n;
    }
};

TEST_F(TreasureTip, APictureAnimatesAndWithoutOneTheIconFloatsOnAFourSecondCycle) {
    // 40013 has its picture in the package; 40014 has none.
    open(Value(40013));
    ASSERT_NE(picture(), nullptr);
    EXPECT_NE(dynamic_cast<engine::SkeletonAnimation*>(picture()), nullptr);
    ui_->closeAllStackUI();

    open(Value(40014));
    engine::Node* icon = picture();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(dynamic_cast<engine::SkeletonAnimation*>(icon), nullptr);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1u);
    const double y0 = icon->getPositionY();
    // Times are absolute, so the loop advances by the difference, 1 s each step. The icon is 20 up
    // at 1 s, back at 2 s, 20 down at 3 s, and the row at 5 s repeats the one at 1 s.
    const struct {
        double at;
        double dy;
    } path[] = {{1, 20}, {2, 0}, {3, -20}, {4, 0}, {5, 20}};
    double now = 0;
    for (const auto& p : path) {
        advance(p.at - now);
        now = p.at;
        EXPECT_NEAR(icon->getPositionY() - y0, p.dy, 0.5) << p.at;
    }
    // The float ends with the screen.
    Ref<engine::Node> kept(icon);
    // kept holds the icon through the close, so its action count can still be read afterwards.
    ui_->closeAllStackUI();
    advance(0.1);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0u);
}

TEST_F(TreasureTip, TheSuitListsItsTreasuresAndMovesTheFourPieceLineOut) {
    open(Value(40013));
    engine::Node* icons = view_->getResourceNode("panel_content.node_icon");
    ASSERT_NE(icons, nullptr);
    EXPECT_GT(icons->getChildrenCount(), 1u);
    auto* four = dynamic_cast<engine::Text*>(
        view_->getResourceNode("panel_content.node_suit_addition.lab_add_2"));
    ASSERT_NE(four, nullptr);
    EXPECT_FALSE(four->isVisible());
    auto* skill = dynamic_cast<engine::Text*>(view_->getResourceNode("panel_content.lab_skill"));
    // The hidden four-piece label still holds its text, and lab_skill shows the same one outside
    // the suit block.
    EXPECT_EQ(skill->getString(), four->getString());
    EXPECT_FALSE(view_->getResourceNode("panel_content.sm_treasure_has_not_skill")->isVisible());
    ui_->closeAllStackUI();
    // An id of another kind leaves the layout unfilled.
    for (const Value& id : {Value(901), Value(-1)}) {
        SCOPED_TRACE(id.describe());
        open(id);
        EXPECT_EQ(picture(), nullptr);
        EXPECT_EQ(view_->getResourceNode("panel_content.node_icon")->getChildrenCount(), 0u);
        ui_->closeAllStackUI();
    }
}

TEST_F(TreasureTip, ASuitIconOpensASecondTreasureTipThatClosesAlone) {
    TipBWPanel& first = open(Value(40013));
    engine::Node* icons = first.getResourceNode("panel_content.node_icon");
    ASSERT_GT(icons->getChildrenCount(), 1u);
    engine::Node* other = nullptr;
    for (const Ref<engine::Node>& icon : icons->getChildren())
        if (icon->getName() != "suit_40013") other = icon.get();
    ASSERT_NE(other, nullptr);
    // Drops the five characters of suit_, so suit_40013 would give 40013.
    const std::string otherId = other->getName().substr(5);
    // Waits past the 0.4 s during which a newly stacked screen ignores taps.
    advance(0.5);
    engine::touch::tap(engine::touch::centreOf(*other));
    advance(0.5);
    std::vector<TipBWPanel*> tips;
    for (int i = 1; i <= ui_->getUIStackTopIdx(); ++i)
        if (auto* tip = dynamic_cast<TipBWPanel*>(ui_->getStackViewByIdx(i))) tips.push_back(tip);
    ASSERT_EQ(tips.size(), 2u);
    // Index order runs from bottom to top, so the first tip comes before the one opened over it.
    EXPECT_EQ(tips[0], &first);
    EXPECT_EQ(numberToText(tips[1]->treasureId()), otherId);
    // The outside tap closes the second tip only, the next one the first.
    tapBackdrop();
    advance(0.5);
    EXPECT_EQ(tipsOnTop(), 1u);
    tapBackdrop();
    advance(0.5);
    EXPECT_EQ(tipsOnTop(), 0u);
}

}  // namespace
