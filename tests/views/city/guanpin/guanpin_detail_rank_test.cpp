// The holders of an official level on the real view stack: badges, frames and numbers by rank,
// the bounce above four rows, the rows built over frames within the seat count, and holders of
// the wrong shape.

#include "views/city/guanpin/guanpin_detail_rank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"

namespace {

// Row k carries id 501200 + k and score 40000 - 1000 * k, so three holders score 39000, 38000 and
// 37000. The list is already in falling order, and the test reads a row's rank as its place in it;
// changing the formula means changing the expected name and renown texts too.
Value holders(int n) {
    Value list = makeTable();
    for (int k = 1; k <= n; ++k)
        list.asTable().append(makeMap({{"playerId", 501200 + k},
                                       {"name", "Holder " + std::to_string(k)},
                                       {"avatar", 100000 + k},
                                       {"score", 40000 - 1000 * k}}));
    return list;
}

class GPDetailRankTest : public test::CityFixture {
protected:
    // The 0.6 s covers the opening and, for the short lists used here, the building of the rows.
    // The cast yields null when another view is on top, so callers assert the result before
    // reading the list.
    GPDetailRank* open(const Value& seats, const Value& list) {
        ui_->stackUI(GPDetailRank::kViewName, {seats, list});
        advance(0.6);
        return dynamic_cast<GPDetailRank*>(ui_->getStackTopView());
    }
    static engine::ListView& list(GPDetailRank& v) {
        return *dynamic_cast<engine::ListView*>(v.getResourceNode("panel_box.list_rank"));
    }
    // A node that is absent reads as not shown, the same as a hidden one.
    static bool shownIn(engine::Widget* row, std::string_view name) {
        engine::Node* n = nodetool::get(*row, name);
        return n && n->isVisible();
    }
    // The marker for a missing node or one of another kind keeps it apart from a label that is
    // really empty, which the nameless holder below relies on.
    static std::string textIn(engine::Widget* row, std::string_view name) {
        engine::Node* n = nodetool::get(*row, name);
        if (auto* t = dynamic_cast<engine::Text*>(n)) return t->getString();
        if (auto* f = dynamic_cast<engine::TextBMFont*>(n)) return f->getString();
        return "<none>";
    }
};

TEST_F(GPDetailRankTest, TheFirstThreeRanksShowBadgesAndFramesLaterOnesNumbers) {
    startServer();
    openCity();
    struct Case {
        int rows;
        bool bounce;
    };
    // Three and five rows lie on either side of the four-row bound for the bounce. Five also
    // reaches ranks 4 and 5, where the number takes the badge's place.
    for (const Case& c : {Case{3, false}, Case{5, true}}) {
        SCOPED_TRACE(c.rows);
        GPDetailRank* v = open(Value(5), holders(c.rows));
        ASSERT_NE(v, nullptr);
        const std::vector<engine::Widget*> rows = list(*v).getItems();
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(list(*v).isBounceEnabled(), c.bounce);
        EXPECT_FALSE(list(*v).isScrollBarEnabled());
        EXPECT_DOUBLE_EQ(list(*v).getItemsMargin(), 0);
        for (int rank = 1; rank <= c.rows; ++rank) {
            SCOPED_TRACE(rank);
            engine::Widget* row = rows[static_cast<size_t>(rank - 1)];
            const bool badge = rank <= 3;
            EXPECT_EQ(shownIn(row, "img_rank"), badge);
            EXPECT_EQ(shownIn(row, "fnt_rank"), !badge);
            if (badge) {
                EXPECT_EQ(dynamic_cast<engine::ImageView*>(nodetool::get(*row, "img_rank"))
                              ->getPictureName(),
                          "rank_yq/icon_rank_" + std::to_string(rank) + ".astc");
                EXPECT_EQ(dynamic_cast<engine::ImageView*>(nodetool::get(*row, "Image_23"))
                              ->getPictureName(),
                          "1_kuangjiasucai_yq/hk_" + std::to_string(rank) + ".astc");
            } else {
                EXPECT_EQ(textIn(row, "fnt_rank"), std::to_string(rank));
            }
            EXPECT_EQ(textIn(row, "lab_name"), "Holder " + std::to_string(rank));
            EXPECT_EQ(textIn(row, "lab_renown"), "Renown: " + std::to_string(40000 - 1000 * rank));
            EXPECT_NE(nodetool::get(*row, "node_head.node_player_head"), nullptr);
        }
        // The view and its rows go before the next case, so the second count starts from a fresh
        // list.
        clearScreens();
    }
}

TEST_F(GPDetailRankTest, ThirtyHoldersAreBuiltOverFramesAndBadEntriesAreSkipped) {
    startServer();
    openCity();
    // Stacked here without open(), whose 0.6 s would run past the moment when the list is still
    // partly built.
    ui_->stackUI(GPDetailRank::kViewName, {Value(30), holders(30)});
    auto* v = dynamic_cast<GPDetailRank*>(ui_->getStackTopView());
    ASSERT_NE(v, nullptr);
    advance(0.02);
    const size_t early = list(*v).getItems().size();
    // The bound is loose on purpose: it proves that the rows don't all arrive at once without
    // fixing how many come per frame.
    EXPECT_LT(early, 30u);
    advance(1);
    EXPECT_EQ(list(*v).getItems().size(), 30u);
    clearScreens();

    // The text and the number are dropped, while the map stays although it has no name and its
    // score is text: those read as "" and 0. The seat count is text as well, and the one usable
    // row is still built.
    Value mixed = makeList({Value("x"), makeMap({{"score", "high"}}), Value(3)});
    v = open(Value("five"), mixed);
    ASSERT_NE(v, nullptr);
    const std::vector<engine::Widget*> rows = list(*v).getItems();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(textIn(rows[0], "lab_name"), "");
    EXPECT_EQ(textIn(rows[0], "lab_renown"), "Renown: 0");
    EXPECT_TRUE(shownIn(rows[0], "img_rank"));
}

}  // namespace
