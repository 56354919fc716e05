// The notice view: the city's button against the demo's notices, and the first notice of what
// it is given (the login's one record, the city's map or list, nothing).

#include "views/city/gonggao/gonggao_view.h"

#include <gtest/gtest.h>

#include <string>

#include "base/file.h"
#include "base/json.h"
#include "engine/ui/text.h"
#include "views/city/city_fixture.h"

namespace {

constexpr std::string_view kNotice = "city.gonggao";
// The board puts this text in its content label, so the empty cases compare the second half of
// shownNotice(), not the title.
constexpr const char* kNoNotice = "There is no notice now.";

class NoticeBoard : public test::CityFixture {
protected:
    // The title and content the board on top shows.
    std::pair<std::string, std::string> shownNotice() {
        ViewBase* top = ui_->getStackTopView();
        if (!top || top->getViewName() != kNotice) return {"<no board>", ""};
        auto text = [&](std::string_view path) {
            auto* t = dynamic_cast<engine::Text*>(top->getResourceNode(path));
            return t ? t->getString() : "<none>";
        };
        return {text("panel_notice.lab_title"), text("panel_notice.lab_content")};
    }
};

// Takes the whole way from the city's button through the server's reply to the labels. The
// expected texts are those of the demo script, so editing its first notice means editing them
// here.
TEST_F(NoticeBoard, TheCitysButtonShowsTheDemosFirstNotice) {
    auto text = readWholeFile(GAME_BINARY_DIR "/tools/demo-script/demo.json");
    ASSERT_TRUE(text) << text.error().message;
    auto script = jsonDecode(*text);
    ASSERT_TRUE(script) << script.error().message;
    Value actions = makeTable();
    const Value bulletins = script->get("ws").get("actions").get("bulletin/getBulletinList");
    ASSERT_FALSE(bulletins.isNil());
    // Just the list reply is scripted, and it has to be in place before the city opens and the
    // button is tapped.
    actions.set("bulletin/getBulletinList", bulletins);
    startServer(actions);
    openCity();
    tap("btn_gonggao");
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_EQ(shownNotice(), std::make_pair(std::string("Welcome to the city"),
                                            std::string("Every feature of the game opens from "
                                                        "the city.")));
}

TEST_F(NoticeBoard, ShowsTheFirstNoticeOfWhatItIsGiven) {
    startServer();
    openCity();
    // Always sets an order, so the case without one builds its record by hand.
    auto notice = [](int id, int order, const char* title) {
        return makeMap({{"id", id}, {"orderId", order}, {"title", title}, {"content", "c"}});
    };
    // In the first case the map is itself the notice, recognised although it has no id. In the
    // case without an order, "plain" counts as 0 and beats -1; if a missing order came last,
    // "below" would be shown instead.
    const struct {
        const char* name;
        Value notices;
        const char* title;
    } cases[] = {
        {"the login's record", makeMap({{"title", "Welcome"}, {"content", "c"}}), "Welcome"},
        {"the higher order first",
         makeMap({{"1", notice(1, 1, "low")}, {"2", notice(2, 5, "high")}}), "high"},
        {"a list, the higher order first", makeList({notice(3, 0, "zero"), notice(4, 2, "two")}),
         "two"},
        {"an equal order: the lower id",
         makeMap({{"9", notice(9, 1, "nine")}, {"4", notice(4, 1, "four")}}), "four"},
        {"no order counts as 0",
         makeList({makeMap({{"id", 1}, {"title", "plain"}}), notice(2, -1, "below")}), "plain"},
        {"records that are not notices are passed over",
         makeList({Value("seven"), notice(5, 0, "five")}), "five"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui_->stackUI(kNotice, {c.notices, Value(true)});
        advance(0.5);
        EXPECT_EQ(shownNotice().first, c.title);
        // Empties the stack so that the next round reads its own view and not the one left from
        // this case.
        clearScreens();
    }
    // Nil, an empty table and a list without any record all lead to the same text, and the view
    // still opens.
    for (const Value& none : {Value(), makeTable(), makeList({Value("seven")})}) {
        ui_->stackUI(kNotice, {none, Value(true)});
        advance(0.5);
        EXPECT_EQ(shownNotice().second, kNoNotice) << jsonEncode(none);
        clearScreens();
    }
}

}  // namespace
