/*
 * Runs the end-of-battle panel, won or lost, and supplies the endpanel helpers it is built from.
 * The battle's outcome selects a list of named steps; runTimeline turns their relative delays into
 * start times and passes each name to runStep, which calls the matching show method. bindNodes has
 * to run before onCreate, which hides the bound nodes so that the steps can reveal them. The
 * helpers turn loosely typed battle data, the reply and red dot state into plain values before any
 * node is touched. Two flags track the panel's life: opened_ is set once the leave controls are
 * in, and leaving_ makes the way out happen once.
 */
#include "views/battle/end_panels/normal_end.h"

#include <algorithm>
#include <cmath>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "battle/battle_config.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/progress_timer.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/preload_easy.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/end_panels/end_flow.h"
#include "views/battle/end_panels/panel_leave.h"
#include "views/battle/module/battle_module.h"
#include "views/common/red_dot_manager.h"

namespace endpanel {

namespace {

// rewardsOf takes this id and the next one out of the item list; their counts go to labels instead
// of icons.
constexpr int64_t kSilver = 10001;
constexpr int64_t kPlayerExp = 10004;

// The order is the priority: chooseSuggestions walks the rows from the top and stops once enough
// hold. The id also selects the icon file and the caption text, a function id of 0 means no unlock
// check on a click, and an empty red dot name means the row holds unconditionally.
constexpr Suggestion kSuggestions[] = {
    {1, 0, "city.card.card", "cards"},
    {2, 0, "city.card.card", "cards"},
    {3, 0, "city.task.task", "task"},
    {4, 61, "city.card.card", "cards"},
    {7, 82, "city.weapon.weapon", "shenBing"},
    {5, 181, "city.pub.pub", ""},
    {6, 0, "city.card.card", ""},
};
constexpr size_t kShownSuggestions = 4;

// True when at least one hero entry has at least one of the flags set. Anything but a table gives
// false, and entries that are not tables are skipped.
bool anyHeroFlag(const Value& info, std::initializer_list<std::string_view> flags) {
    const Table* heroes = info.tablePtr();
    if (!heroes) return false;
    bool found = false;
    heroes->forEach([&](const Value&, const Value& hero) {
        for (std::string_view flag : flags)
            if (hero.isTable() && hero.get(flag).truthy()) found = true;
    });
    return found;
}

}  // namespace

// Each delay counts from the start of the step before, not from its end. With 3 stars, "stars"
// starts at 1.04 s and "rise" 0.2 x 3 + 0.1 = 0.7 s later, at 1.74 s, by which time the last star
// has finished its pop. Without stars that step is left out and "rise" follows the title by 0.4 s.
std::vector<Step> victorySteps(int64_t star) {
    std::vector<Step> steps = {{"spotlight", 0}, {"glow", 0.17}, {"titleGroup", 0.07},
                               {"clouds", 0.1},  {"halo", 0.33}, {"title", 0.1}};
    if (star > 0) {
        steps.push_back({"stars", 0.27});
        steps.push_back({"rise", 0.2 * static_cast<double>(star) + 0.1});
    } else {
        steps.push_back({"rise", 0.4});
    }
    steps.push_back({"heroes", 0.2});
    steps.push_back({"rewards", 0.5});
    steps.push_back({"leave", 0.4});
    return steps;
}

// The delay of 0 before "rise" makes it start together with "title", at 0.77 s, so the heroes
// follow at 0.97 s.
std::vector<Step> defeatSteps() {
    return {{"spotlight", 0}, {"glow", 0.17}, {"titleGroup", 0.07}, {"clouds", 0.1},
            {"halo", 0.33},   {"title", 0.1}, {"rise", 0},          {"heroes", 0.2},
            {"rewards", 0.5}, {"leave", 0.4}};
}

// Sums the delays into times from now: delays of 0, 0.17 and 0.07 run their steps at 0, 0.17 and
// 0.24 s.
void runTimeline(engine::Node& owner, const std::vector<Step>& steps,
                 const std::function<void(std::string_view)>& run) {
    double at = 0;
    for (const Step& step : steps) {
        at += step.delay;
        const std::string name(step.name);
        // A step due at once runs inside this call, so whatever it needs has to be set up before
        // runTimeline is called.
        if (at <= 0) {
            run(name);
            continue;
        }
        // The closure holds its own copies of the name and the callback, because the step list and
        // the callable passed in may be temporaries that are gone when the delay ends.
        engine::performWithDelay(
            owner, [run, name] { run(name); }, at);
    }
}

// Accepts just the whole numbers 0 to 3; a missing star, 2.5, 4 or NaN all give 0, which the panel
// treats as a result without stars.
int64_t starOf(const Value& resultData) {
    const Value star = resultData.isTable() ? resultData.get("star") : Value();
    if (!star.isNumber()) return 0;
    const double s = star.toNumber(0);
    return s == std::floor(s) && s >= 0 && s <= 3 ? static_cast<int64_t>(s) : 0;
}

// Any result other than the exact text "win", a missing one included, counts as a defeat.
bool isWin(const Value& resultData) {
    return resultData.isTable() && resultData.get("result") == Value("win");
}

// Offsets from the row's centre, left to right. Three heroes stand at -gap, 0 and +gap. An even
// count has no middle hero, so its inner left one stands at -150: two heroes are at -150 and gap -
// 150, which is symmetric for a gap of 300.
std::vector<double> heroRowX(size_t n) {
    std::vector<double> xs;
    // Has to come before n - 1 below, which would wrap around for an unsigned 0.
    if (n == 0) return xs;
    const double half = std::floor(static_cast<double>(n - 1) / 2);
    const double first =
        n % 2 == 0 ? -150 - NormalEndPanel::kHeroGap * half : -NormalEndPanel::kHeroGap * half;
    for (size_t i = 0; i < n; ++i)
        xs.push_back(first + NormalEndPanel::kHeroGap * static_cast<double>(i));
    return xs;
}

// Rows that hold come first in table order, then rows that do not hold fill the remaining places
// in the same order. With no fact true, rows 5 and 6 hold by themselves and 1 and 2 fill up,
// giving 5, 6, 1, 2. The table has more rows than places, so the result is always full.
std::vector<Suggestion> chooseSuggestions(const DefeatFacts& facts) {
    std::vector<Suggestion> chosen;
    std::vector<Suggestion> fallback;
    for (const Suggestion& s : kSuggestions) {
        if (chosen.size() >= kShownSuggestions) break;
        bool holds = false;
        if (s.redDot.empty()) {
            holds = true;
        } else if (s.redDot == "cards") {
            // The "cards" rows share one red dot name, so the id decides which fact counts; any id
            // other than 1 or 2 goes by the level fact.
            holds = s.id == 1 ? facts.skill : s.id == 2 ? facts.equip : facts.level;
        } else if (s.redDot == "shenBing") {
            holds = facts.weapon;
        } else {
            // The callback is empty when there was no red dot manager, and calling an empty
            // std::function throws, hence the test first.
            holds = facts.redDotShows && facts.redDotShows(s.redDot);
        }
        (holds ? chosen : fallback).push_back(s);
    }
    for (size_t i = 0; chosen.size() < kShownSuggestions && i < fallback.size(); ++i)
        chosen.push_back(fallback[i]);
    return chosen;
}

// Without a red dot manager the facts keep their defaults and redDotShows stays empty.
DefeatFacts currentDefeatFacts() {
    DefeatFacts facts;
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    if (!manager) return facts;
    const Value heroes = manager->getAllCardsRedDotInfo();
    facts.skill = anyHeroFlag(heroes, {"skillLvUp"});
    facts.equip = anyHeroFlag(heroes, {"equip"});
    facts.level = anyHeroFlag(heroes, {"up1", "up5"});
    facts.weapon = uieasy::anyWeaponUpgradable();
    // Captures the bare manager pointer, so the returned facts must not be used after the manager
    // is gone; showSuggestions uses them at once. A name that RED_DOT_TYPE does not know counts as
    // not shown.
    facts.redDotShows = [manager](std::string_view type) {
        const std::optional<int64_t> id = game::RED_DOT_TYPE.find(type);
        return id && manager->isShowRedDot(Value(*id));
    };
    return facts;
}

// Splits data.reward of the reply into the silver and experience amounts and the remaining items.
// Ids and counts may be numbers or numeric text; an entry where either is neither is skipped, and
// a reply without a reward table gives a default Rewards.
Rewards rewardsOf(const Value& reply) {
    Rewards r;
    const Value reward = reply.isTable() ? reply.getPath({"data", "reward"}) : Value();
    if (!reward.isTable()) return r;
    for (auto& [id, count] : uieasy::rewardItems(reward)) {
        const std::optional<double> itemId = numberOrNumericText(id);
        const std::optional<double> n = numberOrNumericText(count);
        if (!itemId || !n) continue;
        if (*itemId == kSilver) {
            r.silver = *n;
        } else if (*itemId == kPlayerExp) {
            r.exp = *n;
        } else {
            r.items.emplace_back(Value(*itemId), Value(*n));
        }
    }
    return r;
}

}  // namespace endpanel

namespace {

const mvc::ViewRegistration<NormalEndPanel> kRegistration{NormalEndPanel::kViewName};

constexpr double kFade = 0.17;
constexpr double kGlowY = 75;
// Equals the 0.07 + 0.1 s that one star's pop takes, so each star starts as the one before it
// settles. Change it together with the times in showStars.
constexpr double kStarGap = 0.17;
constexpr double kIconScale = 0.9;
constexpr double kIconCell = 110;
constexpr double kSuggestionGap = 240;
constexpr double kCaptionSize = 30;
constexpr std::string_view kGlow = "battle_end_glow";
constexpr std::string_view kBadge = "3_lingsansucai_yq/tishi_hd.astc";
constexpr std::string_view kPlayerBar = "jiesuan_yq/js_wjjy.astc";

// The win and defeat sets below are filled by position, so the order of these fields matters.
struct Pictures {
    std::string_view title, halo, light, spotlight;
};
constexpr Pictures kWin{"battle_yq/bt_zhandoushengli.astc", "jiesuan_yq/js_shengli_guang.astc",
                        "jiesuan_yq/js_shengli_guangshu.astc", "jiesuan_yq/js_shengli_dimian.astc"};
constexpr Pictures kFail{"battle_yq/bt_zhandoushibai.astc", "jiesuan_yq/js_shibai_guang.astc",
                         "jiesuan_yq/js_shibai_guangshu.astc", "jiesuan_yq/js_shibai_dimian.astc"};

namespace act = engine::actions;

// A null node, or one that is not an image view, fails the cast and is left alone, so callers need
// no check.
void loadPicture(engine::Node* node, std::string_view picture) {
    if (auto* image = dynamic_cast<engine::ImageView*>(node)) image->loadTexture(picture);
}

Ref<engine::ActionInterval> eased(Ref<engine::ActionInterval> a, engine::Easing e) {
    return act::ease(std::move(a), e);
}

double numberOr(const Value& v, double fallback) {
    return v.isNumber() ? v.toNumber(fallback) : fallback;
}

// Null when there is no game model or it has already been cleaned; callers have to test the
// result.
GameModel* model() {
    return gGameModel && !gGameModel->isCleaned() ? gGameModel : nullptr;
}

}  // namespace

namespace endpanel {

// Adds a looping glow to the holder that starts narrow and tall, at scale 2 by 6, and spreads to
// the given scale within kFade. If the animation cannot be created the holder stays as it was.
void addResultGlow(engine::Node& holder, bool win, double y, double scaleX, double scaleY) {
    uieasy::SpineParams params;
    params.anim = win ? "win" : "lose";
    params.loop = true;
    Ref<engine::SkeletonAnimation> glow =
        uieasy::createCommonSpine(formatText(ui::SPINE_BATTLE_PATH, kGlow, kGlow), params);
    if (!glow) return;
    glow->setName(std::string(kGlow));
    glow->setTwoColorTint(true);
    glow->setPosition(0, y);
    glow->setScale(2, 6);
    holder.addChild(glow);
    glow->runAction(eased(act::scaleTo(kFade, scaleX, scaleY), engine::Easing::in(kFade)));
}

// The scale is set to 0 first so that the halo springs out of nothing; the elastic easing
// overshoots the target before settling on it.
void popHalo(engine::Node& halo, double scale) {
    halo.setVisible(true);
    uieasy::RotateFadeAni(&halo, 360, 255, 6);
    halo.setScale(0);
    halo.runAction(eased(act::scaleTo(0.37, scale), engine::Easing::elasticOut(0.37)));
}

// Opacity is cascaded so that fading the container carries its children along. The callback runs
// after the 0.3 s fade, not when it starts.
void fadeInLeaveControls(engine::Node& controls, std::function<void()> done) {
    controls.setCascadeOpacity(engine::Cascade::On);
    controls.setVisible(true);
    controls.setOpacity(0);
    controls.runAction(act::sequence({act::fadeIn(0.3), act::call(std::move(done))}));
}

}  // namespace endpanel

// Lookups may yield null, which is why the steps test their nodes before using them.
void NormalEndPanel::bindNodes() {
    node2_ = bind<engine::Node>("node_2");
    node3_ = bind<engine::Node>("node_3");
    node4_ = bind<engine::Node>("node_4");
    nodeParent_ = bind<engine::Node>("node_3.node_parent");
    nodeStar_ = bind<engine::Node>("node_3.node_parent.node_star");
    title_ = bind<engine::Node>("img_title_result");
    halo_ = bind<engine::Node>("img_circle_light");
    light_ = bind<engine::Node>("node_2.img_light");
    spotlight_ = bind<engine::Node>("node_2.img_spotlight_bg");
    panelHeros_ = bind<engine::Node>("panel_heros");
    heroTemplate_ = bind<engine::Node>("node_hero");
    panelShow_ = bind<engine::Node>("panel_show");
    nodeBack_ = bind<engine::Node>("panel_show.node_back");
}

void NormalEndPanel::onCreate(Args args) {
    // Back to normal speed, so that the timeline's delays are not shortened or stretched by a
    // scale set earlier.
    engine::Director::instance().setTimeScale(1);
    resultData_ = battleview::argAt(args, 0);
    battleData_ = battleview::argAt(args, 1);
    // An empty table stands in for missing data, so later lookups find nothing and take their
    // defaults instead of working on a value that is no table.
    preData_ = battleview::argAt(args, 2).isTable() ? battleview::argAt(args, 2) : makeTable();
    reply_ = battleview::argAt(args, 3);
    win_ = endpanel::isWin(resultData_);
    star_ = endpanel::starOf(resultData_);
    addSwallowTouchLayer(SwallowTap::ignore());

    if (engine::Node* barBg = bind<engine::Node>("img_bar_bg")) {
        Ref<engine::ProgressTimer> bar =
            uieasy::createProgressBar(barBg, kPlayerBar, {0, 0}, {0, 0.5}, {1, 0});
        bar->setAnchorPoint({0, 0});
        bar->setName("player_exp_bar");
        // A plain pointer: the local reference ends with this block, so the pointer is valid only
        // as long as the bar is held elsewhere.
        playerBar_ = bar.get();
    }
    // nodeStar_ lies inside node_3 and nodeBack_ inside panel_show, so they are hidden separately:
    // revealing the parent must not bring them up before their own steps. On a result without
    // stars nodeStar_ therefore stays hidden.
    for (engine::Node* n : {bind<engine::Node>("node_1"), node2_, node3_, node4_, panelShow_,
                            title_, nodeStar_, halo_, panelHeros_, nodeBack_})
        if (n) n->setVisible(false);
    const Pictures& pictures = win_ ? kWin : kFail;
    loadPicture(title_, pictures.title);
    loadPicture(halo_, pictures.halo);
    loadPicture(light_, pictures.light);
    loadPicture(spotlight_, pictures.spotlight);
    if (win_)
        if (engine::Node* dark = bind<engine::Node>("img_dark")) {
            dark->setColor(engine::Color3B(0, 0, 0));
            dark->setOpacity(kDarkOpacity);
        }
    if (auto* btnBack = bind<engine::Widget>("panel_show.node_back.btn_back"))
        widgetex::onClick(*btnBack, [this](const widgetex::ClickPayload&) {
            // backToCity has this test too, but here it also keeps a second click from posting
            // "MsgGuideClick" again.
            if (leaving_) return;
            backToCity();
            message::postMessage("MsgGuideClick", Value("btn_back"));
        });
    if (auto* stats = bind<engine::Widget>("panel_show.node_back.btn_stats")) {
        stats->setVisible(true);
        widgetex::onClick(*stats, [this](const widgetex::ClickPayload&) {
            if (leaving_) return;
            endpanel::openStatsOverlay({resultData_, battleData_, preData_, reply_});
        });
    }

    // The timeline: each step after the given delay from the start of the step before.
    endpanel::runTimeline(*this, win_ ? endpanel::victorySteps(star_) : endpanel::defeatSteps(),
                          [this](std::string_view name) { runStep(name); });
}

void NormalEndPanel::onViewUpdate(double dt) {
    elapsed_ += dt;
}

// The names have to match those in victorySteps and defeatSteps; an unknown one is logged and
// otherwise ignored. Logging comes first, so a step whose nodes are missing still appears in
// stepLog_, with the time summed by onViewUpdate.
void NormalEndPanel::runStep(std::string_view name) {
    stepLog_.emplace_back(std::string(name), elapsed_);
    if (name == "spotlight") return showSpotlight();
    if (name == "glow") return showGlow();
    if (name == "titleGroup") {
        if (node3_) node3_->setVisible(true);
        return;
    }
    if (name == "clouds") {
        for (std::string_view cloud : {"img_cloud1", "img_cloud2"})
            if (engine::Node* n = bind<engine::Node>(cloud)) n->setOpacity(0);
        return;
    }
    if (name == "halo") return showHalo();
    if (name == "title") return showTitle();
    if (name == "stars") return showStars();
    if (name == "rise") return rise();
    if (name == "heroes") return showHeroes();
    if (name == "rewards") return showRewards();
    if (name == "leave") return showLeaveControls();
}

void NormalEndPanel::showSpotlight() {
    if (node2_) node2_->setVisible(true);
    for (engine::Node* n : {spotlight_, light_}) {
        if (!n) continue;
        // scaleTo sets both axes, so the present height is read and passed on to keep it. The two
        // actions run in sequence: the width grows from 0 to 1 only in the second 0.17 s.
        const double sy = n->getScaleY();
        n->setOpacity(0);
        n->setScaleX(0);
        n->runAction(act::sequence({act::fadeIn(kFade), act::scaleTo(kFade, 1, sy)}));
    }
}

void NormalEndPanel::showGlow() {
    if (!node4_) return;
    node4_->setVisible(true);
    endpanel::addResultGlow(*node4_, win_, kGlowY, 15, 10);
}

void NormalEndPanel::showHalo() {
    if (!halo_) return;
    endpanel::popHalo(*halo_, 1);
}

void NormalEndPanel::showTitle() {
    if (!title_) return;
    title_->setVisible(true);
    title_->setScale(3.5);
    title_->runAction(eased(act::scaleTo(0.2, 1), engine::Easing::of(engine::EasingKind::CubicIn)));
}

// All three stars are shrunk to 0 and only the first star_ of them grow back, each shooting to 2
// and settling at 1.4. The third starts after 0.34 s and is done at 0.51 s.
void NormalEndPanel::showStars() {
    if (!nodeStar_) return;
    nodeStar_->setVisible(true);
    for (int64_t i = 1; i <= 3; ++i) {
        engine::Node* star = nodeStar_->getChildByName("star" + std::to_string(i));
        if (!star) continue;
        star->setScale(0);
        if (i > star_) continue;
        star->runAction(act::sequence(
            {act::delay(kStarGap * static_cast<double>(i - 1)), act::scaleTo(0.07, 2),
             eased(act::scaleTo(0.1, 1.4), engine::Easing::of(engine::EasingKind::BackOut))}));
    }
}

// The move is relative to the present position, so running this step twice would lift the group
// twice. A result with stars has waited for them already and rises faster, in 0.17 s instead of
// 0.4 s.
void NormalEndPanel::rise() {
    if (!nodeParent_) return;
    const double seconds = star_ > 0 ? kFade : 0.4;
    nodeParent_->runAction(
        act::spawn({act::moveBy(seconds, {0, kRise}), act::scaleTo(seconds, 1)}));
}

// Collects the units in slots 1 to 5 and spaces them by how many there are, so empty slots leave
// no gap: with slots 1, 3 and 5 filled, the three stand side by side around the panel's centre.
void NormalEndPanel::showHeroes() {
    if (!panelHeros_ || !heroTemplate_) return;
    panelHeros_->setCascadeOpacity(engine::Cascade::On);
    panelHeros_->setOpacity(0);
    const Value wave =
        battleData_.isTable() ? battleData_.getPath({"roleData", "cards", 1}) : Value();
    std::vector<Value> units;
    for (int64_t id = 1; id <= 5; ++id)
        if (const Value u = wave.isTable() ? wave.get(id) : Value(); u.isTable())
            units.push_back(u);
    const std::vector<double> xs = endpanel::heroRowX(units.size());
    const double cx = panelHeros_->getContentSize().width / 2;
    const double cy = panelHeros_->getContentSize().height / 2;
    // Passed by reference through the addHero calls, so that at most one hero speaks.
    bool voiced = false;
    for (size_t i = 0; i < units.size(); ++i)
        addHero(units[i], cx + xs[i], voiced);
    (void)cy;
    panelHeros_->setVisible(true);
    panelHeros_->runAction(
        eased(act::fadeIn(0.1), engine::Easing::of(engine::EasingKind::CubicIn)));
}

// Clones the hero template, adds the figure and, on a win, the level and experience display. The
// growth is the difference between preData_, the state before the battle, and the card in the game
// model, the state after it. A hero flagged isZhuJunCard, or one without a card in the model,
// shows the level from the battle data and a gain of 0.
void NormalEndPanel::addHero(const Value& unit, double x, bool& voiced) {
    Ref<engine::Node> copy = heroTemplate_->clone();
    copy->setName("hero_" + unit.get("cardId").describe());
    copy->setVisible(true);
    copy->setPosition(x, heroTemplate_->getPositionY());
    panelHeros_->addChild(copy);
    const Value cardId = unit.get("cardId");
    uieasy::SpineParams params;
    params.anim = win_ ? "celebrate" : "fail";
    params.loop = win_;
    if (unit.get("skin").isNumber()) params.skinId = unit.get("skin").toInt(0);
    if (unit.get("godWeaponId").isNumber()) params.weapon = unit.get("godWeaponId").toInt(0);
    engine::Node* figureHolder = copy->getChildByName("node_figure");
    if (Ref<engine::SkeletonAnimation> figure = uieasy::createHeroSpine(cardId, params)) {
        // The "fail" animation plays once, since loop is off on a defeat; "fail2" is queued behind
        // it and loops from then on.
        if (!win_) figure->addAnimation(0, "fail2", true);
        (figureHolder ? figureHolder : copy.get())->addChild(figure);
    }
    engine::Node* exp = copy->getChildByName("node_exp");
    if (exp) exp->setVisible(win_);
    if (win_ && exp) {
        auto* levelLabel = dynamic_cast<engine::Text*>(exp->getChildByName("lab_level_num"));
        auto* expLabel = dynamic_cast<engine::Text*>(exp->getChildByName("lab_exp"));
        engine::Node* levelUp = exp->getChildByName("img_level_up");
        engine::Node* bar = exp->getChildByName("exp_bar");
        Ref<Card> card = model() ? model()->cards().getCard(cardId) : nullptr;
        double gain = 0;
        int64_t level = unit.get("level").toInt(1);
        bool levelled = false;
        if (!unit.get("isZhuJunCard").truthy() && card) {
            const Value pre = preData_.getPath({"cards", cardId});
            // A card without an earlier record counts from level 1 with 0 experience.
            const int64_t preLevel = pre.isTable() ? pre.get("level").toInt(1) : 1;
            const double preExp = pre.isTable() ? numberOr(pre.get("exp"), 0) : 0;
            level = card->getKVAttr("level").toInt(1);
            const double nowExp = numberOr(card->getKVAttr("exp"), 0);
            // One round per level gained: from level 10 to 12 gives 2 and shows the level-up mark;
            // no gain gives 0, and the lower bound keeps a drop from going negative.
            const int rounds = static_cast<int>(std::max<int64_t>(level - preLevel, 0));
            uieasy::barProgressAni(
                bar, uieasy::getLevelExpPer(uieasy::IsPlayer::No, preLevel, preExp),
                uieasy::getLevelExpPer(uieasy::IsPlayer::No, level, nowExp), kHeroFill, rounds);
            gain =
                uieasy::getLevelExpTotalUp(uieasy::IsPlayer::No, preLevel, preExp, level, nowExp);
            levelled = rounds > 0;
        }
        if (levelLabel) levelLabel->setString(numberToText(static_cast<double>(level)));
        if (levelUp) levelUp->setVisible(levelled);
        // A negative number brings its own minus sign, so only 0 and above get a plus.
        if (expLabel) expLabel->setString((gain >= 0 ? "+" : "") + numberToText(gain));
    }
    // The first hero in the row with a voice file for this outcome speaks; one without a file
    // leaves the flag down, and the next hero is tried.
    if (!voiced) {
        const Value file = tsv::dataRow("card_voice", cardId).get(win_ ? "winVoice" : "loseVoice");
        if (file.isString() && !file.asString().empty()) {
            uieasy::playSound("voice/" + std::string(file.asString()));
            voiced = true;
        }
    }
}

void NormalEndPanel::showRewards() {
    if (!panelShow_) return;
    panelShow_->setCascadeOpacity(engine::Cascade::On);
    // The fade starts from 100 rather than 0, so the panel is partly visible at once. The guide
    // message is posted only when the fade has finished.
    panelShow_->setOpacity(100);
    panelShow_->setVisible(true);
    panelShow_->runAction(act::sequence({act::fadeIn(0.2), act::call([] {
                                             message::postMessage("MsgGuideEvent", Value(13),
                                                                  Value("battleWinAniEnd"));
                                         })}));
    if (engine::Node* win = bind<engine::Node>("panel_show.node_win")) win->setVisible(win_);
    if (engine::Node* fail = bind<engine::Node>("panel_show.node_fail")) fail->setVisible(!win_);
    if (win_) {
        showVictoryRewards();
    } else {
        showSuggestions();
    }
}

// The player's level and experience after the battle come from the game model, those before it
// from preData_, and the bar runs from one to the other. Without a model the level shows as 1 and
// the experience as 0.
void NormalEndPanel::showVictoryRewards() {
    const endpanel::Rewards rewards = endpanel::rewardsOf(reply_);
    GameModel* m = model();
    const Value player = m ? m->player().get("level") : Value();
    const int64_t level = player.isNumber() ? player.toInt(1) : 1;
    const double exp = m ? numberOr(m->player().get("exp"), 0) : 0;
    auto text = [this](std::string_view path) {
        return dynamic_cast<engine::Text*>(getResourceNode(path));
    };
    engine::Text* levelLabel = text("panel_show.node_win.lab_level_num");
    if (levelLabel) {
        levelLabel->setString(numberToText(static_cast<double>(level)));
        if (engine::Node* caption = getResourceNode("panel_show.node_win.sm_level")) {
            // A space's width apart, so that the caption and the number read as two words.
            constexpr double kGap = 10;
            levelLabel->setAnchorPoint({0, 0.5});
            // The caption's right edge depends on its anchor: at x 100 with width 60 and anchor
            // 0.5 it lies at 130, so the number starts at 140.
            levelLabel->setPosition(
                caption->getPositionX() +
                    caption->getContentSize().width * (1 - caption->getAnchorPoint().x) + kGap,
                caption->getPositionY());
        }
    }
    if (engine::Text* l = text("panel_show.node_win.lab_exp"))
        l->setString(numberToText(rewards.exp));
    if (engine::Text* l = text("panel_show.node_win.lab_coin"))
        l->setString(numberToText(rewards.silver));
    const int64_t preLevel = preData_.get("level").toInt(1);
    const double preExp = numberOr(preData_.get("exp"), 1);
    const int rounds = static_cast<int>(std::max<int64_t>(level - preLevel, 0));
    uieasy::barProgressAni(
        playerBar_, uieasy::getLevelExpPer(uieasy::IsPlayer::Yes, preLevel, preExp),
        uieasy::getLevelExpPer(uieasy::IsPlayer::Yes, level, exp), kPlayerFill, rounds);

    auto* list = dynamic_cast<engine::ListView*>(getResourceNode("panel_show.node_win.li_items"));
    if (!list) return;
    list->setScrollBarEnabled(false);
    for (const auto& [itemId, count] : rewards.items) {
        uieasy::ItemIconParams params;
        Ref<engine::Node> icon = uieasy::createItem(itemId, count, Value(0), params);
        // An item without an icon is left out altogether, so the list has no empty cell.
        if (!icon) continue;
        Ref<engine::Layout> cell = engine::Layout::create();
        cell->setName("item_" + itemId.describe());
        cell->setContentSize({kIconCell, kIconCell});
        icon->setScale(kIconScale);
        icon->setPosition(kIconCell / 2, kIconCell / 2);
        cell->addChild(icon);
        // The id and count are copied because the rewards are local to this call and gone by the
        // time of a click. The cell is captured as a bare pointer: its own handler holding a
        // counted reference would keep the cell alive for good.
        widgetex::onClick(*cell, [itemId = itemId, count = count,
                                  node = cell.get()](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                 makeMap({{"itemId", itemId}, {"count", count}}), node);
        });
        list->pushBackCustomItem(cell);
    }
}

// Lays out one cell per chosen suggestion, 240 apart. If a picture cannot be loaded, its cell
// keeps the caption but has no badge and no click.
void NormalEndPanel::showSuggestions() {
    engine::Node* holder = getResourceNode("panel_show.node_fail.node_icons");
    if (!holder) return;
    suggestions_ = endpanel::chooseSuggestions(endpanel::currentDefeatFacts());
    for (size_t i = 0; i < suggestions_.size(); ++i) {
        const endpanel::Suggestion s = suggestions_[i];
        const std::string id = std::to_string(s.id);
        Ref<engine::Node> cell = engine::Node::create();
        cell->setName("suggestion_" + id);
        cell->setPosition(kSuggestionGap * static_cast<double>(i), 0);
        holder->addChild(cell);
        const std::string path = formatText("res/img/failed_icon/failed_icon_%s.astc", id);
        double pictureHeight = 0;
        if (Ref<engine::ImageView> picture = engine::ImageView::create();
            picture->loadTexture(path)) {
            picture->setName("img_icon");
            picture->setScale(0.5);
            cell->addChild(picture);
            pictureHeight = picture->getContentSize().height * 0.5;
            const std::string screen(s.screen);
            const int64_t fn = s.functionId;
            widgetex::onClick(*picture, [this, screen, fn](const widgetex::ClickPayload&) {
                if (leaving_) return;
                // Every check comes before backToCity, so a locked function or an unavailable
                // screen leaves the panel open and its buttons working.
                if (fn > 0 && !uieasy::functionOn(Value(fn), uieasy::ShowTip::Yes).open) return;
                // A screen not built yet: its toast, and the panel stays.
                if (!viewBuilt(screen, "suggestion", MissingView::Tip)) return;
                backToCity(screen);
            });
            if (!s.redDot.empty()) {
                Ref<engine::Node> badge = spritetool::create(std::string(kBadge));
                if (badge) {
                    badge->setName("img_badge");
                    const engine::Size size = picture->getContentSize();
                    // The size is the unscaled one. At scale 0.5 a picture centred on the cell
                    // reaches a quarter of it each way, so the badge of a 200 x 200 picture sits
                    // at (50, 50), on its corner.
                    badge->setPosition(size.width * 0.25, size.height * 0.25);
                    cell->addChild(badge);
                }
            }
        }
        Ref<engine::Text> caption = engine::Text::create(
            langtool::getStr(Value("ui_result_failed_word_" + id)), ui::FONT_PATH, kCaptionSize);
        caption->setName("lab_caption");
        // Puts the caption one text size below the picture's lower edge: a picture 100 high after
        // scaling gives -80, and no picture gives -30.
        caption->setPosition(0, -pictureHeight / 2 - kCaptionSize);
        cell->addChild(caption);
    }
}

void NormalEndPanel::showLeaveControls() {
    // With no controls to fade in there is no callback to wait for, so the panel counts as opened
    // at once.
    if (!nodeBack_) {
        opened_ = true;
        return;
    }
    endpanel::fadeInLeaveControls(*nodeBack_, [this] { opened_ = true; });
}

// Leaves the panel once, for the given screen if one is passed; leaving_ is raised before anything
// else, so later clicks and calls do nothing.
void NormalEndPanel::backToCity(std::string screen) {
    if (leaving_) return;
    leaving_ = true;
    const Value scene = battleData_.get("sceneID");
    const Value gate = battleData_.get("gateID");
    const bool win = win_;
    const Value box = reply_.isTable() ? reply_.getPath({"data", "boxUniqId"}) : Value();
    endpanel::leavePanel(
        *this,
        [scene, gate, win, box] {
            const Value row = battle::config::instanceRow(scene);
            // Only this dungeon type gets the box id as a further argument; for others the message
            // ends with the gate.
            if (row.get("dungeonType") == Value(game::DUNGEON_TYPE_NAME["ggzj"])) {
                message::postMessage("onDungeonEnd", scene, Value(win), gate, box);
            } else {
                message::postMessage("onDungeonEnd", scene, Value(win), gate);
            }
        },
        std::move(screen));
}
