// The position placement screen on the real view stack over the city, under injected touches:
// drags from the list and between the stage points, the limit of five, the saved lineup, and
// fire to the server or the launcher.

#include "views/common/select_heros/select_heros_pos_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "teams_fixture.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/ui/nodetool.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kView = "common.select_heros.select_heros_pos";
constexpr const char* kTeamFull = "已达到最大上阵人数~~";
constexpr const char* kAlreadyPlaced = "该角色已上阵~~";
constexpr int kPageFront = 2;
constexpr int kPageMiddle = 3;
constexpr int kPageRear = 4;

class SelectHerosPosTest : public test::TeamsFixture {
protected:
    void SetUp() override {
        TeamsFixture::SetUp();
        // No duel team on the server: the points start free.
        sync(R"({"autoStore": {"3": {"2": {"3": {"heros": [], "plan": []}}}}})");
    }
    void TearDown() override {
        screen_.reset();
        TeamsFixture::TearDown();
    }
    SelectHerosPosView& open(std::string_view params = "{}") {
        Ref<ViewBase> v = ui_->stackUI(kView, {Value(10085), test::json(params)});
        screen_ = refCast<SelectHerosPosView>(v);
        EXPECT_TRUE(screen_);
        // Past the entries' task and the screen's touch cover.
        test::pumpFrames(40);
        return *screen_;
    }
    void page(int number) {
        screen_->showPage(number);
        test::pumpFrames(10);
    }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        engine::touch::began(from);
        test::pumpFrames(1);
        engine::touch::moved({(from.x + to.x) / 2, (from.y + to.y) / 2});
        test::pumpFrames(1);
        engine::touch::moved(to);
        test::pumpFrames(1);
        engine::touch::ended(to);
        test::pumpFrames(1);
    }
    engine::Vec2 entry(int64_t heroId) {
        engine::Widget* e = screen_->entryOf(heroId);
        EXPECT_NE(e, nullptr) << heroId;
        return e ? engine::touch::centreOf(*e) : engine::Vec2{};
    }
    engine::Vec2 point(size_t number) { return engine::touch::centreOf(*screen_->point(number)); }
    // From the list of its page onto a point.
    void place(int pageNumber, int64_t heroId, size_t pointNumber) {
        page(pageNumber);
        drag(entry(heroId), point(pointNumber));
    }
    // The hero on each stage point, 0 for a free one.
    std::vector<int64_t> lineup() const {
        std::vector<int64_t> out;
        for (size_t p = 1; p <= 6; ++p)
            out.push_back(screen_->heroAt(p).value_or(0));
        return out;
    }
    bool marked(int64_t heroId) const {
        engine::Node* mark = nodetool::get(*screen_->entryOf(heroId), "img_selected");
        return mark && mark->isVisible();
    }
    bool isOpen() const { return ui_->getStackViewByName(kView) != nullptr; }

    Ref<SelectHerosPosView> screen_;
};

TEST_F(SelectHerosPosTest, SixPointsOfWhichThePlayerFillsFive) {
    SelectHerosPosView& s = open();
    for (size_t p = 1; p <= 9; ++p)
        EXPECT_EQ(s.point(p)->isVisible(), p <= 6) << p;
    EXPECT_EQ(s.point(1)->getPosition(), (engine::Vec2{1500, 594}));
    EXPECT_EQ(s.point(6)->getPosition(), (engine::Vec2{639, 354}));
    // The all page by level, then power, then id, higher first.
    EXPECT_THAT(s.pageHeroes(), ElementsAre(1, 3, 2, 7, 6, 5, 15, 13, 10));
    page(5);
    EXPECT_THAT(s.pageHeroes(), IsEmpty());

    place(kPageFront, 1, 1);
    place(kPageFront, 7, 2);
    place(kPageMiddle, 3, 3);
    place(kPageMiddle, 6, 4);
    place(kPageMiddle, 10, 5);
    EXPECT_EQ(lineup(), (std::vector<int64_t>{1, 7, 3, 6, 10, 0}));
    EXPECT_TRUE(marked(1));
    EXPECT_THAT(toasts(), IsEmpty());
    // The sixth is refused at the touch, and a hero that stands already too.
    place(kPageRear, 2, 6);
    EXPECT_THAT(toasts(), ElementsAre(kTeamFull));
    closeMessages();
    place(kPageFront, 1, 6);
    EXPECT_THAT(toasts(), ElementsAre(kAlreadyPlaced));
    EXPECT_EQ(lineup(), (std::vector<int64_t>{1, 7, 3, 6, 10, 0}));
    EXPECT_EQ(s.placedCount(), 5u);
    // Figures stand in front of those above them.
    for (size_t p = 1; p <= 5; ++p) {
        engine::Node* figure = s.figureAt(p);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getLocalZOrder(), static_cast<int>(2000 - figure->getPosition().y)) << p;
    }
}

TEST_F(SelectHerosPosTest, DropsOnPointsAndOnTheList) {
    SelectHerosPosView& s = open();
    place(kPageFront, 1, 1);
    place(kPageFront, 7, 3);
    // An already placed hero cannot be dragged out of the list again.
    place(kPageFront, 1, 2);
    EXPECT_THAT(toasts(), ElementsAre(kAlreadyPlaced));
    closeMessages();
    // A list figure dropped on an occupied point goes; the point keeps its hero.
    place(kPageMiddle, 3, 1);
    EXPECT_EQ(lineup(), (std::vector<int64_t>{1, 0, 7, 0, 0, 0}));
    EXPECT_FALSE(marked(3));
    // A placed figure dropped on an occupied point swaps; on a free one it moves.
    drag(point(1), point(3));
    EXPECT_EQ(lineup(), (std::vector<int64_t>{7, 0, 1, 0, 0, 0}));
    drag(point(3), point(6));
    EXPECT_EQ(lineup(), (std::vector<int64_t>{7, 0, 0, 0, 0, 1}));
    // Dropped elsewhere it goes back; a free point starts no drag.
    drag(point(6), {1800, 900});
    EXPECT_EQ(lineup(), (std::vector<int64_t>{7, 0, 0, 0, 0, 1}));
    EXPECT_EQ(s.figureAt(6)->getPosition(), engine::touch::centreOf(*s.point(6)));
    drag(point(2), point(5));
    EXPECT_EQ(lineup(), (std::vector<int64_t>{7, 0, 0, 0, 0, 1}));
    // Dropped on the list it frees its point and its entry.
    page(kPageFront);
    drag(point(6), engine::touch::centreOf(*s.list()));
    EXPECT_EQ(lineup(), (std::vector<int64_t>{7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.figureAt(6), nullptr);
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(7));
    // The garrison page of the duel says why it is empty.
    engine::touch::tap(engine::touch::centreOf(*s.pageButton(5)));
    test::pumpFrames(2);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("select_heros_garrison_pvp_tip")));
}

// The saved lineup comes back by point; a hero no longer owned leaves its point free.
TEST_F(SelectHerosPosTest, TheSavedLineupComesBack) {
    const struct {
        const char* name;
        const char* stored;
        std::vector<int64_t> lineup;
    } cases[] = {
        {"points",
         R"({"heros": [1, 65, 3], "plan": [], "posIds": [1, 65, 3],
                       "points": {"1": 1, "2": 65, "4": 3, "9": 5}})",
         {1, 0, 0, 3, 0, 0}},
        {"positions",
         R"({"heros": [3, 65, 1], "plan": [], "posIds": [1, 65, 3]})",
         {1, 0, 3, 0, 0, 0}},
        {"heroes", R"({"heros": [3, 65, 1], "plan": []})", {3, 0, 1, 0, 0, 0}},
        {"more than five", R"({"heros": [1, 2, 3, 5, 6, 7], "plan": []})", {1, 2, 3, 5, 6, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        userdata::setLocalData("PVE_TEAM_77001", test::json(c.stored));
        open(R"({"enemyData": {}})");
        EXPECT_EQ(lineup(), c.lineup);
        EXPECT_TRUE(marked(c.lineup.front()));
        screen_->onClose();
        test::pumpFrames(2);
    }
    // The duel's server team when the lineup is to be saved there.
    sync(R"({"autoStore": {"3": {"2": {"3": {"heros": [7, 1, 5], "plan": []}}}}})");
    open(R"({"isSave": true})");
    EXPECT_EQ(lineup(), (std::vector<int64_t>{7, 1, 5, 0, 0, 0}));
}

TEST_F(SelectHerosPosTest, FireAsksBelowFiveAndSavesToTheServer) {
    startServer("saved.json");
    SelectHerosPosView& s = open(R"({"isSave": true})");
    s.onFire();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("need_heros_2_fight")));
    closeMessages();
    place(kPageFront, 1, 2);
    place(kPageFront, 7, 5);
    place(kPageMiddle, 3, 6);
    s.onFire();
    ASSERT_NE(box(), nullptr);
    EXPECT_THAT(sentActions(), IsEmpty());
    tapBox(true);
    ASSERT_TRUE(test::pumpUntil([&] { return !isOpen(); }, kWatchdogFrames));
    EXPECT_THAT(sentActions(), ElementsAre("team/setTeam"));
    const Value sent = lastSent("team/setTeam");
    EXPECT_EQ(sent.get("teamType"), Value(3));
    EXPECT_EQ(jsonEncode(sent.get("heros")), R"({"2":1,"5":7,"6":3})");
}

TEST_F(SelectHerosPosTest, FireWithoutSaveKeepsTheLineupAndLaunches) {
    startServer("saved.json");
    SelectHerosPosView& s = open(R"({"enemyData": {"playerId": 1600007}})");
    for (auto [pg, hero, p] : {std::tuple{kPageFront, 1, 1},
                               {kPageFront, 7, 2},
                               {kPageMiddle, 3, 3},
                               {kPageMiddle, 6, 4},
                               {kPageMiddle, 10, 5}})
        place(pg, hero, p);
    // Point 5 left for point 6: the lineup keeps its gap.
    drag(point(5), point(6));
    s.onFire();
    EXPECT_EQ(box(), nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return !sentActions().empty(); }, kWatchdogFrames));
    EXPECT_THAT(sentActions(), ElementsAre("friend/fight"));
    EXPECT_EQ(jsonEncode(s.launchContext().choiceTeam), R"({"1":1,"2":7,"3":3,"4":6,"6":10})");
    EXPECT_EQ(jsonEncode(s.launchContext().posIds), R"({"1":1,"2":7,"3":3,"4":6,"6":10})");
    const Value stored = userdata::getLocalData("PVE_TEAM_77001");
    EXPECT_EQ(jsonEncode(stored.get("points")), R"({"1":1,"2":7,"3":3,"4":6,"6":10})");
    EXPECT_EQ(jsonEncode(stored.get("posIds")), "[1,7,3,6,10]");
}

}  // namespace
