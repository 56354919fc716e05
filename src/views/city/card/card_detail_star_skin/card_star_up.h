#pragma once
// CardStarUpPanel ("city.card.card_detail_star_skin.card_star_up"): the right panel of the hero
// info hub that lights a star's steps and raises the star. The steps of the current star are a
// ring of 5 to 10 balls; "btn_active" lights the next step, "btn_up" raises the star once every
// step is lit, and both send "heros/evolution". The costs and whether they are met come from the
// red-dot manager's cost cache of the hero.
//
// Model: the hero's Card is read live; the step list and the ring are reloaded only on a forced
// reset (another hero, the tab asked again, a star-up). An item or currency change redraws the
// costs and the glow, never the balls. A star-up reply plays the ring's burst here and asks the
// hub for its celebration ("card_info_star_up"), whose end runs the panel's forced reset.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class Button;
class Node;
class SkeletonAnimation;
class Widget;
}  // namespace engine

class CardStarUpPanel final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardStarUpPanel> RESOURCE_FILENAME{"ui_card_info_star_up"};
    static constexpr std::string_view kViewName = "city.card.card_detail_star_skin.card_star_up";
    static constexpr std::string_view kDetailView = "city.card.card_detail_star_skin.card_detail";
    static constexpr std::string_view kSkinView = "city.card.card_detail_star_skin.card_skin";
    static constexpr int64_t kSilverId = 10001;
    static constexpr int64_t kLowestQualification = 14;
    static constexpr double kBurstDelay = 0.1;
    static constexpr double kBurstLength = 1.2;

    // The ball nodes of a ring of m steps, step 1 first; empty outside 5 to 10.
    static std::vector<std::string> ringBalls(int64_t m);
    // HERO_MAX_STAR of the design table `config`, or the fallback when it is absent.
    static int64_t heroMaxStar(int64_t fallback);

    void bindNodes() override;
    void onCreate(Args args) override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    void refreshNeedItems();
    void checkRedDot();
    void btnActiveHandler();
    void btnUpHandler();
    // The burst of the ring after a star-up reply; onDone runs when the hub's celebration ends.
    void playStarUpAction(double fromCp);

    // --- What tests read ------------------------------------------------------------------
    int64_t heroId() const { return heroId_; }
    int64_t ballCount() const { return ballCount_; }
    const std::vector<std::string>& ballsInUse() const { return balls_; }
    // The animation the ball node plays ("" when hidden or absent).
    std::string ballAnimation(std::string_view ball) const;
    bool fullStars() const { return fullStars_; }

    // What the panel reads of the data model (card_star_up_data.cpp). Nothing for a hero not
    // owned.
    struct HeroStars {
        int64_t star = 1;
        int64_t starStep = 0;
    };
    static std::optional<HeroStars> heroStars(int64_t heroId);
    static double playerCp();
    static int64_t heroLevel(int64_t heroId);

private:
    void wireTabs();
    void resetData();
    void layoutRing();
    void refreshOwnStars(std::optional<int64_t> justLit = {});
    void showFullStars();
    void showLabel(engine::Node& ball, const Value& row, bool preview);
    void hideLabel(engine::Node& ball);
    void playBall(std::string_view ball, std::string_view anim, bool loop);
    void playCommonStarUpAction(double fromCp);
    void playFullStarUpAction(double fromCp);
    void postStarUp(double fromCp);
    // "heros/evolution" for the hero; onReply gets the power noted before it, then the voice
    // line plays.
    void sendEvolution(std::function<void(double fromCp)> onReply);
    void afterDelay(double seconds, std::function<void(CardStarUpPanel&)> then);
    bool haveStarData() const;

    engine::Button* btnDetail_ = nullptr;
    engine::Button* btnStarUp_ = nullptr;
    engine::Button* btnSkin_ = nullptr;
    engine::Button* btnActive_ = nullptr;
    engine::Button* btnUp_ = nullptr;
    engine::Button* btnTest_ = nullptr;
    engine::Widget* ring_ = nullptr;
    engine::Widget* costs_ = nullptr;
    engine::Widget* itemRow_ = nullptr;
    engine::Widget* currencyLine_ = nullptr;
    engine::Widget* currencyIcon_ = nullptr;
    engine::Widget* currencyAmount_ = nullptr;
    engine::Widget* fullLabel_ = nullptr;
    engine::SkeletonAnimation* background_ = nullptr;
    WeakRef<engine::Node> glow_;

    int64_t heroId_ = 0;
    bool loaded_ = false;
    bool fullStars_ = false;
    Value starAttr_;  // the hero's `card_attr` row at its star
    Value steps_;     // step -> `card_star_attr` row
    int64_t ballCount_ = 0;
    std::vector<std::string> balls_;
    bool canActive_ = false;
    bool activeSilverEnough_ = true;
};
