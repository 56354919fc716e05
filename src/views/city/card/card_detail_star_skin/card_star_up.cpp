/*
 * Draws a hero's star ring and its costs, and runs the two requests that light a ball or raise the
 * star. resetData loads the config rows for the hero's present star, and resetView turns them into
 * either the ring or the full-stars display. The red dot cache supplies the costs and canActive_,
 * which picks the next ball's animation and gates both buttons. After a server reply the handlers
 * redraw from the model, and the star-up animations end in delayed resetView calls that bring back
 * the resting state.
 */
#include "views/city/card/card_detail_star_skin/card_star_up.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/red_dot_cards.h"
#include "mvc/ui_module.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spinetool.h"

namespace {

const mvc::ViewRegistration<CardStarUpPanel> kRegistration{CardStarUpPanel::kViewName};

constexpr std::string_view kTag = "[CardStarUpPanel]";
constexpr std::string_view kNoStarData = "当前星级无数据";
constexpr std::string_view kBallSpine = "spine_ball";
constexpr std::string_view kCentreBall = "node_ball_center";
// Resting look of steps not reached yet, and of the next step while it cannot be paid for; kReady
// replaces it there once canActive_ is true.
constexpr std::string_view kDim = "eff_ball_06";
constexpr std::string_view kReady = "eff_ball_01";
constexpr std::string_view kLit = "eff_ball_03";
// Plays once on a ball that has just been lit, with kLit queued behind it as the resting loop.
constexpr std::string_view kLighting = "eff_ball_02";
// During a star-up, balls that were in the ring before play this and balls new to it play kAdded.
constexpr std::string_view kKept = "eff_ball_04";
constexpr std::string_view kAdded = "eff_ball_05";
constexpr std::string_view kFinal = "eff_ball_07";
constexpr double kItemScale = 0.85;
constexpr double kItemGap = 5;
constexpr double kCurrencyFont = 35;
constexpr double kCurrencyIconScale = 0.7;
constexpr double kVoiceDelay = 0.3;
constexpr double kTapLock = 0.5;
constexpr int64_t kDefaultMaxStar = 7;
constexpr int64_t kFinalFallbackMaxStar = 99;
constexpr ui::Color kPreviewGrey{180, 180, 180, 255};
// Where the outer balls stand from the ring's centre; with 9 steps the fourth takes the centre
// ball's place.
constexpr engine::Vec2 kOuter[] = {{-220, -82}, {220, -82}, {0, -241}, {-135, 176}, {135, 176}};

std::string innerBall(int i) {
    return fmt::format("node_ball_{}", i);
}
std::string outerBall(int i) {
    return fmt::format("node_ball_out_{}", i);
}
std::vector<std::string> allBalls() {
    std::vector<std::string> all;
    // Five inner balls, the centre one and five outer ones: every ball a ring can use, so hiding
    // this list clears whichever ring was shown before.
    for (int i = 1; i <= 5; ++i)
        all.push_back(innerBall(i));
    all.emplace_back(kCentreBall);
    for (int i = 1; i <= 5; ++i)
        all.push_back(outerBall(i));
    return all;
}

const RedDotCards* redDots() {
    // Null when there is no game UI or its manager is of another type; callers then treat the hero
    // as having no red dot data.
    return gGameUI ? dynamic_cast<const RedDotCards*>(gGameUI->redDotManager()) : nullptr;
}

engine::Text* textOf(engine::Node& parent, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(parent, name));
}

}  // namespace

// --- Rules --------------------------------------------------------------------------------------

std::vector<std::string> CardStarUpPanel::ringBalls(int64_t m) {
    std::vector<std::string> balls;
    // An empty list means no ring can be drawn for that step count; resetView relies on this to
    // fall back to the full-stars display.
    if (m < 5 || m > 10) return balls;
    for (int i = 1; i <= 5; ++i)
        balls.push_back(innerBall(i));
    // Six steps are the one case that uses the centre ball. Otherwise outer balls fill up the
    // count: 8 gives five inner balls plus outer 1 to 3, and 5 gives no outer ball.
    if (m == 6) {
        balls.emplace_back(kCentreBall);
    } else {
        for (int i = 1; i <= m - 5; ++i)
            balls.push_back(outerBall(i));
    }
    return balls;
}

int64_t CardStarUpPanel::heroMaxStar(int64_t fallback) {
    const Value v = easy::settingInForce("HERO_MAX_STAR");
    // The fallback applies when the setting is missing or not a number, and each caller chooses
    // its own.
    return v.isNumber() ? v.toInt() : fallback;
}

// --- Creation -----------------------------------------------------------------------------------

void CardStarUpPanel::bindNodes() {
    btnDetail_ = bind<engine::Button>("node_btns.btn_detail");
    btnStarUp_ = bind<engine::Button>("node_btns.btn_up_star");
    btnSkin_ = bind<engine::Button>("node_btns.btn_skin");
    btnActive_ = bind<engine::Button>("btn_active");
    btnUp_ = bind<engine::Button>("btn_up");
    btnTest_ = bind<engine::Button>("btn_test");
    ring_ = bind<engine::Widget>("node_ring");
    costs_ = bind<engine::Widget>("sm_xuqiucailiao");
    itemRow_ = bind<engine::Widget>("sm_xuqiucailiao.node_items");
    currencyLine_ = bind<engine::Widget>("sm_xuqiucailiao.node_currency");
    currencyIcon_ = bind<engine::Widget>("sm_xuqiucailiao.node_currency.node_icon");
    currencyAmount_ = bind<engine::Widget>("sm_xuqiucailiao.node_currency.lab_num");
    fullLabel_ = bind<engine::Widget>("sm_full_stars");
    background_ = bind<engine::SkeletonAnimation>("spine_bj");
    for (const std::string& ball : allBalls())
        bind<engine::Widget>("node_ring." + ball);
}

void CardStarUpPanel::onCreate(Args args) {
    // Tabs and buttons are wired before the first resetView, and the messages are registered after
    // it, so a refresh message finds a panel that already has its hero.
    wireTabs();
    widgetex::onClick(
        *btnActive_,
        [this](const widgetex::ClickPayload&) {
            btnActiveHandler();
            // The guide is told of the tap after the handler has run, even when the handler did no
            // more than show a tip.
            postMsg("MsgGuideClick", Value("btn_active"));
        },
        kTapLock);
    widgetex::onClick(
        *btnUp_,
        [this](const widgetex::ClickPayload&) {
            btnUpHandler();
            postMsg("MsgGuideClick", Value("btn_up"));
        },
        kTapLock);
    btnTest_->setVisible(developerAids());
    // Plays the star-up animation without sending a request, so the hero's star stays as it is.
    if (developerAids())
        widgetex::onClick(*btnTest_,
                          [this](const widgetex::ClickPayload&) { playStarUpAction(playerCp()); });
    // With no argument the hero id is 0.
    resetView(args.empty() ? 0 : args[0].toInt(), true);
    // Changes in currency or items alter what can be paid, not the hero's stars, so the cost row
    // is redrawn and the ring is left alone.
    regMsg("currencyRefresh", [this](std::string_view, Args) { refreshNeedItems(); });
    regMsg("itemRefresh", [this](std::string_view, Args) { refreshNeedItems(); });
    regMsg("red_dot_update", [this](std::string_view, Args) {
        checkRedDot();
        refreshNeedItems();
    });
}

void CardStarUpPanel::wireTabs() {
    // This panel's own tab is switched off because its view is the one already open; the other two
    // stay tappable.
    btnStarUp_->setEnabled(false);
    btnStarUp_->setBright(false);
    if (engine::Text* t = textOf(*btnStarUp_, "lab_name")) {
        t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[1]));
        labelEffect::outline(*t, uieasy::parts::color4(ui::OUTLINE_COLOR[13]), 3);
    }
    for (engine::Button* b : {btnDetail_, btnSkin_})
        if (engine::Text* t = textOf(*b, "lab_name")) {
            t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[24]));
            labelEffect::outline(*t, uieasy::parts::color4(ui::OUTLINE_COLOR[14]), 3);
        }
    // The panel does not open the other view itself: it posts the view's name and leaves the
    // switch to whoever handles the message.
    widgetex::onClick(*btnDetail_, [this](const widgetex::ClickPayload&) {
        postMsg("card_info_switch_view", Value(kDetailView));
    });
    widgetex::onClick(*btnSkin_, [this](const widgetex::ClickPayload&) {
        postMsg("card_info_switch_view", Value(kSkinView));
    });
}

// --- Data ---------------------------------------------------------------------------------------

void CardStarUpPanel::resetData() {
    // Set before the early returns, so a hero without data counts as loaded and is looked up again
    // only on a forced reset or a change of hero.
    loaded_ = true;
    // Cleared first so that no early return leaves the previous hero's or star's rows behind;
    // haveStarData then reports false.
    starAttr_ = Value();
    steps_ = Value();
    ballCount_ = 0;
    const std::optional<HeroStars> hero = heroStars(heroId_);
    if (!hero || !alterConfigs) return;
    starAttr_ = alterConfigs->card_attr.get(Value(heroId_)).get(Value(hero->star));
    if (!starAttr_.isTable()) return;
    // A missing or too low qualification is raised to the lowest one, which keeps the lookup below
    // on a valid first key.
    const int64_t q =
        std::max(starAttr_.getInt("qualification", kLowestQualification), kLowestQualification);
    const int64_t classes = tsv::commonRow("card", Value(heroId_)).getInt("classes", 1);
    // Step rows are found by qualification, then class, then star, so heroes sharing all three
    // share the same steps.
    const Value steps =
        alterConfigs->card_star_attr.getPath({Value(q), Value(classes), Value(hero->star)});
    if (!steps.isTable()) return;
    steps_ = steps;
    // Steps are numbered from 1, and the first row carries the ring's size. Without that row the
    // count stays 0, which ringBalls rejects.
    const Value first = steps.get(Value(int64_t{1}));
    ballCount_ = first.isTable() ? first.getInt("maxStarStep", 0) : 0;
    // Only logged here: steps_ stays filled, so haveStarData can be true for a ring that cannot be
    // drawn. That is why resetView checks ringBalls as well.
    if (ringBalls(ballCount_).empty())
        logf(LogLevel::Warn, kTag, "hero {} star {}: {} steps is not a ring of 5 to 10", heroId_,
             hero->star, ballCount_);
}

bool CardStarUpPanel::haveStarData() const {
    return starAttr_.isTable() && steps_.isTable();
}

// --- Redraw -------------------------------------------------------------------------------------

void CardStarUpPanel::resetView(int64_t heroId, bool force) {
    // Another hero always needs its own config rows and ring layout, whatever the caller asked
    // for.
    if (heroId != heroId_) force = true;
    heroId_ = heroId;
    if (force || !loaded_) resetData();
    // No answer about skins counts as none, and the tab is then disabled and recoloured.
    const bool skins = uieasy::haveAnySkin(Value(heroId_)).value_or(false);
    btnSkin_->setEnabled(skins);
    btnSkin_->setBright(skins);
    if (engine::Text* t = textOf(*btnSkin_, "lab_name"))
        t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[skins ? 24 : 21]));
    // Hidden on each redraw, which also ends a star-up burst; showFullStars turns it back on.
    background_->setVisible(false);
    const std::optional<HeroStars> hero = heroStars(heroId_);
    // Reset before refreshNeedItems runs, since that method hides the costs while this flag is
    // set.
    fullStars_ = false;
    // Missing hero data, missing config and an undrawable ring all share the display of a hero at
    // the maximum star.
    if (!hero || hero->star >= heroMaxStar(kDefaultMaxStar) || !haveStarData() ||
        ringBalls(ballCount_).empty()) {
        showFullStars();
        checkRedDot();
        return;
    }
    fullLabel_->setVisible(false);
    ring_->setVisible(true);
    // Exactly one of the two buttons shows. In a ring of 6, a hero on step 4 sees btnActive_, and
    // on step 6 btnUp_.
    btnActive_->setVisible(hero->starStep != ballCount_);
    btnUp_->setVisible(hero->starStep == ballCount_);
    // Must come before refreshOwnStars, because it sets the canActive_ that decides how the next
    // ball looks.
    refreshNeedItems();
    // An unforced redraw keeps the existing layout; the ring's size can change only when resetData
    // has run.
    if (force || balls_.empty()) layoutRing();
    refreshOwnStars();
    checkRedDot();
}

void CardStarUpPanel::showFullStars() {
    fullStars_ = true;
    fullLabel_->setVisible(true);
    ring_->setVisible(false);
    btnActive_->setVisible(false);
    btnUp_->setVisible(false);
    costs_->setVisible(false);
    background_->setVisible(true);
    spinetool::play(background_, "eff_bj_02", spinetool::Loop::Yes);
}

void CardStarUpPanel::layoutRing() {
    balls_ = ringBalls(ballCount_);
    for (const std::string& name : allBalls())
        if (engine::Node* ball = nodetool::get(*ring_, name)) ball->setVisible(false);
    for (const std::string& name : balls_)
        if (engine::Node* ball = nodetool::get(*ring_, name)) ball->setVisible(true);
    // Placed on every layout, not just for 9 steps: a 9-step ring moves this ball to the centre,
    // and a later ring needs it back at (-135, 176).
    if (engine::Node* fourth = nodetool::get(*ring_, outerBall(4))) {
        engine::Node* centre = nodetool::get(*ring_, kCentreBall);
        fourth->setPosition(ballCount_ == 9 && centre ? centre->getPosition() : kOuter[3]);
    }
}

void CardStarUpPanel::refreshOwnStars(std::optional<int64_t> justLit) {
    const std::optional<HeroStars> hero = heroStars(heroId_);
    if (!hero) return;
    // Ball i stands for step i + 1, so the order of balls_ is the order of lighting. With starStep
    // 3 in a ring of 6, balls 1 to 3 are lit, ball 4 is next, and 5 and 6 are dim without labels.
    for (size_t i = 0; i < balls_.size(); ++i) {
        const auto step = static_cast<int64_t>(i) + 1;
        engine::Node* ball = nodetool::get(*ring_, balls_[i]);
        if (!ball) continue;
        const Value row = steps_.get(Value(step));
        if (step <= hero->starStep) {
            showLabel(*ball, row, false);
            // Given only after a successful activation; without it every reached step goes
            // straight to the lit loop.
            if (justLit && *justLit == step) {
                playBall(balls_[i], kLighting, false);
                if (auto* spine =
                        dynamic_cast<engine::SkeletonAnimation*>(nodetool::get(*ball, kBallSpine)))
                    spinetool::addAni(spine, kLit, spinetool::Loop::Yes);
            } else {
                playBall(balls_[i], kLit, true);
            }
        } else if (step == hero->starStep + 1) {
            // The next step shows its bonus in grey as a preview, whether or not it can be paid
            // for.
            playBall(balls_[i], canActive_ ? kReady : kDim, true);
            showLabel(*ball, row, true);
        } else {
            playBall(balls_[i], kDim, true);
            hideLabel(*ball);
        }
    }
}

void CardStarUpPanel::showLabel(engine::Node& ball, const Value& row, bool preview) {
    engine::Text* name = textOf(ball, "lab_attr");
    engine::Text* value = textOf(ball, "lab_value");
    if (!name || !value) return;
    // An attribute type that is not an integer or has no entry leaves the name blank, while the
    // value is still written.
    const std::optional<std::string_view> attr =
        row.get("attrType").isIntegral() ? game::ATTR_NUM.find(row.get("attrType").asInt())
                                         : std::nullopt;
    name->setString(attr ? langtool::getStr(Value(*attr)) : std::string());
    value->setString(formatText("+%s", numberToText(row.getNumber("attrNum", 0))));
    const engine::Color4B white = uieasy::parts::color4(ui::TEXT_COLOR[1]);
    name->setTextColor(preview ? uieasy::parts::color4(kPreviewGrey) : white);
    value->setTextColor(preview ? uieasy::parts::color4(kPreviewGrey)
                                : uieasy::parts::color4(ui::TEXT_COLOR[3]));
    for (engine::Text* t : {name, value}) {
        labelEffect::outline(*t, uieasy::parts::color4(ui::OUTLINE_COLOR[11]), 2);
        t->setVisible(true);
    }
}

void CardStarUpPanel::hideLabel(engine::Node& ball) {
    for (const char* n : {"lab_attr", "lab_value"})
        if (engine::Node* t = nodetool::get(ball, n)) t->setVisible(false);
}

void CardStarUpPanel::playBall(std::string_view ball, std::string_view anim, bool loop) {
    engine::Node* node = nodetool::get(*ring_, ball);
    if (!node) return;
    spinetool::play(nodetool::get(*node, kBallSpine), anim,
                    loop ? spinetool::Loop::Yes : spinetool::Loop::No);
}

std::string CardStarUpPanel::ballAnimation(std::string_view ball) const {
    engine::Node* node = nodetool::get(*ring_, ball);
    // Empty for a ball that is missing, hidden or without a skeleton, so the result describes only
    // what is on display.
    if (!node || !node->isVisible()) return {};
    auto* spine = dynamic_cast<engine::SkeletonAnimation*>(nodetool::get(*node, kBallSpine));
    return spine ? spine->getCurrentAnimationName() : std::string();
}

void CardStarUpPanel::refreshNeedItems() {
    // The row is rebuilt from nothing on each call, since several messages can trigger it and old
    // icons would pile up.
    itemRow_->removeAllChildren();
    const RedDotCards* cards = redDots();
    const std::optional<Value> cache = cards ? cards->getCardCache(Value(heroId_)) : std::nullopt;
    // Set before the early return below, so the buttons and the ring have a current value even
    // when no costs are shown. No cache means false.
    canActive_ = cache && redDotFlag(*cache, "canActive");
    // Silver counts as sufficient unless the cache says otherwise, so btnUpHandler offers the
    // silver shortcut only on a definite shortage.
    activeSilverEnough_ = !cache || !cache->get("activeSilverEnough").isBool() ||
                          cache->get("activeSilverEnough").asBool();
    const Value params = cache ? cache->get("params") : Value();
    if (!params.isTable() || !haveStarData() || fullStars_) {
        costs_->setVisible(false);
        return;
    }
    double x = 0;
    params.asTable().forEachIndex([&](int64_t, const Value& cost) {
        const Value id = cost.get("id");
        const Value count = cost.get("count");
        // Leaves this cost out and goes on with the next; the return ends the callback, not the
        // method.
        if (!id.isNumber() || !count.isNumber()) return;
        const int64_t type = tsv::commonRow("item", id).getInt("itemType", 0);
        if (type == game::ITEM_TYPE["Currency"]) {
            // The currency icon sits outside itemRow_, so clearing the row did not remove the one
            // from the last call.
            currencyIcon_->removeAllChildren();
            uieasy::ItemIconParams icon;
            icon.iconScale = kCurrencyIconScale;
            if (Ref<engine::Node> node =
                    uieasy::createItem(id, Value(0), Value(ui::ITEM_SHOW_TYPE["small"]), icon))
                currencyIcon_->addChild(node);
            if (auto* amount = dynamic_cast<engine::Text*>(currencyAmount_)) {
                amount->setString(textOrNumberText(uieasy::getAbbrNumber(count)));
                amount->setFontSize(kCurrencyFont);
                amount->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[9]));
            }
            currencyLine_->setVisible(true);
            return;
        }
        currencyLine_->setVisible(false);
        uieasy::ItemIconParams params;
        // The needed amount goes in as the total and the held amount as the count, for the icon to
        // compare.
        params.total = count.toNumber();
        params.cmp = true;
        Ref<engine::Node> item = uieasy::createItem(id, Value(uieasy::getCurrencyOrItemCount(id)),
                                                    Value(ui::ITEM_SHOW_TYPE["common"]), params);
        // A cost without an icon leaves no gap, as x has not moved yet.
        if (!item) return;
        item->setScale(kItemScale);
        // Positions use the scaled width and a centred anchor. For items 100 wide, each takes 85:
        // the first centre is at 42.5, x becomes 90, and the second centre is at 132.5.
        const double width = item->getContentSize().width * kItemScale;
        item->setAnchorPoint({0.5, 0.5});
        item->setPosition(x + width / 2, 0);
        x += width + kItemGap;
        if (auto* widget = dynamic_cast<engine::Widget*>(item.get())) {
            widget->setTouchEnabled(true);
            // Captures the item id by value, because cost belongs to the loop and the tap comes
            // later.
            widgetex::onClick(*widget, [id](const widgetex::ClickPayload&) {
                stackFromControl("sm_xuqiucailiao", "common.obtain_way.obtain_way", {id});
            });
        }
        itemRow_->addChild(item);
    });
    costs_->setVisible(true);
    // The glow is added once and found again through the weak reference; without this check each
    // refresh would add another to the button.
    if (!glow_.lock()) {
        if (Ref<engine::Node> glow = uieasy::addDefBtnEffect(btnUp_))
            glow_ = WeakRef<engine::Node>(glow.get());
    }
    if (Ref<engine::Node> glow = glow_.lock()) glow->setVisible(canActive_);
}

void CardStarUpPanel::checkRedDot() {
    const RedDotCards* cards = redDots();
    // Badges come from the all-heroes red dot info, a different source from the per-hero cache
    // that refreshNeedItems reads.
    const Value info = cards ? cards->getAllCardsRedDotInfo().get(Value(heroId_)) : Value();
    showTabBadge(btnStarUp_, redDotFlag(info, "upStar"));
    // The detail tab has one badge for two flags, so either is enough.
    showTabBadge(btnDetail_, redDotFlag(info, "up1") || redDotFlag(info, "up5"));
    showTabBadge(btnSkin_, skinBadgeShown(info));
}

// --- Actions ------------------------------------------------------------------------------------

void CardStarUpPanel::btnActiveHandler() {
    if (!haveStarData()) {
        uieasy::showTip(langtool::getStr(Value(kNoStarData)));
        return;
    }
    // canActive_ is as fresh as the last refreshNeedItems, which is why currency, item and red dot
    // messages call it.
    if (!canActive_) {
        uieasy::showTip(langtool::getStr(Value("tip_cai_liao_bu_zu")));
        return;
    }
    sendEvolution([this](double fromCp) {
        // Read after the reply, so starStep is the step just reached.
        const std::optional<HeroStars> hero = heroStars(heroId_);
        resetView(heroId_, false);
        // Second pass over the ring: resetView has drawn the new ball as already lit, and this
        // replaces that with the lighting animation.
        if (hero) refreshOwnStars(hero->starStep);
        postMsg("card_info_show_cp", makeMap({{"fromCp", fromCp}, {"id", heroId_}}));
    });
}

void CardStarUpPanel::btnUpHandler() {
    if (!haveStarData()) {
        uieasy::showTip(langtool::getStr(Value(kNoStarData)));
        return;
    }
    if (!canActive_) {
        // A silver shortage leads to ways of getting silver; any other shortage gets the plain
        // materials tip.
        if (!activeSilverEnough_)
            uieasy::showCurrencyAccess(Value(kSilverId));
        else
            uieasy::showTip(langtool::getStr(Value("tip_cai_liao_bu_zu")));
        return;
    }
    sendEvolution([this](double fromCp) { playStarUpAction(fromCp); });
}

void CardStarUpPanel::sendEvolution(std::function<void(double fromCp)> onReply) {
    // Read before the request, so that the later messages can show the change from the old power
    // to the new one.
    const double fromCp = playerCp();
    if (!gGameNet) return;
    // Lighting a ball and raising the star send the same request with just the hero id; the two
    // handlers differ only in what they do with the reply.
    gGameNet->doServerLogic(
        "heros/evolution",
        [this, fromCp, onReply](const Value&) {
            onReply(fromCp);
            uieasy::playCardSound(Value(heroId_), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                                  uieasy::WaitPlayDone::Yes);
        },
        {Value(heroId_)}, ReplyOwner(this));
}

void CardStarUpPanel::afterDelay(double seconds, std::function<void(CardStarUpPanel&)> then) {
    // The delayed action holds the panel weakly and does nothing if it has closed by then. Callers
    // should use the reference passed in, not a captured this.
    WeakRef<ViewBase> self = weakSelf();
    engine::performWithDelay(
        *this,
        [self, then] {
            if (Ref<ViewBase> v = self.lock()) then(static_cast<CardStarUpPanel&>(*v));
        },
        seconds);
}

void CardStarUpPanel::postStarUp(double fromCp) {
    WeakRef<ViewBase> self = weakSelf();
    // Whoever handles card_info_star_up receives this callback. It uses a weak reference, since
    // the panel may be gone when it is run, and reloads everything for the new star.
    const Value onDone = Value::function([self](Args) {
        if (Ref<ViewBase> v = self.lock()) {
            auto& panel = static_cast<CardStarUpPanel&>(*v);
            panel.resetView(panel.heroId_, true);
        }
        return Value();
    });
    postMsg("card_info_cant_touch", Value(true));
    postMsg("card_info_star_up", makeMap({{"up", true}, {"fromCp", fromCp}, {"id", heroId_}}),
            onDone);
}

void CardStarUpPanel::playStarUpAction(double fromCp) {
    const std::optional<HeroStars> hero = heroStars(heroId_);
    if (!hero) return;
    if (hero->star + 1 >= heroMaxStar(kFinalFallbackMaxStar))
        playFullStarUpAction(fromCp);
    else
        playCommonStarUpAction(fromCp);
}

void CardStarUpPanel::playCommonStarUpAction(double fromCp) {
    // Must be copied before resetView, which lays out the new ring and overwrites balls_. Going
    // from 6 steps to 7, the five inner balls count as kept and outer 1 and 2 as added.
    const std::set<std::string> before(balls_.begin(), balls_.end());
    // Forced because the star has changed while the hero has not; otherwise the old star's rows
    // and ring would stay.
    resetView(heroId_, true);
    postStarUp(fromCp);
    for (const std::string& ball : balls_) {
        // Overrides the resting animations resetView has just started, and the labels stay hidden
        // until the closing resetView shows them again.
        playBall(ball, before.count(ball) ? kKept : kAdded, false);
        if (engine::Node* node = nodetool::get(*ring_, ball)) hideLabel(*node);
    }
    afterDelay(kBurstDelay, [](CardStarUpPanel& p) {
        p.background_->setVisible(true);
        spinetool::play(p.background_, "eff_bj_01");
    });
    // Runs once the burst is over: hides the background and returns balls and labels to their
    // resting state. The rows were reloaded above, so no force is needed.
    afterDelay(kBurstDelay + kBurstLength,
               [](CardStarUpPanel& p) { p.resetView(p.heroId_, false); });
}

void CardStarUpPanel::playFullStarUpAction(double fromCp) {
    postStarUp(fromCp);
    // Unlike the common star-up, nothing is reset first, so these are still the balls of the ring
    // just completed.
    for (const std::string& ball : balls_) {
        playBall(ball, kKept, false);
        if (engine::Node* node = nodetool::get(*ring_, ball)) hideLabel(*node);
    }
    // The same balls go on to the final animation; the ring stays in place until the closing
    // resetView decides what to show.
    afterDelay(kBurstDelay, [](CardStarUpPanel& p) {
        for (const std::string& ball : p.balls_)
            p.playBall(ball, kFinal, false);
    });
    // Unforced is enough, since resetView asks heroStars for the star again and compares it with
    // the maximum without needing new config rows.
    afterDelay(kBurstDelay + kBurstLength,
               [](CardStarUpPanel& p) { p.resetView(p.heroId_, false); });
}
