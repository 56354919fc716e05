#include "uieasy/dfyw_easy.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "kit_widgets.h"
#include "store_fixture.h"

namespace {

TEST(DfywMaxStar, TheHighestStarOfTheTableAndZeroWithoutOne) {
    {
        fixture::ScopedStore store({{"pvp_peak_star", R"({"0": {}, "7": {}, "3": {}})"}});
        EXPECT_EQ(uieasy::getDFYWMaxStar(), 7);
    }
    {
        fixture::ScopedStore store({{"pvp_peak_star", "{}"}});
        EXPECT_EQ(uieasy::getDFYWMaxStar(), 0);
    }
    EXPECT_EQ(uieasy::getDFYWMaxStar(), 0) << "no table";
}

// The least form sets the rank panel to its end state at once.
class DfywRankPanel : public KitWidgets {
protected:
    void SetUp() override {
        KitWidgets::SetUp();
        panel_ = engine::Node::create();
        for (const char* name : {"node_ani_rank", "node_star", "node_rank"}) {
            Ref<engine::Node> n = engine::Node::create();
            n->setName(name);
            panel_->addChild(n);
        }
        Ref<engine::ImageView> title = engine::ImageView::create();
        title->setName("img_rank");
        title->setVisible(false);
        panel_->addChild(title);
        for (int i = 1; i <= 3; ++i) {
            Ref<engine::Node> star = engine::Node::create();
            star->setName("star" + std::to_string(i) + "_ok");
            panel_->getChildByName("node_star")->addChild(star);
        }
        Ref<engine::Text> rank = engine::Text::create("", "", 20);
        rank->setName("lab_nb_rank");
        panel_->getChildByName("node_rank")->addChild(rank);
    }
    int litStars() const {
        int n = 0;
        for (const auto& s : panel_->getChildByName("node_star")->getChildren())
            n += s->isVisible() ? 1 : 0;
        return n;
    }
    Ref<engine::Node> panel_;
};

TEST_F(DfywRankPanel, TheToStarsTierAndStarsOrOnAnUnchangedTopStarTheToRank) {
    struct Case {
        int64_t from, to, toRank;
        std::string title;
        bool rank;
        int stars;
    };
    const Case cases[] = {
        {5, 6, 0, "pvp_yq/dfpvp/text_df_4.astc", false, 2},
        {7, 8, 0, "pvp_yq/dfpvp/text_df_3.astc", false, 0},
        {19, 20, 9, "pvp_yq/dfpvp/text_df_0.astc", false, 0},
        {20, 20, 4, "pvp_yq/dfpvp/text_df_0.astc", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        uieasy::showDFYWStarChangeAni(panel_.get(), c.from, c.to, 8, c.toRank);
        EXPECT_EQ(panel_->getChildByName("img_rank")->inspectPicture().value_or(""), c.title);
        EXPECT_TRUE(panel_->getChildByName("img_rank")->isVisible());
        EXPECT_EQ(panel_->getChildByName("node_rank")->isVisible(), c.rank);
        EXPECT_EQ(panel_->getChildByName("node_star")->isVisible(), !c.rank);
        if (!c.rank) {
            EXPECT_EQ(litStars(), c.stars);
        }
        EXPECT_EQ(panel_->getChildByName("node_ani_rank")->getChildrenCount(), 1u);
    }
    auto* rank = dynamic_cast<engine::Text*>(panel_->getChildByPath("node_rank.lab_nb_rank"));
    EXPECT_EQ(rank->getString(), "4");
    uieasy::showDFYWStarChangeAni(nullptr, 1, 2, 0, 0);
}

}  // namespace
