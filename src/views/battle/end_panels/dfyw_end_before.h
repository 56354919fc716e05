#pragma once
// DFYWBeforeEndPanel: "battle.end_panels.dfyw_end_before", the outcome of a whole peak arena
// series, stacked with (resultData {isWin, admitDefeat}, preData, reply, done) by the battle
// view when a round decides the series, and by the arena's match screen after a concession.
// A timeline: the victory or defeat figure (0 s), the tier with its star change (2 s), the
// series line with the streak, the score or the round-robin points (3 s); from 4.5 s a tap on
// bg_color closes the panel, after which done runs once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/battle/end_panels/normal_end.h"

namespace dfywend {

// What the panel derives on creation; numbers that are absent or of another kind count 0.
struct SeriesValues {
    bool win = false;  // the last round's outcome; a concession is a defeat
    bool conceded = false;
    int64_t wins = 0;  // the series after this round
    int64_t losses = 0;
    int64_t streak = 0;  // continueWinTimes before the series
    int64_t topStar = 0;
    int64_t starBefore = 0;  // kept within 0 and the top star
    int64_t starAfter = 0;
    int64_t rankBefore = 1;  // counted from 1
    int64_t rankAfter = 1;
    double scoreBefore = 0;
    double scoreAfter = 0;
    double pointsBefore = 0;
    double pointsAfter = 0;
    bool roundRobin = false;
};
// From the arguments, the star table `pvp_peak_star` and the player's points after the reply
// (finalScore of the peak arena record).
SeriesValues seriesValues(const Value& resultData, const Value& preData, const Value& replyData,
                          const Value& peakStar, const Value& pointsAfter);

// The details part shown at 3 s.
enum class Details { Star, Score, Points };
Details detailsOf(const SeriesValues& v);

// "dfyw_renshu" after a concession, else "dfyw_zhanji" with the series score.
std::string seriesLine(const SeriesValues& v);

std::vector<endpanel::Step> seriesSteps();

}  // namespace dfywend

class DFYWBeforeEndPanel final : public ViewBase {
public:
    static constexpr ResourceFile<DFYWBeforeEndPanel> RESOURCE_FILENAME{"ui_pvp_dfpvp_endani"};
    static constexpr std::string_view kViewName = "battle.end_panels.dfyw_end_before";
    static constexpr double kOutcomeScale = 2;
    static constexpr double kGlowScale = 1.8;
    static constexpr double kRankGap = 10;

    void bindNodes() override;
    void onCreate(Args args) override;
    // Until the timeline has played and a tap may close the panel.
    bool isOpening() const override { return !closable_; }

    // Removes the panel, then runs the completion callback. Once; nothing before 4.5 s.
    void close();

    const dfywend::SeriesValues& values() const { return values_; }
    bool closable() const { return closable_; }

private:
    void runStep(std::string_view name);
    void showOutcome();
    void showRank();
    void showDetails();
    void showStarPart();
    void showScorePart(dfywend::Details details);

    Value done_;
    dfywend::SeriesValues values_;
    bool closable_ = false;
    bool closed_ = false;

    engine::Node* bgColor_ = nullptr;
    engine::Node* nodeAni_ = nullptr;
    engine::Node* panelRank_ = nullptr;
    engine::Node* panelStar_ = nullptr;
    engine::Node* panelScore_ = nullptr;
};
