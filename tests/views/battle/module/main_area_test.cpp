/*
 * Sends messages to the battle view's main area and checks what appears: head numbers, battle
 * texts, timer, boss panels, drops, one-shot effects and after-images. A case usually goes through
 * start(), which opens a battle and pauses it once units 1 and 1001 have sprites, then call(),
 * which passes a message to the module, then run(), which moves the clock so that the nodes'
 * actions play out. Results are read back from the view's layers, its node pools, the screen
 * sprites on the blackboard and the module's own counters. The animation styles and the drop list
 * are also tested through their static functions, without a message. The sample battle instead
 * runs to its end and is compared with a recorded simulation line.
 */
#include "views/battle/module/main_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/json.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "case_folder.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/node_inspector.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "utils_ui/ui/labeltool.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_view_fixture.h"
#include "views/battle/module/object_manager.h"
#include "views/battle/node_pools.h"

namespace {

using battleview::BattleSprite;
using battleview::BattleView;
using battleview::MainArea;

// Step of the clock in seconds, shared by run() and play(). Times such as 0.08 or 0.24 fall on a
// frame, and the end times of the styles are checked to within one such step.
constexpr double kFrame = 0.01;

// A null node also ends at "<no text>", since dynamic_cast of a null pointer gives null. A wrong
// node path therefore shows up as a failed comparison and not as a crash.
std::string textOf(engine::Node* node) {
    if (auto* t = dynamic_cast<engine::Text*>(node)) return t->getString();
    if (auto* l = dynamic_cast<engine::Label*>(node)) return l->getString();
    return "<no text>";
}

// A battle view on the stage, stepped until both sides stand and then paused: the engine sends
// nothing more while a case runs, and the nodes of the case run their actions on the clock.
class MainAreaTest : public test::BattleViewFixture {
public:
    void SetUp() override { BattleViewFixture::SetUp(); }

    // Returns nothing because ASSERT_TRUE can be used only in a void function; the opened view is
    // left in view_ for the other helpers.
    void start(Value data) {
        view_ = &open(data);
        // Waits for both sprites with a limit of 200 frames, about 3.3 seconds of battle time, so
        // a battle that never brings them on fails the assertion below and does not hang.
        for (int i = 0; i < 200 && !(sprite(1) && sprite(1001)); ++i)
            director().stepFrame(1.0 / 60);
        ASSERT_TRUE(sprite(1) && sprite(1001));
        view_->battlePause();
        director().stepFrame(1.0 / 60);
    }
    void start(int64_t sceneId = 10086) { start(onStage(sceneId)); }

    // Looks the module up on each call, so it follows view_ when a case opens a second battle. The
    // cast to a reference throws if the module has another type.
    MainArea& area() { return dynamic_cast<MainArea&>(*view_->module("mainarea")); }
    BattleSprite* sprite(battle::UnitId id) { return view_->objmanager().getSceneObjById(id); }
    // The messages name a unit by its view key and not by its number, so this translates the id
    // through the model. Dead units are found as well.
    Value key(battle::UnitId id) {
        return Value(view_->model().getScene()->getObjIncludeDead(id)->body.viewKey);
    }
    // The arguments are copied into a vector because Args is built from a pointer and a length;
    // the vector outlives the notify call. The result has a value if the module knows the method,
    // even when nothing was shown, and is empty for an unknown method.
    std::optional<Value> call(std::string_view method, std::initializer_list<Value> args) {
        std::vector<Value> list(args);
        return area().notify(method, Args(list.data(), list.size()));
    }
    // Head numbers and battle texts share this layer, so the list holds both, and cases take
    // back() as the newest. The pointers are plain: a case that looks at a node after it has left
    // the layer must hold a Ref.
    std::vector<engine::Node*> numbers() const {
        std::vector<engine::Node*> out;
        for (const Ref<engine::Node>& n : view_->effectLayerNum().getChildren())
            out.push_back(n.get());
        return out;
    }
    // The small margin stops rounding in the summed time from adding a frame: run(0.03) steps at
    // 0, 0.01 and 0.02 and then stops, three frames in all.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            director().stepFrame(kFrame);
    }
    // The blackboard table is keyed by the node's identity, and nil means that the node is not
    // registered or has been taken out again.
    bool inScreenSprites(engine::Node& node) const {
        return !view_->getBlackboard(BattleView::kScreenSprites).get(node.getIdentity()).isNil();
    }

    // The view of the latest start(), null before it. A case that calls open() itself does not set
    // it, so the helpers that read it cannot be used there.
    BattleView* view_ = nullptr;
};

// --- Head numbers ------------------------------------------------------------------------------

TEST_F(MainAreaTest, HeadNumbersTakeTheirFontSignStyleTextImageAndOffsetFromTheKind) {
    struct Case {
        const char* name;
        Value value;
        const char* kind;  // null: none given
        Value record;
        const char* font;  // null: nothing shown
        const char* text;
        const char* image;  // null: none
        // Added to the unit's y, the height of its life bar and a fixed 75. Plain damage thus
        // stands 75 - 41 = 34 above the bar's height, a crit 37 and a heal 90.
        double offset;
    };
    // Values are cut toward zero: 7.9 gives 7 and -20.7 gives -20. The sign belongs to the kind,
    // so poison of 0.4 reads "-0", while an MP loss brings its own minus. A crit changes the font
    // only for damage; a crit heal keeps its font and gains a picture, and a crit poison gains
    // neither.
    const Case cases[] = {
        {"physical damage", Value(120), "damage", Value(), "putong", "120", nullptr, -41},
        {"no kind is damage", Value(7.9), nullptr, Value(), "putong", "7", nullptr, -41},
        {"magic damage", Value(120), "damage", makeMap({{"dmgType", 2}}), "fashu", "120", nullptr,
         -41},
        {"crit", Value(300), "damage", makeMap({{"isCrit", true}}), "baoji", "300", "baoji", -38},
        {"magic crit", Value(300), "damage", makeMap({{"dmgType", 2}, {"isCrit", true}}),
         "fashu_baoji", "300", "fashu_baoji", -38},
        {"crit poison keeps its style", Value(30), "poison", makeMap({{"isCrit", true}}), "du",
         "-30", nullptr, 0},
        {"zero damage", Value(0), "damage", Value(), "putong", "0", nullptr, -41},
        {"poison absorbed to nothing", Value(0.4), "poison", Value(), "du", "-0", nullptr, 0},
        {"heal", Value(50.5), "heal", Value(), "zhiliao", "+50", nullptr, 15},
        {"crit heal", Value(50), "heal", makeMap({{"isCrit", true}}), "zhiliao", "+50",
         "zhiliao_baoji", 15},
        {"MP gain", Value(20), "addMp", Value(), "money_add", "+20", nullptr, -23},
        {"MP loss", Value(-20.7), "addMp", Value(), "money_add", "-20", nullptr, -23},
        {"a kind without a row", Value(5), "nosuch", Value(), nullptr, "", nullptr, 0},
        {"a value that is no number", Value("5"), "damage", Value(), nullptr, "", nullptr, 0},
    };
    start();
    BattleSprite& unit = *sprite(1001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = numbers().size();
        call("onShowHeadNumber", {key(1001), c.value, c.kind ? Value(c.kind) : Value(), c.record});
        // For an unknown kind or a value that is no number, the layer must stay as it was: not
        // even an empty node may be added.
        if (!c.font) {
            EXPECT_EQ(numbers().size(), before);
            continue;
        }
        ASSERT_EQ(numbers().size(), before + 1);
        engine::Node* node = numbers().back();
        EXPECT_EQ(node->getLocalZOrder(), MainArea::kHeadNumberZOrder);
        EXPECT_TRUE(inScreenSprites(*node));
        EXPECT_DOUBLE_EQ(node->getPositionX(), unit.getCurPos().x);
        EXPECT_DOUBLE_EQ(node->getPositionY(),
                         unit.getCurPos().y + unit.lifeBarPos().y + 75 + c.offset);
        auto* label = dynamic_cast<engine::Label*>(node->getChildByName(MainArea::kNumberLabel));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getFontFile(), std::string("res/font/") + c.font + ".fnt");
        // Nodes come from a pool and may still carry the picture of an earlier crit, so a missing
        // picture and a hidden one both count as none.
        auto* image =
            dynamic_cast<engine::ImageView*>(node->getChildByName(MainArea::kNumberImage));
        if (!c.image) {
            EXPECT_TRUE(!image || !image->isVisible());
            EXPECT_DOUBLE_EQ(label->getPositionX(), 0);
            EXPECT_DOUBLE_EQ(label->getAnchorPoint().x, 0.5);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->isVisible());
        EXPECT_EQ(image->getPictureName(), std::string("text_yq/zd_texiao/") + c.image + ".astc");
        // The pair is centred: the picture starts at minus half of both widths.
        const double w1 = image->getContentSize().width;
        // With widths 40 and 60 the picture starts at -50 and the label at -10, where the picture
        // ends; the label then ends at 50. That holds only with the label anchored at its left
        // edge, which is why the anchor is checked as well.
        const double w2 = label->getContentSize().width;
        // With a width of 0 the position checks would pass even if the picture had not been
        // loaded.
        EXPECT_GT(w1, 0);
        EXPECT_DOUBLE_EQ(image->getPositionX(), -(w1 + w2) / 2);
        EXPECT_DOUBLE_EQ(label->getPositionX(), -(w1 + w2) / 2 + w1);
        EXPECT_DOUBLE_EQ(label->getAnchorPoint().x, 0);
    }
}

TEST_F(MainAreaTest, AHeadNumberGoesBackToItsPoolWithItsChildrenAndOutOfTheScreenSprites) {
    start();
    call("onShowHeadNumber", {key(1001), Value(300), Value("damage"), makeMap({{"isCrit", true}})});
    ASSERT_EQ(numbers().size(), 1u);
    // Held by a Ref because the node is looked at after it has left its layer, and its address is
    // later compared with that of the next number.
    Ref<engine::Node> node(numbers().back());
    const size_t idle = view_->pools().idleNumberNodes();
    run(0.6);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(inScreenSprites(*node));
    EXPECT_EQ(view_->pools().idleNumberNodes(), idle + 1);
    // The next number takes the same node and its label; the crit picture left is hidden.
    call("onShowHeadNumber", {key(1001), Value(10), Value("heal"), Value()});
    ASSERT_EQ(numbers().size(), 1u);
    EXPECT_EQ(numbers().back(), node.get());
    // Two children, the label and the crit picture: reuse must not add a second label, and the
    // picture stays attached though a plain heal does not need it.
    EXPECT_EQ(node->getChildren().size(), 2u);
    EXPECT_FALSE(node->getChildByName(MainArea::kNumberImage)->isVisible());
    // The last animation may have left the node faded or scaled, so reuse must set both back
    // before the next number is seen.
    EXPECT_DOUBLE_EQ(node->getOpacity(), 255);
    EXPECT_DOUBLE_EQ(node->getScale(), 1);
}

TEST_F(MainAreaTest, AKeyWithoutASpriteShowsNothingAnywhere) {
    start();
    const Value nobody("no_such_unit");
    for (const char* method : {"onShowHeadNumber", "onShowBattleText", "onBuffPlayOnceEffect",
                               "onShowShadow", "onDropShow", "onBeHitShowDrop"}) {
        SCOPED_TRACE(method);
        // The methods are known, so notify still reports them as handled; having no sprite for the
        // key is no error.
        EXPECT_TRUE(call(method, {nobody, Value(10), Value("dodge")}).has_value());
    }
    EXPECT_TRUE(numbers().empty());
    // Still nil after onDropShow: for a unit without a sprite the call ends before the rewards are
    // turned into a list, so no drop is used up.
    EXPECT_TRUE(area().dropData().isNil());
    EXPECT_EQ(area().battleTextCount("no_such_unit", "shanbi"), 0);
    EXPECT_FALSE(area().notify("noSuchMethod", {}).has_value());
    EXPECT_TRUE(call("initWeather", {Value(3)}).has_value());
}

// --- Battle texts ------------------------------------------------------------------------------

TEST_F(MainAreaTest, DifferentBattleTextsOnAUnitStand45PxApartAndTheSameTextSharesItsPlace) {
    start();
    BattleSprite& unit = *sprite(1001);
    const double x = unit.getCurPos().x;
    const double y = unit.getCurPos().y + unit.lifeBarPos().y + 80;
    // "dodge" and "miss" both stand for the picture "shanbi", so they count as one text with a
    // count of 2 and share one x. "dikang" is given directly as the third argument, without a
    // kind; it is the second different text, hence one step of 45 to the left.
    call("onShowBattleText", {key(1001), Value("dodge")});
    call("onShowBattleText", {key(1001), Value("miss")});
    call("onShowBattleText", {key(1001), Value(), Value("dikang")});
    ASSERT_EQ(numbers().size(), 3u);
    EXPECT_DOUBLE_EQ(numbers()[0]->getPositionX(), x);
    EXPECT_DOUBLE_EQ(numbers()[1]->getPositionX(), x);
    EXPECT_DOUBLE_EQ(numbers()[2]->getPositionX(), x - 45);
    for (engine::Node* n : numbers()) {
        EXPECT_DOUBLE_EQ(n->getPositionY(), y);
        EXPECT_EQ(n->getLocalZOrder(), MainArea::kHeadBuffTextZOrder);
        EXPECT_TRUE(inScreenSprites(*n));
    }
    EXPECT_EQ(area().battleTextCount(key(1001).asString(), "shanbi"), 2);
    EXPECT_EQ(area().battleTextCount(key(1001).asString(), "dikang"), 1);
    // Another unit counts on its own.
    call("onShowBattleText", {key(1), Value("resist")});
    EXPECT_DOUBLE_EQ(numbers().back()->getPositionX(), sprite(1)->getCurPos().x);

    // A kind without a name, no kind and a missing picture show nothing and count nothing.
    const size_t shown = numbers().size();
    call("onShowBattleText", {key(1001), Value("nosuch")});
    call("onShowBattleText", {key(1001), Value()});
    call("onShowBattleText", {key(1001), Value(), Value("no_such_picture")});
    call("onShowBattleText", {key(1001), Value(), Value("../escape")});
    EXPECT_EQ(numbers().size(), shown);
    // A text that could not be shown must not leave a count behind, or later texts on the unit
    // would be shifted for a picture nobody sees.
    EXPECT_EQ(area().battleTextCount(key(1001).asString(), "no_such_picture"), 0);

    // At their ends the counts go back to 0 and the pictures to the image pool.
    const size_t idle = view_->pools().idleImages();
    run(1.7);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(area().battleTextCount(key(1001).asString(), "shanbi"), 0);
    EXPECT_EQ(area().battleTextCount(key(1001).asString(), "dikang"), 0);
    // Four pictures come back: dodge, miss and dikang from unit 1001 and resist from unit 1. The
    // failed calls above took none.
    EXPECT_EQ(view_->pools().idleImages(), idle + 4);
    // With the others gone a new text stands over the unit again.
    call("onShowBattleText", {key(1001), Value(), Value("dikang")});
    EXPECT_DOUBLE_EQ(numbers().back()->getPositionX(), x);
}

// --- Animation styles --------------------------------------------------------------------------

// What a node does frame by frame under one style.
struct Track {
    // Parallel lists: the same index in each belongs to the same frame.
    std::vector<double> t, scale, opacity, x, y;
    // Negative until the style's end callback has run; play() uses that as its loop condition.
    double doneAt = -1;
};

// Puts a bare node straight under a style, without message, pool or unit, so that the measured
// curve comes from the style alone.
class AnimationStyleTest : public MainAreaTest {
public:
    // The start scale is the caller's choice: styles 1 and 2 are played from 1, style 4 from 0.
    // Side matters to the direction in which style 4 slides.
    Track play(int style, int64_t side, double startScale) {
        Ref<engine::Node> node = engine::Node::create();
        view_->effectLayerNum().addChild(node);
        node->setScale(startScale);
        Track track;
        double now = 0;
        // The callback writes to locals of play() by reference, so it has to fire while the loop
        // below is running.
        MainArea::setBattleTextSpriteRunAction(*node, style, side,
                                               [&track, &now] { track.doneAt = now; });
        // The limit of 250 frames is 2.5 seconds, beyond the 1.6 of the longest style tested here.
        // A style that never ends leaves doneAt at -1, and the check of its end time fails.
        for (int i = 0; i < 250 && track.doneAt < 0; ++i) {
            director().stepFrame(kFrame);
            // The time moves on after the step, so a callback that fires in the frame ending at
            // 0.56 records 0.55. The checks on doneAt allow one frame for this.
            now += kFrame;
            track.t.push_back(now);
            track.scale.push_back(node->getScale());
            track.opacity.push_back(node->getOpacity());
            track.x.push_back(node->getPositionX());
            track.y.push_back(node->getPositionY());
        }
        node->removeFromParent();
        return track;
    }
    // The value at the frame nearest to the time.
    static double at(const Track& tr, const std::vector<double>& values, double time) {
        // Needs at least one recorded frame. When two frames are equally near, the strict
        // comparison keeps the earlier one.
        size_t best = 0;
        for (size_t i = 0; i < tr.t.size(); ++i)
            if (std::abs(tr.t[i] - time) < std::abs(tr.t[best] - time)) best = i;
        return values[best];
    }
};

TEST_F(AnimationStyleTest, StylesOneAndTwoPopFadeAndRise) {
    start();
    // The two styles are held to the same schedule and differ in their peak: up by 0.08 s, back to
    // scale 1 by 0.24 s, then fading and rising together until 0.56 s.
    for (const auto& [style, peak] : {std::pair{1, 1.5}, std::pair{2, 2.0}}) {
        SCOPED_TRACE(style);
        const Track tr = play(style, 1, 1);
        EXPECT_NEAR(at(tr, tr.scale, 0.08), peak, 1e-6);
        EXPECT_NEAR(at(tr, tr.scale, 0.24), 1, 1e-6);
        // No frame may go above the peak, which rules out an easing that overshoots.
        EXPECT_NEAR(*std::max_element(tr.scale.begin(), tr.scale.end()), peak, 1e-6);
        EXPECT_NEAR(at(tr, tr.opacity, 0.24), 255, 1);
        // Halfway through the last part: (0.40 - 0.24) / 0.32 = 0.5, so the opacity is half of 255
        // and the rise half of 55.
        EXPECT_NEAR(at(tr, tr.opacity, 0.40), 127.5, 2);
        EXPECT_NEAR(at(tr, tr.y, 0.40), 27.5, 0.5);
        EXPECT_NEAR(tr.doneAt, 0.56, kFrame + 1e-6);
        EXPECT_NEAR(tr.opacity.back(), 0, 1);
        EXPECT_NEAR(tr.y.back(), 55, 1e-6);
        EXPECT_NEAR(tr.x.back(), 0, 1e-9);
    }
}

TEST_F(AnimationStyleTest, StyleFourWaitsOvershootsFadesAndSlidesAwayFromItsSide) {
    start();
    // Side 1 slides to the left and side 2 to the right, by the same distance.
    for (const auto& [side, dx] : {std::pair{int64_t{1}, -50.0}, std::pair{int64_t{2}, 50.0}}) {
        SCOPED_TRACE(side);
        const Track tr = play(4, side, 0);
        // Still at its start scale, as the pop begins only after a short wait.
        EXPECT_NEAR(at(tr, tr.scale, 0.04), 0, 1e-6);
        // The back-out ease overshoots before it settles at 1 at 0.24 s.
        EXPECT_GT(at(tr, tr.scale, 0.18), 1);
        EXPECT_NEAR(at(tr, tr.scale, 0.24), 1, 1e-6);
        EXPECT_NEAR(at(tr, tr.opacity, 0.60), 255, 1);
        EXPECT_NEAR(at(tr, tr.opacity, 1.00), 127.5, 2);
        // The slide has not begun at 0.68 s and has reached its full distance by 1.28 s.
        EXPECT_NEAR(at(tr, tr.x, 0.68), 0, 1e-3);
        EXPECT_NEAR(at(tr, tr.x, 1.28), dx, 1e-6);
        EXPECT_NEAR(tr.x.back(), dx, 1e-6);
        EXPECT_NEAR(tr.opacity.back(), 0, 1);
        // The callback comes well after the slide is over at 1.28 s, so the end of the movement
        // must not be taken for the end of the style.
        EXPECT_NEAR(tr.doneAt, 1.6, kFrame + 1e-6);
    }
}

// --- Timer, round and damage sum ---------------------------------------------------------------

TEST_F(MainAreaTest, TheTimerShowsMinutesAndSecondsAndNeverBelowZero) {
    start();
    engine::Node* label = view_->uiNode("panel_time.lab_time");
    // Milliseconds are cut to whole seconds and not rounded: 999 still reads 00:00, and 61999 is
    // 61 seconds, so 01:01. The last row also sets the text that the check after the loop expects.
    for (const auto& [ms, text] : {std::pair{-5.0, "00:00"}, std::pair{90000.0, "01:30"},
                                   std::pair{999.0, "00:00"}, std::pair{61999.0, "01:01"}}) {
        call("setBattleTime", {Value(ms)});
        EXPECT_EQ(textOf(label), text) << ms;
    }
    // A value that is no number leaves the text of the last good call in place.
    call("setBattleTime", {Value("soon")});
    EXPECT_EQ(textOf(label), "01:01");
}

TEST_F(MainAreaTest, AOneRoundBattleHidesTheRoundAndMovesTheTimerIntoItsPlace) {
    struct Case {
        const char* name;
        int64_t sceneId;
        bool aboveDamage;
    };
    // The coin trial has the damage panel in use, so there the timer goes above that panel; in the
    // arena it takes the height of the round panel.
    for (const Case& c : {Case{"arena", 10086, false}, Case{"coin trial", 40101, true}}) {
        SCOPED_TRACE(c.name);
        start(c.sceneId);
        engine::Node* round = view_->uiNode("panel_round");
        engine::Node* time = view_->uiNode("panel_time");
        engine::Node* bg = view_->uiNode("panel_time.img_time_bg");
        // Hidden beforehand, so that finding it visible later proves the call turned it on.
        bg->setVisible(false);
        // A battle of three rounds comes first: it shows that the panel is visible before the
        // one-round call hides it.
        call("setRoundNumber", {Value(2), Value(3)});
        EXPECT_TRUE(round->isVisible());
        EXPECT_EQ(textOf(view_->uiNode("panel_round.lab_round")), "Round 2");
        call("setRoundNumber", {Value(1), Value(1)});
        EXPECT_FALSE(round->isVisible());
        EXPECT_TRUE(bg->isVisible());
        // The coin trial's timer stands 40 above the damage panel, whatever the height of the
        // round panel.
        const double want =
            c.aboveDamage ? view_->uiNode("panel_dmg")->getPositionY() + 40 : round->getPositionY();
        EXPECT_DOUBLE_EQ(time->getPositionY(), want);
        // Each pass opens its own battle, so this one is closed before the next start() replaces
        // view_.
        view_->onClose();
    }
}

TEST_F(MainAreaTest, TheDamageSumAddsEveryShownDamage) {
    start(40101);
    // No sum exists before the first damage, which is different from a sum of 0.
    EXPECT_FALSE(area().accDmg().has_value());
    for (double d : {100.0, 250.5, 0.0})
        call("showAccDmg", {Value(d)});
    call("showAccDmg", {Value("lots")});
    // 100 + 250.5 + 0, with the text "lots" adding nothing. These values are exact in binary, so
    // comparing without a tolerance is sound.
    EXPECT_EQ(area().accDmg(), 350.5);
    EXPECT_EQ(textOf(view_->uiNode("panel_dmg.lab_dmg")), "350.5");
}

// --- Boss panels -------------------------------------------------------------------------------

TEST_F(MainAreaTest, TheWorldBossPanelShowsTheFractionCutToATenthOfAPercent) {
    start();
    auto* bar = dynamic_cast<engine::LoadingBar*>(view_->uiNode("node_boss_hp.bar_hp"));
    ASSERT_NE(bar, nullptr);
    engine::Node* label = view_->uiNode("node_boss_hp.lab_percent");
    // The percentage is cut, not rounded, and the bar gets the cut value too: 0.12345 is 12.345
    // percent, shown as 12.3 in both. A nil fraction counts as full HP.
    for (const auto& [fraction, text, percent] :
         {std::tuple{Value(1), "100%", 100.0}, std::tuple{Value(0.12345), "12.3%", 12.3},
          std::tuple{Value(0.375), "37.5%", 37.5}, std::tuple{Value(), "100%", 100.0}}) {
        call("setWorldBossHp", {fraction});
        EXPECT_EQ(textOf(label), text);
        EXPECT_NEAR(bar->getPercent(), percent, 1e-9);
    }
    call("setWorldBossHp", {Value("half")});
    EXPECT_EQ(textOf(label), "100%");

    call("initWorldBoss", {makeMap({{"bossId", 1}, {"hpNow", 500}, {"hp", 2000}})});
    EXPECT_TRUE(view_->uiNode("node_boss_hp")->isVisible());
    // 500 of 2000 is a quarter; a whole percentage is written without a decimal.
    EXPECT_EQ(textOf(label), "25%");
    engine::Node* head = view_->uiNode("node_boss_hp.node_head");
    ASSERT_EQ(head->getChildren().size(), 1u);
    EXPECT_DOUBLE_EQ(head->getChildren().front()->getScale(), 0.6);
    // A record of the wrong kind is an empty one: the boss at full HP.
    call("initWorldBoss", {Value("none")});
    EXPECT_EQ(textOf(label), "100%");
}

TEST_F(MainAreaTest, TheGuildBossPanelShowsHpScoreRateNameAndNeverDividesByZero) {
    Value data = onStage(10086);
    // Set before the battle is opened, because initGuildBoss is sent without arguments and takes
    // its numbers from the battle data.
    data.set("battleExInfo", makeMap({{"hpNow", 12000}, {"hp", 50000}, {"scoreC", 1.5}}));
    start(data);
    auto* bar = dynamic_cast<engine::LoadingBar*>(view_->uiNode("node_guild_boss_hp.bar_hp"));
    ASSERT_NE(bar, nullptr);
    engine::Node* label = view_->uiNode("node_guild_boss_hp.lab_percent");
    call("initGuildBoss", {});
    EXPECT_TRUE(view_->uiNode("node_guild_boss_hp")->isVisible());
    EXPECT_EQ(textOf(label), "12000/50000");
    // 12000 / 50000 = 0.24. Unlike the world boss panel, the label shows the two HP numbers and
    // leaves the percentage to the bar.
    EXPECT_NEAR(bar->getPercent(), 24, 1e-9);
    EXPECT_EQ(textOf(view_->uiNode("node_guild_boss_hp.lab_score_rate")), "1.5x");
    auto* name = dynamic_cast<engine::ImageView*>(view_->uiNode("node_guild_boss_hp.boss_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getPictureName(), "battle_yq/guild_boss_name_1.astc");
    EXPECT_EQ(view_->uiNode("node_guild_boss_hp.node_head")->getChildren().size(), 1u);

    // With a maximum of 0 the bar stands at 0, while the label still shows both numbers as they
    // came.
    call("setGuildBossHp", {Value(5), Value(0)});
    EXPECT_NEAR(bar->getPercent(), 0, 1e-9);
    EXPECT_EQ(textOf(label), "5/0");
    // One argument that is no number voids the whole call: the valid 10 is not taken over either,
    // and the label keeps "5/0".
    call("setGuildBossHp", {Value("x"), Value(10)});
    EXPECT_EQ(textOf(label), "5/0");
}

TEST_F(MainAreaTest, AGuildBossWithoutExtraInformationIsAtFullHpWithRateOne) {
    start();
    call("initGuildBoss", {});
    // Without the extra record, HP and maximum both default to 1, which gives a full bar, and the
    // score rate to 1.
    EXPECT_EQ(textOf(view_->uiNode("node_guild_boss_hp.lab_percent")), "1/1");
    EXPECT_EQ(textOf(view_->uiNode("node_guild_boss_hp.lab_score_rate")), "1x");
}

// --- Drops -------------------------------------------------------------------------------------

// A battle record with enemy waves of these sizes and the rewards.
Value withEnemies(std::initializer_list<int> waves, const Value& rewards) {
    Value data = makeTable();
    Value cards = makeTable();
    // Waves are keyed from 1, and unit ids start again at 1001 in each wave. Sizes {4, 2} give
    // 1001 to 1004 in wave 1 and 1001 to 1002 in wave 2, six enemies in all.
    int64_t wave = 1;
    for (int size : waves) {
        Value units = makeTable();
        for (int i = 1; i <= size; ++i)
            units.set(1000 + i, makeMap({{"cardId", 1}}));
        cards.set(wave++, units);
    }
    data.set("roleData2", makeMap({{"cards", cards}}));
    // With nil rewards the field is left out altogether and not stored as an empty value.
    if (!rewards.isNil()) data.set("rewardsData", rewards);
    return data;
}

// Counts equal entries so that two lists can be compared without regard to their order. A plain
// entry is its own key; a pair of "silver" and 166 becomes "silver 166".
std::map<std::string, int> countEntries(const Value& list) {
    std::map<std::string, int> counts;
    // Tables are indexed from 1, so the loop includes the length itself.
    for (size_t i = 1; i <= list.tablePtr()->length(); ++i) {
        const Value e = list.get(static_cast<int64_t>(i));
        ++counts[e.isTable() ? e.get(1).describe() + " " + e.get(2).describe() : e.describe()];
    }
    return counts;
}

TEST(MainAreaDrops, TheListHoldsOneEntryPerRewardAndSilverSharesUpToTheEnemies) {
    struct Case {
        const char* name;
        Value data;
        std::map<std::string, int> want;
    };
    // The amounts do not matter to the list: the reward "1" with amount 5 still makes a single
    // entry.
    const Value twoRewards = makeMap({{"969", 1}, {"1", 5}});
    // Silver is divided by the number of all enemies and cut to a whole number, and shares then
    // fill the places that rewards leave free. Six enemies with 1000 silver: 1000 / 6 = 166, and 6
    // - 2 = 4 shares. With fewer enemies than rewards both rewards stay and no share is added,
    // while with no enemies the list is empty. A reward whose key is no number is left out.
    const Case cases[] = {
        {"six enemies, two rewards and silver",
         withEnemies({4, 2}, makeMap({{"reward", twoRewards}, {"silver", 1000}})),
         {{"969", 1}, {"boxSpine", 1}, {"silver 166", 4}}},
        {"no silver",
         withEnemies({6}, makeMap({{"reward", twoRewards}})),
         {{"969", 1}, {"boxSpine", 1}}},
        {"more rewards than enemies",
         withEnemies({1}, makeMap({{"reward", twoRewards}, {"silver", 50}})),
         {{"969", 1}, {"boxSpine", 1}}},
        {"keys and silver that are no numbers",
         withEnemies({3},
                     makeMap({{"reward", makeMap({{"box", 1}, {"970", 1}})}, {"silver", "much"}})),
         {{"970", 1}}},
        {"no enemies", withEnemies({}, makeMap({{"reward", twoRewards}, {"silver", 10}})), {}},
        // The start reply's shape, as the launcher passes it on: silver is item 10001.
        {"the server's items and silver",
         withEnemies({3, 2}, makeMap({{"10001", 500}, {"101", 2}, {"969", 1}})),
         {{"969", 1}, {"boxSpine", 1}, {"silver 100", 3}}},
        {"the server's pairs",
         withEnemies({2}, makeList({makeList({10001, 300})})),
         {{"silver 150", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is a table even when it has no entries, so callers can ask for its length.
        const Value list = MainArea::makeDropData(c.data);
        ASSERT_TRUE(list.isTable());
        EXPECT_EQ(countEntries(list), c.want);
    }
}

TEST_F(MainAreaTest, EachEnemyDeathTakesOneDropAndItemsFlyToTheAwardCounter) {
    Value data = onStage(10086);
    // Three enemies make 301 / 3 = 100 per share after cutting. Two places go to the rewards,
    // leaving one share.
    data.set("rewardsData",
             makeMap({{"reward", makeMap({{"969", 1}, {"1", 1}})}, {"silver", 301}}));
    start(data);
    engine::Node* counter = view_->uiNode("panel_award.lab_award_count");
    // Starts from 2 and not from 0, so the later 3 shows that an arriving item adds to the number
    // already there.
    labeltool::setString(*counter, "2");
    const engine::Vec2 award{view_->uiNode("panel_award")->getPositionX(),
                             view_->uiNode("panel_award")->getPositionY()};
    const double left = view_->getSceneModel()->gate->getScreenPos(false);
    BattleSprite& unit = *sprite(1001);
    // Taken before the clock moves on, as the item's target is worked out from the place where it
    // dropped.
    const engine::Vec2 at = unit.getCurPos();
    // Three enemies: the item, the box and one share of 100.
    std::map<std::string, engine::Node*> shown;
    // One death more than there are entries: the fourth finds the list empty and must add nothing
    // to the layer.
    for (int death = 0; death < 4; ++death) {
        const size_t before = view_->effectLayer().getChildren().size();
        call("onDropShow", {key(1001)});
        if (death == 3) {
            EXPECT_EQ(view_->effectLayer().getChildren().size(), before);
            continue;
        }
        ASSERT_GT(view_->effectLayer().getChildren().size(), before);
        // The drop itself is the first node added; a silver share adds its amount label right
        // after it.
        engine::Node* node = view_->effectLayer().getChildren()[before].get();
        EXPECT_DOUBLE_EQ(node->getScale(), 0.8);
        EXPECT_TRUE(inScreenSprites(*node));
        // What is not an image view is taken for the box. Silver and item are both images and are
        // told apart by their picture.
        std::string kind = "box";
        if (auto* image = dynamic_cast<engine::ImageView*>(node))
            kind = image->getPictureName() == "res/img/icon/10001_coin.astc" ? "silver" : "item";
        shown[kind] = node;
        if (kind == "silver") {
            // The amount label of a share above 1.
            ASSERT_EQ(view_->effectLayer().getChildren().size(), before + 2);
            auto* amount =
                dynamic_cast<engine::Label*>(view_->effectLayer().getChildren()[before + 1].get());
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->getString(), "+100");
        }
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(area().dropData().tablePtr()->length(), 0u);
    // The item's position is read after it has left the layer, so a Ref has to keep it alive.
    Ref<engine::Node> item(shown["item"]);
    EXPECT_EQ(dynamic_cast<engine::ImageView*>(item.get())->getPictureName(),
              "res/img/969_coin.astc");
    // The two runs bracket the end of the flight at about 1.5 s: at 1.49 the item is still there
    // and the counter unchanged, at 1.52 it is gone and the counter has gone up.
    run(1.49);
    EXPECT_NE(item->getParent(), nullptr);
    EXPECT_EQ(textOf(counter), "2");
    run(0.03);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(textOf(counter), "3");
    // The drop's own x cancels out: the target is award.x + left, the award panel's place moved by
    // the scene's left screen edge. With left 300 and the panel at 500, the item ends at 800
    // wherever it dropped.
    EXPECT_NEAR(item->getPositionX(), at.x + award.x - (at.x - left), 1e-6);
    EXPECT_NEAR(item->getPositionY(), award.y, 1e-6);
    // The clock is now at 1.69 s and after the next run at 1.72, so box and silver, which do not
    // fly to the counter, leave at about 1.7 s.
    run(0.17);
    for (const char* kind : {"box", "silver"})
        EXPECT_NE(shown[kind]->getParent(), nullptr) << kind;
    run(0.03);
    for (const char* kind : {"box", "silver"})
        EXPECT_EQ(shown[kind]->getParent(), nullptr) << kind;
    // Gives the amount label time to end as well; nothing of the three drops may remain on the
    // layer.
    run(0.5);
    EXPECT_TRUE(view_->effectLayer().getChildren().empty());
}

TEST_F(MainAreaTest, ASilverShareOfOneShowsNoAmountAndAnUnmadeDropIsUsedUp) {
    Value data = onStage(10086);
    // One reward for three enemies leaves two places, and 3 / 3 gives shares of exactly 1, the
    // largest amount that is shown without a label.
    data.set("rewardsData", makeMap({{"reward", makeMap({{"424242", 1}})}, {"silver", 3}}));
    start(data);
    const Value before = MainArea::makeDropData(view_->data());
    EXPECT_EQ(countEntries(before), (std::map<std::string, int>{{"boxSpine", 1}, {"silver 1", 2}}));
    for (int i = 0; i < 3; ++i)
        call("onDropShow", {key(1001)});
    EXPECT_EQ(area().dropData().tablePtr()->length(), 0u);
    // The layer holds whatever the three drops made, and no child may be an amount label.
    for (const Ref<engine::Node>& n : view_->effectLayer().getChildren())
        EXPECT_EQ(dynamic_cast<engine::Label*>(n.get()), nullptr);
}

TEST_F(MainAreaTest, TheCoinTrialsHitSparkleRisesAndFallsAndIsRemoved) {
    start(40101);
    call("onBeHitShowDrop", {key(1001)});
    ASSERT_EQ(view_->effectLayer().getChildren().size(), 1u);
    // Kept by a Ref so that its parent and its blackboard entry can be checked after the removal.
    Ref<engine::Node> sparkle(view_->effectLayer().getChildren().front());
    const engine::Vec2 at = sprite(1001)->getCurPos();
    EXPECT_DOUBLE_EQ(sparkle->getPositionX(), at.x);
    // The top of the arc is 20 above the unit at about 0.2 s; by 0.72 s in total the sparkle has
    // fallen and been removed.
    run(0.2);
    EXPECT_NEAR(sparkle->getPositionY(), at.y + 20, 1);
    run(0.52);
    EXPECT_EQ(sparkle->getParent(), nullptr);
    EXPECT_FALSE(inScreenSprites(*sparkle));
}

// --- One-shot effects and after-images ---------------------------------------------------------

TEST_F(MainAreaTest, AOneShotEffectPlaysOnTheBodyAndGoesBackToItsPool) {
    start();
    BattleSprite& unit = *sprite(1001);
    // The spine pool is keyed by the full path, while the messages give the short name without
    // folder prefix and extension.
    const std::string path = "res/spine/effect/fx_hit_spark.skel";
    struct Case {
        const char* name;
        Value effect;
        int z;
        double scaleX;
        double scaleY;
        int point;
        engine::Vec2 off;
    };
    // A plain name gets the defaults: z order 99, scale 1, body point 2 and no offset. In the
    // table a zOrder of 0 turns into -10, which puts the effect behind, and flipX negates the x
    // scale alone, so 1.5 becomes -1.5 across and stays 1.5 upwards.
    const Case cases[] = {
        {"a plain name", Value("effect/fx_hit_spark"), 99, 1, 1, 2, {0, 0}},
        {"behind, flipped, at the feet",
         makeMap({{"res", "effect/fx_hit_spark"},
                  {"zOrder", 0},
                  {"flipX", true},
                  {"scale", 1.5},
                  {"pos", 3},
                  {"offx", 4},
                  {"offy", 6}}),
         -10,
         -1.5,
         1.5,
         3,
         {4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A snapshot from before the call: the new node is the one not in it, wherever its z order
        // has put it among the children.
        const std::vector<Ref<engine::Node>> before = unit.sprNode().getChildren();
        call("onBuffPlayOnceEffect", {key(1001), c.effect});
        ASSERT_EQ(unit.sprNode().getChildren().size(), before.size() + 1);
        Ref<engine::Node> node;
        for (const Ref<engine::Node>& n : unit.sprNode().getChildren())
            if (std::find(before.begin(), before.end(), n) == before.end()) node = n;
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getLocalZOrder(), c.z);
        EXPECT_DOUBLE_EQ(node->getScaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(node->getScaleY(), c.scaleY);
        const engine::Vec2 body = unit.originBodyPoint(c.point);
        EXPECT_DOUBLE_EQ(node->getPositionX(), body.x + c.off.x);
        EXPECT_DOUBLE_EQ(node->getPositionY(), body.y + c.off.y);
        // Read after the effect has started, because the second case may take the skeleton that
        // the first one gave back. Counting earlier would miss that and expect one too many.
        const size_t idle = view_->pools().idleSpines(path);
        run(2);
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(view_->pools().idleSpines(path), idle + 1);
    }
    // Nothing for no effect, a missing skeleton or a name that leaves the package.
    const size_t before = unit.sprNode().getChildren().size();
    // The last value is a table with a scale but no skeleton name, so it counts as no effect too.
    for (const Value& e :
         {Value(), Value(""), Value("no_such_effect"), Value("../x"), makeMap({{"scale", 2}})})
        call("onBuffPlayOnceEffect", {key(1001), e});
    EXPECT_EQ(unit.sprNode().getChildren().size(), before);
}

TEST_F(MainAreaTest, AnAfterImageStandsBehindTheUnitFacingItsWayForATenthOfASecond) {
    start();
    BattleSprite& unit = *sprite(1001);
    const size_t before = view_->gameLayer().getChildren().size();
    call("onShowShadow", {key(1001), makeMap({{"res", "effect/fx_hit_spark"}, {"scale", 0.5}})});
    ASSERT_EQ(view_->gameLayer().getChildren().size(), before + 1);
    Ref<engine::Node> shadow;
    // The layer's other children are taken to be unit sprites, so the child that is not one is the
    // after-image.
    for (const Ref<engine::Node>& n : view_->gameLayer().getChildren())
        if (!dynamic_cast<BattleSprite*>(n.get())) shadow = n;
    ASSERT_TRUE(shadow);
    EXPECT_DOUBLE_EQ(shadow->getPositionX(), unit.getCurPos().x);
    // One less than the negated y, cut to a whole number: at y = 200 the order is -201, just below
    // -200.
    EXPECT_EQ(shadow->getLocalZOrder(), static_cast<int>(-unit.getCurPos().y - 1));
    // The unit's facing enters as a sign: a unit facing -1 gets an x scale of -0.5, while the y
    // scale stays positive.
    EXPECT_DOUBLE_EQ(shadow->getScaleX(), 0.5 * static_cast<double>(unit.faceTo()));
    EXPECT_DOUBLE_EQ(shadow->getScaleY(), 0.5);
    run(0.12);
    EXPECT_EQ(shadow->getParent(), nullptr);
}

// --- The sample battle ------------------------------------------------------------------------

TEST_F(MainAreaTest, TheSampleStageDropsOnePerEnemyDeathAndDrawsAsBattleSimDoes) {
    struct Case {
        const char* name;
        bool onlyItems;
    };
    for (const Case& c : {Case{"the sample rewards", false}, Case{"items only", true}}) {
        SCOPED_TRACE(c.name);
        Value data = record("story_3_waves.json");
        // Must be the seed asked of battleSimLine below, or result, ticks and draws would belong
        // to another battle.
        data.set("randSeed", 1);
        if (c.onlyItems) data.get("rewardsData").set("silver", Value());
        // Worked out from the record before the battle runs, so the remaining length can be
        // checked against a number that the view did not supply.
        const int64_t entries = MainArea::makeDropData(data).tablePtr()->length();
        BattleView& view = open(data);
        auto& area = dynamic_cast<MainArea&>(*view.module("mainarea"));
        std::map<std::string, int64_t> calls;
        // The hook refers to the local map, so it is taken off again before the map goes out of
        // scope at the end of the pass.
        area.onNotify = [&](std::string_view method, Args) { ++calls[std::string(method)]; };
        ASSERT_TRUE(runToEnd(view));
        const battle::Scene& scene = *view.getSceneModel();
        // Every enemy death took one entry, until there were none.
        EXPECT_GT(calls["onDropShow"], 2);
        ASSERT_TRUE(area.dropData().isTable());
        // Deaths beyond the last entry take nothing, hence the floor: 5 entries and 7 deaths leave
        // 0, not -2.
        EXPECT_EQ(static_cast<int64_t>(area.dropData().tablePtr()->length()),
                  std::max<int64_t>(0, entries - calls["onDropShow"]));
        if (c.onlyItems) {
            EXPECT_EQ(area.dropData().tablePtr()->length(), 0u);
        }
        EXPECT_GT(calls["onShowHeadNumber"], 0);
        EXPECT_GT(calls["setBattleTime"], 0);
        EXPECT_GT(calls["setRoundNumber"], 0);
        // Both passes are held to the same recorded line although their rewards differ. The drops
        // and the drawing may therefore neither change the outcome nor take a number from the
        // battle's random source.
        const Value expected = test::battleSimLine("story_3_waves", 1);
        EXPECT_EQ(Value(scene.gate->result), expected.get("result"));
        EXPECT_EQ(Value(scene.ticksRun()), expected.get("ticks"));
        EXPECT_EQ(Value(static_cast<int64_t>(scene.myrandom.draws())), expected.get("draws"));
        area.onNotify = nullptr;
        view.onClose();
    }
}

TEST_F(MainAreaTest, ACritHeadNumberWithItsTextImageMatchesItsGoldenTree) {
    start();
    call("onShowHeadNumber",
         {key(1001), Value(1234), Value("damage"), makeMap({{"dmgType", 2}, {"isCrit", true}})});
    ASSERT_EQ(numbers().size(), 1u);
    engine::Node* node = numbers().back();
    // The tree without the unit's place, which the battle decides.
    node->setPosition(0, 0);
    // The added newline matches a golden file that ends in one; the comparison is exact, byte for
    // byte.
    const std::string actual = jsonEncode(engine::inspectTree(*node), JsonStyle::Pretty) + "\n";
    const std::string golden = std::string(GAME_FIXTURES_DIR) + "/ui_battle/head_number_crit.json";
    // If the file cannot be opened, the expected text stays empty, so the case fails and writes
    // out the actual tree.
    std::ifstream in(golden);
    std::ostringstream expected;
    expected << in.rdbuf();
    if (actual != expected.str()) {
        // On a difference the view's tree is saved in the case folder, where it can be compared
        // with the golden file.
        const auto out = test::caseFolder("views") / "head_number_crit.json";
        std::ofstream(out) << actual;
        ADD_FAILURE() << "the tree differs from " << golden << "; the view's is in " << out;
    }
}

}  // namespace
