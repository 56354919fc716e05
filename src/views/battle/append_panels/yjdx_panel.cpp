/*
 * Converts map positions into a share of the race course, 0 at the start and 1 at the goal, and
 * uses that share for the player's head, the bar's fill and the enemy marks, so that the three
 * agree. Calls come in by method name through notify, which hands them to the matching methods.
 * onCreate has to run first: it measures the bar, the head's height and the resting places of the
 * count-down numbers, and the later calls compute from these.
 */
#include "views/battle/append_panels/yjdx_panel.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "battle/battle_config.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/head_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/func.h"
#include "utils_ui/ui/labeltool.h"
#include "views/battle/module/main_area.h"
#include "views/battle/view.h"

namespace act = engine::actions;

namespace yjdx {

namespace {

constexpr double kMarkAbsentX = 1000;

// The mark template of a hero's animation code in the table `yjdx_mark`, or "".
std::string markTemplateOf(const Value& cardAni) {
    if (!cardAni.isString()) return {};
    std::string found;
    if (const Table* rows = tsv::data("yjdx_mark").tablePtr())
        rows->forEach([&](const Value&, const Value& row) {
            // The walk goes on after a match, so the test for an empty result is what makes the
            // first matching row win. Rows whose mark is not text are passed over.
            if (found.empty() && row.get("cardAni") == cardAni && row.get("mark").isString())
                found = std::string(row.get("mark").asString());
        });
    return found;
}

}  // namespace

double Course::fraction(double x) const {
    const double length = endX - startX;
    // Written as a negated comparison so that a length that is not a number is caught too.
    // Infinite or undefined x also ends here, because the clamp would let an undefined value
    // through.
    if (!(length > 0) || !std::isfinite(x)) return 0;
    // On a course from 200 to 6000, x 3100 gives 2900 / 5800 = 0.5, x 100 gives 0 and x 7000 gives
    // 1.
    return std::clamp((x - startX) / length, 0.0, 1.0);
}

Course raceCourse() {
    Course c;
    c.startX = game::SAIPAO_SETTINGS.startOffPosTb[0].x;
    c.endX = game::SAIPAO_SETTINGS.targetPos.x;
    return c;
}

std::vector<Mark> marksOf(const Value& round1Monsters) {
    std::vector<Mark> out;
    const Value entries = checkTable2Data(round1Monsters).data;
    // The pointer refers to the table held by entries, so entries has to outlive the loop.
    const Table* list = entries.tablePtr();
    if (!list) return out;
    for (size_t i = 1; i <= list->length(); ++i) {
        const Value entry = list->get(static_cast<int64_t>(i));
        if (!entry.isTable()) continue;
        // The entry's first field is the card id, whose config row gives the animation code that
        // the mark table is searched for.
        const std::string mark =
            markTemplateOf(battle::config::cardRow(entry.get(int64_t{1})).get("cardAni"));
        if (mark.empty()) continue;
        const Value x = entry.get(int64_t{6});
        out.push_back(
            {mark, x.isNumber() && std::isfinite(x.asNumber()) ? x.asNumber() : kMarkAbsentX});
    }
    return out;
}

}  // namespace yjdx

namespace {

// Registers the panel under its view name during static initialization, so it can be opened by
// that name.
const mvc::ViewRegistration<YjdxPanel> kRegistration{YjdxPanel::kViewName};

constexpr std::string_view kTag = "[YjdxPanel]";
// Each picture is on screen for 0.3 + 0.6 + 0.2 = 1.1 s. The numbers start one second apart, so
// one is still fading for 0.1 s while the next begins to drop.
constexpr double kDrop = 0.3;
constexpr double kStay = 0.6;
constexpr double kFade = 0.2;
constexpr double kStartScale = 3;
// The numbers begin at 0, 1 and 2 s, which puts the start picture on the next beat.
constexpr double kStartAt = 3;
constexpr double kLevelBadgeScale = 0.01;

}  // namespace

// An empty optional means the method is not known here, while a nil Value means it was handled.
// onBattleEnd therefore has its own branch although it does nothing.
std::optional<Value> YjdxPanel::notify(std::string_view method, Args args) {
    const Value& a0 = battleview::argAt(args, 0);
    if (method == "onPlayStartAni") {
        onPlayStartAni();
    } else if (method == "setBattleTime") {
        setBattleTime(a0);
    } else if (method == "resetBarAndHeadPos") {
        resetBarAndHeadPos(a0);
    } else if (method == "onBattleEnd") {
        // The end sequence hides the panel.
    } else {
        return std::nullopt;
    }
    return Value();
}

void YjdxPanel::bindNodes() {
    bar_ = bind<engine::LoadingBar>("bar");
    nodeBar_ = bind<engine::Node>("node_bar");
    imgPlayer_ = bind<engine::Node>("img_player");
    imgNpc_ = bind<engine::Node>("img_npc");
    startTip_ = bind<engine::Node>("node_start_tip");
    img3_ = bind<engine::Node>("node_start_tip.img_3");
    img2_ = bind<engine::Node>("node_start_tip.img_2");
    img1_ = bind<engine::Node>("node_start_tip.img_1");
    imgStart_ = bind<engine::Node>("node_start_tip.img_start");
    labTime_ = bind<engine::Text>("lab_time");
}

void YjdxPanel::onCreate(Args args) {
    const Value& first = battleview::argAt(args, 0);
    Value sceneId = battleview::argAt(args, 1);
    // A live battle view overrides the stage id from the second argument; with any other object
    // that argument stays in use.
    if (first.isObject()) {
        battleView_ = WeakRef<ViewBase>(first.asObjectOf<ViewBase>());
        if (auto* view = dynamic_cast<battleview::BattleView*>(battleView_.get()))
            sceneId = view->sceneID();
    }
    // Needed before addMarks, which places each mark by its share of this course.
    course_ = yjdx::raceCourse();

    // The pictures stay hidden until their own actions show them; the parent node is left as it
    // is.
    for (const Ref<engine::Node>& child : startTip_->getChildren())
        child->setVisible(false);
    // The drop changes the positions, so the layout's are kept for each run to start from.
    numberPos_ = {img3_->getPosition(), img2_->getPosition(), img1_->getPosition()};

    bar_->setPercent(0);
    barWidth_ = bar_->getContentSize().width;
    // Takes the bar's position as its middle: at 500 with a width of 400 the left end is 300.
    startPosX_ = bar_->getPositionX() - barWidth_ / 2;
    playerPosY_ = imgPlayer_->getPositionY();
    imgNpc_->setVisible(false);
    imgPlayer_->setPosition(startPosX_, playerPosY_);
    addHead();
    addMarks(sceneId);
}

void YjdxPanel::addHead() {
    uieasy::PlayerHeadParams params;
    params.hideVip = true;
    params.levelScale = kLevelBadgeScale;
    Ref<engine::Widget> head = uieasy::createPlayerHead(uieasy::hostPlayer(), params);
    // The panel works without a head; the bar and the empty holder still move.
    if (!head) {
        logf(LogLevel::Debug, kTag, "no player head");
        return;
    }
    head->setScale(kHeadScale);
    head->setAnchorPoint({0.5, 0.5});
    const engine::Size box = imgPlayer_->getContentSize();
    head->setPosition(box.width / 2, box.height / 2 + kHeadOffsetY);
    imgPlayer_->addChild(head);
}

void YjdxPanel::addMarks(const Value& sceneId) {
    const Value row = tsv::commonRow("instance", sceneId);
    for (const yjdx::Mark& mark : yjdx::marksOf(row.get("round1Monsters"))) {
        engine::Node* pattern = getResourceNode(mark.templateName);
        if (!pattern) continue;
        Ref<engine::Node> copy = pattern->clone();
        copy->setVisible(true);
        // With the left end at 300 and a width of 400, a mark halfway along the course stands at
        // 500.
        copy->setPosition(startPosX_ + barWidth_ * course_.fraction(mark.x), kMarkY);
        nodeBar_->addChild(copy);
    }
}

void YjdxPanel::onPlayStartAni() {
    engine::Node* numbers[] = {img3_, img2_, img1_};
    for (size_t i = 0; i < 3; ++i)
        dropNumber(*numbers[i], numberPos_[i], static_cast<double>(i));

    // Stopping the old actions lets a repeated call start afresh. The scale is set back because a
    // finished run leaves it at 1, and the opacity is restored below because the fade leaves it at
    // 0.
    imgStart_->stopAllActions();
    imgStart_->setScale(kStartScale);
    imgStart_->runAction(act::sequence({act::delay(kStartAt), act::call([n = imgStart_] {
                                            n->setOpacity(255);
                                            n->setVisible(true);
                                        }),
                                        act::scaleTo(kDrop, 1), act::delay(kStay),
                                        act::fadeOut(kFade), act::hide()}));
}

void YjdxPanel::dropNumber(engine::Node& image, engine::Vec2 from, double delay) {
    image.stopAllActions();
    // The position is set inside the sequence, after the delay, so the picture jumps to its start
    // only when its turn comes. Moving by minus the start height lands it at y 0: from y 120 it
    // moves by -120.
    image.runAction(act::sequence({act::delay(delay), act::call([n = &image, from] {
                                       n->setPosition(from);
                                       n->setOpacity(255);
                                       n->setVisible(true);
                                   }),
                                   act::moveBy(kDrop, {0, -from.y}), act::delay(kStay),
                                   act::fadeOut(kFade), act::hide()}));
}

void YjdxPanel::setBattleTime(const Value& ms) {
    const std::optional<std::string> clock = battleview::battleClock(ms);
    // A bad value leaves the last shown time standing.
    if (!clock) {
        logf(LogLevel::Debug, kTag, "setBattleTime: {} is no number", ms.describe());
        return;
    }
    labTime_->setString(*clock);
    labelEffect::outline(*labTime_, uieasy::parts::color4(ui::OUTLINE_COLOR[7]), kTimeOutline);
}

// On a course from 200 to 6000, x 1650 gives 0.25: the bar fills to 25 percent and the head stands
// a quarter of the way along. No furthest point is remembered, so a smaller x moves both back.
// Anything but a number counts as x 0.
void YjdxPanel::resetBarAndHeadPos(const Value& x) {
    const double f = course_.fraction(x.isNumber() ? x.asNumber() : 0);
    imgPlayer_->setPosition(startPosX_ + barWidth_ * f, playerPosY_);
    bar_->setPercent(f * 100);
}
