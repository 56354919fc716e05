/*
 * Shows the weapon tiles page by page and keeps their look in step with the weapon lists.
 * resetView reads the lists into data_, and the page badges, page buttons and tiles are all drawn
 * from that copy. onChangePage either starts the tile-building task for a page or, once built_ is
 * set for it, re-applies the state of its tiles. Both paths end in setItemState, which therefore
 * has to give the same result on a fresh tile and on an old one. Pages count from 1 in calls and
 * node names, while the arrays are indexed from 0.
 */
#include "views/city/weapon/sb_view.h"

#include <fmt/format.h>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/weapon/weapon_rules.h"

namespace {

const mvc::ViewRegistration<SBView> kRegistration{SBView::kViewName};

constexpr std::string_view kPedestal = "shenbing_yq/sb_dizuo%s.astc";
// Added to the page number to get the grade whose colour the names take: page 1 gives 14, page 4
// gives 17.
constexpr int kFirstGrade = 13;
constexpr double kNameFont = 30;
constexpr int kHintTag = 7201;
constexpr int kTaskBudget = 100000;
constexpr double kPulse = 0.4;

// The two forge-hint marks pulse without end while shown.
void pulse(engine::Node& mark, engine::actions::Parts parts) {
    // setItemState runs again on each refresh, so a mark that already pulses is left alone; a
    // second endless action would fight the first over scale and opacity.
    if (mark.getActionByTag(kHintTag)) return;
    Ref<engine::RepeatForever> forever =
        engine::actions::repeatForever(engine::actions::sequence(std::move(parts)));
    forever->setTag(kHintTag);
    mark.runAction(forever);
}

void setHint(engine::Node* mark, bool shown, engine::actions::Parts parts) {
    if (!mark) return;
    mark->setVisible(shown);
    if (shown) {
        pulse(*mark, std::move(parts));
    } else {
        // The pulse can be stopped at any point of its swing, so scale and opacity are put back by
        // hand; otherwise the mark could reappear at, say, scale 1.4.
        mark->stopActionsByTag(kHintTag);
        mark->setScale(1);
        mark->setOpacity(255);
    }
}

}  // namespace

void SBView::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    for (int p = 1; p <= kPages; ++p) {
        pageButtons_[p - 1] = bind<engine::Button>(fmt::format("panel_pages.btn_page_{}", p));
        pageBadges_[p - 1] =
            bind<engine::Widget>(fmt::format("panel_pages.btn_page_{}.img_badge", p));
        lists_[p - 1] = bind<engine::ListView>(fmt::format("list_{}", p));
    }
    tileTemplate_ = bind<engine::Widget>("panel_tile");
}

void SBView::onCreate(Args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    // The template stays hidden and serves only to be cloned; makeTile makes each copy visible
    // again.
    tileTemplate_->setVisible(false);
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    for (int p = 1; p <= kPages; ++p) {
        widgetex::onClick(*pageButtons_[p - 1],
                          [this, p](const widgetex::ClickPayload&) { onChangePage(p); });
        lists_[p - 1]->setScrollBarEnabled(false);
        lists_[p - 1]->setBounceEnabled(true);
    }
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    // Cleared before resetView, because onChangePage relies on built_: a stale true would refresh
    // tile pointers from an earlier layout instead of building new tiles.
    built_ = {};
    for (auto& tiles : tiles_)
        tiles.clear();
    page_ = 0;
    building_ = 0;
    resetView();
    regMsg("itemRefresh", [this](std::string_view, Args) { customEventHandler(); });
    regMsg("shenbing_detail_view_close", [this](std::string_view, Args) { customEventHandler(); });
}

void SBView::resetData() {
    data_ = uieasy::getSBData();
}

void SBView::resetView() {
    // The lists come first: the badges, the tiles of page 1 and the visibility of the page buttons
    // are all worked out from data_.
    resetData();
    checkRedDot();
    onChangePage(1);
    for (int p = 1; p <= kPages; ++p)
        pageButtons_[p - 1]->setVisible(!data_[p - 1].empty());
}

void SBView::onChangePage(int page) {
    // A page outside 1 to kPages changes nothing, so the array accesses below stay in range.
    if (page < 1 || page > kPages) return;
    page_ = page;
    std::vector<engine::Node*> buttons(pageButtons_.begin(), pageButtons_.end());
    uieasy::btnTheChosenOne(buttons, Value(pageButtons_[page - 1]->getName()));
    if (!built_[page - 1]) {
        asyncFor([this, page]() { return asyncLoadSBItems(page); },
                 [this, page](double, AsyncLoad::Reason reason) {
                     if (reason != AsyncLoad::Reason::Break) built_[page - 1] = true;
                     if (building_ == page) building_ = 0;
                 },
                 kTaskBudget, 1);
    } else {
        refreshSBItems(page);
    }
    for (int p = 1; p <= kPages; ++p)
        lists_[p - 1]->setVisible(p == page);
}

engine::Task SBView::asyncLoadSBItems(int page) {
    building_ = page;
    engine::ListView* list = lists_[page - 1];
    // The list holds the rows and, through them, the tiles, while tiles_ keeps bare pointers to
    // the same tiles. Both are emptied together so that no pointer outlives its tile.
    list->removeAllItems();
    tiles_[page - 1].clear();
    const auto& weapons = data_[page - 1];
    const double width = list->getContentSize().width;
    const engine::Size tileSize = tileTemplate_->getContentSize();
    Ref<engine::Widget> row;
    for (size_t k = 0; k < weapons.size(); ++k) {
        // A new row starts at k = 0, 3, 6 and so on. With a list 900 wide a cell is 300, so k = 4
        // falls in the second row, column 1, centred at 300 + 150 = 450.
        if (k % kTilesPerRow == 0) {
            row = engine::Widget::create();
            row->setName("panel_row");
            row->setContentSize({width, tileSize.height});
            list->pushBackCustomItem(row);
        }
        Ref<engine::Widget> tile = makeTile(page, k);
        const double cell = width / kTilesPerRow;
        tile->setPosition(
            {cell * static_cast<double>(k % kTilesPerRow) + cell / 2, tileSize.height / 2});
        row->addChild(tile);
        tiles_[page - 1].push_back(tile.get());
        // The tile is recorded and given its full state before the yield, so a half-built page
        // shows finished tiles only.
        setItemState(*tile, weapons[k], page);
        list->forceDoLayout();
        co_await asyncYeild();
    }
}

Ref<engine::Widget> SBView::makeTile(int page, size_t k) {
    Ref<engine::Node> copy = tileTemplate_->clone();
    Ref<engine::Widget> tile(dynamic_cast<engine::Widget*>(copy.get()));
    tile->setName(fmt::format("tile_{}", k + 1));
    tile->setVisible(true);
    // The position set by asyncLoadSBItems is the middle of a cell, so the anchor has to be the
    // centre of the tile.
    tile->setAnchorPoint({0.5, 0.5});
    if (auto* pedestal = dynamic_cast<engine::ImageView*>(tile->getChildByName("img_dizuo")))
        pedestal->loadTexture(formatText(kPedestal, page));
    tile->setTouchEnabled(true);
    // The handler keeps the page and index rather than the entry, because data_ is replaced on
    // each refresh; onTileTap looks the entry up at the time of the tap.
    uitool::addUITouchEventListenerEnded(
        tile.get(), [this, page, k](engine::Widget&) { onTileTap(page, k); }, kPressScale);
    return tile;
}

void SBView::onTileTap(int page, size_t k) {
    const auto& weapons = data_[page - 1];
    // The list may have become shorter since the tile was made, in which case the tap is ignored.
    if (k >= weapons.size()) return;
    // The first tile of whichever page is shown reports the tap to the guide before the weapon
    // screen opens.
    if (k == 0) {
        const engine::Widget* t = tile(page, 0);
        postMsg("MsgGuideClick", Value(t ? t->getName() : std::string("tile_1")), Value(1));
    }
    stackFromControl(fmt::format("tile_{}", k + 1), kInfoView, {weapons[k].sbId, Value(1)});
}

void SBView::refreshSBItems(int page) {
    const auto& weapons = data_[page - 1];
    const auto& tiles = tiles_[page - 1];
    // Tiles are paired with entries by position, and the shorter of the two lengths ends the loop,
    // so a page with fewer tiles than weapons is fine.
    for (size_t k = 0; k < tiles.size() && k < weapons.size(); ++k)
        setItemState(*tiles[k], weapons[k], page);
}

void SBView::setItemState(engine::Widget& tile, const uieasy::WeaponEntry& element, int page) {
    if (auto* name = dynamic_cast<engine::Text*>(tile.getChildByName("lab_name"))) {
        std::string text = langtool::getStr(element.dLocal.get("name"));
        // An unforged weapon shows its bare name; at level 3 the text ends in " +3".
        if (element.level > 0) text += " +" + std::to_string(element.level);
        name->setString(text);
        name->setFontSize(kNameFont);
        if (const auto colour = ui::QUALIFICATION_COLOR.find(kFirstGrade + page))
            name->setTextColor(uieasy::parts::color4(*colour));
    }
    const std::string pose = element.level > 0 ? "stand2" : "stand";
    engine::Node* holder = tile.getChildByName("node_figure");
    auto* figure = holder
                       ? dynamic_cast<engine::SkeletonAnimation*>(holder->getChildByName("figure"))
                       : nullptr;
    // The figure is made once and found by its name afterwards. If creation yields nothing, no
    // child is added and the next refresh tries again.
    if (holder && !figure) {
        const std::string name = weapon::figureName(element.sbId);
        uieasy::SpineParams params;
        params.anim = pose;
        params.loop = true;
        params.scale = kFigureScale;
        if (Ref<engine::SkeletonAnimation> made = uieasy::createCommonSpine(
                weapon::figurePath(ui::SPINE_WEAPON_PATH, name), params)) {
            made->setName("figure");
            holder->addChild(made);
        }
    } else if (figure && figure->getCurrentAnimationName() != pose) {
        // Reached only when the pose differs, for instance when level 0 becomes 1 and "stand"
        // turns into "stand2"; setting the same pose again would restart the loop visibly.
        figure->setAnimation(0, pose, true);
    }
    namespace act = engine::actions;
    // The marks are for weapons that can be forged for the first time, while the badge below also
    // covers an upgrade of a forged one.
    const bool hint = element.level == 0 && element.canActive;
    setHint(tile.getChildByName("img_hint_1"), hint,
            {act::scaleTo(kPulse, 1.2), act::scaleTo(kPulse, 1)});
    setHint(tile.getChildByName("img_hint_2"), hint,
            {act::spawn({act::fadeTo(kPulse, 20), act::scaleTo(kPulse, 1.6)}),
             act::spawn({act::fadeTo(kPulse, 100), act::scaleTo(kPulse, 1)})});
    if (engine::Node* badge = tile.getChildByName("img_badge"))
        badge->setVisible(element.canActive || element.canUpdate);
}

void SBView::checkRedDot() {
    for (int p = 1; p <= kPages; ++p) {
        bool any = false;
        // Works from the lists and not from the tiles, so a page that has not been built yet still
        // gets its badge.
        for (const uieasy::WeaponEntry& w : data_[p - 1])
            any = any || w.canActive || w.canUpdate;
        pageBadges_[p - 1]->setVisible(any);
    }
}

void SBView::customEventHandler() {
    resetData();
    // Pages without a finished build are passed over; their tiles take the new data when they are
    // built.
    for (int p = 1; p <= kPages; ++p)
        if (built_[p - 1]) refreshSBItems(p);
    checkRedDot();
}

void SBView::onClose() {
    ViewBase::onClose();
}

size_t SBView::tileCount(int page) const {
    return tiles_[page - 1].size();
}

engine::Widget* SBView::tile(int page, size_t k) const {
    const auto& tiles = tiles_[page - 1];
    // Null for an index past the last tile made so far. The page itself is not checked and has to
    // be 1 to kPages.
    return k < tiles.size() ? tiles[k] : nullptr;
}

std::optional<newbie_guide::Focus> SBView::setGuideWeaponInView(int64_t index) {
    // The index counts from 1, so 1 means the first tile; 0 or less is refused before the
    // conversion to an unsigned index.
    if (!built_[0] || index < 1) return std::nullopt;
    engine::Widget* t = tile(1, static_cast<size_t>(index - 1));
    if (!t) return std::nullopt;
    const engine::Size size = t->getBoundingBox().size;
    // The anchor point is converted to world space and taken as the centre, which holds because
    // makeTile anchors tiles at their middle. A centre of (400, 300) and a size of 200 by 100 give
    // a rectangle starting at (300, 250).
    const engine::Vec2 centre =
        t->convertToWorldSpace({t->getContentSize().width * t->getAnchorPoint().x,
                                t->getContentSize().height * t->getAnchorPoint().y});
    return newbie_guide::Focus{engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2,
                                            size.width, size.height),
                               Value(t->getName()), Value()};
}

std::optional<newbie_guide::Focus> SBView::guideFocus(std::string_view kind, const Value& x,
                                                      const Value&) {
    if (kind != "weapon") return std::nullopt;
    // A value that gives no number becomes 0, which setGuideWeaponInView rejects as an index.
    return setGuideWeaponInView(x.toInt(0));
}
