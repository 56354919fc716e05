/*
 * Runs a chapter's level screen: a scrolling path of level nodes for type 1, a panel of cards for
 * the other types, plus the star chests and the full-star reward. Control goes through changeTab,
 * which sets type_, has readData fetch the counts and calls redraw, where nodes are built if the
 * type has none and then refreshed from the player's progress. A type_ of 0 means that no tab is
 * shown yet. One marker and one glow move to the current level's node, and positionStrip then
 * scrolls, plays the new-pass animation and checks the guide, in that order. After a battle
 * afterBattle rebuilds the shown tab, while a chest claim refreshes its own part alone.
 */
#include "views/city/zone/level_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/zone/zone_look.h"
#include "views/common/host_request.h"

namespace {

using zone_look::childOf;
using zone_look::kTabs;
using zone_look::Tab;

const mvc::ViewRegistration<LevelView> kRegistration{LevelView::kViewName};

constexpr std::string_view kPreview = "city.zone.fight_preview";
constexpr std::string_view kMarker = "text_yq/fuben/dangqianguanqia.astc";
constexpr std::string_view kGlow = "res/spine/instance/instance_guangquan/instance_guangquan.skel";
constexpr std::string_view kToggle = "res/spine/main/main_shensuoanniu/main_shensuoanniu.skel";
// The segment template has to carry node_slot_1 to node_slot_4 and img_line_1 to img_line_4; the
// index sums in buildNormalPath and refreshNormal both rest on this number.
constexpr int64_t kSlotsPerSegment = 4;
constexpr double kPathPadding = 20;
constexpr double kIconScale = 0.87;
constexpr double kGlowNormal = 0.83;
constexpr double kGlowBoss = 1.02;
constexpr double kChestScale = 0.85;
constexpr double kFullItemScale = 0.55;
constexpr double kShortcutInterval = 0.5;
// Opacity out of 255 for the line that leads to a level not yet open.
constexpr int kLockedLine = 100;
constexpr int64_t kDungeonCheckPoint = 4;

// The templates are hidden in onCreate, so a copy has to be made visible here. The result is empty
// when the clone is no Widget, and callers check for that.
Ref<engine::Widget> cloneOf(const engine::Widget& w) {
    Ref<engine::Node> copy = w.clone();
    auto* widget = dynamic_cast<engine::Widget*>(copy.get());
    if (!widget) return {};
    widget->setVisible(true);
    return Ref<engine::Widget>(widget);
}

// Sets all three boxes, so a lower count also clears stars lit earlier: 2 lights the first two and
// clears the third, 0 clears them all.
void selectStars(engine::Node& node, int64_t stars) {
    for (int k = 1; k <= 3; ++k)
        if (auto* box = childOf<engine::CheckBox>(node, "cb_star_" + std::to_string(k)))
            box->setSelected(k <= stars);
}

// The level name up to its first digit (the whole name without one).
std::string nameBeforeDigit(const std::string& name) {
    // The lambda takes unsigned char because isdigit is undefined for negative values, which the
    // bytes of non-ASCII names can be where char is signed.
    const auto digit = std::find_if(name.begin(), name.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    // A space before the digit stays: "Gate 3" gives "Gate ". A name that starts with a digit
    // gives an empty string.
    return std::string(name.begin(), digit);
}

}  // namespace

// Several groups are bound by built names: the tabs under their type number, the chests from
// node_box_1 upwards while the array counts from 0. The template_ widgets are never shown
// themselves; they are the sources for cloneOf.
void LevelView::bindNodes() {
    imgBg_ = bind<engine::ImageView>("img_bg");
    btnEnd_ = bind<engine::Button>("btn_end");
    imgChapterNum_ = bind<engine::ImageView>("img_chapter_num");
    imgChapterTitle_ = bind<engine::ImageView>("img_chapter_title");
    for (const Tab& t : kTabs)
        tabs_[t.type] = bind<engine::Button>(std::string("panel_tabs.") + t.button);
    strip_ = bind<engine::ScrollView>("sc_level");
    panelElite_ = bind("panel_elite");
    panelNightmare_ = bind("panel_nightmare");
    barStar_ = bind<engine::LoadingBar>("panel_bottom.bar_star");
    txtStar_ = bind<engine::Text>("panel_bottom.txt_star");
    for (size_t i = 0; i < chests_.size(); ++i)
        chests_[i] = bind<engine::Widget>("panel_bottom.node_box_" + std::to_string(i + 1));
    panelFull_ = bind<engine::Widget>("panel_full");
    btnsStrip_ = bind("panel_btns.panel_clip.node");
    clip_ = bind("panel_btns.panel_clip");
    btnToggle_ = bind<engine::Button>("panel_btns.btn_toggle");
    smIsOpen_ = bind<engine::Text>("sm_isopen");
    templateEnd_ = bind<engine::Widget>("template_end");
    templateSegment_ = bind<engine::Widget>("template_segment");
    templateNormal_ = bind<engine::Widget>("template_level_normal");
    templateBoss_ = bind<engine::Widget>("template_level_boss");
    templateCard_ = bind<engine::Widget>("template_card");
}

void LevelView::onBeforeInit() {
    useParentAsBg_ = 3;
}

// A type without an entry counts as chapter 1, so callers need no check of their own.
int64_t LevelView::chapterOf(int64_t type) const {
    const auto c = chapters_.find(type);
    return c == chapters_.end() ? 1 : c->second;
}

// Runs for the first build and again when the layout is rebuilt. initialised_ tells the two apart:
// the arguments and chapters are read once, while the node references, taps and messages are set
// up each time.
void LevelView::onCreate(Args args) {
    // The nodes of an earlier build went with its layout.
    levels_.clear();
    segments_.clear();
    // Emptying these references makes placeMarker and refreshChests create new nodes in the new
    // layout instead of moving ones that belonged to the old.
    marker_.reset();
    glow_.reset();
    chestAnis_ = {};
    if (!initialised_) {
        openedWith_ = args.empty() ? Value() : args[0];
        for (const Tab& t : kTabs)
            chapters_[t.type] = uieasy::getDungeonTypeMaxChapter(Value(t.type)).value_or(1);
        // The type stays 1 unless the first argument equals the type of one of the tabs, so a
        // missing or unknown argument opens the normal path.
        int64_t type = 1;
        for (const Tab& t : kTabs)
            if (openedWith_.isNumber() && openedWith_.asNumber() == static_cast<double>(t.type))
                type = t.type;
        const Value chapter = args.size() > 1 ? args[1] : Value();
        // The chapter argument replaces the stored highest chapter for the opened type alone; the
        // other tabs keep theirs. A value that is no number or is below 1 becomes 1.
        chapters_[type] = chapter.isNumber() && chapter.asNumber() >= 1 ? chapter.toInt() : 1;
        type_ = type;
    }
    for (engine::Widget* t :
         {templateEnd_, templateSegment_, templateNormal_, templateBoss_, templateCard_})
        t->setVisible(false);
    // This text is never shown itself; refreshCards copies its string onto the cards of locked
    // levels.
    smIsOpen_->setVisible(false);
    const uieasy::ZoneConfig& zone = uieasy::getZoneConfig();
    imgChapterNum_->loadTexture(formatText(zone.ChapterRes, shownChapter()));
    uieasy::loadChapterTilteImageInLevel(imgChapterTitle_, Value(shownChapter()));

    addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        postMsg("MsgGuideClick", Value("btn_end"));
        onClose();
    });
    for (const Tab& t : kTabs)
        widgetex::onClick(*tabs_[t.type], [this, t](const widgetex::ClickPayload&) {
            // The guide hears of the tap only when the tab did change, so a locked tab doesn't
            // move it on.
            if (changeTab(t.type)) postMsg("MsgGuideClick", Value(t.button));
        });
    for (size_t i = 0; i < chests_.size(); ++i)
        widgetex::onClick(*chests_[i], [this, i](const widgetex::ClickPayload&) {
            tapChest(static_cast<int64_t>(i + 1));
        });
    widgetex::onClick(*panelFull_, [this](const widgetex::ClickPayload&) { tapFullStar(); });
    // The flag says whether a successful opening is also reported to the guide; the bag shortcut
    // isn't.
    const struct {
        const char* button;
        std::string_view view;
        bool guide;
    } shortcuts[] = {{"btn_bag", "city.bag.bag", false},
                     {"btn_wujiang", "city.card.card", true},
                     {"btn_task", "city.task.task", true}};
    for (const auto& s : shortcuts)
        if (auto* b = childOf<engine::Button>(*btnsStrip_, s.button))
            widgetex::onClick(
                *b,
                [this, s](const widgetex::ClickPayload&) {
                    if (stackFromControl(s.button, s.view) && s.guide)
                        postMsg("MsgGuideClick", Value(s.button));
                },
                kShortcutInterval);
    // Folding slides the buttons down by the height of the clip, out of its window. Unfolding
    // waits 0.1, overshoots to y 20 and settles at 0.
    widgetex::onClick(*btnToggle_, [this](const widgetex::ClickPayload&) {
        folded_ = !folded_;
        const double height = clip_->getContentSize().height;
        // A second tap during a slide would otherwise leave two moves pulling the strip in
        // different directions.
        btnsStrip_->stopAllActions();
        if (folded_) {
            btnsStrip_->runAction(engine::actions::moveTo(0.1, {0, -height}));
        } else {
            btnsStrip_->runAction(engine::actions::sequence(
                {engine::actions::delay(0.1), engine::actions::moveTo(0.15, {0, 20}),
                 engine::actions::moveTo(0.05, {0, 0})}));
        }
        if (auto* holder = btnToggle_->getChildByName("node_ani")) {
            holder->removeAllChildren();
            if (Ref<engine::SkeletonAnimation> ani =
                    engine::SkeletonAnimation::createWithFile(kToggle)) {
                ani->setAnimation(0, folded_ ? "stand2" : "stand", false);
                holder->addChild(ani);
            }
        }
    });
    // The levels are already built at this point, so redraw changes their state and not their
    // nodes. The star and pass counts stay those of the last readData.
    regMsg("currencyRefresh", [this](std::string_view, Args) { redraw(); });
    regMsg("itemRefresh", [this](std::string_view, Args) { redraw(); });
    // The guide check waits a moment instead of running inside the close message, as it depends on
    // which view is on top of the stack.
    regMsg("MsgViewClose", [this](std::string_view, Args) {
        viewSchedule(
            [this] {
                guideCheck();
                return false;
            },
            0.1, 0.1);
    });
    regMsg("onDungeonEnd", [this](std::string_view, Args a) { afterBattle(a, true); });
    regMsg("onDungeonAbort", [this](std::string_view, Args a) { afterBattle(a, false); });
    // Only the cards show a count of fights, so the normal path has nothing to refresh.
    regMsg("refreshBattleUIOnTimesChange", [this](std::string_view, Args) {
        if (type_ != 1) refreshCards();
    });
    regMsg("scroll2TargetLevel", [this](std::string_view, Args a) {
        if (type_ != 1 || a.empty()) return;
        for (const Level& l : levels())
            if (l.node && l.id.describe() == a[0].describe()) {
                // The lower bound of 1 keeps the division below defined when the container has no
                // width.
                const double inner = std::max(strip_->getInnerContainerSize().width, 1.0);
                // The node's position is relative to its segment, so its offset in the strip is
                // taken as the difference of two world positions; the current scroll cancels out.
                // An offset of 1200 in a container 4800 wide gives 25 percent.
                const double x = l.node->convertToWorldSpace({0, 0}).x -
                                 strip_->getInnerContainer()->convertToWorldSpace({0, 0}).x;
                strip_->jumpToPercentHorizontal(100 * x / inner);
            }
    });
    if (!initialised_) {
        initialised_ = true;
        // With type_ at 0 changeTab tests the lock silently, so opening the screen on a locked
        // type shows no tip and falls back to type 1.
        const int64_t type = type_;
        type_ = 0;
        if (!changeTab(type) && type != 1) changeTab(1);
        if (type_ == 0) changeTab(1);
        if (type_ == 1) uieasy::updateStoryFrontier();
        positionStrip(0.3);
    } else {
        // levels_ was emptied above, so changeTab from 0 builds the nodes again for the type that
        // was shown before.
        const int64_t type = type_;
        type_ = 0;
        changeTab(type);
        positionStrip(0.3);
    }
}

// Keeps the scroll position for the next scrollStrip. The percentage may come out as NaN or
// infinite when there is nothing to scroll, and such a value is stored as 0.
void LevelView::onCleanup() {
    const double p = strip_ ? strip_->getScrolledPercentHorizontal() : 0;
    savedPercent_ = std::isfinite(p) ? std::abs(p) : 0;
}

// The message carries the type being shown, so it goes out before the base class closes the view.
void LevelView::onClose() {
    marker_.reset();
    glow_.reset();
    postMsg("level_view_close", Value(type_));
    ViewBase::onClose();
}

// Every type other than 2 and 3 gets the strip, 0 included, so the result doesn't depend on a tab
// being open.
engine::Node* LevelView::typePanel(int64_t type) const {
    if (type == 2) return panelElite_;
    if (type == 3) return panelNightmare_;
    return strip_;
}

// Returns false and leaves the shown tab untouched when the function is locked. The tip about the
// lock appears just when another tab is already showing, that is, when a player's tap is the
// likely cause.
bool LevelView::changeTab(int64_t type) {
    if (type_ != 0 && !uieasy::functionOn(Value(type), uieasy::ShowTip::Yes).open) return false;
    if (type_ == 0 && !uieasy::functionOn(Value(type)).open) return false;
    // Set before readData and redraw, because both pick their chapter, counts and node list by
    // type_.
    type_ = type;
    zone_look::markTab(tabs_, type);
    for (const Tab& t : kTabs)
        typePanel(t.type)->setVisible(t.type == type);
    imgChapterTitle_->setVisible(type == 1);
    if (const char* bg = uieasy::getZoneConfig().dungeonBgRes(type)) imgBg_->loadTexture(bg);
    readData();
    redraw();
    // scrollStrip does nothing on the card tabs, so a screen opened on one of them still has
    // scrolled_ false. The first switch to the path then scrolls it, one schedule step later.
    if (type == 1 && !scrolled_)
        viewSchedule(
            [this] {
                scrollStrip();
                return false;
            },
            0, 0);
    return true;
}

// Takes a snapshot of the chapter's counts for the shown type. The drawing methods use these
// fields, so it has to run before them whenever progress or the tab changes.
void LevelView::readData() {
    const Value type(type_), chapter(shownChapter());
    levelCount_ = uieasy::chapterLevelCount(type, chapter);
    passed_ = uieasy::chapterPassedCount(type, chapter);
    if (type_ == 1) {
        // The first read has nothing to compare with and so never counts as a new pass. Later,
        // going from 3 passed to 4 sets the flag, which stays set until playNewPass clears it.
        if (lastNormalPassed_ && passed_ > *lastNormalPassed_) newPass_ = true;
        lastNormalPassed_ = passed_;
    }
    const uieasy::ChapterStars stars = uieasy::chapterStars(type, chapter);
    starTotal_ = stars.total;
    starsWon_ = stars.won;
    bosses_ = stars.bosses;
    starStep_ = static_cast<double>(stars.total) / 3;
}

// An empty list is the signal to build. Clearing levels() is therefore enough to force new nodes,
// and otherwise the existing ones are only updated.
void LevelView::redraw() {
    if (levels().empty()) {
        if (type_ == 1)
            buildNormalPath();
        else
            buildCards();
    }
    if (type_ == 1)
        refreshNormal();
    else
        refreshCards();
    refreshChests();
    refreshFullStar();
}

// Lays the path out as an end piece, the inner segments with four slots each, and another end
// piece. Levels are placed in the slots and added to levels() in order of idx.
void LevelView::buildNormalPath() {
    strip_->removeAllChildren();
    segments_.clear();
    const Value type(type_), chapter(shownChapter());
    // Rounds up: 10 levels need (10 + 3) / 4 = 3 inner segments, which makes 5 pieces with the two
    // ends.
    const int64_t inner = (levelCount_ + kSlotsPerSegment - 1) / kSlotsPerSegment;
    double x = 0;
    const double height = strip_->getContentSize().height;
    for (int64_t s = 0; s < inner + 2; ++s) {
        const bool end = s == 0 || s == inner + 1;
        Ref<engine::Widget> seg = cloneOf(end ? *templateEnd_ : *templateSegment_);
        if (!seg) return;
        seg->setName(formatText("segment_%s", s + 1));
        // x is the sum of the widths so far, so each piece starts where the one before it stops.
        seg->setPosition({x, (height - seg->getContentSize().height) / 2});
        x += seg->getContentSize().width;
        strip_->addChild(seg);
        segments_.push_back(seg);
        if (end) continue;
        for (int64_t slot = 1; slot <= kSlotsPerSegment; ++slot) {
            // s counts the leading end piece as 0, so the first inner segment is 1. Segment 2,
            // slot 3 is level 1 * 4 + 3 = 7.
            const int64_t idx = (s - 1) * kSlotsPerSegment + slot;
            engine::Node* holder = seg->getChildByName(formatText("node_slot_%s", slot));
            engine::Node* line = seg->getChildByName(formatText("img_line_%s", slot));
            // The last inner segment may have more slots than levels: with 10 levels, slots 3 and
            // 4 of the third segment go, along with their lines.
            if (idx > levelCount_) {
                if (holder) holder->removeFromParent();
                if (line) line->removeFromParent();
                continue;
            }
            // A slot's line leads to its level from the one before, so level 1 has none to show.
            if (line) line->setVisible(idx >= 2);
            Level level;
            level.idx = idx;
            level.id = uieasy::instanceId(type, chapter, Value(idx));
            level.row = uieasy::instanceRow(level.id);
            // A level without both config rows or without its slot is left out. levels() can thus
            // be shorter than levelCount_, and a level has to be looked up by idx, not by its
            // place in the list.
            if (level.row.isNil() || tsv::dataRow("instance_info", level.id).isNil() || !holder)
                continue;
            level.boss = level.row.getInt("monsterShowType", 0) ==
                         static_cast<int64_t>(uieasy::LevelType::Boss);
            level.node = cloneOf(level.boss ? *templateBoss_ : *templateNormal_);
            if (!level.node) continue;
            engine::Widget& node = *level.node;
            node.setName(formatText("node_normal_level_%s_%s", shownChapter(), idx));
            node.setPosition(holder->getPosition());
            const Value icon = tsv::dataRow("instance_info", level.id).get("guanqia_icon");
            if (auto* img = childOf<engine::ImageView>(node, "img_icon")) {
                img->loadTexture(formatText("res/img/instance/%s.astc", icon));
                if (!level.boss) img->setScale(kIconScale);
            }
            // A boss node shows stars and a name, a normal node a pass mark. All start in the
            // unpassed state, and refreshNormal sets the real one.
            if (level.boss) {
                selectStars(node, 0);
                if (auto* name = childOf<engine::Text>(node, "txt_name"))
                    name->setString(formatText("%s-%s", shownChapter(), idx));
            } else if (engine::Node* pass = node.getChildByName("img_pass")) {
                pass->setVisible(false);
            }
            // The tap captures the index and not the Level, which moves when the vector grows and
            // is gone after a rebuild.
            uitool::addUITouchEventListenerEnded(
                &node, [this, idx](engine::Widget&) { tapLevel(idx); }, zone_look::kPressScale);
            // The node has to be a child of the segment: its position was copied from a slot
            // there, and refreshNormal finds the level's line through this parent.
            seg->addChild(level.node);
            levels().push_back(std::move(level));
        }
    }
    const engine::Size view = strip_->getContentSize();
    // The inner container never gets narrower than the strip, so a short path still fills the
    // view.
    strip_->setInnerContainerSize({std::max(x + kPathPadding, view.width), view.height});
}

// Cards are collected in a local list first, because their places depend on how many of them could
// be built.
void LevelView::buildCards() {
    engine::Node* panel = typePanel(type_);
    panel->removeAllChildren();
    const Value type(type_), chapter(shownChapter());
    std::vector<Level> built;
    for (int64_t idx = 1; idx <= levelCount_; ++idx) {
        Level level;
        level.idx = idx;
        level.id = uieasy::instanceId(type, chapter, Value(idx));
        level.row = uieasy::instanceRow(level.id);
        // A skipped level leaves no gap, since the layout below counts built cards and not
        // levelCount_.
        if (level.row.isNil() || tsv::dataRow("instance_info", level.id).isNil()) continue;
        level.node = cloneOf(*templateCard_);
        if (!level.node) continue;
        engine::Widget& node = *level.node;
        node.setName(formatText("node_card_level_%s_%s", shownChapter(), idx));
        const Value icon = tsv::dataRow("instance_info", level.id).get("guanqia_icon");
        if (auto* img = childOf<engine::ImageView>(node, "img_icon"))
            img->loadTexture(formatText("res/img/instance/%s.astc", icon));
        selectStars(node, 0);
        if (auto* label = childOf<engine::Text>(node, "txt_label"))
            label->setString(formatText("%s-%s", shownChapter(), idx));
        uitool::addUITouchEventListenerEnded(
            &node, [this, idx](engine::Widget&) { tapLevel(idx); }, zone_look::kPressScale);
        panel->addChild(level.node);
        built.push_back(std::move(level));
    }
    // One row of up to 3 centred on the design centre; more in two rows, the upper one longer.
    const engine::Size design = panel->getContentSize();
    const size_t n = built.size();
    // Spreads count cards around centreX, with cx stepping through the card centres. If a card
    // were 200 wide and the gap 20, three cards would span 640 and stand at -220, 0 and +220 from
    // centreX.
    const auto row = [&](size_t from, size_t count, double y, double centreX) {
        // An empty row must stop here: with no cards at all, built[from] would read past the end.
        if (count == 0) return;
        const double w = built[from].node->getContentSize().width;
        const double span = static_cast<double>(count) * w + static_cast<double>(count - 1) * kGapX;
        double cx = centreX - span / 2 + w / 2;
        for (size_t i = from; i < from + count; ++i, cx += w + kGapX)
            built[i].node->setPosition({cx, y});
    };
    if (n <= 3) {
        row(0, n, design.height / 2, design.width / 2);
    } else {
        // An odd count gives the upper row one more: 5 cards split into 3 and 2, both centred. An
        // even count splits equally, so the rows are staggered: the upper is centred at 0.4 of the
        // width and the lower half a card plus half a gap further right.
        const size_t upper = (n + 1) / 2;
        const double w = built[0].node->getContentSize().width;
        const bool even = n % 2 == 0;
        const double upperX = even ? design.width * 0.4 : design.width / 2;
        row(0, upper, design.height * 2 / 3 + 10, upperX);
        row(upper, n - upper, design.height / 3 - 10, even ? upperX + w / 2 + kGapX / 2 : upperX);
    }
    levels() = std::move(built);
}

// A level is passed when it has a star record, and open when it is passed or current. The line,
// picture colour, stars and touch state follow from these two facts, and the current level gets
// the marker.
void LevelView::refreshNormal() {
    const Value type(type_), chapter(shownChapter());
    std::optional<int64_t> current = uieasy::currentLevel(type, chapter);
    bool marked = false;
    for (Level& l : levels()) {
        if (!l.node) continue;
        engine::Widget& node = *l.node;
        const std::optional<int64_t> stars = uieasy::levelStars(type, chapter, Value(l.idx));
        const bool passed = stars.has_value();
        const bool isCurrent = current && *current == l.idx;
        const bool open = passed || isCurrent;
        // The line is a child of the segment and numbered by slot, so the index is turned back
        // into one: level 7 gives 6 % 4 + 1 = 3.
        if (engine::Node* seg = node.getParent())
            if (engine::Node* line = seg->getChildByName(
                    formatText("img_line_%s", (l.idx - 1) % kSlotsPerSegment + 1)))
                line->setOpacity(open ? 255 : kLockedLine);
        if (l.boss) {
            for (const char* part :
                 {"txt_name", "img_name_bg", "cb_star_1", "cb_star_2", "cb_star_3"})
                if (engine::Node* p = node.getChildByName(part)) p->setVisible(open);
            // A newly passed boss lights its stars in the new-pass animation.
            if (!(newPass_ && current && l.idx + 1 == *current))
                selectStars(node, stars.value_or(0));
        } else {
            // The pass mark takes the icon's place on a passed normal level; one of the two is
            // visible at a time.
            if (engine::Node* pass = node.getChildByName("img_pass")) pass->setVisible(passed);
            if (engine::Node* icon = node.getChildByName("img_icon")) icon->setVisible(!passed);
        }
        // A passed boss can be entered again, while a normal level takes taps only as long as it
        // is the current one.
        const bool enabled = l.boss ? open : isCurrent;
        node.setTouchEnabled(enabled);
        node.setEnabled(enabled);
        for (const char* picture : {"img_icon", "img_pass"})
            if (engine::Node* p = node.getChildByName(picture))
                p->setColor(open ? zone_look::kWhiteColor : zone_look::kDarkColor);
        if (isCurrent) {
            placeMarker(node, l.boss);
            marked = true;
        }
    }
    // No level is current, for example when the chapter is finished. The nodes are just detached,
    // as the references keep them for the next placeMarker.
    if (!marked) {
        if (marker_) marker_->removeFromParent();
        if (glow_) glow_->removeFromParent();
    }
}

void LevelView::refreshCards() {
    const Value type(type_), chapter(shownChapter());
    const std::optional<int64_t> current = uieasy::currentLevel(type, chapter);
    const std::optional<uieasy::DungeonCounters> counters = uieasy::dungeonCounters(type);
    // Open cards share one name: that of the first open level, cut before its first digit. It is
    // found in a pass of its own so that it is ready before any card is filled.
    std::string openName;
    for (const Level& l : levels()) {
        const bool open =
            uieasy::levelStars(type, chapter, Value(l.idx)) || (current && *current == l.idx);
        if (open && openName.empty())
            openName = nameBeforeDigit(
                langtool::getStr(tsv::dataRow("instance_info", l.id).get("guanqia_name")));
    }
    bool marked = false;
    for (const Level& l : levels()) {
        if (!l.node) continue;
        engine::Widget& node = *l.node;
        const std::optional<int64_t> stars = uieasy::levelStars(type, chapter, Value(l.idx));
        const bool isCurrent = current && *current == l.idx;
        const bool open = stars.has_value() || isCurrent;
        node.setTouchEnabled(open);
        node.setEnabled(open);
        // A locked card is darkened, and its stars and fight count are hidden further down, so it
        // shows just the picture, the label and the locked text.
        for (const char* picture : {"img_bg", "img_icon"})
            if (engine::Node* p = node.getChildByName(picture))
                p->setColor(open ? zone_look::kWhiteColor : zone_look::kDarkColor);
        selectStars(node, stars.value_or(0));
        for (const char* part :
             {"cb_star_1", "cb_star_2", "cb_star_3", "txt_times", "img_times_bg"})
            if (engine::Node* p = node.getChildByName(part)) p->setVisible(open);
        // Shows fights left over fights allowed, such as 2/3. Without counters the text stays as
        // it is, and a level with no known number of fights left shows 0.
        if (auto* times = childOf<engine::Text>(node, "txt_times"); times && counters) {
            const double allowed = uieasy::getFunctionTimesData(Value(counters->fights));
            const double left = uieasy::fightsLeft(type, l.id).value_or(0);
            times->setString(formatText("%s/%s", left, allowed));
        }
        if (auto* name = childOf<engine::Text>(node, "txt_name"))
            name->setString(open ? openName : smIsOpen_->getString());
        if (engine::Node* sxs = node.getChildByName("sm_sxs")) sxs->setVisible(isCurrent);
        if (isCurrent) {
            placeMarker(node, false);
            marked = true;
        }
    }
    if (!marked && marker_) marker_->removeFromParent();
}

// Moves the single marker, and on the path the glow too, to the given node. Both are created on
// first use and then reused, which is why markedLevel can tell the level from the marker's parent.
void LevelView::placeMarker(engine::Widget& node, bool boss) {
    if (!marker_) {
        marker_ = engine::ImageView::create();
        marker_->loadTexture(std::string(kMarker));
        marker_->setName("img_marker");
    }
    // A node can have one parent at a time, so the marker leaves the old one first; marker_ keeps
    // it alive meanwhile. The running bob is stopped as well, or repeated refreshes would stack
    // several loops on it.
    marker_->removeFromParent();
    marker_->stopAllActions();
    const engine::Size size = node.getContentSize();
    marker_->setPosition({size.width / 2, size.height + 30});
    node.addChild(marker_, 10);
    // The two moves cancel out, so the marker is back at its start after each round and doesn't
    // drift.
    marker_->runAction(engine::actions::repeatForever(
        engine::actions::sequence({engine::actions::moveBy(kMarkerSeconds, {0, kMarkerRise}),
                                   engine::actions::moveBy(kMarkerSeconds, {0, -kMarkerRise})})));
    // Cards get no glow, so one left from the path is detached here.
    if (type_ != 1) {
        if (glow_) glow_->removeFromParent();
        return;
    }
    if (!glow_) {
        glow_ = engine::SkeletonAnimation::createWithFile(kGlow);
        // If the skeleton can't be loaded, glow_ stays empty and the next call tries again; the
        // marker works without it.
        if (!glow_) return;
        glow_->setName("spine_glow");
        glow_->setAnimation(0, "stand", true);
    }
    glow_->removeFromParent();
    glow_->setScale(boss ? kGlowBoss : kGlowNormal);
    glow_->setPosition({size.width / 2, size.height / 2});
    // The negative order puts the glow behind the node's content, while the marker's 10 puts it in
    // front.
    node.addChild(glow_, -1);
}

// Draws the star bar and the three chests from the last readData, and asks for the chest states
// anew. After a claim readData therefore has to come first.
void LevelView::refreshChests() {
    const Value type(type_), chapter(shownChapter());
    const double total = static_cast<double>(starTotal_);
    barStar_->setPercent(total > 0 ? 100 * static_cast<double>(starsWon_) / total : 0);
    txtStar_->setString(formatText("%s/%s", starsWon_, starTotal_));
    const std::array<uieasy::ChestState, 3> states = uieasy::commonChestStates(type, chapter);
    const double barWidth = barStar_->getContentSize().width;
    for (size_t i = 0; i < chests_.size(); ++i) {
        engine::Widget& chest = *chests_[i];
        const int64_t need =
            uieasy::commonChestNeed({starsWon_, starTotal_, bosses_}, static_cast<int64_t>(i + 1));
        // Puts the chest at its threshold on the bar, taking the bar's x as the left edge. With x
        // 100, width 600 and 10 of 30 stars needed it stands at 100 + 600 * 10 / 30 = 300. Without
        // stars in the chapter the layout's position stays.
        if (total > 0)
            chest.setPositionX(barStar_->getPositionX() +
                               barWidth * static_cast<double>(need) / total);
        // The count stops at the threshold: 12 stars won for a chest that needs 10 read 10/10.
        if (auto* num = childOf<engine::Text>(chest, "txt_num"))
            num->setString(formatText("%s/%s", starsWon_ > need ? need : starsWon_, need));
        if (auto* box = childOf<engine::CheckBox>(chest, "cb_star"))
            box->setSelected(total > 0 && starsWon_ >= need);
        engine::Node* holder = chest.getChildByName("node_ani");
        // The skeleton is made once per chest and kept, and onCreate drops the references when the
        // layout is new.
        if (!chestAnis_[i] && holder) {
            chestAnis_[i] = engine::SkeletonAnimation::createWithFile(
                zone_look::chestSkeleton(static_cast<int64_t>(i + 1)));
            if (chestAnis_[i]) {
                chestAnis_[i]->setScale(kChestScale);
                chestAnis_[i]->setName("spine_chest");
                holder->addChild(chestAnis_[i]);
            }
        }
        // The animation name is built from the state's number, so the values of ChestState and the
        // names in the skeleton have to stay in step.
        if (chestAnis_[i])
            chestAnis_[i]->setAnimation(
                0, formatText("baoxiang_%s", static_cast<int64_t>(states[i])), true);
    }
}

void LevelView::refreshFullStar() {
    const Value type(type_), chapter(shownChapter());
    const Value row = uieasy::chestRow(type, chapter, uieasy::BoxType::Full, 1);
    const Value reward = row.get("reward");
    // The reward may be a list of entries or a single entry. {{7, 5}, {8, 1}} gives {7, 5}, and a
    // flat {7, 5} is used whole, because its first element is no table.
    const Value first = reward.get(1).isTable() ? reward.get(1) : reward;
    // Without an item id there is nothing to offer, so the panel is hidden and the rest skipped.
    panelFull_->setVisible(!first.get(1).isNil());
    if (first.get(1).isNil()) return;
    const uieasy::ChestState state = uieasy::fullStarChestState(type, chapter);
    if (engine::Node* holder = panelFull_->getChildByName("node_item")) {
        // The icon is made anew each time, so the effect of a Ready reward goes away with the old
        // icon once it is claimed.
        holder->removeAllChildren();
        uieasy::ItemIconParams p;
        p.iconScale = kFullItemScale;
        if (Ref<engine::Node> icon = uieasy::createItem(first.get(1), first.get(2), 0, p)) {
            icon->setName("item_full");
            holder->addChild(icon);
            if (state == uieasy::ChestState::Ready) uieasy::addDefBtnEffect(icon.get());
        }
    }
    if (auto* name = childOf<engine::Text>(*panelFull_, "txt_name"))
        name->setString(langtool::getStr(tsv::common("item").get(first.get(1)).get("itemName")));
    if (auto* tip = childOf<engine::Text>(*panelFull_, "txt_tip")) {
        if (state == uieasy::ChestState::Claimed)
            tip->setString(langtool::getStr("already_get"));
        else if (state == uieasy::ChestState::Ready)
            tip->setString(langtool::getUIStr("sm_prop_tip"));
        else
            tip->setString(langtool::getUIStr("sm_prop_normaltip"));
    }
}

// The strip stays hidden until it has been scrolled, so the jump isn't seen. The guide check
// follows after guideDelay, when the nodes are in their final places.
void LevelView::positionStrip(double guideDelay) {
    strip_->setVisible(false);
    viewSchedule(
        [this, guideDelay] {
            // scrollStrip has to come before playNewPass: it reads newPass_ to choose its target,
            // and playNewPass clears it.
            scrollStrip();
            if (newPass_) playNewPass();
            viewSchedule(
                [this] {
                    guideCheck();
                    return false;
                },
                guideDelay, guideDelay);
            // On a card tab the strip must stay hidden, or it would lie among the cards.
            strip_->setVisible(type_ == 1);
            return false;
        },
        0, 0);
}

void LevelView::scrollStrip() {
    if (type_ != 1) return;
    scrolled_ = true;
    // A saved position is used once and then dropped. After a new pass the strip goes to the
    // frontier instead, so that the player sees what has opened.
    if (!newPass_ && savedPercent_) {
        strip_->jumpToPercentHorizontal(*savedPercent_);
        savedPercent_.reset();
    } else {
        const double nodes = static_cast<double>(levels().size());
        // A finished chapter shows the far end. Otherwise the share of passed levels decides: 3
        // passed of 10 nodes gives 100 * 3 / 9, about 33 percent. One node or none gives 0, which
        // also avoids dividing by zero.
        if (levelCount_ > 0 && passed_ >= levelCount_)
            strip_->jumpToPercentHorizontal(100);
        else
            strip_->jumpToPercentHorizontal(
                nodes > 1 ? 100 * static_cast<double>(passed_) / (nodes - 1) : 0);
    }
    reportGuideReady();
}

// Lights the stars of a boss just passed, one after the other. It needs the marker that
// refreshNormal placed; when no level is current, refreshNormal has already lit the stars itself.
void LevelView::playNewPass() {
    newPass_ = false;
    const std::optional<int64_t> marked = markedLevel();
    if (!marked) return;
    const Value type(type_), chapter(shownChapter());
    for (const Level& l : levels()) {
        // The boss has to be the level right before the marked one: with the marker on 5, only
        // level 4 qualifies.
        if (l.idx + 1 != *marked || !l.boss || !l.node) continue;
        selectStars(*l.node, 0);
        const int64_t stars = uieasy::levelStars(type, chapter, Value(l.idx)).value_or(0);
        for (int64_t k = 1; k <= std::min<int64_t>(stars, 3); ++k) {
            auto* box = childOf<engine::CheckBox>(*l.node, formatText("cb_star_%s", k));
            if (!box) continue;
            // The stars start at 0, 0.6 and 1.2. Each takes 0.3 to pop, so one is done before the
            // next begins.
            const double at = static_cast<double>(k - 1) * 0.6;
            // The scales are read while the sequence is being built, before it runs, so the last
            // step returns the box to its original size.
            box->runAction(
                engine::actions::sequence({engine::actions::delay(at),
                                           engine::actions::call([box] { box->setSelected(true); }),
                                           engine::actions::scaleTo(0.1, box->getScale() * 1.3),
                                           engine::actions::scaleTo(0.1, box->getScale() * 0.9),
                                           engine::actions::scaleTo(0.1, box->getScale())}));
        }
    }
}

// Runs only with the path showing and the stack's top index at 2, so a view stacked over this
// screen holds the check back.
void LevelView::guideCheck() {
    if (type_ != 1 || !gGameUI || gGameUI->getUIStackTopIdx() != 2) return;
    // The next level to play, or -1 when the chapter is finished. With 10 levels, 9 passed gives
    // the id of level 10 and 10 passed gives -1.
    const Value next =
        passed_ + 1 <= levelCount_
            ? uieasy::instanceId(Value(type_), Value(shownChapter()), Value(passed_ + 1))
            : Value(-1);
    uieasy::checkAutoGuide(kDungeonCheckPoint, makeMap({{"instanceId", next}}));
}

void LevelView::afterBattle(Args args, bool ended) {
    const Value id = args.size() > 0 ? args[0] : Value();
    const Value win = args.size() > 1 ? args[1] : Value();
    const Value row = uieasy::instanceRow(id);
    // Judged against the frontier as it stood before the battle.
    Value story;
    // The result has to be a bool or a number to count as a win; nil, text or a table doesn't. An
    // aborted battle or an unknown level never counts as won.
    const bool won = ended && !row.isNil() && (win.isBool() ? win.asBool() : win.truthy()) &&
                     (win.isBool() || win.isNumber());
    if (won && row.getInt("dungeonType", 0) == 1)
        story =
            uieasy::checkJuqing(Value(static_cast<int64_t>(uieasy::StoryTrigger::battleWinBack)),
                                row.get("chapter"), row.get("idx"), Value());
    // The list is cleared while type_ still names the shown tab. Setting type_ to 0 then lets
    // changeTab go through without a tip, and its redraw builds new nodes with the new progress.
    levels().clear();
    const int64_t type = type_;
    type_ = 0;
    changeTab(type);
    if (won) {
        // With a story to play, the frontier is updated from the story's callback, otherwise at
        // once. The scheduled lambda holds its own copy of the story, as this call has returned by
        // then.
        if (story.truthy()) {
            viewSchedule(
                [story] {
                    uieasy::startJuqing(story, [] { uieasy::updateStoryFrontier(); });
                    return false;
                },
                kWinBackDelay, kWinBackDelay);
        } else {
            uieasy::updateStoryFrontier();
        }
    }
    positionStrip(0.1);
}

// Searches by idx because levels without config are missing from the list. It uses find, so a type
// that hasn't been built gives null and no new entry.
engine::Widget* LevelView::levelNode(int64_t idx) const {
    const auto list = levels_.find(type_);
    if (list == levels_.end()) return nullptr;
    for (const Level& l : list->second)
        if (l.idx == idx) return l.node.get();
    return nullptr;
}

// The marker's parent is the only record of the marked level, so there is no second value to keep
// in step. A marker that is detached or not yet made gives no level.
std::optional<int64_t> LevelView::markedLevel() const {
    if (!marker_ || !marker_->getParent()) return std::nullopt;
    const auto list = levels_.find(type_);
    if (list == levels_.end()) return std::nullopt;
    for (const Level& l : list->second)
        if (l.node.get() == marker_->getParent()) return l.idx;
    return std::nullopt;
}

std::optional<std::pair<engine::Rect, std::string>> LevelView::setGuideLevelInView(int64_t idx) {
    if (type_ != 1) return std::nullopt;
    engine::Widget* node = levelNode(idx);
    if (!node) return std::nullopt;
    const double count = std::max(static_cast<double>(levels().size()), 1.0);
    // The scroll comes before the measuring, because the world position returned below changes
    // with it. Index 3 of 10 levels scrolls to 30 percent.
    strip_->jumpToPercentHorizontal(100 * static_cast<double>(idx) / count);
    const engine::Size size = node->getContentSize();
    const engine::Vec2 origin = node->convertToWorldSpace({0, 0});
    return std::pair{engine::Rect{origin.x, origin.y, size.width, size.height}, node->getName()};
}

void LevelView::tapLevel(int64_t idx) {
    for (const Level& l : levels()) {
        if (l.idx != idx) continue;
        const int64_t need = l.row.getInt("level", 0);
        // The player level is checked before anything opens; a row without a level requirement
        // counts as 0.
        if (uieasy::playerLevel() < need) {
            uieasy::showTip(langtool::formatStr("instance_level_not_enough", need));
            return;
        }
        const int64_t stars =
            uieasy::levelStars(Value(type_), Value(shownChapter()), Value(idx)).value_or(0);
        // The guide is told only when the preview was really stacked, so a refused tap doesn't
        // advance it.
        if (stackFromControl(l.node ? l.node->getName() : "", kPreview,
                             {l.id, Value(type_), Value(stars)}))
            postMsg("MsgGuideClick", Value(l.node ? l.node->getName() : ""), Value(idx));
        return;
    }
}

// A chest that isn't Ready just shows its contents. A Ready one plays its opening animation, and
// the claim is sent from there.
void LevelView::tapChest(int64_t chest) {
    if (chest < 1 || chest > 3) return;
    postMsg("MsgGuideClick", Value(formatText("node_box_%s", chest)));
    const Value type(type_), chapter(shownChapter());
    const uieasy::ChestState state =
        uieasy::commonChestStates(type, chapter)[static_cast<size_t>(chest - 1)];
    if (state != uieasy::ChestState::Ready) {
        const Value reward =
            uieasy::chestRow(type, chapter, uieasy::BoxType::Common, chest).get("reward");
        if (reward.isTable())
            uieasy::showAwards(reward, Value(false), Value(""), Value(1), Value(chest));
        return;
    }
    // Without a skeleton no listener would ever fire, so the claim goes out directly.
    const Ref<engine::SkeletonAnimation>& ani = chestAnis_[static_cast<size_t>(chest - 1)];
    if (!ani) {
        claimChest(chest);
        return;
    }
    // Both listeners hold copies of claimOnce, so the flag is shared on the heap; a plain captured
    // bool would let each send its own claim. The view is held weakly because it may be gone when
    // the animation gets there.
    auto claimed = std::make_shared<bool>(false);
    auto weak = weakSelf();
    const auto claimOnce = [weak, chest, claimed] {
        if (*claimed) return;
        *claimed = true;
        if (auto* self = dynamic_cast<LevelView*>(weak.get())) self->claimChest(chest);
    };
    ani->setEventListener([claimOnce](engine::TrackEntry&, const engine::SkeletonEvent& e) {
        if (e.name == "open") claimOnce();
    });
    // The claim also goes out when the animation ends without its event.
    ani->setCompleteListener([claimOnce](engine::TrackEntry&) { claimOnce(); });
    // Started after the listeners are in place, so that none of its events is missed, and played
    // once without a loop.
    ani->setAnimation(0, "baoxiang_3", false);
}

// The last value in the request tells the kinds of chest apart: 1 here for the star chests, 2 in
// tapFullStar.
void LevelView::claimChest(int64_t chest) {
    views::sendFromScreen<LevelView>(
        weakSelf(), "instance/getStarReward",
        {Value(type_), Value(shownChapter()), Value(chest), Value(1)},
        [](LevelView& view, const Value& reply) {
            // refreshChests starts looping animations on these same skeletons, and a listener left
            // in place would be called again at the end of each loop.
            for (const Ref<engine::SkeletonAnimation>& ani : view.chestAnis_)
                if (ani) {
                    ani->setEventListener({});
                    ani->setCompleteListener({});
                }
            if (const Value reward = reply.get("data").get("reward"); reward.truthy())
                uieasy::showAwards(reward);
            // The counts are read again first, since refreshChests draws from the stored fields.
            view.readData();
            view.refreshChests();
        });
}

void LevelView::tapFullStar() {
    const Value type(type_), chapter(shownChapter());
    const uieasy::ChestState state = uieasy::fullStarChestState(type, chapter);
    if (state == uieasy::ChestState::Claimed) {
        uieasy::showTip(langtool::getStr("already_get"));
        return;
    }
    // The test for 0 is needed because in a chapter without stars 0 < 0 is false, and the request
    // would be sent.
    if (starsWon_ < starTotal_ || starTotal_ == 0) {
        uieasy::showTip(langtool::getStr("no_tg_reward_tip"));
        return;
    }
    views::sendFromScreen<LevelView>(
        weakSelf(), "instance/getStarReward", {type, chapter, Value(1), Value(2)},
        [](LevelView& view, const Value& reply) {
            if (const Value reward = reply.get("data").get("reward"); reward.truthy())
                uieasy::showAwards(reward);
            view.readData();
            view.refreshFullStar();
        });
}

// Null until placeMarker has first run for this layout. Afterwards it may be set and yet have no
// parent, when no level is current.
engine::Node* LevelView::marker() const {
    return marker_.get();
}
