#pragma once
// A recorded battle entered from the city on the real view stack, the way every battle opens
// (uieasy::enterBattle behind the preloading screen), with the design tables' derived lookups,
// the animation event tables and a loopback server that answers the result request.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "battle/battle_data_check.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "frame_pump.h"
#include "uieasy/preload_easy.h"
#include "utils/easy/config.h"
#include "views/battle/view.h"
#include "views/city/city_fixture.h"

namespace test {

inline constexpr int kBattleWatchdog = 60 * 600;

class BattleCityFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        battle::setSpineEventRoot(std::string(GAME_RES_DIR) + "/..");
        startServer(serverActions());
    }
    void TearDown() override {
        ui_->closeAllStackUI();
        easy::resetDerivedLookups();
        battle::resetSpineEvents();
        CityFixture::TearDown();
    }
    // The actions the loopback server answers: the result request.
    virtual Value serverActions() const {
        return makeMap({{"instance/end", makeMap({{"code", 0}, {"data", makeTable()}})}});
    }
    battleview::BattleView* view() const {
        return dynamic_cast<battleview::BattleView*>(ui_->getUIRoot());
    }
    const battle::Scene* scene() const { return view() ? view()->getSceneModel() : nullptr; }
    // The record of tests/fixtures/battle/ as the battle check reads it.
    static Value record(std::string_view name) {
        auto read = battle::readBattleRecord(std::string(GAME_FIXTURES_DIR) + "/battle/" +
                                             std::string(name));
        EXPECT_TRUE(read.ok()) << read.error().message;
        return read.ok() ? *read : Value();
    }
    // Enters the battle and waits until the battle view is the root.
    void enter(const Value& data) {
        uieasy::BattleEntry entry;
        entry.battleData = data;
        entry.budget = 250;
        entry.minSeconds = 0.1;
        ASSERT_TRUE(uieasy::enterBattle(std::move(entry)));
        ASSERT_TRUE(pumpUntil([&] { return view() != nullptr; }, kBattleWatchdog));
    }
};

}  // namespace test
