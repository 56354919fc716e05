/*
 * Shows the companions page by page in a fixed set of slots. onCreate reads the list once through
 * initData, and from then on each page turn goes through resetAtlasView, which fills the slots
 * from that list, redraws the totals and slides the slots in. pageIndex_ counts from 1 and is
 * shared by the drawing and the arrows. The slots' resting positions must be stored before the
 * first page is drawn, because the slide moves the slots away from them.
 */
#include "views/city/harem/harem_atlas.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "config/harem.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "engine/resource_manifest.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/harem/harem_rules.h"

namespace {

const mvc::ViewRegistration<HaremAtlas> kRegistration{HaremAtlas::kViewName};

namespace act = engine::actions;

constexpr std::string_view kGiftView = "city.harem.harem_gift_new";
constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kPortrait = "harem_yq/harem_lihui_%s.astc";
constexpr std::string_view kNoPortrait = "3_lingsansucai_yq/weizhi_avatar.astc";
// Marks the arrows' pulse so that initView can tell it is already running.
constexpr int kPulseTag = 0x48524d31;
constexpr double kPressScale = 0.95;
// The order must match harem_rules::bonusTexts, since drawTotals pairs label and text by index. A
// reordered entry would show a bonus under the wrong label.
constexpr std::array<std::string_view, 5> kBonusLabels = {"lab_hp", "lab_attack", "lab_magicAttack",
                                                          "lab_defence", "lab_magicDefence"};

}  // namespace

void HaremAtlas::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnLeft_ = bind<engine::Button>("btn_left");
    btnRight_ = bind<engine::Button>("btn_right");
    tileTemplate_ = bind<engine::Widget>("template_one");
    blankTemplate_ = bind<engine::Widget>("template_not_owned");
    // The layout's nodes count from 1, so slot 0 is node_1 and slot 4 is node_5.
    for (size_t i = 0; i < kPerPage; ++i)
        slots_[i] = bind(formatText("pv_atlas.view_node.node_%d", i + 1));
    labAllLevel_ = bind<engine::Text>("lab_all_level");
    for (size_t i = 0; i < kBonusLabels.size(); ++i)
        labBonus_[i] = bind<engine::Text>(kBonusLabels[i]);
    labNumber_ = bind<engine::Text>("lab_harem_number");
}

void HaremAtlas::onCreate(Args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI)
        if (TopBarView* bar = gGameUI->topUI()) bar->noAniEnter({});
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        // Closing may drop the last other reference to the view, and this one keeps it alive until
        // the handler returns.
        Ref<ViewBase> keep(this);
        onClose();
    });
    tileTemplate_->setVisible(false);
    blankTemplate_->setVisible(false);
    // These are the layout's own positions, the targets of every later slide. Reading them after
    // initData would store the shifted start of the slide instead, because initData already draws
    // a page and calls slideIn.
    for (size_t i = 0; i < kPerPage; ++i)
        slotX_[i] = slots_[i]->getPositionX();
    pageIndex_ = 1;
    initData();
    initView();
}

// Order and active flags are fixed here for as long as the list stands, so tiles do not change
// places between page turns. Calling it again rebuilds the list and redraws the page at
// pageIndex_.
void HaremAtlas::initData() {
    const Value record = uieasy::hostModule(recordNumber(ModulesRecord::companionModule));
    harms_.clear();
    for (int64_t id : harem::overviewOrder(record))
        harms_.push_back({id, harem_rules::isActive(record, id)});
    resetAtlasView();
}

// Rounds up, so a partly filled page counts: 10 companions give 14 / 5 = 2 pages, and 11 give 15 /
// 5 = 3. With none the result is 0, and both arrows stay hidden.
size_t HaremAtlas::pageCount() const {
    return (harem_rules::companionCount() + kPerPage - 1) / kPerPage;
}

// Runs at opening and again when the gift screen closes, so it must not reset the page or start
// anything twice.
void HaremAtlas::initView() {
    widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { turnPage(-1); });
    widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { turnPage(1); });
    for (engine::Button* arrow : {btnLeft_, btnRight_}) {
        // Without this test each return from the gift screen would add another endless fade to the
        // same arrow, and the fades would fight over its opacity.
        if (arrow->getActionByTag(kPulseTag)) continue;
        // Each half takes 1.5 of the 3 seconds, down to 0 and back to 255.
        Ref<engine::Action> pulse = act::repeatForever(act::sequence(
            {act::fadeTo(kPulseSeconds / 2, 0), act::fadeTo(kPulseSeconds / 2, 255)}));
        pulse->setTag(kPulseTag);
        arrow->runAction(pulse);
    }
    btnLeft_->setVisible(pageIndex_ > 1);
    btnRight_->setVisible(pageIndex_ < pageCount());
}

// A step past either end is refused and nothing is redrawn. On page 1 of 3, a step of -1 gives 0
// and returns, while 1 moves to page 2 and shows both arrows.
void HaremAtlas::turnPage(int step) {
    const int64_t next = static_cast<int64_t>(pageIndex_) + step;
    if (next < 1 || next > static_cast<int64_t>(pageCount())) return;
    pageIndex_ = static_cast<size_t>(next);
    btnLeft_->setVisible(pageIndex_ > 1);
    btnRight_->setVisible(pageIndex_ < pageCount());
    resetAtlasView();
}

void HaremAtlas::resetAtlasView() {
    for (size_t slot = 0; slot < kPerPage; ++slot) {
        engine::Node* holder = slots_[slot];
        holder->removeAllChildren();
        // Page 3, slot 2 is list index (3 - 1) * 5 + 2 = 12. If the list holds 12 entries or
        // fewer, that slot gets the blank tile, which takes no touches.
        const size_t at = (pageIndex_ - 1) * kPerPage + slot;
        Ref<engine::Widget> tile;
        if (at < harms_.size()) {
            tile = refreshHaremItem(harms_[at].cardId);
        } else {
            tile = refCast<engine::Widget>(blankTemplate_->clone());
            tile->setName("template_not_owned");
            tile->setTouchEnabled(false);
        }
        // The clones come from templates hidden in onCreate, so they have to be shown here.
        tile->setVisible(true);
        tile->setPosition({0, 0});
        holder->addChild(tile);
    }
    drawTotals();
    slideIn();
}

Ref<engine::Widget> HaremAtlas::refreshHaremItem(int64_t cardId) {
    Ref<engine::Widget> tile = refCast<engine::Widget>(tileTemplate_->clone());
    tile->setName("template_one");
    const Value record = uieasy::hostModule(recordNumber(ModulesRecord::companionModule));
    const Value entry = record.get(cardId);
    // Membership as read at opening; the level is read anew.
    const auto listed = std::find_if(harms_.begin(), harms_.end(),
                                     [cardId](const Companion& c) { return c.cardId == cardId; });
    // An id outside the list falls back to the record, where a table entry means active.
    const bool active = listed != harms_.end() ? listed->active : entry.isTable();
    const std::string portrait = formatText(kPortrait, cardId);
    auto* icon = dynamic_cast<engine::ImageView*>(tile->getChildByName("img_icon"));
    if (icon) {
        // A companion whose portrait is not in the resource manifest gets the placeholder picture.
        icon->loadTexture(engine::ResourceManifest::instance().hasPicture(portrait) ? portrait
                                                                                    : kNoPortrait);
        icon->setOpacity(active ? 255 : kInactiveOpacity);
    }
    if (auto* name = dynamic_cast<engine::Text*>(tile->getChildByName("lab_name")))
        name->setString(langtool::getStr(tsv::commonRow("card", cardId).get("cardName")));
    engine::Node* own = tile->getChildByName("node_own");
    engine::Node* notOwn = tile->getChildByName("node_not_own");
    own->setVisible(active);
    notOwn->setVisible(!active);
    // An active tile is finished here, and the fragment lookups below concern inactive ones only.
    if (active) {
        if (auto* level = dynamic_cast<engine::Text*>(own->getChildByName("lab_level")))
            level->setString(harem_rules::levelText(entry));
        uitool::addUITouchEventListenerEnded(
            tile.get(),
            [this, cardId](engine::Widget&) {
                stackFromControl("template_one", kGiftView, {Value(cardId)});
            },
            kPressScale);
        return tile;
    }
    // The item row with the companion's own id names its fragment item in `attribute1`. Without
    // one the owned count is 0 and the tile takes no touches, as there is no item to open the
    // obtain screen for.
    const Value fragment = tsv::commonRow("item", cardId).get("attribute1");
    const int64_t owned =
        fragment.isNil() ? 0 : static_cast<int64_t>(uieasy::hostItemCount(fragment));
    const harem_rules::Fragments f =
        harem_rules::fragments(owned, uieasy::getFragCountAccCardId(Value(cardId)));
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(notOwn->getChildByName("bar_percent")))
        bar->setPercent(f.percent);
    if (auto* text = dynamic_cast<engine::Text*>(notOwn->getChildByName("lab_percent")))
        text->setString(f.text);
    if (!fragment.isNil()) {
        uitool::addUITouchEventListenerEnded(
            tile.get(),
            [this, fragment](engine::Widget&) {
                stackFromControl("template_one", kObtainView, {fragment});
            },
            kPressScale);
    } else {
        tile->setTouchEnabled(false);
    }
    return tile;
}

void HaremAtlas::drawTotals() {
    const Value record = uieasy::hostModule(recordNumber(ModulesRecord::companionModule));
    const int64_t total = harem::totalFavourLevel(record);
    labAllLevel_->setString(std::to_string(total));
    const std::array<std::string, 5> bonus = harem_rules::bonusTexts(total);
    for (size_t i = 0; i < labBonus_.size(); ++i)
        labBonus_[i]->setString(bonus[i]);
    // The first number is counted from the record now and the second is the length of the list, so
    // 3 active of 11 reads "3/11".
    labNumber_->setString(
        formatText("%d/%d", harem_rules::activeCount(record), static_cast<int64_t>(harms_.size())));
}

// Each slot starts 100 to the right and transparent, then moves home while fading in. Slot i waits
// 0.08 * i seconds, so the fifth starts at 0.32 and the whole page rests after 0.52.
void HaremAtlas::slideIn() {
    for (size_t i = 0; i < kPerPage; ++i) {
        engine::Node* slot = slots_[i];
        // A quick second page turn can arrive in the middle of a slide. The old actions are
        // stopped so that they do not pull against the new ones.
        slot->stopAllActions();
        // The fade runs on the holder, and cascading carries it to the tile inside.
        slot->setCascadeOpacity(engine::Cascade::On);
        slot->setOpacity(0);
        slot->setPositionX(slotX_[i] + kSlideDistance);
        slot->runAction(act::sequence(
            {act::delay(kSlideStagger * static_cast<double>(i)),
             act::spawn({act::moveTo(kSlideSeconds, {slotX_[i], slot->getPositionY()}),
                         act::fadeIn(kSlideSeconds)})}));
    }
}
