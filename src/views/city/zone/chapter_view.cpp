/*
 * Builds and lays out the chapter cards of the selected dungeon type on one shared strip, and
 * routes taps to the level and reward screens. Every tab change goes through selectTab, which
 * saves the old scroll position, hides the cards, then builds, refreshes and arranges those of the
 * new type. Cards are kept per type in cards_ and reused when a tab is selected again, so
 * refreshCards has to reset what an earlier visit left on them. type_ decides which list cards()
 * returns and must be set before any of these steps.
 */
#include "views/city/zone/chapter_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/zone/zone_look.h"

namespace {

using zone_look::childOf;
using zone_look::kTabs;
using zone_look::Tab;

const mvc::ViewRegistration<ChapterView> kRegistration{ChapterView::kViewName};

constexpr std::string_view kLevelView = "city.zone.level";
constexpr std::string_view kRewardView = "city.zone.chapter_reward";
constexpr double kHintItemScale = 0.8;
constexpr double kChestScale = 0.9;

// Types other than 2 and 3, unknown ones included, get the default picture.
const char* cardBackground(int64_t type) {
    switch (type) {
        case 2:
            return "fuben_yq/zhangjie_jingying_bj.astc";
        case 3:
            return "fuben_yq/zhangjie_emeng_bj.astc";
        default:
            return "fuben_yq/zhangjie_putong_bj.astc";
    }
}

}  // namespace

void ChapterView::bindNodes() {
    imgBg_ = bind<engine::ImageView>("img_bg");
    btnEnd_ = bind<engine::Button>("btn_end");
    for (const Tab& t : kTabs)
        tabs_[t.type] = bind<engine::Button>(std::string("panel_tabs.") + t.button);
    strip_ = bind<engine::ScrollView>("sc_chapter");
    panelReward_ = bind<engine::Widget>("panel_reward");
    nodeChest_ = bind("panel_reward.node_chest");
    txtProgress_ = bind<engine::Text>("panel_reward.txt_progress");
    barProgress_ = bind<engine::LoadingBar>("panel_reward.bar_progress");
    template_ = bind<engine::Widget>("template_chapter");
}

void ChapterView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void ChapterView::onCreate(Args args) {
    openedWith_ = args.empty() ? Value() : args[0];
    // A rebuild after a battle builds the cards anew; the saved scroll positions stay.
    for (auto& [type, list] : cards_)
        for (Card& c : list)
            if (c.node) c.node->removeFromParent();
    cards_.clear();
    // 0 stands for no tab yet, so the first selectTab does not store a scroll position over a
    // saved one.
    type_ = 0;
    template_->setVisible(false);
    addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        postMsg("MsgGuideClick", Value("btn_end"));
        onClose();
    });
    for (const Tab& t : kTabs)
        widgetex::onClick(*tabs_[t.type], [this, type = t.type](const widgetex::ClickPayload&) {
            selectTab(type);
        });
    widgetex::onClick(*panelReward_, [this](const widgetex::ClickPayload&) {
        stackFromControl("panel_reward", kRewardView, {Value(type_)});
    });
    // Going back through selectTab also refreshes the cards, so progress made on the level screen
    // shows up. A message without a numeric type is ignored.
    regMsg("level_view_close", [this](std::string_view, Args a) {
        if (!a.empty() && a[0].isNumber()) selectTab(a[0].toInt());
    });
    regMsg("refresh_chapter_reward", [this](std::string_view, Args) { refreshMilestone(); });
    // An argument that matches no tab leaves type 1 in place.
    int64_t type = 1;
    for (const Tab& t : kTabs)
        if (openedWith_.isNumber() && openedWith_.asNumber() == static_cast<double>(t.type))
            type = t.type;
    // When the requested type is closed, the view falls back to type 1. If type 1 itself was
    // refused, it is not tried twice, which would show its tip again.
    if (!selectTab(type) && type != 1) selectTab(1);
}

// Takes the cards off the strip before dropping them. savedPercent_ is left as it is.
void ChapterView::onClose() {
    for (auto& [type, list] : cards_)
        for (Card& c : list)
            if (c.node) c.node->removeFromParent();
    cards_.clear();
    chest_.reset();
    ViewBase::onClose();
}

bool ChapterView::selectTab(int64_t type) {
    // Checked before anything changes, so a refused tab leaves the current one fully intact.
    if (!uieasy::functionOn(Value(type), uieasy::ShowTip::Yes).open) return false;
    // Read before the cards are rearranged, while the strip still has the old tab's width.
    // Selecting the current tab again also passes here, so arrange puts the strip back where it
    // was.
    if (type_ != 0) savedPercent_[type_] = strip_->getScrolledPercentHorizontal();
    // The cards of all types are children of the same strip; hiding every one here lets
    // refreshCards show just those of the new type.
    for (auto& [t, list] : cards_)
        for (Card& c : list)
            c.node->setVisible(false);
    type_ = type;
    if (const char* bg = uieasy::getZoneConfig().dungeonBgRes(type)) imgBg_->loadTexture(bg);
    zone_look::markTab(tabs_, type);
    buildCards();
    refreshCards();
    arrange();
    refreshMilestone();
    return true;
}

// Adds cards only for chapters that have none yet. A second visit to a tab therefore reuses its
// cards and adds one for a chapter that has since joined the strip. New cards go to the end of the
// list; arrange sorts them.
void ChapterView::buildCards() {
    std::vector<Card>& list = cards();
    const uieasy::ZoneConfig& zone = uieasy::getZoneConfig();
    for (const uieasy::StripChapter& s : uieasy::stripChapters(Value(type_))) {
        if (std::any_of(list.begin(), list.end(),
                        [&](const Card& c) { return c.chapter == s.chapter; }))
            continue;
        Ref<engine::Node> copy = template_->clone();
        auto* widget = dynamic_cast<engine::Widget*>(copy.get());
        if (!widget) return;
        Card card;
        card.chapter = s.chapter;
        // The id of the chapter's first level; refreshCards reads the player level needed for the
        // chapter from its row.
        card.firstLevel = uieasy::instanceId(Value(type_), Value(s.chapter), Value(1));
        card.node = Ref<engine::Widget>(widget);
        widget->setVisible(true);
        widget->setName(formatText("panel_chapter_%s_%s", type_, s.chapter));
        if (auto* bg = childOf<engine::ImageView>(*widget, "img_bg"))
            bg->loadTexture(cardBackground(type_));
        if (auto* num = childOf<engine::ImageView>(*widget, "img_num"))
            num->loadTexture(formatText(zone.ChapterRes, s.chapter));
        if (auto* icon = childOf<engine::ImageView>(*widget, "img_icon"))
            icon->loadTexture(formatText("fuben_yq/zhangjie%s.astc", s.chapter));
        uieasy::loadChapterTilteImage(widget->getChildByName("img_title"), Value(type_),
                                      Value(s.chapter));
        // Captures the chapter number, not the card: the vector moves its elements when it grows
        // or is sorted, so a pointer to a card would not last.
        uitool::addUITouchEventListenerEnded(
            widget, [this, chapter = s.chapter](engine::Widget&) { tapCard(chapter); },
            zone_look::kPressScale);
        strip_->addChild(card.node);
        list.push_back(std::move(card));
    }
}

// Runs for new and reused cards alike, so each property is set both ways, locked and open.
void ChapterView::refreshCards() {
    const Value type(type_);
    for (Card& c : cards()) {
        engine::Widget& w = *c.node;
        w.setVisible(true);
        const Value chapter(c.chapter);
        const int64_t levels = uieasy::chapterLevelCount(type, chapter);
        const int64_t passed = uieasy::chapterPassedCount(type, chapter);
        auto* status = childOf<engine::Text>(w, "txt_status");
        if (status) {
            // The test for levels above 0 comes first, because a chapter without levels would
            // otherwise count as cleared (0 of 0). With 10 levels, 10 passed reads as cleared and
            // 4 passed as "4 / 10".
            if (levels > 0 && passed >= levels)
                status->setString(langtool::getStr("tip_cleared_all_level"));
            else if (levels > 0)
                status->setString(formatText("%s / %s", passed, levels));
            else
                status->setString("");
        }
        // Hidden for now; refreshHint decides about it when the entrance animation reports the
        // card.
        if (engine::Node* hint = w.getChildByName("panel_hint")) hint->setVisible(false);
        // A row without a level gives 0. With a need of 20, a player of level 18 finds the card
        // locked and one of level 20 finds it open.
        const int64_t need = uieasy::instanceRow(c.firstLevel).getInt("level", 0);
        const bool locked = uieasy::playerLevel() < need;
        // The notice is also the lock flag: tapCard takes an empty one to mean open.
        c.notice = locked ? langtool::formatStr("lord_level_reached_x_open", need) : "";
        for (const char* picture : {"img_bg", "img_num", "img_icon", "img_title"})
            if (engine::Node* n = w.getChildByName(picture))
                n->setColor(locked ? zone_look::kDarkColor : zone_look::kWhiteColor);
        if (status) status->setVisible(!locked);
        if (engine::Node* lock = w.getChildByName("panel_lock")) {
            lock->setVisible(locked);
            if (auto* text = childOf<engine::Text>(*lock, "txt_lock")) text->setString(c.notice);
        }
    }
}

// Sorts the cards by chapter, places them in a row, restores the scroll position and starts the
// entrance animation, whose callback fills in the hints.
void ChapterView::arrange() {
    std::vector<Card>& list = cards();
    std::sort(list.begin(), list.end(),
              [](const Card& a, const Card& b) { return a.chapter < b.chapter; });
    const engine::Size view = strip_->getContentSize();
    // Two cards 200 wide give 100 + 250 + 250 = 600. In a view 1000 wide the first card then
    // starts at (1000 - 600 + 100) / 2 = 250. Five such cards need 1350, so they scroll: the first
    // starts at 50 and the last ends at 1250.
    double width = kHorizontalGap;
    for (const Card& c : list)
        width += c.node->getContentSize().width + kGapX;
    const double inner = std::max(width, view.width);
    double x = width < view.width ? (view.width - width + kHorizontalGap) / 2 : kGapX;
    std::vector<engine::Node*> nodes;
    for (const Card& c : list) {
        const engine::Size size = c.node->getContentSize();
        c.node->setPosition({x, (view.height - size.height) / 2});
        x += size.width + kGapX;
        nodes.push_back(c.node.get());
    }
    // Has to come before the jump, since a scroll percentage only has meaning for the final inner
    // width.
    strip_->setInnerContainerSize({inner, view.height});
    const auto saved = savedPercent_.find(type_);
    // A saved value that is not a finite number is treated as if the tab had never been left.
    // Without a usable value the strip opens at its right end, on the highest chapters.
    if (saved != savedPercent_.end() && std::isfinite(saved->second))
        strip_->jumpToPercentHorizontal(saved->second);
    else
        strip_->jumpToRight();
    // The animation may report after the view has gone, so the callback holds a weak reference and
    // looks the view up each time.
    auto weak = weakSelf();
    uieasy::stripViewEnterAni(nodes, 0.4, [weak](engine::Node& node) {
        auto* self = dynamic_cast<ChapterView*>(weak.get());
        if (!self) return;
        // Searches the current tab's cards only, so a late report for a card of a tab left
        // meanwhile finds no match and does nothing.
        for (const Card& c : self->cards())
            if (c.node.get() == &node) self->refreshHint(c);
    });
}

// Picks what the card advertises: the first reward of an unclaimed full-star chest, otherwise the
// first common chest that is ready. The panel starts hidden and is shown only at the end, so each
// early return leaves no hint.
void ChapterView::refreshHint(const Card& card) {
    engine::Node* hint = card.node->getChildByName("panel_hint");
    if (!hint) return;
    engine::Node* holder = hint->getChildByName("node_item");
    // A reused card may still hold the item of its last refresh.
    if (holder) holder->removeAllChildren();
    hint->setVisible(false);
    const Value type(type_), chapter(card.chapter);
    const uieasy::ChapterStars stars = uieasy::chapterStars(type, chapter);
    Ref<engine::Node> shown;
    // Without the total above 0, a chapter with no stars would pass as complete. Once this branch
    // is taken the common chests are not looked at, even if one is ready.
    if (stars.total > 0 && stars.won >= stars.total &&
        uieasy::fullStarChestState(type, chapter) != uieasy::ChestState::Claimed) {
        const Value reward =
            uieasy::chestRow(type, chapter, uieasy::BoxType::Full, 1).get("reward");
        // The reward may be a list of pairs or a single pair: both {{101, 5}, {102, 1}} and {101,
        // 5} yield {101, 5}.
        const Value first = reward.get(1).isTable() ? reward.get(1) : reward;
        uieasy::ItemIconParams p;
        p.iconScale = kHintItemScale;
        if (!first.get(1).isNil()) shown = uieasy::createItem(first.get(1), first.get(2), 0, p);
    } else {
        const std::array<uieasy::ChestState, 3> chests = uieasy::commonChestStates(type, chapter);
        // Stops at the first chest that gives a picture. The array counts from 0 but the skeletons
        // from 1, hence i + 1.
        for (size_t i = 0; i < chests.size() && !shown; ++i) {
            if (chests[i] != uieasy::ChestState::Ready) continue;
            Ref<engine::SkeletonAnimation> ani =
                engine::SkeletonAnimation::createWithFile(zone_look::chestSkeleton(i + 1));
            if (ani) ani->setAnimation(0, "baoxiang_2", true);
            shown = ani;
        }
    }
    if (!shown || !holder) return;
    shown->setName("hint_item");
    holder->addChild(shown);
    if (auto* text = childOf<engine::Text>(*hint, "txt_hint"))
        text->setString(langtool::getStr("not_receive_1"));
    hint->setVisible(true);
}

void ChapterView::refreshMilestone() {
    const Value type(type_);
    const uieasy::Milestone m = uieasy::nextMilestone(type);
    if (m.allClaimed || m.row.isNil()) {
        panelReward_->setVisible(false);
        return;
    }
    // Built on first need and then kept; later refreshes only switch its animation.
    if (!chest_) {
        chest_ = engine::SkeletonAnimation::createWithFile(zone_look::chestSkeleton(3));
        if (chest_) {
            chest_->setScale(kChestScale);
            chest_->setName("chest_reward");
            nodeChest_->addChild(chest_);
        }
    }
    if (chest_) chest_->setAnimation(0, m.claimable ? "baoxiang_2" : "baoxiang_1", true);
    const int64_t passed = uieasy::getDungeonTypePassChapter(type).value_or(0);
    const int64_t target = m.row.getInt("chapter", 0);
    txtProgress_->setString(
        langtool::formatStr("pass_chapter_progress", formatText("%s/%s", passed, target)));
    // 3 passed of 5 fills the bar to 60. The divisor is at least 1, so a row without a chapter
    // cannot divide by zero.
    barProgress_->setPercent(std::min(
        100.0,
        100.0 * static_cast<double>(passed) / static_cast<double>(std::max<int64_t>(target, 1))));
    panelReward_->setVisible(true);
}

void ChapterView::tapCard(int64_t chapter) {
    for (const Card& c : cards()) {
        if (c.chapter != chapter) continue;
        if (!c.notice.empty()) {
            uieasy::showTip(c.notice);
            return;
        }
        // The guide hears of the tap only when the level screen was really stacked.
        if (stackFromControl("template_chapter", kLevelView, {Value(type_), Value(chapter)}))
            postMsg("MsgGuideClick", Value("template_chapter"), Value(chapter));
        return;
    }
}

engine::Widget* ChapterView::card(int64_t chapter) const {
    // Uses find because this method is const; the lookup in cards() would insert an empty list for
    // an unknown type.
    const auto list = cards_.find(type_);
    if (list == cards_.end()) return nullptr;
    for (const Card& c : list->second)
        if (c.chapter == chapter) return c.node.get();
    return nullptr;
}

std::optional<std::pair<engine::Rect, std::string>> ChapterView::setGuideChapterInView(
    int64_t chapter) {
    engine::Widget* w = card(chapter);
    if (!w) return std::nullopt;
    // The card's own origin turned into world coordinates, so the rectangle reflects where the
    // strip is scrolled at the time of the call.
    const engine::Vec2 origin = w->convertToWorldSpace({0, 0});
    const engine::Size size = w->getContentSize();
    return std::pair{engine::Rect{origin.x, origin.y, size.width, size.height},
                     std::string("template_chapter")};
}
