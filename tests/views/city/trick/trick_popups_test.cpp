// The unlock and star-up popups: what they show after their entrance, when a tap outside closes
// them, and the state without a row that closes them at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "trick_fixture.h"
#include "utils/foo/time.h"
#include "views/city/trick/trick_unlock_panel.h"
#include "views/city/trick/trick_up_panel.h"

namespace {

// Opens each popup with a trick state and steps the clock by hand, so that a tap or a reading
// falls at a chosen moment of the entrance. The record must be set before a state is taken,
// because the state is built from the player's current trick data. A popup that closed itself is
// seen as a null view.
class TrickPopups : public test::TrickFixture {
protected:
    // The state goes in as the second argument, after an empty first one. Only 0.05 seconds pass,
    // which leaves the popup at the start of its entrance.
    ViewBase* open(std::string_view view, const Value& state) {
        ui_->stackUI(view, {Value(), state});
        advance(0.05);
        return ui_->getStackViewByName(view);
    }
    Value stateOf(int64_t id) {
        return uieasy::trickStateRecord(uieasy::trickDataHandler()->at(id));
    }
};

TEST_F(TrickPopups, TheUnlockPopupShowsTheTrickAtStarZeroAndClosesOnAnyTap) {
    setTricks(R"({"1": [0, {"11": 0, "12": 0, "13": 0}]})");
    ViewBase* popup = open(TrickUnlockPanel::kViewName, stateOf(1));
    ASSERT_NE(popup, nullptr);
    // The trick panel is still hidden 0.05 seconds in and appears later in the entrance.
    EXPECT_FALSE(shownAt(*popup, "panel_main.panel_trick"));
    advance(1.5);
    EXPECT_TRUE(shownAt(*popup, "panel_main.panel_trick"));
    EXPECT_EQ(textAt(*popup, "panel_main.panel_trick.lab_name"), "Iron Phalanx");
    EXPECT_EQ(textAt(*popup, "panel_main.node_desc.lab_desc"),
              "The front row takes 5% less damage for the first 10 seconds.");
    EXPECT_EQ(texts(*popup->getResourceNode("panel_main.panel_bonus")).size(), 6u);
    clearScreens();
    // A fresh popup is tapped about half a second after opening, well before the 1.5 seconds
    // waited above.
    popup = open(TrickUnlockPanel::kViewName, stateOf(1));
    advance(0.5);  // the opening's touch block
    engine::touch::tap({5, 5});
    advance(0.1);
    EXPECT_EQ(ui_->getStackViewByName(TrickUnlockPanel::kViewName), nullptr);
}

// The first tap comes about 0.55 seconds after opening and is ignored. The second comes after
// roughly 3.1 seconds, past both the entrance and the two-second limit, and closes the popup.
TEST_F(TrickPopups, TheStarPopupIgnoresTapsDuringItsEntranceUnlessTwoSecondsPassed) {
    setTricks(R"({"1": [2, {"11": 6, "12": 6, "13": 6}]})");
    auto* popup = dynamic_cast<TrickUpPanel*>(open(TrickUpPanel::kViewName, stateOf(1)));
    ASSERT_NE(popup, nullptr);
    advance(0.5);  // the opening's touch block, the entrance still playing
    EXPECT_FALSE(popup->entranceEnded());
    engine::touch::tap({5, 5});
    advance(0.05);
    EXPECT_NE(ui_->getStackViewByName(TrickUpPanel::kViewName), nullptr);
    advance(2.5);
    EXPECT_TRUE(popup->entranceEnded());
    EXPECT_EQ(textAt(*popup, "panel_main.node_desc.lab_desc"),
              "The front row takes 10% less damage for the first 12 seconds.");
    engine::touch::tap({5, 5});
    advance(0.1);
    EXPECT_EQ(ui_->getStackViewByName(TrickUpPanel::kViewName), nullptr);
}

// Three states, each tried on both popups: none at all, a known trick at star 9, and an unknown id
// 99. Each must leave no view on the stack.
TEST_F(TrickPopups, AStateWithoutARowAtItsStarClosesThePopupAtOnce) {
    for (std::string_view view : {TrickUnlockPanel::kViewName, TrickUpPanel::kViewName}) {
        SCOPED_TRACE(view);
        for (const Value& state :
             {Value(), makeMap({{"id", 1}, {"level", 9}}), makeMap({{"id", 99}, {"level", 1}})}) {
            ui_->stackUI(view, {Value(), state});
            advance(0.1);
            EXPECT_EQ(ui_->getStackViewByName(view), nullptr) << state.describe();
        }
    }
}

}  // namespace
