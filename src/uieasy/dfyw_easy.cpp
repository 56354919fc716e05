/*
 * Draws a rank panel for a peak arena star and animates it to another star or rank. A star is
 * first turned into a tier and a number of lit stars through the config table; the tier then picks
 * figure and title, and either the stars or the rank number fill the rest. A change of tier is a
 * chain of delays and figure completions, where each step holds the panel weakly and starts the
 * next. Progress lives in the nodes themselves: actions carry tags, so a redraw can stop the one
 * it replaces.
 */
#include "uieasy/dfyw_easy.h"

#include <array>
#include <memory>
#include <vector>

#include "base/format.h"
#include "config/peak_arena.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/node.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"

namespace uieasy {

namespace {

namespace act = engine::actions;

constexpr std::string_view kModule = "dfyw_easy";
constexpr std::string_view kTitle = "pvp_yq/dfpvp/text_df_%s.astc";
constexpr std::string_view kFigureName = "tierAni";
// Both the number of star nodes and the full row: a climb fills up to this count before the tier
// changes, a drop starts the new tier from it.
constexpr int64_t kStars = 3;
constexpr int64_t kBoards = 3;
// Action tags: the panel's delays, a star's show or hide, the rank number's count.
constexpr int kPanelTag = 0x0df1;
// Star actions run on the star images, the count on the rank label and the delays on the panel,
// each with its own tag, so one kind can be stopped without the others.
constexpr int kStarTag = 0x0df2;
constexpr int kCountTag = 0x0df3;
constexpr double kStarStep = 0.3;
constexpr double kStarScaleTime = 0.25;
constexpr double kStarBigScale = 2;
// Wait per moving star before the old tier figure starts to leave. It is shorter than kStarStep,
// so the figure's animation overlaps the last star moves: one star waits 0.2 s but needs 0.3 +
// 0.25 s to finish.
constexpr double kTierStarStep = 0.2;
constexpr double kTierPause = 0.1;
constexpr double kCountWait = 0.5;
constexpr double kCountStep = 0.04;
// Tier figures by level, 0 (the top tier) to 5 (bronze).
constexpr std::array<std::string_view, 6> kTierAni = {
    "pvp_peak_wangzhe",  "pvp_peak_zuanshi", "pvp_peak_bojin",
    "pvp_peak_huangjin", "pvp_peak_baiyin",  "pvp_peak_qingtong",
};

Value peakStar() {
    return tsv::common("pvp_peak_star");
}

// Splits a star into its tier and the number of stars lit within that tier, the two values the
// drawing below works with.
config::PeakStarShown shownOf(int64_t star) {
    return config::peakStarShown(peakStar(), star);
}

// Passes a null panel through as null, so lookups can be nested, as in child(child(panel, a), b),
// with one check at the end.
engine::Node* child(engine::Node* panel, std::string_view name) {
    return panel ? panel->getChildByName(name) : nullptr;
}

void setVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Star numbers are 1-based: i = 2 looks up "star2_ok".
engine::Node* starImage(engine::Node* starNode, int64_t i) {
    return starNode ? starNode->getChildByName(formatText("star%s_ok", i)) : nullptr;
}

// The tier figure of the level in the holder, replacing what was there, looping "stand".
void putTierAni(engine::Node* holder, int64_t level) {
    // The holder is emptied before the new figure is made, so when no figure can be created it
    // stays empty rather than showing the old tier.
    if (!holder) return;
    holder->removeAllChildren();
    SpineParams params;
    params.anim = "stand";
    params.loop = true;
    const std::string name = dfywTierAni(level);
    if (Ref<engine::SkeletonAnimation> figure =
            createCommonSpine(formatText(ui::SPINE_INSTANCE_PATH, name, name), params)) {
        // playThen finds the figure under this name; without it the animations would be skipped
        // and their callbacks would run at once.
        figure->setName(std::string(kFigureName));
        holder->addChild(figure);
    }
}

// Loads the picture even when the title is to stay hidden, so a later setVisible on "img_rank" is
// enough to reveal the right tier.
void putTitle(engine::Node* panel, int64_t level, bool visible) {
    if (auto* title = dynamic_cast<engine::ImageView*>(child(panel, "img_rank"))) {
        title->loadTexture(dfywTierTitle(level));
        title->setVisible(visible);
    }
}

void putRank(engine::Node* panel, int64_t rank) {
    engine::Node* node = child(panel, "node_rank");
    if (!node) return;
    node->setVisible(true);
    if (auto* label = dynamic_cast<engine::Text*>(node->getChildByName("lab_nb_rank"))) {
        // A count still running would go on writing its own numbers over the one set here.
        label->stopActionsByTag(kCountTag);
        label->setString(std::to_string(rank));
    }
}

// Shows "node_star" with the first `lit` stars at their normal size and the rest hidden.
void putStars(engine::Node* panel, int64_t lit) {
    engine::Node* stars = child(panel, "node_star");
    if (!stars) return;
    stars->setVisible(true);
    for (int64_t i = 1; i <= kStars; ++i) {
        if (engine::Node* star = starImage(stars, i)) {
            // An interrupted star may be left hidden or at a scale between 1 and 2, so its action
            // is stopped first and then both scale and visibility are set afresh.
            star->stopActionsByTag(kStarTag);
            star->setScale(1);
            star->setVisible(i <= lit);
        }
    }
}

// Runs fn after `seconds` on the panel, unless the panel leaves first.
void after(engine::Node* panel, double seconds, std::function<void()> fn) {
    // The panel must not be null here. The tag lets a later draw of the same panel cancel a step
    // that is still waiting.
    Ref<engine::Action> a = act::sequence({act::delay(seconds), act::call(std::move(fn))});
    a->setTag(kPanelTag);
    panel->runAction(a);
}

// Plays the named animations of the panel's tier figure in turn, the last looping when asked,
// and calls done once each has completed a pass. Names the figure lacks are left out; without
// any, done runs at once.
void playThen(engine::Node* panel, const std::vector<std::string_view>& names, bool loopLast,
              std::function<void()> done) {
    // The figure is looked up on each call, so after putTierAni the animations go to the new
    // figure.
    auto* figure =
        dynamic_cast<engine::SkeletonAnimation*>(child(child(panel, "node_ani_rank"), kFigureName));
    std::vector<std::string_view> present;
    if (figure)
        for (std::string_view n : names)
            if (figure->hasAnimation(n)) present.push_back(n);
    // Running done here keeps a chain going when the figure is missing or lacks the animations;
    // otherwise the new tier would never appear.
    if (present.empty()) {
        if (done) done();
        return;
    }
    const size_t last = present.size() - 1;
    // The first animation replaces what the track is playing and the others queue behind it. The
    // last one loops only on request; with a single name the first is also the last.
    figure->setAnimation(0, present[0], loopLast && last == 0);
    for (size_t i = 1; i < present.size(); ++i)
        figure->addAnimation(0, present[i], loopLast && i == last);
    // Counts completions across all queued animations. With two names present, done runs at the
    // second completion; a looping last animation goes on completing, but the equality test lets
    // done run just once.
    auto passes = std::make_shared<size_t>(0);
    figure->setCompleteListener(
        [passes, count = present.size(), done = std::move(done)](engine::TrackEntry&) {
            if (++*passes == count && done) done();
        });
}

// Steps the rank number by 1 towards `to` every kCountStep after kCountWait.
void countRank(engine::Node* panel, int64_t from, int64_t to) {
    // The label must already show `from`, because the first number written is one step further.
    // From 12 to 10 it shows 11 after 0.54 s and 10 after 0.58 s.
    auto* label = dynamic_cast<engine::Text*>(child(child(panel, "node_rank"), "lab_nb_rank"));
    if (!label || from == to) return;
    // One counter shared by all the callbacks of the sequence, each of which moves it by a single
    // step.
    auto shown = std::make_shared<int64_t>(from);
    const int64_t dir = to > from ? 1 : -1;
    act::Parts steps{act::delay(kCountWait)};
    // Adds a delay and a callback per step up front, so the sequence and its running time grow
    // with the distance between the two ranks.
    for (int64_t n = from; n != to; n += dir) {
        steps.push_back(act::delay(kCountStep));
        steps.push_back(act::call([label, shown, dir] {
            *shown += dir;
            label->setString(std::to_string(*shown));
        }));
    }
    Ref<engine::Action> a = act::sequence(std::move(steps));
    a->setTag(kCountTag);
    // The action runs on the label itself, which is why the callbacks can hold it as a plain
    // pointer.
    label->runAction(a);
}

// The figure has to be placed before playThen, which looks it up by name. The last name keeps
// looping as the resting pose while done runs after the first full round. Without a panel done is
// never called.
void showNewTier(engine::Node* panel, int64_t level, std::vector<std::string_view> names,
                 std::function<void()> done) {
    if (!panel) return;
    putTierAni(child(panel, "node_ani_rank"), level);
    putTitle(panel, level, true);
    setVisible(child(panel, "node_star"), true);
    playThen(panel, names, true, std::move(done));
}

}  // namespace

int64_t getDFYWMaxStar() {
    return config::peakTopStar(peakStar());
}

int64_t getDFYWMyRank(const Value& finalRankList) {
    const Value me = hostPlayer().get("playerId");
    const Value boards = finalRankList.isTable() ? finalRankList.get("list") : Value();
    if (me.isNil() || !boards.isTable()) return 0;
    // Entries on the boards already passed. With 8 entries on board 1 and the player third on
    // board 2, the result is 8 + 3 = 11; a missing board adds nothing.
    int64_t before = 0;
    for (int64_t b = 1; b <= kBoards; ++b) {
        const ::Table* board = boards.get(b).tablePtr();
        if (!board) continue;
        int64_t found = 0;
        board->forEachIndex([&](int64_t i, const Value& entry) {
            // The walk does not stop at a match, so the test for 0 keeps the first place if the
            // player is listed twice.
            if (found == 0 && entry.isTable() && entry.get("playerId") == me) found = i;
        });
        if (found > 0) return before + found;
        before += board->length();
    }
    return 0;
}

// A level outside 0 to 5 falls back to the last entry, the lowest tier, so the index stays within
// the array.
std::string dfywTierAni(int64_t level) {
    const size_t i = level >= 0 && level < static_cast<int64_t>(kTierAni.size())
                         ? static_cast<size_t>(level)
                         : kTierAni.size() - 1;
    return std::string(kTierAni[i]);
}

std::string dfywTierTitle(int64_t level) {
    return formatText(kTitle, level);
}

// Puts the panel into its final state without star or number animation. Stopping the panel's
// delays and replacing the figure cuts off a tier change still under way; stars and rank are both
// hidden first because just one of them is shown again.
void setDFYWPlayerRankAni(engine::Node* panel, int64_t star, int64_t rank) {
    if (!panel) return;
    panel->stopActionsByTag(kPanelTag);
    setVisible(child(panel, "node_star"), false);
    setVisible(child(panel, "node_rank"), false);
    const config::PeakStarShown shown = shownOf(star);
    putTierAni(child(panel, "node_ani_rank"), shown.tier);
    putTitle(panel, shown.tier, true);
    if (rank > 0)
        putRank(panel, rank);
    else
        putStars(panel, shown.litStars);
}

void showDFYWStarChangeAni(engine::Node* panel, int64_t fromStar, int64_t toStar, int64_t fromRank,
                           int64_t toRank) {
    if (!panel) return;
    panel->stopActionsByTag(kPanelTag);
    engine::Node* stars = child(panel, "node_star");
    setVisible(stars, false);
    setVisible(child(panel, "node_rank"), false);
    const config::PeakStarShown from = shownOf(fromStar);
    const config::PeakStarShown to = shownOf(toStar);
    putTierAni(child(panel, "node_ani_rank"), from.tier);
    putTitle(panel, from.tier, false);
    // The figure keeps its completion callback and is itself a child of the panel, so a strong
    // reference there would keep the panel alive through its own child.
    const WeakRef<engine::Node> weak(panel);
    if (fromStar == toStar) {
        // Below the top star nothing has changed and the stars are simply shown again; at the top
        // star the rank number takes their place and counts from the old rank to the new.
        const bool ranked = fromStar >= getDFYWMaxStar();
        playThen(panel, {"stand2"}, false, [weak, ranked, from, fromRank, toRank] {
            Ref<engine::Node> p = weak.lock();
            if (!p) return;
            setVisible(child(p.get(), "img_rank"), true);
            if (!ranked) return putStars(p.get(), from.litStars);
            putRank(p.get(), fromRank);
            countRank(p.get(), fromRank, toRank);
        });
        return;
    }
    // Gives the figure its looping pose at once; the empty callback means nothing waits for it.
    playThen(panel, {"stand"}, true, {});
    setVisible(child(panel, "img_rank"), true);
    putStars(panel, from.litStars);
    // Within a tier only the stars move. Different stars that light the same number go to the
    // second branch, which then moves none.
    if (to.tier == from.tier) {
        if (to.litStars > from.litStars)
            showDFYWStarUpAni(stars, from.litStars, to.litStars);
        else
            showDFYWStarDownAni(stars, from.litStars, to.litStars);
        return;
    }
    // Tier 0 is the top, so a smaller number is a climb.
    const bool up = to.tier < from.tier;
    if (up)
        showDFYWStarUpAni(stars, from.litStars, kStars);
    else
        showDFYWStarDownAni(stars, from.litStars, 0);
    // From two lit stars a climb moves one star and waits 0.2 s, a drop moves two and waits 0.4 s;
    // with no star to move the wait is 0.
    const double wait = (up ? kStars - from.litStars : from.litStars) * kTierStarStep;
    after(panel, wait, [weak, up, to] {
        Ref<engine::Node> p = weak.lock();
        if (!p) return;
        playThen(p.get(), {"stand5", "stand7"}, false, [weak, up, to] {
            Ref<engine::Node> p2 = weak.lock();
            if (!p2) return;
            // The pause also takes the next step out of the old figure's completion callback,
            // since that step removes the figure.
            after(p2.get(), kTierPause, [weak, up, to] {
                Ref<engine::Node> p3 = weak.lock();
                if (!p3) return;
                // Runs once the new figure has completed its entry: a climb lights the new tier's
                // stars from none, a drop puts them out from a full row.
                auto lightNew = [weak, up, to] {
                    Ref<engine::Node> p4 = weak.lock();
                    if (!p4) return;
                    engine::Node* s = child(p4.get(), "node_star");
                    if (up)
                        showDFYWStarUpAni(s, 0, to.litStars);
                    else
                        showDFYWStarDownAni(s, kStars, to.litStars);
                };
                if (up)
                    showDFYWLevelUpAni(p3.get(), to.tier, lightNew);
                else
                    showDFYWLevelDownAni(p3.get(), to.tier, lightNew);
            });
        });
    });
}

void showDFYWStarUpAni(engine::Node* starNode, int64_t fromCount, int64_t toCount) {
    if (!starNode) return;
    // Counts the stars that move, not their numbers, so the first always starts after one step:
    // from 1 to 3, star 2 appears at 0.3 s and star 3 at 0.6 s.
    int64_t k = 0;
    for (int64_t i = 1; i <= kStars; ++i) {
        engine::Node* star = starImage(starNode, i);
        if (!star) continue;
        star->stopActionsByTag(kStarTag);
        star->setScale(1);
        if (i <= fromCount) {
            star->setVisible(true);
        } else if (i <= toCount) {
            ++k;
            star->setVisible(false);
            // Enlarged while still hidden, so that it appears at double size and shrinks into
            // place.
            star->setScale(kStarBigScale);
            Ref<engine::Action> a = act::sequence(
                {act::delay(k * kStarStep), act::show(), act::scaleTo(kStarScaleTime, 1)});
            a->setTag(kStarTag);
            star->runAction(a);
        } else {
            star->setVisible(false);
        }
    }
}

void showDFYWStarDownAni(engine::Node* starNode, int64_t fromCount, int64_t toCount) {
    if (!starNode) return;
    int64_t k = 0;
    // Runs from the highest star down so that the last one lit goes out first: from 3 to 1, star 3
    // starts to grow at 0.3 s and star 2 at 0.6 s.
    for (int64_t i = kStars; i >= 1; --i) {
        engine::Node* star = starImage(starNode, i);
        if (!star) continue;
        star->stopActionsByTag(kStarTag);
        star->setScale(1);
        if (i > fromCount) {
            star->setVisible(false);
        } else if (i > toCount) {
            ++k;
            star->setVisible(true);
            // Back to its normal size once hidden, so a later lighting starts from it.
            Ref<engine::Action> a = act::sequence({act::delay(k * kStarStep),
                                                   act::scaleTo(kStarScaleTime, kStarBigScale),
                                                   act::hide(), act::scaleTo(0, 1)});
            a->setTag(kStarTag);
            star->runAction(a);
        } else {
            star->setVisible(true);
        }
    }
}

void showDFYWLevelUpAni(engine::Node* panel, int64_t newLevel, std::function<void()> done) {
    showNewTier(panel, newLevel, {"stand4"}, std::move(done));
}

// Two animations are queued, so done waits for both to complete while the second goes on looping.
void showDFYWLevelDownAni(engine::Node* panel, int64_t newLevel, std::function<void()> done) {
    showNewTier(panel, newLevel, {"stand6", "stand"}, std::move(done));
}

void addDfywEasy(Table& table) {
    // Reads a whole-number argument with 0 as the fallback; a rank of 0 makes setDFYWPlayerRankAni
    // draw stars.
    auto whole = [](Args args, size_t i) { return margs::at(args, i).toInt(0); };
    table.setFunction(kModule, "getDFYWMaxStar", [](Args) { return Value(getDFYWMaxStar()); });
    table.setFunction(kModule, "getDFYWMyRank",
                      [](Args args) { return Value(getDFYWMyRank(margs::at(args, 0))); });
    table.setFunction(kModule, "setDFYWPlayerRankAni", [whole](Args args) {
        setDFYWPlayerRankAni(margs::node(margs::at(args, 0)), whole(args, 1), whole(args, 2));
        return Value();
    });
    table.setFunction(kModule, "showDFYWStarChangeAni", [whole](Args args) {
        showDFYWStarChangeAni(margs::node(margs::at(args, 0)), whole(args, 1), whole(args, 2),
                              whole(args, 3), whole(args, 4));
        return Value();
    });
    table.setFunction(kModule, "showDFYWStarUpAni", [whole](Args args) {
        showDFYWStarUpAni(margs::node(margs::at(args, 0)), whole(args, 1), whole(args, 2));
        return Value();
    });
    table.setFunction(kModule, "showDFYWStarDownAni", [whole](Args args) {
        showDFYWStarDownAni(margs::node(margs::at(args, 0)), whole(args, 1), whole(args, 2));
        return Value();
    });
}

}  // namespace uieasy
