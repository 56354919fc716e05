/*
 * Shows the outcome of a series as a timed sequence over values fixed at creation. seriesValues
 * gathers them from the battle result, the data from before the match, the reply and the player's
 * record, and the show methods read nothing but that copy. runTimeline calls runStep with the step
 * names of seriesSteps, and each name reveals one part or, at the end, sets closable_. Until then
 * close ignores taps; afterwards it removes the panel and runs the callback once.
 */
#include "views/battle/end_panels/dfyw_end_before.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/peak_arena.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/director.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/widget.h"
#include "models/game_model.h"
#include "models/modules.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/dfyw_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "views/battle/end_panels/end_flow.h"
#include "views/battle/end_panels/panel_nodes.h"
#include "views/battle/module/battle_module.h"

namespace dfywend {

namespace {

// The fallback of 0 covers a table that is absent, a missing key and a value of another kind, so
// the callers need no checks of their own.
double numberOf(const Value& table, std::string_view key) {
    const Value v = table.isTable() ? table.get(key) : Value();
    return v.isNumber() ? v.toNumber(0) : 0;
}

int64_t wholeOf(const Value& table, std::string_view key) {
    // The cast drops the fraction: 3.7 becomes 3.
    return static_cast<int64_t>(numberOf(table, key));
}

}  // namespace

SeriesValues seriesValues(const Value& resultData, const Value& preData, const Value& replyData,
                          const Value& peakStar, const Value& pointsAfter) {
    SeriesValues v;
    const Value isWin = resultData.isTable() ? resultData.get("isWin") : Value();
    v.conceded = resultData.isTable() && resultData.get("admitDefeat").truthy();
    // A concession outranks whatever the result says. Otherwise a boolean isWin decides, and the
    // text in result is consulted when isWin is not a boolean.
    v.win = !v.conceded &&
            (isWin.isBool() ? isWin.truthy()
                            : resultData.isTable() && resultData.get("result") == Value("win"));
    // preData holds the score from before this round, and the round is added here: 1 to 0 and a
    // win give 2 to 0. Passing a score that already counts the round would count it twice.
    const battleview::SeriesScore series = battleview::seriesAfter(preData, v.win);
    v.wins = series.own;
    v.losses = series.enemy;
    v.streak = wholeOf(preData, "continueWinTimes");
    v.topStar = config::peakTopStar(peakStar);
    // The clamp keeps the star inside the star table's range: with a top star of 10, 12 becomes 10
    // and -1 becomes 0. It has to come after topStar is set.
    v.starBefore = std::clamp<int64_t>(wholeOf(preData, "star"), 0, v.topStar);
    // The new star is worked out from the star table, the outcome and the streak; it is not read
    // from the reply.
    v.starAfter = config::peakStarAfterMatch(
        peakStar, v.starBefore, v.win ? config::MatchResult::Won : config::MatchResult::Lost,
        v.streak);
    // Ranks are stored from 0 and shown from 1, so a stored 4 is shown as 5. Both ranks get the
    // same shift, which leaves their difference unchanged.
    v.rankBefore = wholeOf(preData, "rank") + 1;
    v.rankAfter = wholeOf(replyData, "rank") + 1;
    v.scoreBefore = numberOf(preData, "score");
    v.scoreAfter = numberOf(replyData, "score");
    v.pointsBefore = numberOf(preData, "finalScore");
    v.pointsAfter = pointsAfter.isNumber() ? pointsAfter.toNumber(0) : 0;
    v.roundRobin = preData.isTable() && preData.get("isXunHuanSai").truthy();
    return v;
}

Details detailsOf(const SeriesValues& v) {
    if (v.roundRobin) return Details::Points;
    // The star from before the match decides, not the new one. With a top star of 10, a player who
    // climbs from 9 to 10 still gets the star part; one who started at 10 gets the score part.
    // Round-robin matches are settled above, whatever the star.
    return v.starBefore < v.topStar ? Details::Star : Details::Score;
}

std::string seriesLine(const SeriesValues& v) {
    if (v.conceded) return langtool::getStr("dfyw_renshu");
    return langtool::formatStr("dfyw_zhanji", v.wins, v.losses);
}

std::vector<endpanel::Step> seriesSteps() {
    // Each delay counts from the step before it: 0, 2, 1 and 1.5 put the steps at 0, 2, 3 and 4.5
    // seconds. Changing one delay moves all the steps after it. The names must match those tested
    // in runStep.
    return {{"outcome", 0}, {"rank", 2}, {"details", 1}, {"closable", 1.5}};
}

}  // namespace dfywend

namespace {

const mvc::ViewRegistration<DFYWBeforeEndPanel> kRegistration{DFYWBeforeEndPanel::kViewName};

constexpr std::string_view kTag = "[DFYWBeforeEndPanel]";
constexpr std::string_view kWinAni = "pvp_peak_win";
constexpr std::string_view kLoseAni = "pvp_peak_lose";
constexpr std::string_view kGlowAni = "pvp_peak_guang";

Ref<engine::SkeletonAnimation> instanceSpine(std::string_view name) {
    uieasy::SpineParams params;
    params.loop = false;
    // The name fills both places of the path pattern. The result can be empty, so the callers test
    // it before use.
    return uieasy::createCommonSpine(formatText(ui::SPINE_INSTANCE_PATH, name, name), params);
}

Value pointsNow() {
    // Without a live game model the result is nil, which seriesValues turns into 0 points.
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->modules().record(ModulesRecord::peakArenaModule).get("finalScore");
}

}  // namespace

void DFYWBeforeEndPanel::bindNodes() {
    bgColor_ = bind<engine::Node>("bg_color");
    nodeAni_ = bind<engine::Node>("node_ani");
    panelRank_ = bind<engine::Node>("panel_rank");
    panelStar_ = bind<engine::Node>("panel_star_di");
    panelScore_ = bind<engine::Node>("panel_score_di");
}

void DFYWBeforeEndPanel::onCreate(Args args) {
    const Value& reply = battleview::argAt(args, 2);
    // An empty table stands in for a missing reply or one without data, so the new rank and score
    // fall back to their defaults.
    const Value replyData =
        reply.isTable() && reply.get("data").isTable() ? reply.get("data") : Value(makeTable());
    values_ = dfywend::seriesValues(battleview::argAt(args, 0), battleview::argAt(args, 1),
                                    replyData, tsv::common("pvp_peak_star"), pointsNow());
    done_ = battleview::argAt(args, 3);
    if (developerAids())
        logInfo(kTag,
                formatText(" rank:%s  newRank:%s, score:%s, newScore:%s, finalScore:%s, "
                           "newFinalScore:%s",
                           values_.rankBefore, values_.rankAfter, numberToText(values_.scoreBefore),
                           numberToText(values_.scoreAfter), numberToText(values_.pointsBefore),
                           numberToText(values_.pointsAfter)));
    addSwallowTouchLayer(SwallowTap::ignore());
    if (auto* bg = dynamic_cast<engine::Widget*>(bgColor_)) {
        bg->setTouchEnabled(true);
        // The tap is connected from the start, but close does nothing until the last step has set
        // closable_.
        widgetex::onClick(*bg, [this](const widgetex::ClickPayload&) { close(); });
    }
    endpanel::runTimeline(*this, dfywend::seriesSteps(),
                          [this](std::string_view name) { runStep(name); });
}

void DFYWBeforeEndPanel::runStep(std::string_view name) {
    if (name == "outcome") return showOutcome();
    if (name == "rank") return showRank();
    if (name == "details") return showDetails();
    // This also ends isOpening, which reports the opposite of closable_. A name that matches no
    // step is ignored.
    if (name == "closable") closable_ = true;
}

void DFYWBeforeEndPanel::showOutcome() {
    // The later parts are hidden first, even if there is no node for the figure; their own steps
    // make them visible again.
    for (engine::Node* part : {panelRank_, panelStar_, panelScore_})
        if (part) part->setVisible(false);
    if (!nodeAni_) return;
    if (Ref<engine::SkeletonAnimation> figure = instanceSpine(values_.win ? kWinAni : kLoseAni)) {
        // The name is how showRank finds the figure again to remove it two seconds later.
        figure->setName("outcomeAni");
        figure->setScale(kOutcomeScale);
        nodeAni_->addChild(figure);
        spinetool::play(figure.get(), "stand");
    }
}

void DFYWBeforeEndPanel::showRank() {
    if (nodeAni_)
        if (engine::Node* figure = nodeAni_->getChildByName("outcomeAni"))
            figure->removeFromParent();
    if (!panelRank_) return;
    panelRank_->setVisible(true);
    uieasy::showDFYWStarChangeAni(panelRank_, values_.starBefore, values_.starAfter,
                                  values_.rankBefore, values_.rankAfter);
    if (Ref<engine::SkeletonAnimation> glow = instanceSpine(kGlowAni)) {
        glow->setName("glowAni");
        glow->setScale(kGlowScale);
        if (engine::Node* content = panelRank_->getChildByName("node_ani_rank"))
            glow->setPosition(content->getPosition());
        // The order of -1 puts the glow below the panel's children of order 0, so it does not
        // cover the rank.
        panelRank_->addChild(glow, -1);
        // instanceSpine creates its figures without looping, so the loop is asked for here.
        spinetool::playActions(*glow, {"stand", "stand2"}, spinetool::Loop::Yes);
    }
}

void DFYWBeforeEndPanel::showDetails() {
    const dfywend::Details details = dfywend::detailsOf(values_);
    if (details == dfywend::Details::Star) return showStarPart();
    showScorePart(details);
}

void DFYWBeforeEndPanel::showStarPart() {
    if (!panelStar_) return;
    panelStar_->setVisible(true);
    endpanel::setText(panelStar_, "lab_zhanji", dfywend::seriesLine(values_));
    endpanel::setText(
        panelStar_, "lab_liansheng",
        langtool::formatStr("dfyw_lianshengcishu", values_.conceded ? 0 : values_.streak));
}

void DFYWBeforeEndPanel::showScorePart(dfywend::Details details) {
    if (!panelScore_) return;
    panelScore_->setVisible(true);
    endpanel::setText(panelScore_, "lab_zhanji", dfywend::seriesLine(values_));
    const bool points = details == dfywend::Details::Points;
    // One pair of numbers feeds both the label and the change, so the two cannot mix points with
    // score.
    const double after = points ? values_.pointsAfter : values_.scoreAfter;
    const double before = points ? values_.pointsBefore : values_.scoreBefore;
    endpanel::setText(
        panelScore_, "lab_score",
        langtool::formatStr(points ? "dfyw_points" : "dfyw_jifen", numberToText(after)));
    // The change is new minus old: from 1200 to 1185 gives -15.
    endpanel::showChange(panelScore_, "img_score_change", "lab_score_change", after - before,
                         endpanel::ChangeText::Signed);
    endpanel::setText(panelScore_, "lab_rank",
                      langtool::formatStr("dfyw_mingci", values_.rankAfter));
    // With points no rank change is worked out: 0 is passed on and the row is not laid out again.
    if (points) {
        endpanel::showChange(panelScore_, "img_rank_change", "lab_rank_change", 0);
        return;
    }
    // A smaller rank number is a better place: its fall is shown with the up arrow.
    const auto rise = static_cast<double>(values_.rankBefore - values_.rankAfter);
    endpanel::showChange(panelScore_, "img_rank_change", "lab_rank_change", rise);
    // The three nodes are lined up when the rank has moved: from 8 to 5 gives a rise of 3, from 5
    // to 8 gives -3.
    if (rise != 0)
        endpanel::inOneLine(panelScore_, {"lab_rank", "img_rank_change", "lab_rank_change"},
                            kRankGap);
}

void DFYWBeforeEndPanel::close() {
    if (!closable_ || closed_) return;
    closed_ = true;
    // Removing the panel may drop the last reference to it, so this one keeps it alive until the
    // method returns.
    Ref<engine::Node> keep(this);
    const Value done = done_;
    removeFromParent();
    // The callback runs after the removal, so whatever it opens does not find this panel still on
    // screen.
    if (done.isFunction()) done.call({});
}
