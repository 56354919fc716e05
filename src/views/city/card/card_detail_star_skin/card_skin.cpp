/*
 * Lets the player page through a hero's skins, preview, activate and wear them. pages_ holds one
 * entry per skin row with its state and its node, and shown_ is the index of the chosen page;
 * arrows, swipes and taps all go through onChangeSkin, which moves the pages and has
 * refreshSkinInfo update the texts and buttons. Browsing posts the skin on view, and closing posts
 * the worn one again. Server replies first renew the states through changeSkinState and then
 * redraw the details, which depend on them.
 */
#include "views/city/card/card_detail_star_skin/card_skin.h"

#include <algorithm>
#include <cmath>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "mvc/ui_module.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/skin_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<CardSkinPanel> kRegistration{CardSkinPanel::kViewName};

constexpr std::string_view kTag = "[CardSkinPanel]";
// Filled with the hero id and the skin id: hero 12 with skin 3 gives "card_bag_12_3.astc".
constexpr std::string_view kPicture = "res/img/card_bag/card_bag_%s_%s.astc";
constexpr double kSelectTime = 0.3;
constexpr double kScrollTime = 0.6;
constexpr double kPulse = 1;
constexpr int kPulseLow = 50;
constexpr double kGradePadding = 77;
constexpr double kVoiceDelay = 0.1;
constexpr double kNameOutline = 2;
constexpr double kTabOutline = 3;

using State = CardSkinPanel::SkinState;

void setText(engine::Node* node, std::string_view text) {
    if (auto* t = dynamic_cast<engine::Text*>(node)) t->setString(text);
}

void colourLabel(engine::Node* node, int color, int outline, double size) {
    auto* t = dynamic_cast<engine::Text*>(node);
    if (!t) return;
    t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[color]));
    labelEffect::outline(*t, uieasy::parts::color4(ui::OUTLINE_COLOR[outline]), size);
}

// A mark pulses while it shows; a hidden one rests at full opacity.
void showMark(engine::Node* mark, bool on) {
    if (!mark) return;
    namespace a = engine::actions;
    // A mark that is already pulsing is left alone, so frequent redraws do not restart its fade.
    // Otherwise old actions are stopped and the opacity restored, since a fade cut short would
    // leave the mark half transparent.
    const bool was = mark->isVisible();
    mark->setVisible(on);
    if (on && was) return;
    mark->stopAllActions();
    mark->setOpacity(255);
    if (on)
        mark->runAction(
            a::repeatForever(a::sequence({a::fadeTo(kPulse, kPulseLow), a::fadeTo(kPulse, 255)})));
}

// A picture of a loaded sheet, when it is there.
void framePicture(engine::Node* node, const Value& pattern, const Value& qualification) {
    // Without a text pattern, or when the frame is not loaded, the node keeps the picture it has
    // from the template.
    auto* image = dynamic_cast<engine::ImageView*>(node);
    if (!image || !pattern.isString()) return;
    const std::string name = formatText(pattern.asString(), qualification);
    if (engine::SpriteFrameCache::instance().hasSpriteFrame(name))
        image->loadTexture(name, engine::PictureSource::Frame);
}

}  // namespace

// --- Rules --------------------------------------------------------------------------------------

std::vector<Value> CardSkinPanel::skinRows(int64_t heroId) {
    // Without configuration, or for a hero without a list, the result is empty, which resetView
    // takes as "no skins". Rows without a numeric skinId are dropped with a warning, because pages
    // are identified by that id.
    std::vector<Value> rows;
    if (!alterConfigs) return rows;
    const Value list = alterConfigs->skin.get(Value(heroId));
    if (!list.isTable()) return rows;
    list.asTable().forEachIndex([&](int64_t, const Value& row) {
        if (row.isTable() && row.get("skinId").isNumber())
            rows.push_back(row);
        else
            logf(LogLevel::Warn, kTag, "hero {}: a skin row without skinId left out", heroId);
    });
    return rows;
}

// Falls back to page 0 when nothing is worn or the worn skin has no row.
size_t CardSkinPanel::firstPage(const std::vector<Value>& rows, std::optional<int64_t> worn) {
    if (!worn) return 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get("skinId").toInt() == *worn) return i;
    return 0;
}

// Nothing is returned for a movement of at most kSwipeMin or one that would leave the range. With
// 3 pages and page 2 shown, a positive distance gives nothing and a negative one gives page 1. The
// comparison shown + 1 >= count avoids subtracting from an unsigned count.
std::optional<size_t> CardSkinPanel::swipeTarget(double distance, size_t shown, size_t count) {
    if (std::abs(distance) <= kSwipeMin || count == 0) return std::nullopt;
    if (distance > 0) {
        if (shown + 1 >= count) return std::nullopt;
        return shown + 1;
    }
    if (shown == 0) return std::nullopt;
    return shown - 1;
}

// --- Creation -----------------------------------------------------------------------------------

void CardSkinPanel::bindNodes() {
    btnDetail_ = bind<engine::Button>("node_btns.btn_detail");
    btnStarUp_ = bind<engine::Button>("node_btns.btn_up_star");
    btnSkin_ = bind<engine::Button>("node_btns.btn_skin");
    pageView_ = bind<engine::PageView>("pv_skins");
    template_ = bind<engine::Widget>("panel_page");
    touchPanel_ = bind<engine::Widget>("panel_scroll");
    leftArrow_ = bind<engine::Widget>("img_left_arrow");
    rightArrow_ = bind<engine::Widget>("img_right_arrow");
    desc_ = bind<engine::Widget>("lab_desc");
    grade_ = bind<engine::Widget>("node_grade.lab_grade");
    gradeBg_ = bind<engine::Widget>("node_grade.img_grade_bg");
    panelWear_ = bind<engine::Widget>("panel_wear");
    panelUnwear_ = bind<engine::Widget>("panel_unwear");
    btnWear_ = bind<engine::Button>("panel_unwear.btn_wear");
    btnDetails_ = bind<engine::Button>("panel_unwear.btn_xiangqing");
}

void CardSkinPanel::onCreate(Args args) {
    template_->setVisible(false);
    wireTabs();
    leftArrow_->setTouchEnabled(true);
    rightArrow_->setTouchEnabled(true);
    widgetex::onClick(*leftArrow_, [this](const widgetex::ClickPayload&) { onArrow(-1); });
    widgetex::onClick(*rightArrow_, [this](const widgetex::ClickPayload&) { onArrow(1); });
    widgetex::onClick(*btnWear_, [this](const widgetex::ClickPayload&) { onWearSkin(); });
    widgetex::onClick(*btnDetails_, [this](const widgetex::ClickPayload&) { onDetails(); });
    // The page view must not scroll by itself: touches go to touchPanel_, so that each page change
    // runs through onChangeSkin and shown_ stays right.
    pageView_->setTouchEnabled(false);
    touchPanel_->setTouchEnabled(true);
    touchPanel_->addTouchEventListener([this](engine::Widget& w, engine::TouchEventType type) {
        // swiped_ is cleared when a touch begins and set by its first movement; onSwipe uses it to
        // tell a tap from a drag.
        if (type == engine::TouchEventType::Began) swiped_ = false;
        if (type == engine::TouchEventType::Moved) swiped_ = true;
        if (type == engine::TouchEventType::Ended || type == engine::TouchEventType::Canceled)
            onSwipe(w);
    });
    resetView(args.empty() ? 0 : args[0].toInt(), true);
    // Renews badges and states on the existing pages without rebuilding them, so the page on view
    // stays where it is.
    auto redraw = [this](std::string_view, Args) {
        checkRedDot();
        changeSkinState();
    };
    regMsg("red_dot_update", redraw);
    regMsg("item_synthsis_panel_close", redraw);
    regMsg("active_a_skin", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isNumber()) {
            logf(LogLevel::Warn, kTag, "{}: a skin id expected", name);
            return;
        }
        activeASkin(args[0].toInt());
    });
}

void CardSkinPanel::wireTabs() {
    btnSkin_->setEnabled(false);
    btnSkin_->setBright(false);
    colourLabel(nodetool::get(*btnSkin_, "lab_name"), 1, 1, kTabOutline);
    for (engine::Button* b : {btnDetail_, btnStarUp_})
        colourLabel(nodetool::get(*b, "lab_name"), 8, 1, kTabOutline);
    widgetex::onClick(*btnDetail_, [this](const widgetex::ClickPayload&) {
        postMsg("card_info_switch_view", Value(kDetailView));
    });
    widgetex::onClick(*btnStarUp_, [this](const widgetex::ClickPayload&) {
        postMsg("card_info_switch_view", Value(kStarUpView));
    });
}

// While browsing, other views were told to show the skin on view. If that is not the worn one,
// they are now given the worn skin, or 0 when none is worn, so no preview remains after closing.
void CardSkinPanel::onClose() {
    if (!pages_.empty() && shown_ < pages_.size()) {
        const std::optional<int64_t> worn = wornSkin();
        if (!worn || pages_[shown_].skinId != *worn)
            postMsg("card_skin_change_skin", Value(worn.value_or(0)), Value(false));
    }
    ViewBase::onClose();
}

// --- Data ---------------------------------------------------------------------------------------

std::optional<int64_t> CardSkinPanel::wornSkin() const {
    const Value skin = heroField(heroId_, "skin");
    if (!skin.isNumber()) return std::nullopt;
    return skin.toInt();
}

// Sets only the states in pages_; the nodes follow in changeSkinState. An activated skin is Active
// whatever the red dot data says. Otherwise 1 means Held, 2 Makeable, and anything else, including
// no entry, NotHeld.
void CardSkinPanel::resetData() {
    redDotInfo_ = heroRedDotInfo(heroId_);
    const Value states = redDotInfo_.get("skin");
    for (Page& page : pages_) {
        if (skinActivated(page.skinId)) {
            page.state = State::Active;
            continue;
        }
        const int64_t s = states.get(Value(page.skinId)).toInt(0);
        page.state = s == 1 ? State::Held : s == 2 ? State::Makeable : State::NotHeld;
    }
}

// --- Redraw -------------------------------------------------------------------------------------

void CardSkinPanel::resetView(int64_t heroId, bool force) {
    (void)force;
    heroId_ = heroId;
    const std::vector<Value> rows = skinRows(heroId_);
    // A hero without skin rows has nothing to page through, so the hub is asked for the star-up
    // tab and no redraw follows.
    if (rows.empty()) {
        postMsg("card_info_switch_view", Value(kStarUpView));
        return;
    }
    // The entries are made anew with null nodes; refreshView fills in the nodes, and code that
    // uses them skips an entry that has none.
    pages_.clear();
    for (const Value& row : rows)
        pages_.push_back({row, row.get("skinId").toInt(), State::NotHeld, nullptr});
    resetData();
    checkRedDot();
    refreshView();
}

void CardSkinPanel::checkRedDot() {
    const Value info = heroRedDotInfo(heroId_);
    showTabBadge(btnStarUp_, redDotFlag(info, "upStar"));
    showTabBadge(btnDetail_, redDotFlag(info, "up1") || redDotFlag(info, "up5"));
    showTabBadge(btnSkin_, skinBadgeShown(info));
}

void CardSkinPanel::refreshView() {
    pageView_->removeAllPages();
    const Value res = uieasy::getCardResConfig();
    const Value attr = alterConfigs ? alterConfigs->card_attr.get(Value(heroId_)) : Value();
    const Value star = heroField(heroId_, "star");
    // The qualification that picks background and frame depends on the hero's star; a hero without
    // one is read as star 1.
    const Value qualification = attr.get(star.isNil() ? Value(1) : star).get("qualification");
    for (Page& page : pages_) {
        Ref<engine::Widget> node = refCast<engine::Widget>(template_->clone());
        if (!node) continue;
        node->setVisible(true);
        node->setName("page_" + std::to_string(page.skinId));
        engine::Node* name = nodetool::get(*node, "lab_name");
        setText(name, langtool::getStr(page.row.get("skinName")));
        colourLabel(name, 1, 1, kNameOutline);
        if (auto* picture = dynamic_cast<engine::ImageView*>(nodetool::get(*node, "img_skin")))
            picture->loadTexture(formatText(kPicture, heroId_, page.skinId));
        framePicture(nodetool::get(*node, "img_bg"), res.get("Bg"), qualification);
        framePicture(nodetool::get(*node, "img_frame"), res.get("Frame"), qualification);
        // Both marks are hidden first, whatever the template shows. showMark starts the pulse only
        // when a mark goes from hidden to visible, so one visible from the start would never
        // pulse.
        showMark(nodetool::get(*node, "img_active"), false);
        showMark(nodetool::get(*node, "img_compound"), false);
        // A plain pointer that does not own the node: it is valid only while the page view holds
        // the page, and removeAllPages ends that.
        page.node = node.get();
        pageView_->addPage(node);
    }
    const size_t first = firstPage(
        [this] {
            std::vector<Value> rows;
            for (const Page& p : pages_)
                rows.push_back(p.row);
            return rows;
        }(),
        wornSkin());
    // The states are drawn before the page is chosen, because the details and buttons of the
    // chosen page depend on its state.
    changeSkinState();
    onChangeSkin(first, true);
}

// Skin 0 gets no mark and keeps its normal picture. Other skins look like stone until they are
// activated, pulse one mark when Held and the other when Makeable, and show neither in the
// remaining states.
void CardSkinPanel::changeSkinState() {
    resetData();
    for (const Page& page : pages_) {
        if (!page.node) continue;
        engine::Node* active = nodetool::get(*page.node, "img_active");
        engine::Node* compound = nodetool::get(*page.node, "img_compound");
        const bool skin = page.skinId > 0;
        showMark(active, skin && page.state == State::Held);
        showMark(compound, skin && page.state == State::Makeable);
        if (!skin) continue;
        engine::Node* picture = nodetool::get(*page.node, "img_skin");
        const bool on = page.state == State::Active;
        if (picture) gCache.setShader(*picture, on ? "normal" : "stone");
    }
}

// Choosing the page already shown acts as a tap on it: a Held skin is activated, a Makeable one
// opens the view for obtaining it, and other states do nothing. With first set this branch is
// skipped, since shown_ may still equal the index from an earlier draw, and the pages are placed
// without animation.
void CardSkinPanel::onChangeSkin(size_t index, bool first) {
    if (index >= pages_.size()) return;
    if (!first && index == shown_) {
        const Page& page = pages_[index];
        if (page.state == State::Held) {
            activeASkin(page.skinId);
        } else if (page.state == State::Makeable) {
            stackFromControl("panel_scroll", kObtainView, {Value(page.skinId)});
        }
        return;
    }
    shown_ = index;
    const double t = first ? 0 : kSelectTime;
    for (size_t i = 0; i < pages_.size(); ++i) {
        engine::Widget* node = pages_[i].node;
        if (!node) continue;
        const bool chosen = i == index;
        // Stops a scaling still under way from an earlier choice, which would otherwise compete
        // with the new one. The marks pulse on child nodes and are not affected.
        node->stopAllActions();
        if (t > 0)
            node->runAction(engine::actions::scaleTo(t, chosen ? 1 : kOtherScale));
        else
            node->setScale(chosen ? 1 : kOtherScale);
        if (engine::Node* cover = nodetool::get(*node, "img_cover")) cover->setVisible(!chosen);
    }
    pageView_->scrollToPage(index, first ? 0 : kScrollTime);
    refreshSkinInfo(pages_[index], first, false);
}

void CardSkinPanel::refreshSkinInfo(const Page& page, bool first, bool celebrate) {
    const Value data = alterConfigs ? alterConfigs->skinData.get(Value(page.skinId)) : Value();
    // The bonus is a fraction shown as a percentage on a second line: 0.05 reads 5%. Zero or a
    // missing value adds no line.
    const double bonus = data.getNumber("skinAttr", 0);
    std::string desc = langtool::getStr(page.row.get("skinNotice"));
    if (bonus > 0)
        desc +=
            "\n" + langtool::getStr(Value("skin_add_attrs_tip")) + numberToText(bonus * 100) + "%";
    setText(desc_, desc);
    setText(grade_, uieasy::getSkinQualityName(page.row.get("quality")));
    // Measured after the new text is set, so the background follows its width: a label 60 wide
    // gives 60 + 77 = 137.
    const engine::Size label = grade_->getContentSize();
    gradeBg_->setContentSize({label.width + kGradePadding, gradeBg_->getContentSize().height});
    const std::optional<int64_t> worn = wornSkin();
    const bool isWorn = worn && *worn == page.skinId;
    panelWear_->setVisible(isWorn);
    panelUnwear_->setVisible(!isWorn);
    // The lower panel offers one button at a time: wearing for an activated skin, details for any
    // other. Both are centred, so either sits in the middle.
    const bool on = page.state == State::Active;
    btnWear_->setVisible(on);
    btnDetails_->setVisible(!on);
    const double centre = panelUnwear_->getContentSize().width / 2;
    for (engine::Button* b : {btnWear_, btnDetails_})
        b->setPosition({centre, b->getPosition().y});
    // The first draw posts nothing, so opening the tab does not change the skin shown elsewhere;
    // later calls announce the skin on view.
    if (!first) postMsg("card_skin_change_skin", Value(page.skinId), Value(celebrate));
}

// --- Controls -----------------------------------------------------------------------------------

void CardSkinPanel::onArrow(int step) {
    if (pages_.empty()) return;
    const auto last = static_cast<int64_t>(pages_.size()) - 1;
    // The sum is signed because shown_ is unsigned, and 0 - 1 would wrap to a huge index. With 3
    // pages the result stays within 0 to 2. The early return for no pages keeps the upper bound
    // from being -1.
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(shown_) + step, 0, last);
    onChangeSkin(static_cast<size_t>(next));
}

void CardSkinPanel::onSwipe(engine::Widget& panel) {
    const double distance = panel.getTouchEndPosition().x - panel.getTouchBeganPosition().x;
    // A touch that moved, but no further than kSwipeMin, is neither swipe nor tap and does
    // nothing.
    if (!swiped_ || std::abs(distance) <= kSwipeMin) {
        // A touch that stayed put is a tap on the page shown.
        if (!swiped_) onChangeSkin(shown_);
        return;
    }
    if (const std::optional<size_t> target = swipeTarget(distance, shown_, pages_.size()))
        onChangeSkin(*target);
}

void CardSkinPanel::onDetails() {
    // Skin 0 has no view for obtaining it.
    if (shown_ >= pages_.size() || pages_[shown_].skinId == 0) return;
    stackFromControl("btn_xiangqing", kObtainView,
                     {Value(pages_[shown_].skinId), makeMap({{"equipBehavior", true}})});
}

// Wears the skin on view, or takes the worn one off when that is skin 0. A given skinId acts as a
// condition: after an activation the skin is worn only if its page is still shown, so a player who
// has paged on does not put on another skin by accident.
void CardSkinPanel::onWearSkin(std::optional<int64_t> skinId) {
    if (shown_ >= pages_.size() || !gGameNet) return;
    const int64_t shownSkin = pages_[shown_].skinId;
    if (skinId && *skinId != shownSkin) return;
    if (shownSkin == 0) {
        gGameNet->doServerLogic(
            "skin/unWear",
            [this](const Value&) {
                changeSkinState();
                if (shown_ < pages_.size()) refreshSkinInfo(pages_[shown_], false, false);
            },
            {Value(heroId_)}, ReplyOwner(this));
        return;
    }
    gGameNet->doServerLogic(
        "skin/wear",
        [this, shownSkin](const Value&) {
            changeSkinState();
            // The page is looked up by the id from the request, since the player may have changed
            // pages, and with them shown_, before the reply. This is the one redraw that passes
            // celebrate as true.
            for (const Page& page : pages_)
                if (page.skinId == shownSkin) refreshSkinInfo(page, false, true);
            uieasy::playCardSound(Value(heroId_), "winVoice", kVoiceDelay, uieasy::StopAll::Yes);
        },
        {Value(shownSkin)}, ReplyOwner(this));
}

// Two requests in a row: once the activation has succeeded the states are redrawn, and then the
// skin is worn through onWearSkin, which checks that it is still the one on view.
void CardSkinPanel::activeASkin(int64_t skinId) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "skin/active",
        [this, skinId](const Value&) {
            changeSkinState();
            onWearSkin(skinId);
        },
        {Value(skinId)}, ReplyOwner(this));
}
