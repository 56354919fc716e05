/*
 * Checks the rank panel and the place on the ranking boards. The fixture builds a bare panel whose
 * node names are the ones the code looks up, then steps the director frame by frame on its own
 * clock, so that star, figure and rank changes can be timed. Two helpers carry most of the tests:
 * one names the figure and animation now playing, the other records every change of a probed value
 * with its time.
 */
#include "uieasy/dfyw_easy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content_overlay.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "kit_widgets.h"
#include "store_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(DfywMaxStar, TheHighestStarOfTheTableAndZeroWithoutOne) {
    {
        // The keys are compared as numbers and their order does not matter: 7 stands before 3.
        // Each store lives in its own block, so the last check runs with no table at all.
        fixture::ScopedStore store({{"pvp_peak_star", R"({"0": {}, "7": {}, "3": {}})"}});
        EXPECT_EQ(uieasy::getDFYWMaxStar(), 7);
    }
    {
        fixture::ScopedStore store({{"pvp_peak_star", "{}"}});
        EXPECT_EQ(uieasy::getDFYWMaxStar(), 0);
    }
    EXPECT_EQ(uieasy::getDFYWMaxStar(), 0) << "no table";
}

// A rank panel of the shipped tier figures and star table on the running scene, the player
// 1001 in the screen host.
class DfywRankPanel : public KitWidgets {
protected:
    void SetUp() override {
        KitWidgets::SetUp();
        // Takes the current host, replaces the player alone and puts it back, which leaves its
        // other hooks as they were. The id matters to the board test at the end.
        uieasy::ScreenHost screen = uieasy::screenHost();
        screen.player = [] { return makeMap({{"playerId", 1001}}); };
        uieasy::setScreenHost(std::move(screen));
        panel_ = addNode("panel_rank");
        for (const char* name : {"node_ani_rank", "node_star", "node_rank"}) {
            Ref<engine::Node> n = engine::Node::create();
            n->setName(name);
            panel_->addChild(n);
        }
        Ref<engine::ImageView> title = engine::ImageView::create();
        title->setName("img_rank");
        panel_->addChild(title);
        for (int i = 1; i <= 3; ++i) {
            Ref<engine::Node> star = engine::Node::create();
            // The stars hang below node_star, which therefore has to be on the panel before this
            // loop looks it up.
            star->setName("star" + std::to_string(i) + "_ok");
            node("node_star")->addChild(star);
        }
        Ref<engine::Text> rank = engine::Text::create("", "", 20);
        rank->setName("lab_nb_rank");
        node("node_rank")->addChild(rank);
    }
    // The callers dereference the result, so a path must name a node built in SetUp.
    engine::Node* node(std::string_view path) const { return panel_->getChildByPath(path); }
    engine::Node* star(int i) const { return node("node_star.star" + std::to_string(i) + "_ok"); }
    bool shown(std::string_view path) const { return node(path)->isVisible(); }
    int litStars() const {
        int n = 0;
        for (int i = 1; i <= 3; ++i)
            n += star(i)->isVisible() ? 1 : 0;
        return n;
    }
    std::string title() const { return node("img_rank")->inspectPicture().value_or(""); }
    std::string rank() const {
        return dynamic_cast<engine::Text*>(node("node_rank.lab_nb_rank"))->getString();
    }
    engine::SkeletonAnimation* figure() const {
        return dynamic_cast<engine::SkeletonAnimation*>(node("node_ani_rank.tierAni"));
    }
    // The tier figure's file name without its folder and the animation it plays.
    std::string playing() const {
        engine::SkeletonAnimation* f = figure();
        if (!f) return "none";
        const std::string file = f->getFile();
        const size_t slash = file.find_last_of('/');
        const size_t dot = file.find_last_of('.');
        // A file "a/b/x.json" playing stand gives "x:stand". Without a slash, find_last_of returns
        // npos, and adding 1 wraps to 0, so the name is taken from its start.
        return file.substr(slash + 1, dot - slash - 1) + ":" + f->getCurrentAnimationName();
    }
    void advance(double seconds) {
        // The small amount taken off stops rounding in the summed frame times from adding an extra
        // frame: one second is 60 steps.
        const double end = now_ + seconds - 1e-9;
        while (now_ < end) {
            director().stepFrame(kFrame);
            now_ += kFrame;
        }
    }
    // Runs for `seconds`, recording each change of what `probe` reads with its time.
    template <class Probe>
    std::vector<std::pair<double, std::string>> watch(double seconds, Probe probe) {
        // The first entry is the state before any frame, so two entries mean exactly one change.
        std::vector<std::pair<double, std::string>> seen{{now_, probe()}};
        const double end = now_ + seconds - 1e-9;
        while (now_ < end) {
            advance(kFrame);
            std::string v = probe();
            if (v != seen.back().second) seen.emplace_back(now_, std::move(v));
        }
        return seen;
    }
    Ref<engine::Node> panel_;
    // Time the tests have run. Some set it back to 0 to measure from their next call.
    double now_ = 0;
};

TEST_F(DfywRankPanel, ATierIsDrawnWithItsLitStarsOrAPositiveRankInstead) {
    struct Case {
        int64_t star, rank;
        std::string figure, title;
        std::optional<std::string> rankText;  // else the stars show
        int lit;
    };
    // Bronze at star 3 has three lit stars and silver at star 4 starts again with none. A rank of
    // 3 replaces the stars, while -1 and 0 leave them showing. Star 99 lies outside the table and
    // is drawn as bronze with one star.
    const Case cases[] = {
        {20, 3, "pvp_peak_wangzhe:stand", "pvp_yq/dfpvp/text_df_0.astc", "3", 0},
        {20, -1, "pvp_peak_wangzhe:stand", "pvp_yq/dfpvp/text_df_0.astc", std::nullopt, 0},
        {4, 0, "pvp_peak_baiyin:stand", "pvp_yq/dfpvp/text_df_4.astc", std::nullopt, 0},
        {3, 0, "pvp_peak_qingtong:stand", "pvp_yq/dfpvp/text_df_5.astc", std::nullopt, 3},
        {10, 0, "pvp_peak_huangjin:stand", "pvp_yq/dfpvp/text_df_3.astc", std::nullopt, 2},
        {99, 0, "pvp_peak_qingtong:stand", "pvp_yq/dfpvp/text_df_5.astc", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("star " + std::to_string(c.star) + " rank " + std::to_string(c.rank));
        uieasy::setDFYWPlayerRankAni(panel_.get(), c.star, c.rank);
        EXPECT_EQ(playing(), c.figure);
        // The cases share one panel, so a single child proves that the previous figure was
        // removed.
        EXPECT_EQ(node("node_ani_rank")->getChildrenCount(), 1u);
        EXPECT_EQ(title(), c.title);
        EXPECT_TRUE(shown("img_rank"));
        EXPECT_EQ(shown("node_rank"), c.rankText.has_value());
        EXPECT_EQ(shown("node_star"), !c.rankText.has_value());
        if (c.rankText) {
            EXPECT_EQ(rank(), *c.rankText);
        } else {
            EXPECT_EQ(litStars(), c.lit);
        }
    }
    // A null panel must be accepted.
    uieasy::setDFYWPlayerRankAni(nullptr, 1, 0);
}

TEST_F(DfywRankPanel, ATierChangeLightsOrPutsOutTheOldStarsPlaysTheChangeThenTheNewStars) {
    struct Case {
        int64_t from, to;
        // The tier figure's animations as they follow one another.
        std::vector<std::string> figures;
        std::string title;
        int lit;
    };
    // Going up ends in the new tier's arrival animation; going down plays another arrival and
    // settles into stand. The old figure goes through the same two steps both ways.
    const Case cases[] = {
        {3,
         5,
         {"pvp_peak_qingtong:stand", "pvp_peak_qingtong:stand5", "pvp_peak_qingtong:stand7",
          "pvp_peak_baiyin:stand4"},
         "pvp_yq/dfpvp/text_df_4.astc",
         1},
        {4,
         3,
         {"pvp_peak_baiyin:stand", "pvp_peak_baiyin:stand5", "pvp_peak_baiyin:stand7",
          "pvp_peak_qingtong:stand6", "pvp_peak_qingtong:stand"},
         "pvp_yq/dfpvp/text_df_5.astc",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        uieasy::showDFYWStarChangeAni(panel_.get(), c.from, c.to, 0, 0);
        EXPECT_TRUE(shown("node_star"));
        EXPECT_FALSE(shown("node_rank"));
        // The old tier's stars stay as they were: bronze has all three, silver none.
        EXPECT_EQ(litStars(), c.from == 3 ? 3 : 0);
        std::vector<std::string> figures;
        // Four seconds span the whole change. Since watch starts with the state at the call, the
        // old tier's stand comes first.
        for (const auto& [t, v] : watch(4, [this] { return playing(); }))
            figures.push_back(v);
        EXPECT_EQ(figures, c.figures);
        EXPECT_EQ(title(), c.title);
        EXPECT_TRUE(shown("node_star"));
        EXPECT_EQ(litStars(), c.lit);
        // The stars are scaled while they change, and they must be back at their normal size at
        // the end.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(star(i)->getScale(), 1);
    }
}

TEST_F(DfywRankPanel, WithinATierTheStarsChangeOneAfterAnother) {
    // Stars 9 and 11 belong to one tier, so the figure keeps standing and just the stars move from
    // one to three.
    uieasy::showDFYWStarChangeAni(panel_.get(), 9, 11, 0, 0);
    EXPECT_EQ(playing(), "pvp_peak_huangjin:stand");
    EXPECT_EQ(litStars(), 1);
    // One second is enough: the second star starts at 0.6 s and takes 0.25 s.
    advance(1);
    EXPECT_EQ(litStars(), 3);
    uieasy::showDFYWStarChangeAni(panel_.get(), 11, 9, 0, 0);
    EXPECT_EQ(litStars(), 3);
    advance(1);
    EXPECT_EQ(litStars(), 1);
}

TEST_F(DfywRankPanel, NewStarsShowApartShrinkingAndLostOnesGrowBeforeTheyGo) {
    uieasy::showDFYWStarUpAni(node("node_star"), 1, 3);
    EXPECT_TRUE(star(1)->isVisible());
    EXPECT_FALSE(star(2)->isVisible());
    // A new star waits hidden at double size, so that it can shrink into place when its turn comes
    // at 0.3 s.
    EXPECT_EQ(star(2)->getScale(), 2);
    const auto second = watch(1, [this] { return std::to_string(star(2)->isVisible()); });
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NEAR(second[1].first, 0.3, kFrame + 1e-9);
    EXPECT_TRUE(star(3)->isVisible()) << "the second new star after 0.6 s";
    EXPECT_EQ(star(3)->getScale(), 1);

    now_ = 0;
    uieasy::showDFYWStarUpAni(node("node_star"), 0, 1);
    advance(0.3 + 0.125);
    // 0.425 s is 25.5 frames, so 26 are run. The shrink from 2 to 1 changes the scale by about
    // 0.07 a frame, which the tolerance of 0.1 covers.
    EXPECT_NEAR(star(1)->getScale(), 1.5, 0.1) << "halfway through the 0.25 s shrink";
    EXPECT_FALSE(star(2)->isVisible());

    now_ = 0;
    uieasy::showDFYWStarDownAni(node("node_star"), 3, 1);
    EXPECT_EQ(litStars(), 3);
    const auto third = watch(1, [this] { return std::to_string(star(3)->isVisible()); });
    ASSERT_EQ(third.size(), 2u);
    // The highest star goes first: it starts growing at 0.3 s and disappears 0.25 s later.
    EXPECT_NEAR(third[1].first, 0.55, kFrame + 1e-9);
    EXPECT_EQ(litStars(), 1) << "the second after 0.6 s, gone at 0.85 s";
    // The size is restored after hiding, so the star is ready to be lit again.
    EXPECT_EQ(star(3)->getScale(), 1);
}

TEST_F(DfywRankPanel, OnTheTopStarTheRankCountsTowardsTheNewOneAfterTheTierPlays) {
    // On the top star with the star count unchanged, the ranks drive the display. Title and rank
    // stay hidden while the tier's animation plays.
    uieasy::showDFYWStarChangeAni(panel_.get(), 20, 20, 10, 7);
    EXPECT_EQ(playing(), "pvp_peak_wangzhe:stand2");
    EXPECT_FALSE(shown("img_rank"));
    EXPECT_FALSE(shown("node_rank"));
    advance(1);
    EXPECT_TRUE(shown("img_rank"));
    EXPECT_TRUE(shown("node_rank"));
    EXPECT_FALSE(shown("node_star"));
    const auto seen = watch(1, [this] { return rank(); });
    ASSERT_EQ(seen.size(), 4u);
    // The steps are 0.04 s apart, measured from the call. The first entry is the starting state
    // and its time is not compared.
    const double at[] = {0, 1.54, 1.58, 1.62};
    const char* shownRank[] = {"10", "9", "8", "7"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].second, shownRank[i]);
        if (i > 0) {
            EXPECT_NEAR(seen[i].first, at[i], kFrame + 1e-9);
        }
    }

    // Equal ranks leave nothing to count, so the final reading is the rank itself. The dash stands
    // for a hidden rank.
    uieasy::showDFYWStarChangeAni(panel_.get(), 20, 20, 12, 12);
    EXPECT_EQ(watch(2, [this] { return shown("node_rank") ? rank() : "-"; }).back().second, "12");

    // Below the top star the ranks are ignored and the two lit stars show instead.
    uieasy::showDFYWStarChangeAni(panel_.get(), 6, 6, 3, 2);
    advance(1.1);
    EXPECT_FALSE(shown("node_rank"));
    EXPECT_TRUE(shown("node_star"));
    EXPECT_EQ(litStars(), 2);
    uieasy::showDFYWStarChangeAni(nullptr, 1, 2, 0, 0);
}

TEST_F(DfywRankPanel, AFigureWithoutTheAnimationsGoesOnAtOnce) {
    test::ContentOverlay content;
    // Replaces both figures with ones that have just an idle animation, so none of the change
    // animations can be found.
    for (const char* name : {"pvp_peak_qingtong", "pvp_peak_baiyin"})
        content.add(std::string("res/spine/instance/") + name + "/" + name + ".json",
                    R"({"bounds": [0, 0, 10, 10], "animations": {"idle": {"duration": 1}}})");
    // Figures loaded earlier could still be cached and would hide the replacement.
    clearCaches();
    uieasy::showDFYWStarChangeAni(panel_.get(), 2, 2, 0, 0);
    // No frame has run yet: with no animation to wait for, the title and stars appear within the
    // call.
    EXPECT_TRUE(shown("img_rank"));
    EXPECT_EQ(litStars(), 2);
    uieasy::showDFYWStarChangeAni(panel_.get(), 3, 5, 0, 0);
    advance(0.15);
    EXPECT_EQ(title(), "pvp_yq/dfpvp/text_df_4.astc");
    // The new tier's star comes after its usual 0.3 s delay, so it is lit by 0.55 s in all.
    advance(0.4);
    EXPECT_EQ(litStars(), 1);
}

TEST_F(DfywRankPanel, TheBoardPlaceCountsThroughTheBoardsInOrder) {
    // Makes a board with the player at the given place. A place of 0 matches no entry, as they
    // count from 1, and the other ids start at 5001.
    auto board = [](int64_t size, int64_t mine) {
        Value b = makeTable();
        for (int64_t i = 1; i <= size; ++i)
            b.asTable().set(Value(i), makeMap({{"playerId", i == mine ? 1001 : 5000 + i}}));
        return b;
    };
    struct Case {
        const char* name;
        Value list;
        int64_t place;
    };
    // The sizes of the earlier boards are added to the place within the player's own: 16 + 5 = 21,
    // and 2 + 1 + 4 = 7, so short boards count with their real length. Not being listed, or having
    // no usable list, gives 0.
    const Case cases[] = {
        {"place 5 of board 2", makeMap({{"list", makeList({board(16, 0), board(8, 5)})}}), 21},
        {"first of board 1", makeMap({{"list", makeList({board(3, 1)})}}), 1},
        {"board 3 after short boards",
         makeMap({{"list", makeList({board(2, 0), board(1, 0), board(4, 4)})}}), 7},
        {"on none", makeMap({{"list", makeList({board(16, 0), board(16, 0)})}}), 0},
        {"entries of another kind", makeMap({{"list", makeList({makeList({1001, "x"})})}}), 0},
        {"no list", makeTable(), 0},
        {"nothing", Value(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uieasy::getDFYWMyRank(c.list), c.place);
    }
}

}  // namespace
