/*
 * Shows a hero's skills with level and price, raises them, and shows or buys the skill points a
 * raise costs. resetView() loads the skill ids and copies the levels into levels_, from which the
 * slots are drawn. onUpSkill() checks a raise, books it in a shared Deltas and applies it locally;
 * the reply then reloads levels_ from the hero, and a refusal first takes the booked amounts back.
 * The point label and its one-second timer steer each other: a tick refreshes the label, and the
 * label stops the timer once the points are full.
 */
#include "views/city/card/card_skill.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<CardSkill> kRegistration{CardSkill::kViewName};

constexpr std::string_view kTag = "[CardSkill]";
constexpr std::string_view kRequest = "heros/skillLevelUp";
constexpr double kTapLock = 0.3;
constexpr double kVoiceDelay = 0.3;
constexpr double kComboGap = 20;
constexpr ui::Color kGreyTint{130, 130, 130, 255};
constexpr engine::Vec2 kTipOffset{-120, -80};
constexpr double kTipRise = 80;
constexpr double kTipRiseTime = 0.56;
constexpr double kTipFadeTime = 0.1;
constexpr int kTimerTag = 1;

// The deltas of the request still queued per hero. Held weakly: the request's callbacks own
// them, so an entry goes once its reply has come or the request was dropped.
std::map<int64_t, std::weak_ptr<CardSkill::Deltas>>& queuedDeltas() {
    // Static to the function and not part of a panel, so a panel opened anew for the same hero
    // still finds the deltas of a request that is waiting.
    static std::map<int64_t, std::weak_ptr<CardSkill::Deltas>> deltas;
    return deltas;
}

// Looks for the request name, "@" and the hero id, such as heros/skillLevelUp@12. The text must
// match the keys the request list uses, or no raise would be recognised as merged.
bool requestQueued(int64_t heroId) {
    if (!gGameNet) return false;
    const std::string key = std::string(kRequest) + "@" + numberToText(static_cast<double>(heroId));
    for (const GameNet::DelayedRequest& r : gGameNet->requestList())
        if (r.key == key) return true;
    return false;
}

void setText(engine::Node* node, std::string_view text) {
    if (node) labeltool::setString(*node, text);
}

}  // namespace

// --- Rules --------------------------------------------------------------------------------------

int64_t CardSkill::slotOffset(int slot) {
    // A missing table or a cell that is not a number gives 0, and the slot's limit is then the
    // hero's own level.
    const Value offsets = easy::settingInForce("HERO_MAX_SKILL_CLEVEL");
    if (!offsets.isTable()) return 0;
    const Value o = offsets.get(Value(int64_t{slot}));
    return o.isNumber() ? o.toInt() : 0;
}

// Returns the hero level to reach first, or none when the raise is allowed. With an offset of 20,
// a hero at 15 gets 21. A hero at 30 allows skill levels below 10: level 9 may rise, while level
// 10 gets 31.
std::optional<int64_t> CardSkill::levelNeeded(int slot, int64_t skillLevel, int64_t heroLevel) {
    const int64_t offset = slotOffset(slot);
    if (heroLevel < offset) return offset + 1;
    if (heroLevel - offset <= skillLevel) return heroLevel + 1;
    return std::nullopt;
}

// Minutes are not split into hours: 125 gives 02:05 and 3700 gives 61:40. A negative time counts
// as 0.
std::string CardSkill::countdownText(int64_t seconds) {
    const int64_t s = std::max<int64_t>(seconds, 0);
    return fmt::format("{:02d}:{:02d}", s / 60, s % 60);
}

// --- Creation -----------------------------------------------------------------------------------

void CardSkill::bindNodes() {
    // Slots count from 1 in the node names and in the methods, so each access to slots_ and
    // levels_ subtracts 1.
    for (int s = 1; s <= kSlots; ++s) {
        const std::string slot = "node_skill_" + std::to_string(s);
        slots_[static_cast<size_t>(s - 1)] = bind<engine::Widget>(slot);
        for (const char* child :
             {".lab_name", ".node_icon", ".node_combo", ".lab_limit_level", ".node_level",
              ".node_level.sm_dengji", ".node_level.lab_level", ".node_level.lab_price"})
            bind<engine::Widget>(slot + child);
        bind<engine::Button>(slot + ".node_level.btn_up_skill");
    }
    pointLabel_ = bind<engine::Widget>("lab_skill_point");
    buyGroup_ = bind<engine::Widget>("node_buy_point");
    countdown_ = bind<engine::Widget>("node_buy_point.lab_countdown_time");
    pointGet_ = bind<engine::Widget>("node_buy_point.lab_point_get");
    btnAddPoint_ = bind<engine::Button>("btn_add_skill_point");
    upTip_ = bind<engine::Widget>("lab_skill_up_attr_tip");
}

void CardSkill::onCreate(Args args) {
    // Must be set before resetView(), which compares the points with it to decide whether the
    // timer runs.
    maxPoints_ = uieasy::getFunctionTimesData(Value(kMaxPointsTimes));
    upTip_->setVisible(false);
    for (int s = 1; s <= kSlots; ++s) {
        auto* button =
            dynamic_cast<engine::Button*>(nodetool::get(*slotNode(s), "node_level.btn_up_skill"));
        widgetex::onClick(
            *button,
            [this, s](const widgetex::ClickPayload&) {
                onUpSkill(s);
                postMsg("MsgGuideClick", Value("btn_up_skill"));
            },
            kTapLock);
        auto* icon = dynamic_cast<engine::Widget*>(nodetool::get(*slotNode(s), "node_icon"));
        // The icon is a plain widget, so touch is switched on for the click handler to get its
        // taps.
        icon->setTouchEnabled(true);
        widgetex::onClick(*icon, [this, s](const widgetex::ClickPayload&) { showSkillDetail(s); });
    }
    widgetex::onClick(*btnAddPoint_, [this](const widgetex::ClickPayload&) { buySkillPoints(); });
    resetView(args.empty() ? 0 : args[0].toInt(), true);
}

// --- Redraw -------------------------------------------------------------------------------------

void CardSkill::resetView(int64_t heroId, bool) {
    heroId_ = heroId;
    const std::optional<Hero> hero = heroOf(heroId_);
    // The skill ids depend on the skin as well as the hero; a hero that is not found is looked up
    // with skin 0.
    skillIds_ = uieasy::getCardSkills(Value(heroId_), Value(hero ? hero->skin : 0));
    takeLevelsFromHero();
    redrawSlots();
    refreshSkillPoint();
    if (playerNumber("skillPt") < maxPoints_) startPointTimer();
}

// Overwrites the local levels, including raises applied ahead of a reply. A missing hero gives
// zeros, which redrawSlot() draws as locked slots.
void CardSkill::takeLevelsFromHero() {
    const std::optional<Hero> hero = heroOf(heroId_);
    levels_ = hero ? hero->skills : std::array<int64_t, kSlots>{};
}

Value CardSkill::skillRow(int slot) const {
    // The list of skill ids is shifted by one: slot 1 reads key 2, so the entry under key 1
    // belongs to no slot here. showSkillDetail() uses the same shift.
    const Value id = skillIds_.isTable() ? skillIds_.get(Value(int64_t{slot + 1})) : Value();
    return id.isNil() ? Value() : tsv::dataRow("skill", id);
}

void CardSkill::redrawSlots() {
    for (int s = 1; s <= kSlots; ++s)
        redrawSlot(s);
}

void CardSkill::redrawSlot(int slot) {
    engine::Widget& node = *slotNode(slot);
    const Value row = skillRow(slot);
    const std::optional<Hero> hero = heroOf(heroId_);
    const int64_t heroLevel = hero ? hero->level : 1;
    const int64_t level = levels_[static_cast<size_t>(slot - 1)];
    engine::Node* name = nodetool::get(node, "lab_name");
    const Value nameKey = row.get("skillName");
    setText(name, nameKey.isNil() ? std::string() : langtool::getStr(nameKey));
    setText(nodetool::get(node, "node_level.sm_dengji"), langtool::getStr(Value("level")));
    auto* icon = dynamic_cast<engine::Widget*>(nodetool::get(node, "node_icon"));
    // A slot is drawn again after every raise, so the old icon goes first or the images would pile
    // up.
    icon->removeAllChildren();
    const Value iconName = row.get("skillIcon");
    Ref<engine::ImageView> image =
        uieasy::createSkillItem(iconName.isString() ? iconName.asString() : std::string_view());
    if (image) {
        const engine::Size size = icon->getContentSize();
        image->setPosition({size.width / 2, size.height / 2});
        icon->addChild(image);
    }
    engine::Node* combo = nodetool::get(node, "node_combo");
    combo->removeAllChildren();
    // Puts the combo icons behind the right edge of the name, whatever its anchor: x 100, width 80
    // and anchor 0.5 give 100 + 40 + 20 = 160. The name's text has to be set before this, since
    // its width is used.
    if (name)
        combo->setPositionX(name->getPositionX() +
                            name->getContentSize().width * (1 - name->getAnchorPoint().x) +
                            kComboGap);
    uieasy::createHeroCombo(combo, row.get("comboType"));
    setText(nodetool::get(node, "node_level.lab_level"), numberToText(static_cast<double>(level)));
    const std::optional<double> cost =
        uieasy::getSkillLevelUpCost(Value(int64_t{slot}), Value(level));
    setText(nodetool::get(node, "node_level.lab_price"), cost ? numberToText(*cost) : "");
    engine::Node* limit = nodetool::get(node, "lab_limit_level");
    engine::Node* group = nodetool::get(node, "node_level");
    // A locked slot hides the level group and returns before the button is tinted. Slot 1 keeps
    // the limit text it already has.
    if (level <= 0) {
        limit->setVisible(true);
        if (slot > 1) setText(limit, langtool::getStr(Value("skill_open_" + std::to_string(slot))));
        group->setVisible(false);
        if (image) gCache.setHSLGrayShader(*image);
        return;
    }
    limit->setVisible(false);
    group->setVisible(true);
    // Grey is only a hint. The button still takes taps, and onUpSkill() answers them with the hero
    // level that is needed.
    const bool allowed = !levelNeeded(slot, level, heroLevel);
    const ui::Color tint = allowed ? ui::Color{255, 255, 255, 255} : kGreyTint;
    if (engine::Node* button = nodetool::get(node, "node_level.btn_up_skill"))
        button->setColor({tint.r, tint.g, tint.b});
}

void CardSkill::refreshSkillPoint() {
    const double p = playerNumber("skillPt");
    const std::string time = countdownText(secondsLeft_);
    // Full is tested first, so a maximum of 0 with 0 points shows the full label and not the offer
    // to buy. With a maximum of 10, the values 1 to 9 show the count with the countdown.
    if (p >= maxPoints_) {
        pointLabel_->setVisible(true);
        setText(pointLabel_, langtool::formatStr(Value("skill_point_max"), p, maxPoints_));
        buyGroup_->setVisible(false);
        // This is also how a running timer ends: the tick that sees full points stops it from
        // here.
        stopPointTimer();
    } else if (p <= 0) {
        pointLabel_->setVisible(false);
        buyGroup_->setVisible(true);
        setText(countdown_, time);
        setText(pointGet_, langtool::formatStr(Value("skill_buy_point"), 1));
    } else {
        pointLabel_->setVisible(true);
        setText(pointLabel_, langtool::formatStr(Value("skill_point_time"), p, maxPoints_, time));
        buyGroup_->setVisible(false);
    }
}

void CardSkill::startPointTimer() {
    // Called on reset and after each raise, so a second call while the timer runs must not
    // schedule it again.
    if (timerRunning_) return;
    timerRunning_ = true;
    viewSchedule(
        [this] {
            const std::optional<double> cd = pointTimerCd();
            // The stored value is a point in server time, so the rest is the difference: 1000
            // against a server time of 940 leaves 60, shown as 01:00. A moment already past, or
            // none at all, gives 0.
            secondsLeft_ = static_cast<int64_t>(std::max(0.0, (cd ? *cd : 0) - serverNow()));
            refreshSkillPoint();
        },
        1, 1, kTimerTag);
}

void CardSkill::stopPointTimer() {
    if (!timerRunning_) return;
    // Cleared so that the next raise, which brings the points below the maximum, can start the
    // timer again.
    timerRunning_ = false;
    viewUnSchedule(kTimerTag);
}

// --- Raise --------------------------------------------------------------------------------------

void CardSkill::onUpSkill(int slot) {
    if (slot < 1 || slot > kSlots) return;
    const std::optional<Hero> hero = heroOf(heroId_);
    if (!hero) return;
    // Taken from levels_, which already includes raises still awaiting a reply, so quick taps are
    // checked and priced from the level on screen.
    const int64_t level = levels_[static_cast<size_t>(slot - 1)];
    if (const std::optional<int64_t> need = levelNeeded(slot, level, hero->level)) {
        uieasy::showTip(langtool::formatStr(Value("skill_cardlv_notenough_tip"), *need));
        return;
    }
    // Without points the tap leads to a source of them: the bag's use view if the point item is
    // held, the purchase otherwise. No raise follows by itself; the player has to tap again.
    if (playerNumber("skillPt") <= 0) {
        const double held = itemCount(kSkillPointItem);
        if (held > 0)
            stackFromControl("btn_up_skill", kBagUseView, {Value(kSkillPointItem), Value(held)});
        else
            buySkillPoints();
        return;
    }
    const double cost = uieasy::getSkillLevelUpCost(Value(int64_t{slot}), Value(level)).value_or(0);
    if (playerNumber("silver") < cost) {
        uieasy::showTip(langtool::getStr(Value("tip_not_enough_coin")));
        return;
    }
    if (!gGameNet) return;
    // One raise is sent as a list with a 1 at the slot's place: slot 2 gives {0, 1, 0, 0}.
    Value vector = makeList({0, 0, 0, 0});
    vector.set(Value(int64_t{slot}), 1);
    const double fromCp = playerNumber("cp");
    // A raise merged into the queued request adds to its deltas; a new request starts its own.
    std::shared_ptr<Deltas> deltas = queuedDeltas()[heroId_].lock();
    // Both tests are needed. Deltas can still be alive after their request left the queue, because
    // its callbacks hold them until the reply; a new raise is not part of that request and must
    // not share its undo.
    const bool merged = deltas && requestQueued(heroId_);
    if (!merged) {
        deltas = std::make_shared<Deltas>();
        deltas->heroId = heroId_;
        // The map holds the deltas weakly, so the callbacks below must capture the shared pointer
        // to keep them alive.
        queuedDeltas()[heroId_] = deltas;
    }
    deltas->fromCp = fromCp;
    // The reply may come after the panel is closed, so the reply handlers reach it through a weak
    // reference and skip the drawing if it is gone.
    WeakRef<ViewBase> self = weakSelf();
    auto redraw = [self] {
        if (Ref<ViewBase> v = self.lock()) {
            auto& panel = static_cast<CardSkill&>(*v);
            // Goes first, because redrawSlots() draws from levels_ and would otherwise show the
            // old levels.
            panel.takeLevelsFromHero();
            panel.refreshSkillPoint();
            panel.redrawSlots();
        }
    };
    const int64_t heroId = heroId_;
    gGameNet->doServerLogic2(
        kRequest,
        [this, slot, cost, deltas] {
            // Books the raise before applying it, so a refusal knows what to undo. A raise of slot
            // 2 for 500 adds -1 point, -500 silver and {0, 1, 0, 0}.
            deltas->points -= 1;
            deltas->silver -= cost;
            deltas->levels[static_cast<size_t>(slot - 1)] += 1;
            std::array<int64_t, kSlots> one{};
            one[static_cast<size_t>(slot - 1)] = 1;
            levels_[static_cast<size_t>(slot - 1)] += 1;
            applyDeltas(heroId_, -1, -cost, one);
            refreshSkillPoint();
            // Comes after the point has been spent: a player who was at the maximum had no timer,
            // and the countdown starts with this raise.
            startPointTimer();
            redrawSlot(slot);
            playSkillUpAttrAnim(slot);
            uieasy::playCardSound(Value(heroId_), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                                  uieasy::WaitPlayDone::Yes);
        },
        [self, redraw, deltas](const Value&) {
            redraw();
            if (Ref<ViewBase> v = self.lock())
                v->postMsg("card_info_show_cp",
                           makeMap({{"cardId", deltas->heroId}, {"fromCp", deltas->fromCp}}));
        },
        [redraw, deltas, heroId](std::optional<int64_t>, const std::optional<std::string>&,
                                 const Value&) {
            // The refusal changed nothing on the server: what the raises applied goes back.
            logf(LogLevel::Info, kTag, "hero {}: the raise was refused, its levels go back",
                 heroId);
            // Negates the sum of all merged raises. Two raises of slot 2 for 500 and 600 were
            // booked as -2, -1100 and {0, 2, 0, 0}, so 2 points, 1100 silver and {0, -2, 0, 0} are
            // applied.
            std::array<int64_t, kSlots> back{};
            for (size_t i = 0; i < back.size(); ++i)
                back[i] = -deltas->levels[i];
            // Uses the hero stored in the deltas, as the panel may show another hero by now or be
            // closed. It must run before redraw(), which reads the restored levels.
            applyDeltas(deltas->heroId, -deltas->points, -deltas->silver, back);
            redraw();
            return false;
        },
        Value(heroId_), {Value(heroId_), vector});
}

void CardSkill::playSkillUpAttrAnim(int slot) {
    const Value row = skillRow(slot);
    const Value cardAni = tsv::commonRow("card", Value(heroId_)).get("cardAni");
    const std::string ani = cardAni.isString() ? std::string(cardAni.asString()) : "?";
    const std::string key = fmt::format("skill_lvup_{}_{}", ani, slot);
    std::string text = langtool::getStr(Value(key));
    // The text "default" is taken to mean that the hero has no line of its own for this slot, and
    // the common line is used.
    if (text == "default") text = langtool::getStr(Value("skill_common_desc_lvup"));
    const Value power[] = {Value(row.getNumber("addPower", 0))};
    text = formatText(text, Args(power, 1), MissingArg::Empty);
    // The language texts mark line breaks with '|'.
    std::replace(text.begin(), text.end(), '|', '\n');
    // A second raise can come while the tip still rises. Without the stop, the old sequence would
    // go on moving the label and hide the new text early.
    upTip_->stopAllActions();
    setText(upTip_, text);
    engine::Node* name = nodetool::get(*slotNode(slot), "lab_name");
    // The name and the tip sit under different parents, so the position goes through world space.
    // The tip starts 120 left of and 80 below the name's anchor, then rises 80 to the same height.
    const engine::Vec2 at =
        upTip_->getParent()->convertToNodeSpace(name->convertToWorldSpaceAR({0, 0}));
    upTip_->setPosition({at.x + kTipOffset.x, at.y + kTipOffset.y});
    // The previous run ended faded out and hidden, so both opacity and visibility have to be
    // restored.
    upTip_->setOpacity(255);
    upTip_->setVisible(true);
    upTip_->runAction(engine::actions::sequence(
        {engine::actions::moveBy(kTipRiseTime, {0, kTipRise}),
         engine::actions::fadeOut(kTipFadeTime), engine::actions::hide()}));
}

// --- Points and tips ----------------------------------------------------------------------------

void CardSkill::buySkillPoints() {
    // Full points leave nothing to buy, and the price and limit check is not even opened.
    if (playerNumber("skillPt") >= maxPoints_) return;
    WeakRef<ViewBase> self = weakSelf();
    uieasy::buySomethingTimesCheck(
        Value(kBuyPointsTimes), Value(kBuyPointsPrice), makeTable(),
        [self](bool pay) {
            // The player may answer long after the tap, so the panel is looked up again before the
            // request is sent, and once more when the reply comes.
            Ref<ViewBase> v = self.lock();
            if (!pay || !v || !gGameNet) return;
            gGameNet->doServerLogic(
                "buySomeThing/buySkillPoints",
                [self](const Value&) {
                    if (Ref<ViewBase> p = self.lock())
                        static_cast<CardSkill&>(*p).refreshSkillPoint();
                },
                {}, ReplyOwner(v.get()));
        },
        [](double, double) { return langtool::getStr(Value("skill_buy_point_time_max")); },
        [](double amount, const std::string& currency, double bought, double) {
            return langtool::formatStr(Value("skill_buy_point_use_diamond"), amount, currency,
                                       bought);
        });
}

void CardSkill::showSkillDetail(int slot) {
    const Value id = skillIds_.isTable() ? skillIds_.get(Value(int64_t{slot + 1})) : Value();
    const std::optional<Hero> hero = heroOf(heroId_);
    // A hero that is not found is described with star 1.
    Value data = makeMap(
        {{"cardId", heroId_}, {"index", slot}, {"star", hero ? hero->star : 1}, {"skillId", id}});
    Value combos = tsv::dataRow("skill", id).get("comboType");
    // comboType may be a single number or a list. The number is wrapped so that both take the same
    // path, and only the first type reaches the tip.
    if (combos.isNumber()) combos = makeList({combos});
    if (combos.isTable() && combos.asTable().length() > 0) {
        const Value first = combos.get(Value(int64_t{1}));
        data.set("comboType", first);
        const std::optional<std::string> attr = uieasy::combo2ComboAdd(first);
        // A combo type without a matching attribute shows a bonus of 0.
        data.set("comboAdd", attr ? heroAttr(heroId_, *attr) : 0);
    }
    uieasy::showTipsView(Value(ui::TIPS_TYPE["skill"]), data,
                         nodetool::get(*slotNode(slot), "node_icon"));
}
