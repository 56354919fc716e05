/*
 * Drives the widget touch helpers with injected touches and checks which gestures count as clicks,
 * which of them sound, and what the callbacks receive. The tests put a widget into the fixture's
 * scene, attach one helper, send touches at scene coordinates and read the results from the
 * fixture or from a local log. Time matters to the click interval and the long press, so the waits
 * between touches are part of the expected result. Where a test runs several cases, it removes the
 * old widget before the next one takes the same place.
 */
#include "utils_ui/extends/widget_ex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "engine/ui/list_view.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using engine::Vec2;
using engine::Widget;
namespace touch = engine::touch;

class WidgetExTest : public UiFixture {
public:
    // A 100 x 40 widget centred at (200, 200).
    Ref<Widget> widget() {
        auto w = Widget::create();
        w->setContentSize({100, 40});
        w->setPosition(200, 200);
        scene().addChild(w);
        return w;
    }
    widgetex::ClickCallback counter() {
        // The lambda captures the fixture, so it may only run while the test lives. A tap that is
        // dropped does not call it, and last_ then still holds the payload of the last click that
        // counted.
        return [this](const widgetex::ClickPayload& p) {
            ++clicked_;
            last_ = p;
        };
    }
    int clicked_ = 0;
    widgetex::ClickPayload last_;
};

TEST_F(WidgetExTest, TwoTapsWithinTheIntervalGiveOneClickAndTwoSounds) {
    auto w = widget();
    widgetex::onClick(*w, counter());
    EXPECT_TRUE(w->isTouchEnabled());
    touch::tap({210, 205});
    wait(0.2);
    touch::tap({200, 200});
    EXPECT_EQ(clicked_, 1);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(last_.target, w.get());
    EXPECT_DOUBLE_EQ(last_.x, 210);
    EXPECT_DOUBLE_EQ(last_.y, 205);
    // The interval runs from the click that counted, not from the dropped tap: this tap comes only
    // 0.15 s after the dropped one and is still accepted.
    wait(0.15);  // 0.35 s after the first click
    touch::tap({200, 200});
    EXPECT_EQ(clicked_, 2);
}

TEST_F(WidgetExTest, SoundsFollowTheSoundArgument) {
    const struct {
        TapSound sound;
        int clicks;
        int backs;
    } cases[] = {{TapSound(), 1, 0}, {TapSound::silent(), 0, 0}, {TapSound("back"), 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound.name());
        // Sounds add up over the rounds, so without this the silent case would still see the click
        // of the round before it.
        engine::AudioEngine::instance().clearCalls();
        auto w = widget();
        widgetex::onClick(*w, counter(), kClickInterval, c.sound);
        touch::tap({200, 200});
        EXPECT_EQ(clicks(), c.clicks);
        EXPECT_EQ(played("ui/button_back"), c.backs);
        w->removeFromParent();
    }
}

TEST_F(WidgetExTest, OnClick1IgnoresATouchThatMoved) {
    auto w = widget();
    widgetex::onClick1(*w, counter());
    // One unit of movement is enough to spoil the click, even though the finger comes back to its
    // exact starting point before the release.
    touch::began({200, 200});
    touch::moved({201, 200});
    touch::ended({200, 200});
    EXPECT_EQ(clicked_, 0);
    // A cancelled touch leaves nothing behind for the next one.
    touch::began({200, 200});
    touch::moved({230, 200});
    touch::cancelled({230, 200});
    touch::tap({200, 200});
    EXPECT_EQ(clicked_, 1);
    // Three touches were made but only one sounded: with onClick1 the spoiled and the cancelled
    // touch stay silent, while onClick sounds even for a tap it drops.
    EXPECT_EQ(clicks(), 1);
}

TEST_F(WidgetExTest, OnClick2ClicksWithinThreeUnitsOfTheStart) {
    // The limit holds for each axis separately and excludes 3 itself. (202.9, 197.1) is 2.9 off on
    // both axes, about 4.1 in a straight line, and still clicks; (203, 200) is exactly 3 off and
    // does not. A cancelled touch is judged by the same distance, so it can click as well.
    const struct {
        Vec2 end;
        bool cancel;
        bool clicks;
    } cases[] = {
        {{202, 202}, false, true},  {{202.9, 197.1}, false, true}, {{203, 200}, false, false},
        {{200, 197}, false, false}, {{201, 201}, true, true},      {{205, 200}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.end.x) + "," + std::to_string(c.end.y) +
                     (c.cancel ? " cancelled" : ""));
        clicked_ = 0;
        auto w = widget();
        widgetex::onClick2(*w, counter());
        touch::began({200, 200});
        touch::moved(c.end);
        if (c.cancel)
            touch::cancelled(c.end);
        else
            touch::ended(c.end);
        EXPECT_EQ(clicked_, c.clicks ? 1 : 0);
        w->removeFromParent();
    }
}

TEST_F(WidgetExTest, OnClick2OnAListTakesTapsButNotDrags) {
    auto list = engine::ListView::create();
    list->setContentSize({300, 300});
    scene().addChild(list);
    auto item = Widget::create();
    item->setContentSize({300, 60});
    list->pushBackCustomItem(item);
    widgetex::onClick2(*item, counter());
    Vec2 at = touch::centreOf(*item);
    // A drag the list takes over: no click.
    touch::drag(at, at + Vec2(0, 40));
    EXPECT_EQ(clicked_, 0);
    // A shift of (1, 2) stays below the limit on both axes, so the list leaves the touch to the
    // item.
    touch::began(at);
    touch::moved(at + Vec2(1, 2));
    touch::ended(at + Vec2(1, 2));
    EXPECT_EQ(clicked_, 1);
}

TEST_F(WidgetExTest, ALongTouchReportsBeganThenItsEndOrAClick) {
    auto w = widget();
    std::vector<std::string> log;
    widgetex::onLongTouch(*w, 0.5, [&](const widgetex::LongTouchEvent& e) {
        log.push_back(std::string(widgetex::longTouchPhaseName(e.name)) + " " +
                      std::to_string(static_cast<int>(e.x)));
        EXPECT_EQ(e.target, w.get());
    });
    w->setTouchEnabled(true);

    touch::began({200, 200});
    // Released after 0.3 s, before the 0.5 s are up, the touch is reported as a click at its end
    // point, x 205, and no "began" comes first.
    wait(0.3);
    touch::ended({205, 200});
    EXPECT_EQ(log, std::vector<std::string>{"click 205"});
    wait(0.5);  // the pending press was stopped
    EXPECT_EQ(log.size(), 1u);

    log.clear();
    touch::began({200, 200});
    wait(0.55);
    EXPECT_EQ(log, std::vector<std::string>{"began 200"});
    // The move itself reports nothing; it shows only in the x of the end event, 210, whereas
    // "began" carried the starting x, 200.
    touch::moved({210, 200});
    touch::ended({210, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"began 200", "ended 210"}));

    log.clear();
    touch::began({200, 200});
    wait(0.55);
    touch::cancelled({190, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"began 200", "cancelled 190"}));
    // One sound for each of the three touches, whether it ended as a click, a long press or a
    // cancelled press.
    EXPECT_EQ(clicks(), 3);
}

TEST_F(WidgetExTest, ADragFollowsTheStartCheck) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        auto w = widget();
        std::vector<std::string> log;
        // The first callback decides on the starting point whether the drag is taken. When it
        // refuses, neither the move nor the end callback runs, and an accepted start is not itself
        // reported as a move.
        widgetex::onDrawClick(
            *w, [&](Vec2 p) { return accept && p.x > 150; },
            [&](Vec2 p) { log.push_back("move " + std::to_string(static_cast<int>(p.x))); },
            [&](Vec2 p) { log.push_back("end " + std::to_string(static_cast<int>(p.x))); });
        touch::began({200, 200});
        touch::moved({220, 200});
        touch::ended({230, 200});
        const std::vector<std::string> expected =
            accept ? std::vector<std::string>{"move 220", "end 230"} : std::vector<std::string>{};
        EXPECT_EQ(log, expected);
        w->removeFromParent();
    }
}

}  // namespace
