// The main road of a battle's end on the real view stack against the loopback test server: from
// the city a recorded battle plays on "battle.view" behind the preloading screen to its end, the
// normal result panel shows the reply's rewards, and its back button takes the player to the city
// behind the preloading screen, after which "onDungeonEnd" is posted once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_data_check.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "engine/touch_injection.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "frame_pump.h"
#include "uieasy/preload_easy.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "utils_ui/ui/widget.h"
#include "views/battle/end_panels/normal_end.h"
#include "views/battle/view.h"
#include "views/city/city_fixture.h"

namespace {

constexpr int kWatchdog = 60 * 600;

// The messages a screen that started a battle listens to, as "name arg arg ...".
struct DungeonMessages {
    std::vector<std::string> lines;
    DungeonMessages() {
        for (std::string_view name : {"onDungeonEnd", "onDungeonAbort"})
            message::regMessage(name, this, [](DungeonMessages& self, std::string_view n, Args a) {
                std::string line(n);
                for (const Value& v : a)
                    line += " " + v.describe();
                self.lines.push_back(line);
            });
    }
    ~DungeonMessages() { message::unRegTargetMessages(this); }
};

class BattleEndRoad : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        battle::setSpineEventRoot(std::string(GAME_RES_DIR) + "/..");
    }
    void TearDown() override {
        ui_->closeAllStackUI();
        easy::resetDerivedLookups();
        battle::resetSpineEvents();
        CityFixture::TearDown();
    }
    static Value record(const std::string& name) {
        auto read = battle::readBattleRecord(std::string(GAME_FIXTURES_DIR) + "/battle/" + name);
        EXPECT_TRUE(read.ok()) << read.error().message;
        return read.ok() ? *read : Value();
    }
    battleview::BattleView* battleRoot() const {
        return dynamic_cast<battleview::BattleView*>(ui_->getUIRoot());
    }
    bool preloadingShown() const {
        return ui_->messageLayer().getChildByName("common.preloading") != nullptr;
    }
    NormalEndPanel* panel() const { return dynamic_cast<NormalEndPanel*>(ui_->getStackTopView()); }
    // Starts the record from the city and runs it to its end on screen.
    void fight(const Value& data) {
        uieasy::BattleEntry entry;
        entry.battleData = data;
        entry.budget = 250;
        entry.minSeconds = 0.1;
        ASSERT_TRUE(uieasy::enterBattle(std::move(entry)));
        EXPECT_TRUE(preloadingShown());
        ASSERT_TRUE(test::pumpUntil([&] { return battleRoot() != nullptr; }, kWatchdog));
        ASSERT_TRUE(test::pumpUntil(
            [&] {
                const battle::Scene* s = battleRoot()->getSceneModel();
                return s && s->isAllEnd;
            },
            kWatchdog, 1.0 / 60));
    }
};

TEST_F(BattleEndRoad, AStoryBattleEndsInTheResultPanelAndItsBackButtonLeadsToTheCity) {
    const Value reward = makeMap({{"10001", 800}, {"10004", 120}, {"101", 2}, {"10006", 5}});
    startServer(makeMap(
        {{"instance/end",
          makeMap({{"code", 0}, {"message", ""}, {"data", makeMap({{"reward", reward}})}})}}));
    openCity();
    DungeonMessages messages;
    fight(record("story_3_waves.json"));
    const battle::Scene& scene = *battleRoot()->getSceneModel();
    EXPECT_EQ(scene.gate->result, "win");
    EXPECT_EQ(*scene.gate->gateStar, 2);

    ASSERT_TRUE(test::pumpUntil([&] { return panel() != nullptr; }, kWatchdog));
    NormalEndPanel& shown = *panel();
    EXPECT_TRUE(shown.isWin());
    ASSERT_TRUE(test::pumpUntil([&] { return shown.stepLog().size() == 11; }, 600));
    test::pumpFrames(30);
    auto* items =
        dynamic_cast<engine::ListView*>(shown.getResourceNode("panel_show.node_win.li_items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getItems().size(), 2u);
    auto text = [&](std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(shown.getResourceNode(path));
        return t ? t->getString() : "?";
    };
    EXPECT_EQ(text("panel_show.node_win.lab_coin"), "800");
    EXPECT_EQ(text("panel_show.node_win.lab_exp"), "120");
    engine::Node* stars = shown.getResourceNode("node_3.node_parent.node_star");
    EXPECT_DOUBLE_EQ(stars->getChildByName("star2")->getScale(), 1.4);
    EXPECT_DOUBLE_EQ(stars->getChildByName("star3")->getScale(), 0);
    EXPECT_TRUE(messages.lines.empty());

    engine::Node* back = shown.getResourceNode("panel_show.node_back.btn_back");
    ASSERT_NE(back, nullptr);
    const engine::Vec2 at = engine::touch::centreOf(*back);
    engine::touch::tap(at);
    test::pumpFrames(1);
    EXPECT_TRUE(preloadingShown());
    EXPECT_EQ(panel(), nullptr);
    // A second tap where the button was finds the preloading screen's cover.
    engine::touch::tap(at);
    ASSERT_TRUE(test::pumpUntil(
        [&] { return !preloadingShown() && ui_->getUIRootName() == "city.view"; }, kWatchdog));
    EXPECT_EQ(messages.lines, (std::vector<std::string>{"onDungeonEnd 10104 true nil"}));
}

}  // namespace
