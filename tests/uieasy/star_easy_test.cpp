/*
 * Builds star rows under a parent node and reads back their pictures, names, sizes and positions.
 * The rows are described by a StarRowParams, which the creating call also completes with defaults,
 * or by plain arguments for ability ratings. Rows can hold lit and grey places, and a fractional
 * rating ends in a star cut into a lit and a grey half.
 */
#include "uieasy/star_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "kit_widgets.h"

namespace {

using uieasy::StarRowParams;
using uieasy::StarSet;

class StarRows : public KitWidgets {
protected:
    static std::vector<std::string> pictures(const uieasy::Nodes& stars) {
        std::vector<std::string> out;
        for (engine::Node* s : stars)
            out.push_back(s->inspectPicture().value_or(""));
        return out;
    }
    Ref<engine::Node> parent_ = engine::Node::create();
};

TEST_F(StarRows, ARowLightsTheStarsAndGreysTheRestOfItsPlaces) {
    const std::string lit = "common_icon/js_xx.astc", grey = "common_icon/js_xx_bj.astc";
    // The places come from maxStar, or from star when it is unset. Seven stars in five places
    // light five; zero stars in two places leave both grey.
    const struct {
        int64_t star;
        std::optional<int64_t> maxStar;
        std::vector<std::string> places;
    } cases[] = {
        {3, 5, {lit, lit, lit, grey, grey}},
        {7, 5, {lit, lit, lit, lit, lit}},
        {2, std::nullopt, {lit, lit}},
        {0, 2, {grey, grey}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        // The parent is shared by the cases, and the child count below must cover one row.
        parent_->removeAllChildren();
        StarRowParams p;
        p.node = parent_.get();
        p.star = c.star;
        p.maxStar = c.maxStar;
        auto stars = uieasy::createStarsCommon(p);
        ASSERT_TRUE(stars);
        EXPECT_EQ(pictures(*stars), c.places);
        EXPECT_EQ(parent_->getChildrenCount(), c.places.size());
        EXPECT_EQ((*stars)[0]->getName(), "spStar1");
        // The params are written back: an unset maxStar becomes the star count, here 2 for the
        // third case. Reusing the same object for another row would carry that value over.
        EXPECT_EQ(p.maxStar, c.maxStar.value_or(c.star));
        EXPECT_EQ(p.scale, 1);
    }
    StarRowParams noNode;
    noNode.star = 3;
    // Without a node or a star count there is no row, so callers must test the result before using
    // it.
    EXPECT_FALSE(uieasy::createStarsCommon(noNode));
    StarRowParams noStar;
    noStar.node = parent_.get();
    EXPECT_FALSE(uieasy::createStarsCommon(noStar));
}

TEST_F(StarRows, TheImageSetsAndTheHeroRows) {
    StarRowParams small;
    small.node = parent_.get();
    small.star = 1;
    small.maxStar = 2;
    small.set = StarSet::Small;
    EXPECT_EQ(pictures(*uieasy::createStarsCommon(small)),
              (std::vector<std::string>{"common_icon/xingxing_xiao.astc",
                                        "common_icon/xingxing_xiao_db.astc"}));

    StarRowParams hero;
    hero.node = parent_.get();
    hero.star = 4;
    hero.scale = 0.5;
    // maxStar is unset, yet the row has 7 places, 4 lit and 3 grey: hero rows bring their own
    // default, where createStarsCommon would stop at 4.
    auto row = uieasy::createHeroStars(hero);
    ASSERT_TRUE(row);
    const std::string lit = "juese_yq/bag_js_xx.astc", grey = "juese_yq/bag_js_xx_bj.astc";
    EXPECT_EQ(pictures(*row), (std::vector<std::string>{lit, lit, lit, lit, grey, grey, grey}));
    EXPECT_EQ((*row)[0]->getScale(), 0.5);

    // The hero's own stars: one per star in "node_star", no grey places.
    StarRowParams own;
    own.node = parent_.get();
    own.star = 0;
    uieasy::createHeroOwnStars(own);
    // Zero stars don't even leave an empty "node_star" behind.
    EXPECT_FALSE(parent_->getChildByName("node_star"));
    own.star = 3;
    own.starPos = {10, 20};
    uieasy::createHeroOwnStars(own);
    engine::Node* node = parent_->getChildByName("node_star");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getPosition(), engine::Vec2(10, 20));
    ASSERT_EQ(node->getChildrenCount(), 3u);
    for (const Ref<engine::Node>& s : node->getChildren())
        EXPECT_EQ(s->inspectPicture(), "common_icon/xingxing_xiao.astc");
}

TEST_F(StarRows, ArrangedRowsAreCentredOnZero) {
    for (size_t n : {3u, 2u}) {
        SCOPED_TRACE(n);
        parent_->removeAllChildren();
        StarRowParams p;
        p.node = parent_.get();
        p.star = static_cast<int64_t>(n);
        p.pos = engine::Vec2{99, 13};
        p.offset = engine::Vec2{2, 4};
        auto stars = uieasy::createStarsCommon(p);
        ASSERT_TRUE(stars);
        // The x offset widens the spacing, 30 + 2 - 5 = 27, while pos.x (99) has no effect; y is
        // 13 + 4 = 17. Three stars sit at -27, 0 and 27, two at -13.5 and 13.5.
        const double spacing = 30 + 2 - 5;
        const double middle = (static_cast<double>(n) + 1) / 2;
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ((*stars)[i]->getPosition(),
                      engine::Vec2((static_cast<double>(i) + 1 - middle) * spacing, 17));
    }
    EXPECT_FALSE(uieasy::arrangeStars({}));
}

TEST_F(StarRows, AbilityRatingsDrawHalfStars) {
    uieasy::createHeroAbilityStars(parent_.get(), 3, 1, {10, 0}, {5, 0});
    ASSERT_EQ(parent_->getChildrenCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        const engine::Node& star = *parent_->getChildren()[static_cast<size_t>(i)];
        EXPECT_EQ(star.getName(), "star_" + std::to_string(i + 1));
        // The first pair adds to the step between stars and the second is the start: x is 5, 30
        // and 55.
        EXPECT_EQ(star.getPosition(), engine::Vec2(5 + i * (15 + 10), 0));
        EXPECT_EQ(star.getContentSize(), engine::Size(30, 30));
        EXPECT_EQ(star.getChildrenCount(), 0u);
    }

    Ref<engine::Node> half = engine::Node::create();
    uieasy::createHeroAbilityStars(half.get(), 2.5, 2);
    ASSERT_EQ(half->getChildrenCount(), 3u);
    auto* last = dynamic_cast<engine::Sprite*>(half->getChildren().back().get());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->getName(), "star_3");
    EXPECT_EQ(last->getContentSize(), engine::Size(15, 30));
    EXPECT_EQ(last->getSpriteFrame()->getRect().size.width, 15);
    EXPECT_EQ(last->getScaleX(), 1);
    EXPECT_EQ(last->getScaleY(), 2);
    // At scale 2 a star is 60 wide and the step is 30 + 10 = 40. The third full star would be
    // centred at 80; its left half is centred a quarter width earlier, at 65.
    EXPECT_EQ(last->getPositionX(), 2 * (30 + 10) - 60.0 / 4);
    auto* rest = dynamic_cast<engine::Sprite*>(last->getChildByName("halfBg"));
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->getPictureName(), "common_icon/js_xx_bj.astc");
    // The grey half shows the picture from 15 units in. The difference is compared because the
    // frame itself may start anywhere in its texture.
    EXPECT_EQ(rest->getSpriteFrame()->getRect().origin.x -
                  engine::SpriteFrameCache::instance()
                      .getSpriteFrameByName("common_icon/js_xx_bj.astc")
                      ->getRect()
                      .origin.x,
              15);
    // In the lit half's own coordinates the right half spans 15 to 30, so its centre is 22.5.
    EXPECT_EQ(rest->getPosition(), engine::Vec2(1.5 * 15, 15));

    Ref<engine::Node> none = engine::Node::create();
    uieasy::createHeroAbilityStars(none.get(), std::nullopt);
    // A missing rating and a null parent are both accepted and draw nothing.
    uieasy::createHeroAbilityStars(nullptr, 2);
    EXPECT_EQ(none->getChildrenCount(), 0u);
}

}  // namespace
