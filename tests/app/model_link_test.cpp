#include "app/model_link.h"

#include <gtest/gtest.h>

#include "app/lib.h"
#include "models/card.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "store_fixture.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"

namespace {

class ModelLink : public fixture::ShippedPack {
protected:
    void TearDown() override {
        model_.reset();
        lib::resetProcessState();
        ShippedPack::TearDown();
    }
    std::shared_ptr<GameModel> model_ = makeGameModel();
};

// A hero read before the start-up build gets the real calculator, built then through the same
// build as the background battle's (game_app_test.cpp), not empty totals.
TEST_F(ModelLink, AHeroReadBeforeTheBuildGetsTheRealCalculator) {
    easy::resetDerivedLookups();
    Value hero = makeMap({{int64_t{1}, makeList({1, 1, 1, 1, 10})}});
    model_->syncFromServer(makeMap({{"autoStore", makeMap({{int64_t{2}, hero}})}}),
                           ServerData::Reply);
    Ref<Card> card = model_->cards().getCard(1);
    ASSERT_TRUE(card);
    EXPECT_FALSE(calcAttrHelper.has_value());
    const double hp = card->getAttr("hp").toNumber();
    ASSERT_TRUE(calcAttrHelper.has_value());
    EXPECT_GT(hp, 0);
    EXPECT_EQ(hp, calcAttrHelper->calcTotalKV(card->getBattleData(), model_->getCurExtData())
                      .getNumber("hp"));
}

}  // namespace
