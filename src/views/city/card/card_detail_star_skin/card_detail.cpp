/*
 * Shows one hero's level, experience and attributes, and replays a level-up as a filling bar.
 * resetView is the entry for a new hero: it stops running playback, then redraws everything from
 * the data model. A tap on a level button passes the checks in levelUpHandler, goes to the server,
 * and the reply leads to playLevelUpAction, which compares the values taken before the request
 * with the current ones and schedules showFrame calls on the panel's actions. A last delayed step
 * redraws the real values and lets the hub take touches again. Widget pointers are set in
 * bindNodes, which must run before onCreate.
 */
#include "views/city/card/card_detail_star_skin/card_detail.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/red_dot_cards.h"
#include "mvc/ui_module.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<CardDetailPanel> kRegistration{CardDetailPanel::kViewName};

constexpr std::string_view kTag = "[CardDetailPanel]";
constexpr std::string_view kNothingChanged = "[todo]:等级未提升，经验未改(原因是什么呢?)";
constexpr double kNothingChangedRedraw = 0.3;
constexpr double kVoiceDelay = 0.3;
constexpr double kSpacer = 5;
// The itemType an item row must have for findItemsData to count it as hero experience.
constexpr int64_t kLimitedUse = 4;

// The experience needed to leave a level stands in the row of the next one: for level 7 this reads
// card_exp of row 8. Nothing is returned when that row has no number, as past the end of the
// table, and refreshLevelAndExp then works with 0. The frame builder receives this same function,
// so bar playback and still display agree on the need.
std::optional<double> levelNeed(int64_t level) {
    const Value v = tsv::commonRow("levelup_exp", Value(level + 1)).get("card_exp");
    if (!v.isNumber()) return std::nullopt;
    return v.asNumber();
}

void setText(engine::Node* node, std::string_view text) {
    if (node) labeltool::setString(*node, text);
}

// Both numbers are rounded down, so 120.7 of 300 reads "120/300" and a fraction never makes the
// bar's text look full early.
std::string expText(double exp, double need) {
    return fmt::format("{}/{}", static_cast<int64_t>(std::floor(exp)),
                       static_cast<int64_t>(std::floor(need)));
}

// Gives nil when there is no game UI or its red dot manager is not a RedDotCards; checkRedDot
// reads a nil entry as "no badge" because it accepts only booleans.
Value redDotOf(int64_t heroId) {
    const auto* cards =
        gGameUI ? dynamic_cast<const RedDotCards*>(gGameUI->redDotManager()) : nullptr;
    return cards ? cards->getAllCardsRedDotInfo().get(Value(heroId)) : Value();
}

void showBadge(engine::Node* button, bool on) {
    if (engine::Node* red = button ? nodetool::get(*button, "img_red") : nullptr)
        red->setVisible(on);
}

}  // namespace

// --- Creation -----------------------------------------------------------------------------------

void CardDetailPanel::bindNodes() {
    btnDetail_ = bind<engine::Button>("node_btns.btn_detail");
    btnStarUp_ = bind<engine::Button>("node_btns.btn_up_star");
    btnSkin_ = bind<engine::Button>("node_btns.btn_skin");
    btnUp1_ = bind<engine::Button>("node_exp.btn_s1j");
    btnUp5_ = bind<engine::Button>("node_exp.btn_s5j");
    labLevel_ = bind<engine::Widget>("node_exp.lab_level");
    labExp_ = bind<engine::Widget>("node_exp.lab_exp");
    bar_ = bind<engine::LoadingBar>("node_exp.bar_exp");
    labLocation_ = bind<engine::Widget>("lab_location");
    list_ = bind<engine::ListView>("list_attr");
    rowTemplate_ = bind<engine::Widget>("panel_attr");
    btnDesc_ = bind<engine::Button>("btn_desc");
    chart_ = bind<engine::Widget>("node_chart");
    chartToggle_ = bind<engine::Widget>("btn_chart");
}

void CardDetailPanel::onCreate(Args args) {
    // The template stays in the scene only to be cloned; refreshAttrs makes each clone visible
    // again.
    rowTemplate_->setVisible(false);
    chart_->setVisible(false);
    chartToggle_->setVisible(false);
    list_->setScrollBarEnabled(false);
    wireTabs();
    widgetex::onClick(*btnDesc_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_desc", "common.help_view", {makeMap({{"startId", "100"}})});
    });
    widgetex::onClick(*btnUp1_,
                      [this](const widgetex::ClickPayload&) { levelUpHandler("btn_s1j"); });
    widgetex::onClick(*btnUp5_,
                      [this](const widgetex::ClickPayload&) { levelUpHandler("btn_s5j"); });
    regMsg("red_dot_update", [this](std::string_view, Args) { checkRedDot(); });
    // Comes last, since the redraw uses the tabs and the list prepared above. Without an argument
    // the hero id is 0.
    resetView(args.empty() ? 0 : args[0].toInt(), true);
}

void CardDetailPanel::wireTabs() {
    // The tab of the panel being shown takes no taps and has its own label colours; the other two
    // keep the colours of a tab that can be chosen.
    btnDetail_->setEnabled(false);
    btnDetail_->setBright(false);
    auto label = [](engine::Button* b) {
        return dynamic_cast<engine::Text*>(nodetool::get(*b, "lab_name"));
    };
    if (engine::Text* t = label(btnDetail_)) {
        t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[1]));
        labelEffect::outline(*t, uieasy::parts::color4(ui::OUTLINE_COLOR[13]), 3);
    }
    for (engine::Button* b : {btnStarUp_, btnSkin_})
        if (engine::Text* t = label(b)) {
            t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[24]));
            labelEffect::outline(*t, uieasy::parts::color4(ui::OUTLINE_COLOR[14]), 3);
        }
    // The switch removes this panel, and the button with this handler: nothing of either may
    // be read after it.
    widgetex::onClick(*btnStarUp_, [](const widgetex::ClickPayload&) {
        message::postMessage("card_info_switch_view", Value(kStarUpView));
        message::postMessage("MsgGuideClick", Value("btn_up_star"));
    });
    widgetex::onClick(*btnSkin_, [this](const widgetex::ClickPayload&) {
        postMsg("card_info_switch_view", Value(kSkinView));
    });
}

// --- The redraw ---------------------------------------------------------------------------------

void CardDetailPanel::resetView(int64_t heroId, bool) {
    heroId_ = heroId;
    frames_.clear();
    // Ends a level-up replay still running, so that its remaining frames cannot draw old numbers
    // over the values set below.
    stopAllActions();
    // An unknown answer counts as no skins: the tab is then disabled, dimmed and given another
    // text colour.
    const bool skins = uieasy::haveAnySkin(Value(heroId)).value_or(false);
    btnSkin_->setEnabled(skins);
    btnSkin_->setBright(skins);
    if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(*btnSkin_, "lab_name")))
        t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[skins ? 24 : 21]));
    refreshView();
    checkRedDot();
}

void CardDetailPanel::refreshView() {
    refreshLevelAndExp();
    const Value row = tsv::commonRow("card", Value(heroId_));
    const Value location = row.get("cardLocation");
    setText(labLocation_, location.isNil() ? std::string() : langtool::getStr(location));
    refreshAttrs();
}

// A hero who is not owned leaves the labels and the bar as they were. Where no need is known the
// bar is set to 0, which also avoids dividing by zero; otherwise 150 of 600 gives 25 percent, and
// experience above the need is held at 100.
void CardDetailPanel::refreshLevelAndExp() {
    const std::optional<HeroState> hero = heroState(heroId_);
    if (!hero) return;
    const int64_t level = hero->level;
    const double exp = hero->exp;
    const double need = levelNeed(level).value_or(0);
    setText(labLevel_, langtool::formatStr(Value("level_str"), level));
    setText(labExp_, expText(exp, need));
    bar_->setPercent(need > 0 ? std::clamp(exp / need * 100, 0.0, 100.0) : 0);
}

// 12.7 becomes "12" while 0.35 stays "0.35", since rounding down would turn it into 0. The rule's
// format is only compared as text, never used for formatting: an attribute whose format is "%s%%"
// gets a percent sign, so 12.7 reads "12%".
std::string CardDetailPanel::attrValueText(std::string_view attr, double value) {
    const std::string shown = value >= 1 ? numberToText(std::floor(value)) : numberToText(value);
    const std::optional<game::AttrRule> rule = game::ATTRS.find(attr);
    if (rule && rule->format == "%s%%") return shown + "%";
    return shown;
}

void CardDetailPanel::refreshAttrs() {
    if (!heroState(heroId_)) return;
    const int64_t classes = tsv::commonRow("card", Value(heroId_)).getInt("classes", 1);
    // classes counts from 1 and the array from 0. The clamp keeps the index within 0 to 2 whatever
    // the table holds: class 3 gives index 2, and so does 9.
    const std::string_view mainAttr =
        game::SAI[static_cast<size_t>(std::clamp<int64_t>(classes, 1, 3) - 1)];
    // The rows are made once, on the first draw for an owned hero, and reused for later heroes;
    // after that only their texts change.
    const bool build = rows_.empty();
    for (size_t i = 0; i < ui::ORDER_ATTRS.size(); ++i) {
        const std::string_view attr = ui::ORDER_ATTRS[i];
        if (build) {
            Ref<engine::Widget> row = refCast<engine::Widget>(rowTemplate_->clone());
            row->setVisible(true);
            row->setName(std::string("attr_") + std::string(attr));
            list_->pushBackCustomItem(row);
            rows_.push_back(row);
            // A thin empty widget after these three attributes sets the groups apart. It goes into
            // the list but not into rows_, because rows_[i] must stay the row of ORDER_ATTRS[i];
            // list positions and rows_ indices therefore differ.
            if (attr == "intelligence" || attr == "magicDefence" || attr == "critDamageSub") {
                Ref<engine::Widget> spacer = engine::Widget::create();
                spacer->setContentSize({rowTemplate_->getContentSize().width, kSpacer});
                list_->pushBackCustomItem(spacer);
            }
        }
        engine::Widget& row = *rows_[i];
        std::string name = langtool::getStr(Value(attr));
        if (attr == mainAttr) name += langtool::getStr(Value("main_attr_tag"));
        setText(nodetool::get(row, "lab_name"), name);
        setText(nodetool::get(row, "lab_value"), attrValueText(attr, heroAttr(heroId_, attr)));
    }
}

// Only a boolean true lights a badge; a missing entry or another type counts as off. The detail
// tab sums up its two level buttons, so it is marked when either of them is.
void CardDetailPanel::checkRedDot() {
    const Value info = redDotOf(heroId_);
    auto flag = [&](const char* k) { return info.get(k).isBool() && info.get(k).asBool(); };
    showBadge(btnUp1_, flag("up1"));
    showBadge(btnUp5_, flag("up5"));
    showBadge(btnStarUp_, flag("upStar"));
    showBadge(btnDetail_, flag("up1") || flag("up5"));
    showBadge(btnSkin_, skinBadgeShown(info));
}

// --- Level-up -----------------------------------------------------------------------------------

double CardDetailPanel::maxLevel() {
    const Value v = easy::settingInForce("HERO_MAX_LEVEL");
    return v.isNumber() ? v.asNumber() : kDefaultMaxLevel;
}

// Keeps the held items whose row has the right type, whose attribute1 names the hero experience
// currency and whose count is above zero. The result has the {id, count} form that the exchange
// popup takes as its argument, and is an empty table, not nil, when nothing fits, so the caller
// can ask for its size directly.
Value CardDetailPanel::findItemsData() {
    Value list = makeTable();
    const Value held = heldItems();
    if (!held.isTable()) return list;
    std::vector<std::pair<int64_t, double>> found;
    held.asTable().forEach([&](const Value& id, const Value& count) {
        // The id may come as a number or as text, and the table lookup needs a number.
        const int64_t itemId = id.isNumber() ? id.toInt() : std::atoll(id.toString().c_str());
        const Value row = tsv::commonRow("item", Value(itemId));
        if (row.get("attribute1").isNil()) return;
        if (row.getInt("itemType") != kLimitedUse || row.getInt("attribute1") != kHeroExpCurrency)
            return;
        if (!count.isNumber() || count.asNumber() <= 0) return;
        found.emplace_back(itemId, count.asNumber());
    });
    // Sorting pairs orders them by id, so the popup's order does not depend on how the held items
    // are iterated.
    std::sort(found.begin(), found.end());
    for (const auto& [id, count] : found)
        list.asTable().append(makeMap({{"id", id}, {"count", count}}));
    return list;
}

// Refuses first on the player's level, then on the general cap, so a hero at both limits gets the
// first tip. With an empty experience pool no request is sent: the exchange popup opens if
// experience items are held, otherwise the way to obtain the currency is shown.
void CardDetailPanel::levelUpHandler(std::string_view button) {
    const std::optional<HeroState> hero = heroState(heroId_);
    if (!hero) return;
    const int64_t level = hero->level;
    const int64_t playerLevel = playerField("level").toInt();
    if (level + 1 > playerLevel) {
        uieasy::showTip(langtool::getStr(Value("tip_hero_level_exceed_player")));
        return;
    }
    const auto cap = static_cast<int64_t>(maxLevel());
    if (level >= cap) {
        uieasy::showTip(langtool::getStr(Value("tip_hero_level_is_max")));
        return;
    }
    // Posted before the pool is checked, so the guide hears of the tap even when it only opens the
    // popup.
    postMsg("MsgGuideClick", Value(button));
    if (playerField("heroExp").toNumber() <= 0) {
        const Value items = findItemsData();
        if (items.asTable().size() > 0)
            stackFromControl(button, kExchangeView, {items});
        else
            uieasy::showCurrencyAccess(Value(kHeroExpCurrency));
        return;
    }
    // The five-level button asks for fewer levels near a limit: hero level 48, player level 50 and
    // cap 999 give min(5, 2, 951) = 2. The two refusals above guarantee that both differences are
    // at least 1, so n is never 0 or negative.
    int64_t n = button == "btn_s5j" ? 5 : 1;
    n = std::min({n, playerLevel - level, cap - level});
    // Must be taken before the request: when the reply handler runs, the model already holds the
    // new values, and these are the only record of where the replay starts.
    const level_up_frames::Start from{level, hero->exp, playerField("cp").toNumber()};
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "heros/useHeroExp",
        [this, from](const Value&) {
            const std::optional<HeroState> now = heroState(heroId_);
            if (!now) return;
            // A reply that changed neither level nor experience has nothing to replay, so a tip is
            // shown and the level and bar are drawn once more a little later.
            if (now->level == from.level && now->exp == from.exp) {
                uieasy::showTip(langtool::getStr(Value(kNothingChanged)));
                WeakRef<ViewBase> self = weakSelf();
                engine::performWithDelay(
                    *this,
                    [self] {
                        if (Ref<ViewBase> v = self.lock())
                            static_cast<CardDetailPanel&>(*v).refreshLevelAndExp();
                    },
                    kNothingChangedRedraw);
                return;
            }
            playLevelUpAction(from);
        },
        {Value(heroId_), Value(n)}, ReplyOwner(this));
}

// Builds the frames between the two states and puts each on a timer of its own. Frame i plays at
// 0.03 x (i + 1) seconds and the closing step 0.2 seconds after the last: with 20 frames they end
// at 0.6 and the close comes at 0.8.
void CardDetailPanel::playLevelUpAction(const level_up_frames::Start& from) {
    const std::optional<HeroState> hero = heroState(heroId_);
    if (!hero) return;
    const level_up_frames::Start to{hero->level, hero->exp, playerField("cp").toNumber()};
    frames_ = level_up_frames::build(from, to, levelNeed);
    // Tested before touches are blocked, because this path schedules no closing step that would
    // release them.
    if (frames_.empty()) {
        logf(LogLevel::Debug, kTag, "hero {}: the reply lies below the shown level", heroId_);
        resetView(heroId_, true);
        return;
    }
    postMsg("card_info_cant_touch", Value(true));
    uieasy::playCardSound(Value(heroId_), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                          uieasy::WaitPlayDone::Yes);
    // Worked out now, since the closing step runs later and its resetView empties frames_. The
    // frames are copied into their callbacks for the same reason.
    const bool gained = level_up_frames::countLevels(frames_) > 0;
    WeakRef<ViewBase> self = weakSelf();
    for (size_t i = 0; i < frames_.size(); ++i) {
        const level_up_frames::Frame f = frames_[i];
        engine::performWithDelay(
            *this,
            [self, f] {
                if (Ref<ViewBase> v = self.lock()) static_cast<CardDetailPanel&>(*v).showFrame(f);
            },
            kFrameSeconds * static_cast<double>(i + 1));
    }
    engine::performWithDelay(
        *this,
        [self, gained] {
            // The strong reference lasts to the end of the callback, so the panel stays alive
            // through the redraw and the message after it.
            Ref<ViewBase> v = self.lock();
            if (!v) return;
            auto& panel = static_cast<CardDetailPanel&>(*v);
            // A gained level changes attributes and badges, so everything is redrawn; experience
            // alone needs only the level line and the bar.
            if (gained)
                panel.resetView(panel.heroId_, true);
            else
                panel.refreshLevelAndExp();
            panel.postMsg("card_info_cant_touch", Value(false));
        },
        kFrameSeconds * static_cast<double>(frames_.size()) + kEndSeconds);
}

// Draws from the frame alone and does not read the model, which already holds the final state. A
// frame that completes a level also tells the hub, passing the combat values cp from before and
// after it.
void CardDetailPanel::showFrame(const level_up_frames::Frame& f) {
    setText(labLevel_, numberToText(static_cast<double>(f.level)) + langtool::getStr(Value("ji")));
    bar_->setPercent(std::clamp(f.percent, 0.0, 100.0));
    setText(labExp_, expText(f.exp, f.totalExp));
    if (f.isUp)
        postMsg("card_info_level_up",
                makeMap({{"num", 0}, {"id", heroId_}, {"fromCp", f.fromCp}, {"toCp", f.toCp}}));
}
