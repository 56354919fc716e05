/*
 * Checks the city's currency bar inside an opened city: which item stands on which panel, how
 * amounts are written, coloured and popped, and which screen holds the bar as screens are stacked
 * and closed. SetUp gives each test the same player before the city opens, so expected texts such
 * as "5000" come from there. A test then changes the player, calls a show method or posts a
 * refresh message, and reads the panels back through the fixture's helpers. Changing the player's
 * data and redrawing the bar are separate steps, and several tests rely on the moment between
 * them.
 */
#include "views/city/top_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "engine/sprite.h"
#include "log_capture.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils/message.h"

namespace {

using engine::Vec2;

constexpr CurrencyPanel kPanel1{1};

// Keeps order and passes numbers on unchecked, so a test can also ask for values such as 0 and 99
// that are not slots.
std::vector<CurrencySlot> slots(std::initializer_list<int> numbers) {
    std::vector<CurrencySlot> out;
    for (int n : numbers)
        out.push_back(CurrencySlot{n});
    return out;
}

using Slots = std::optional<std::vector<CurrencySlot>>;

// An argument left at nullopt means "not given", which is a different input from an empty list
// such as slots({}). Offsets and scale keep their defaults unless the test sets them on the
// result.
TopBarShow choice(Slots show, Slots extra = std::nullopt) {
    TopBarShow c;
    c.showSlots = std::move(show);
    c.extraSlots = std::move(extra);
    return c;
}

// Opens a city for each test and offers readers that turn panel nodes into plain values. Panels
// are numbered from 1, so element 0 of shownItems() is panel 1.
class TopBar : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // Supplies the unit text for shortened counts, such as the one after "1.9". It is set
        // before the city opens because the bar already draws its counts then.
        easymath::setShortNumberLocale(
            {"en", [](std::string_view key) { return langtool::getStr(key); }});
        // Must precede openCity(): some tests expect "5000" on the gold panel without showing the
        // bar themselves.
        setPlayer({{"pveStamina", 50},
                   {"gold", 5000},
                   {"rechargeGold", 600},
                   {"silver", 258000},
                   {"guildCoin", 12}});
        openCity();
        bar_ = dynamic_cast<TopUI*>(ui_->topUI());
        // A fatal failure here makes the framework skip the test body, so tests can use bar_
        // without checking it.
        ASSERT_NE(bar_, nullptr);
        // Where the row starts its slide when no offsets are given; at rest it is 67 lower.
        origin_ = Vec2(0, TopUI::kSlideDistance);
    }
    // The locale is set through a free function and would outlast this fixture, so it is cleared
    // for the tests that follow.
    void TearDown() override {
        easymath::setShortNumberLocale({});
        CityFixture::TearDown();
    }

    // The item shown on each panel, 0 for a hidden one.
    std::vector<int64_t> shownItems() const {
        std::vector<int64_t> items;
        for (int n = 1; n <= kCurrencyPanelCount; ++n) {
            engine::Node* panel = bar_->getPanelByIdx(CurrencyPanel{n});
            auto* icon = dynamic_cast<engine::ImageView*>(panel->getChildByName("img"));
            if (!panel->isVisible()) {
                // A hidden panel still adds an entry, which keeps the index in step with the panel
                // number.
                items.push_back(0);
                continue;
            }
            const std::string& frame = icon->getPictureName();
            // Takes the number after the first slash: a frame named like "dir/10003.png" gives
            // 10003, since stoll stops at the first character that is no digit. Without a slash,
            // npos + 1 wraps to 0 and the whole name is parsed.
            items.push_back(std::stoll(frame.substr(frame.find('/') + 1)));
        }
        return items;
    }
    // A missing label yields a marker text, so the comparison fails with a readable message
    // instead of crashing.
    std::string count(int panel) const {
        engine::Label* label = bar_->countLabel(CurrencyPanel{panel});
        return label ? label->getString() : "<no label>";
    }
    double panelX(int panel) const {
        return bar_->getPanelByIdx(CurrencyPanel{panel})->getPositionX();
    }
    // One moving letter is enough, because the letters of a count do not finish together. A
    // position without a letter sprite is passed over.
    bool popping(int panel) const {
        engine::Label* label = bar_->countLabel(CurrencyPanel{panel});
        for (int i = 0; i < static_cast<int>(label->getString().size()); ++i) {
            engine::Sprite* letter = label->getLetter(i);
            if (letter && letter->getNumberOfRunningActions() > 0) return true;
        }
        return false;
    }
    // Runs one frame of the whole length, so an action can be examined at a chosen moment.
    void step(double seconds) { test::pumpFrames(1, seconds); }

    // Borrowed from ui_; the fixture does not own the bar.
    TopUI* bar_ = nullptr;
    Vec2 origin_;
};

TEST_F(TopBar, TheBarIsTheRootsChildAtItsCreationAndSlidesInWithTheDefaults) {
    EXPECT_EQ(bar_->getParent(), ui_->getUIRoot());
    EXPECT_EQ(bar_->getName(), "topUI_");
    EXPECT_EQ(bar_->getLocalZOrder(), TopUI::kHostZOrder);
    EXPECT_EQ(shownItems(), (std::vector<int64_t>{10003, 10002, 10011, 10001, 0}));
    // Creating the bar already leaves one record, for level 0. Later tests count on it as the
    // state to fall back to.
    ASSERT_EQ(bar_->recordShowInfos().size(), 1u);
    EXPECT_EQ(bar_->recordShowInfos().begin()->first, 0);
    // The lookup runs from item id to slot number, the reverse of a choice: slot 9 shows item
    // 10007 in the cases below. An item without a slot gives nullopt.
    EXPECT_EQ(bar_->getCurrencyShowIdx(10007), CurrencySlot{9});
    EXPECT_EQ(bar_->getCurrencyShowIdx(973), CurrencySlot{16});
    EXPECT_EQ(bar_->getCurrencyShowIdx(10004), std::nullopt);
}

TEST_F(TopBar, InitShowChoosesThePanelsAndClosesUpTheGaps) {
    struct Case {
        const char* name;
        TopBarShow show;
        std::vector<int64_t> items;
        // Length of curShowIds(), which also counts entries that end up without a visible panel:
        // four defaults plus two extras make 6, though five panels exist.
        size_t asked;
    };
    // Given extras are appended to the four defaults and showSlots is then ignored, so slots({5})
    // with slots({14}) still begins with 10003. An entry that names no slot keeps its panel number
    // but leaves that panel hidden, as panel 2 is for 99.
    const Case cases[] = {
        {"nothing given", {}, {10003, 10002, 10011, 10001, 0}, 4},
        {"empty extras", choice(std::nullopt, slots({})), {10003, 10002, 10011, 10001, 0}, 4},
        {"extras ignore show slots",
         choice(slots({5}), slots({14})),
         {10003, 10002, 10011, 10001, 971},
         5},
        {"a sixth slot is not shown",
         choice(std::nullopt, slots({12, 14})),
         {10003, 10002, 10011, 10001, 10009},
         6},
        {"guild coin and friends", choice(slots({1, 2, 3, 9})), {10002, 10011, 10001, 10007, 0}, 4},
        {"not a slot takes no room", choice(slots({0, 99, 3})), {10003, 0, 10001, 0, 0}, 3},
        {"values that are no lists",
         TopBarShow::fromValues("abc", 5),
         {10003, 10002, 10011, 10001, 0},
         4},
        {"entries that are no numbers",
         TopBarShow::fromValues(makeList({"x", 1, 1.5, -3})),
         {0, 10002, 0, 0, 0},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar_->noAniEnter(c.show);
        EXPECT_EQ(shownItems(), c.items);
        EXPECT_EQ(bar_->curShowIds().size(), c.asked);
    }
    // Silver, on panel 3, stands directly left of stamina: one step, scaled with the panels.
    for (double scale : {1.0, 0.8}) {
        SCOPED_TRACE(scale);
        TopBarShow show = choice(slots({0, 99, 3}));
        show.scale = scale;
        bar_->noAniEnter(show);
        // Panel 2 is hidden, so the distance is one step of 310 and not two (620). At scale 0.8 it
        // is 248.
        EXPECT_DOUBLE_EQ(panelX(1) - panelX(3), 310 * scale);
        EXPECT_DOUBLE_EQ(bar_->getPanelByIdx(CurrencyPanel{3})->getScale(), scale);
    }
}

// The resting place is the origin plus the offsets, minus 67 in height: an offset of 10 up ends at
// -57. Values that are no numbers count as not given.
TEST_F(TopBar, OffsetsMoveTheRowAndTheSlideEndsSixtySevenLower) {
    const Value no = Value("no");
    const struct {
        const char* name;
        TopBarShow show;
        Vec2 at;
    } cases[] = {
        {"defaults", {}, origin_ + Vec2(0, -67)},
        {"offsets", TopBarShow::fromValues(Value(), Value(), -30, 10), origin_ + Vec2(-30, -57)},
        {"offsets that are no numbers", TopBarShow::fromValues(Value(), Value(), no, no, no),
         origin_ + Vec2(0, -67)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar_->noAniEnter(c.show);
        EXPECT_EQ(bar_->row()->getPosition(), c.at);
        EXPECT_EQ(bar_->row()->getNumberOfRunningActions(), 0u);
        EXPECT_DOUBLE_EQ(bar_->getPanelByIdx(kPanel1)->getScale(), 1);
    }

    TopBarShow show;
    show.dx = 20;
    bar_->aniEnter(show);
    // The slide starts at the full height with the sideways offset already applied, so just y
    // changes from here on.
    EXPECT_EQ(bar_->row()->getPosition(), origin_ + Vec2(20, 0));
    engine::Sprite* letter = bar_->countLabel(kPanel1)->getLetter(0);
    ASSERT_NE(letter, nullptr);
    // Disturbs one letter on purpose; the check after the slide shows that its scale is back at 1
    // by then.
    letter->setScale(1.4);
    // Half of the 0.25 s slide, hence half of the 67 (33.5).
    step(0.125);
    EXPECT_NEAR(bar_->row()->getPositionY(), origin_.y - 33.5, 1e-6);
    step(0.125);
    EXPECT_NEAR(bar_->row()->getPositionY(), origin_.y - 67, 1e-6);
    EXPECT_DOUBLE_EQ(letter->getScale(), 1);
}

TEST_F(TopBar, CountsShowInFullOrCutShortAndStaminaAgainstItsMaximum) {
    const ui::Color amount = ui::TEXT_COLOR[51];
    const ui::Color white = ui::TEXT_COLOR["WHITE"];
    EXPECT_EQ(amount, (ui::Color{83, 255, 15}));
    // The short form cuts and does not round: 1999999 silver gives 1.9, where rounding would give
    // 2.0. Gold and recharge gold stay in full even at seven or eight digits, and a value that is
    // no number counts as 0.
    const struct {
        const char* field;
        Value value;
        int panel;
        std::string text;
    } cases[] = {
        {"silver", 999999, 4, "999999"},
        {"silver", 1999999, 4, "1.9" + langtool::getStr("unit_baiwan")},
        {"gold", 12345678, 2, "12345678"},
        {"gold", "abc", 2, "0"},
        {"rechargeGold", int64_t{3000000}, 3, "3000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.describe());
        // Changes the data; the show on the next line is what draws it.
        setPlayer({{c.field, c.value}});
        bar_->noAniEnter({});
        EXPECT_EQ(count(c.panel), c.text);
        engine::Sprite* first = bar_->countLabel(CurrencyPanel{c.panel})->getLetter(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getColor(), engine::Color3B(white.r, white.g, white.b));
    }

    // The maximum of 100 belongs to the player's level, so the level is set together with the
    // stamina.
    setPlayer({{"level", 40}, {"pveStamina", 120}});
    bar_->noAniEnter({});
    ASSERT_EQ(count(1), "120/100");
    engine::Label* label = bar_->countLabel(kPanel1);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // In "120/100" letters 0 to 2 are the current amount and take the amount colour; the slash
        // and the maximum stay white.
        const ui::Color c = i < 3 ? amount : white;
        EXPECT_EQ(label->getLetter(i)->getColor(), engine::Color3B(c.r, c.g, c.b));
    }
    // A level without a row (and a stamina that is no number) counts 0 against 0.
    setPlayer({{"level", 1000}, {"pveStamina", "many"}});
    bar_->noAniEnter({});
    EXPECT_EQ(count(1), "0/0");
    EXPECT_EQ(label->getAdditionalKerning(), -2);
}

TEST_F(TopBar, OnlyChangedAmountsPopLeftmostLetterLongest) {
    // Draws a known amount first, because a pop depends on the difference between the drawn count
    // and the new one.
    setPlayer({{"gold", 1}});
    bar_->noAniEnter({});
    setPlayer({{"gold", 1234}});
    bar_->refresh();
    EXPECT_EQ(count(2), "1234");
    EXPECT_TRUE(popping(2));
    // Silver did not change, so the same refresh leaves its letters still.
    EXPECT_FALSE(popping(4));
    engine::Label* label = bar_->countLabel(CurrencyPanel{2});
    engine::Sprite* first = label->getLetter(0);
    engine::Sprite* last = label->getLetter(3);
    // The last letter grows to 1.5 in 0.43 s, the first in 0.52 s. At 0.43 the first has therefore
    // covered 0.43 / 0.52 of its growth and stands near 1.41.
    step(0.43);
    EXPECT_NEAR(last->getScale(), 1.5, 1e-6);
    EXPECT_NEAR(first->getScale(), 1 + 0.5 * 0.43 / 0.52, 1e-6);
    step(0.09);
    EXPECT_NEAR(first->getScale(), 1.5, 1e-6);
    step(0.13);  // 0.65: the last letter is back
    EXPECT_NEAR(last->getScale(), 1, 1e-6);
    EXPECT_EQ(last->getNumberOfRunningActions(), 0u);
    step(0.15);  // 0.80: the first letter too
    EXPECT_NEAR(first->getScale(), 1, 1e-6);
    EXPECT_FALSE(popping(2));
}

TEST_F(TopBar, AStopOnceSkipsTheFirstRefreshMessageAndTheSecondRedraws) {
    setPlayer({{"gold", 7}});
    // The flag is used up by the next refresh message. Gold is already 7 in the data, but the
    // panel keeps 5000 until the second message, which then still sees a change and pops.
    bar_->setStopUIRefreshOnce(true);
    message::postMessage("currencyRefresh");
    EXPECT_EQ(count(2), "5000");
    message::postMessage("itemRefresh");
    EXPECT_EQ(count(2), "7");
    EXPECT_TRUE(popping(2));
}

TEST_F(TopBar, TheBarFollowsItsRecordsDownTheStack) {
    test::StubViews stubs({"test.a", "test.b", "test.c", "test.d", "city.chat.chat"});
    Ref<ViewBase> a = ui_->stackUI("test.a");
    // Recorded for level 1, where test.a is. Screen b at level 2 makes no show call, which leaves
    // the gap tested below.
    bar_->noAniEnter(choice(slots({1})));
    Ref<ViewBase> b = ui_->stackUI("test.b");
    Ref<ViewBase> c = ui_->stackUI("test.c");
    bar_->aniEnter(choice(slots({2, 3})));
    advance(0.5);
    // The bar hangs in the screen that was on top when it was shown, not in the root.
    EXPECT_EQ(bar_->getParent(), c.get());
    std::vector<int> levels;
    for (const auto& [level, record] : bar_->recordShowInfos())
        levels.push_back(level);
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 3}));

    // Level 2 has no record: the bar goes down to level 1 with its choice; 3's record goes.
    c->onClose();
    advance(0.1);
    EXPECT_EQ(bar_->getParent(), a.get());
    EXPECT_EQ(shownItems(), (std::vector<int64_t>{10002, 0, 0, 0, 0}));
    EXPECT_EQ(bar_->recordShowInfos().count(3), 0u);
    // A screen at level 3 that asks for nothing: closing it does not bring back the old choice.
    Ref<ViewBase> d = ui_->stackUI("test.d");
    advance(0.5);
    d->onClose();
    advance(0.1);
    EXPECT_EQ(bar_->getParent(), a.get());
    // The screen at level 3 left no record this time, so its closing starts no slide.
    EXPECT_EQ(bar_->row()->getNumberOfRunningActions(), 0u);

    // b goes first: having no record, it leaves the bar in a. Closing a then takes the bar back to
    // the root and its defaults.
    b->onClose();
    a->onClose();
    // A single frame, so that the slide is still running when its actions are counted.
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(bar_->getParent(), ui_->getUIRoot());
    EXPECT_EQ(shownItems(), (std::vector<int64_t>{10003, 10002, 10011, 10001, 0}));
    EXPECT_GT(bar_->row()->getNumberOfRunningActions(), 0u);
    advance(0.5);

    // The chat closes without the slide.
    Ref<ViewBase> chat = ui_->stackUI("city.chat.chat");
    // Gives the chat's level a record, so closing the chat does send the bar back to the root.
    bar_->noAniEnter({});
    advance(0.5);
    chat->onClose();
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(bar_->getParent(), ui_->getUIRoot());
    EXPECT_EQ(bar_->row()->getNumberOfRunningActions(), 0u);
    // Already at the resting height after one frame; a slide would still have the row near its
    // start.
    EXPECT_EQ(bar_->row()->getPosition(), origin_ + Vec2(0, -67));
}

TEST_F(TopBar, WithoutARootRecordTheResetLogsAndShowsTheDefaults) {
    test::StubViews stubs({"test.a"});
    Ref<ViewBase> a = ui_->stackUI("test.a");
    advance(0.5);
    // A bar made while a screen is stacked records for that level only.
    Ref<ViewBase> view = ui_->createView("city.topui");
    auto* second = dynamic_cast<TopUI*>(view.get());
    ASSERT_NE(second, nullptr);
    view->init();
    // Writes a record for level 1 but none for level 0, which is the state the reset has to cope
    // with.
    second->noAniEnter(choice(slots({5})));
    EXPECT_EQ(second->getParent(), a.get());
    EXPECT_EQ(second->recordShowInfos().count(0), 0u);
    // Takes a away, leaving the root as the place for the bar.
    ui_->closeAllStackUI();
    // Capturing starts here, so the message found below comes from the reset itself.
    test::LogCapture log;
    second->resetLastShow(SlideIn::Yes);
    EXPECT_TRUE(log.contains(" why no z == 0 ?"));
    EXPECT_EQ(second->getParent(), ui_->getUIRoot());
    EXPECT_EQ(second->curShowIds(), TopUI::defaultSlots());
    // A slide was asked for, yet the fallback to the defaults appears without one.
    EXPECT_EQ(second->row()->getNumberOfRunningActions(), 0u);
    second->removeFromCurParent();
    // view still holds a reference, so second can be read after it has left its parent.
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(TopBar, AHostThatIsNotRunningTakesNoShowAndNoRecord) {
    // Takes the root out of the running scene without cleaning it up, because it is added back at
    // the end of the test.
    ui_->getUIRoot()->removeFromParent(engine::Cleanup::No);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TopBarShow show = choice(slots({9}));
        // Each pass tries one of the four ways to show the bar. All must leave the default choice
        // and the single record made at creation.
        if (i == 0) bar_->aniEnter(show);
        if (i == 1) bar_->noAniEnter(show);
        if (i == 2) bar_->aniEnterToStack(0, show);
        if (i == 3) bar_->noAniEnterToStack(0, show);
        EXPECT_EQ(bar_->curShowIds(), TopUI::defaultSlots());
        EXPECT_EQ(bar_->recordShowInfos().size(), 1u);
    }
    // Nothing is stacked at level 4, so this show has no host either.
    bar_->noAniEnterToStack(4, choice(slots({9})));
    EXPECT_EQ(bar_->curShowIds(), TopUI::defaultSlots());
    // Restores the city as SetUp left it before TearDown runs.
    ui_->viewLayer().addChild(Ref<ViewBase>(ui_->getUIRoot()));
}

TEST_F(TopBar, OnChannelUlvTheCountsKeepTheirFullLetterSpacing) {
    app::CHANNEL = "ulv";
    // The fixture's own bar was built before the channel changed, so a second one is created to
    // pick up the new value. Elsewhere the spacing is -2.
    Ref<ViewBase> view = ui_->createView("city.topui");
    view->init();
    auto* bar = dynamic_cast<TopUI*>(view.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->countLabel(kPanel1)->getAdditionalKerning(), 0);
    bar->removeFromCurParent();
}

// A city stashed and brought back without another root keeps its bar, counts and all.
TEST_F(TopBar, TheBarOutlivesAStashOfTheCity) {
    // A choice unlike the defaults puts gold on panel 1 and silver on panel 2, so the counts at
    // the end also show that the choice survived.
    bar_->noAniEnter(choice(slots({1, 3})));
    ui_->closeUIRoot();
    ui_->switchUI("city.view");
    advance(0.5);
    EXPECT_EQ(ui_->topUI(), bar_);
    EXPECT_EQ(bar_->getParent(), ui_->getUIRoot());
    EXPECT_EQ(bar_->countLabel(CurrencyPanel{2})->getParent(),
              bar_->getPanelByIdx(CurrencyPanel{2}));
    EXPECT_EQ(count(1), "5000");
    EXPECT_EQ(count(2), "258000");
}

// Detached from a running parent the bar hears nothing; shown again it listens again.
TEST_F(TopBar, TheBarListensOnlyWhileAttached) {
    bar_->removeFromCurParent();
    setPlayer({{"gold", 9}});
    message::postMessage("currencyRefresh");
    // The data already says 9, but the detached bar still carries the old text.
    EXPECT_EQ(count(2), "5000");
    bar_->noAniEnter({});
    // Showing the bar draws the current data at once; the second change below is what tests the
    // message.
    EXPECT_EQ(count(2), "9");
    setPlayer({{"gold", 10}});
    message::postMessage("currencyRefresh");
    EXPECT_EQ(count(2), "10");
}

TEST_F(TopBar, PlusButtonsOpenTheSlotsScreenWithTheItem) {
    test::StubViews stubs({"common.gold.get_gold", "city.chongzhi.jiaoyisuo",
                           "city.chongzhi.chongzhi", "city.shop.shop_buy_item"});
    // Waits before tapping, since the tap aims at the place where the button is at that moment.
    auto tapPlus = [&](int panel) {
        advance(0.5);
        engine::touch::tap(engine::touch::centreOf(*bar_->plusButton(CurrencyPanel{panel})));
        advance(0.1);
    };
    // Slots 1 and 2 have a plus button and slot 9 has none; putting 9 in the middle checks that
    // the buttons belong to the slots, not to the panel numbers.
    bar_->noAniEnter(choice(slots({1, 9, 2})));
    EXPECT_TRUE(bar_->plusButton(CurrencyPanel{1})->isVisible());
    EXPECT_FALSE(bar_->plusButton(CurrencyPanel{2})->isVisible());
    tapPlus(1);
    EXPECT_EQ(stubs.openedLines(), (std::vector<std::string>{"common.gold.get_gold 10002"}));

    clearScreens();
    stubs.clear();
    tapPlus(3);
    EXPECT_EQ(stubs.openedLines(), (std::vector<std::string>{"city.chongzhi.chongzhi 10011"}));

    // A draw token's slot: the panel that buys it by number.
    clearScreens();
    stubs.clear();
    bar_->noAniEnter(choice(slots({1, 9, 4})));
    tapPlus(3);
    ASSERT_EQ(stubs.openedLines().size(), 1u);
    // rfind with position 0 tests the start of the line, leaving any further arguments open.
    EXPECT_EQ(stubs.openedLines()[0].rfind("city.shop.shop_buy_item 9", 0), 0u)
        << stubs.openedLines()[0];
    EXPECT_TRUE(toasts().empty());

    // Stamina's screen already on top: nothing opens.
    clearScreens();
    ui_->stackUI("city.chongzhi.jiaoyisuo");
    bar_->noAniEnter({});
    // Stacking the screen was itself noted as an opening, so the list is emptied before the tap.
    stubs.clear();
    tapPlus(1);
    EXPECT_TRUE(stubs.openedLines().empty());
    EXPECT_EQ(ui_->getUIStackTopIdx(), 1);
}

TEST_F(TopBar, TheIconsWorldPositionAndItsBounce) {
    bar_->noAniEnter({});
    // Panel 1 is centred at (1750, 1032) with its 290 x 76 box; its icon at (36, 38) in it.
    EXPECT_EQ(bar_->getCurrencyWorldPos(kPanel1), Vec2(1750 - 145 + 36, 1032));
    EXPECT_EQ(bar_->getCurrencyWorldPos(CurrencyPanel{2}), Vec2(1750 - 310 - 145 + 36, 1032));
    // No panel at all, and the numbers just outside 1 to 5: the position is nullopt and the bounce
    // does nothing.
    for (std::optional<CurrencyPanel> none :
         {std::optional<CurrencyPanel>(), std::optional(CurrencyPanel{0}),
          std::optional(CurrencyPanel{6})}) {
        EXPECT_EQ(bar_->getCurrencyWorldPos(none), std::nullopt);
        bar_->playCurrencyIconAnim(none);
    }
    EXPECT_EQ(bar_->getPanelByIdx(CurrencyPanel{6}), nullptr);

    auto* icon =
        dynamic_cast<engine::ImageView*>(bar_->getPanelByIdx(kPanel1)->getChildByName("img"));
    ASSERT_NE(icon, nullptr);
    EXPECT_DOUBLE_EQ(icon->getScale(), TopUI::kIconScale);
    bar_->playCurrencyIconAnim(kPanel1);
    // Back-out over the whole 0.6 s: a tenth in, the sequence is well into its fourth step.
    step(0.1);
    // The easing gives about 0.618 of the whole, or 0.371 s of the sequence. That is 0.71 into the
    // fourth 0.1 s step, which shrinks from 1 to 0.7, so the scale is near 0.79.
    const double u = 0.1 / 0.6 - 1;
    const double eased = u * u * (2.70158 * u + 1.70158) + 1;
    const double inStep = std::fmod(eased * 0.6, 0.1) / 0.1;
    EXPECT_NEAR(icon->getScale(), 1 - 0.3 * inStep, 0.02);
    step(0.5);
    EXPECT_NEAR(icon->getScale(), 0.7, 1e-6);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
    advance(1);
    // The icon stays where the last step left it; the next show sets kIconScale.
    EXPECT_NEAR(icon->getScale(), 0.7, 1e-6);
    bar_->noAniEnter({});
    EXPECT_DOUBLE_EQ(icon->getScale(), TopUI::kIconScale);
}

// A reply that changes gold, merged by the server link, pops the gold letters.
TEST_F(TopBar, AReplyThatChangesGoldPopsItsLetters) {
    startServer(makeMap(
        {{"player/setPrivacy",
          makeMap({{"data",
                    makeMap({{"autoStore", makeMap({{"0", makeMap({{"gold", 4321}})}})}})}})}}));
    // The test posts no refresh itself: merging the reply's autoStore into the player has to cause
    // the redraw.
    net_->doServerLogic("player/setPrivacy", {}, {Value(1)});
    ASSERT_TRUE(settle());
    EXPECT_EQ(count(2), "4321");
    EXPECT_TRUE(popping(2));
    EXPECT_FALSE(popping(1));
}

}  // namespace
