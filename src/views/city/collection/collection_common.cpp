/*
 * Shows one collection category as a column of pages, a grid of the chosen page's items, a large
 * view of the selected item and the page's completion reward. Data flows one way: readState
 * fetches the record and the state tables, readPage derives the current page's fields from them,
 * and the draw methods read just those fields, so a change of data has to be followed by these
 * steps in that order. Choosing a page rebuilds the grid, which selects the first item and draws
 * the centre. Activating an item and claiming the reward go to the server, and their replies
 * refresh the shared collection data before reading it again.
 */
#include "views/city/collection/collection_common.h"

#include <algorithm>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/collection/collection_reward_area.h"
#include "views/city/collection/collection_rules.h"
#include "views/common/collection_service.h"

namespace {

// Constructed during static initialisation, which registers the view under its name without a call
// from elsewhere.
const mvc::ViewRegistration<CollectionCommonView> kRegistration{CollectionCommonView::kViewName};

namespace act = engine::actions;

constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kTitle = "res/ui/Resources/text_yq/biaoti/tj_bt_%s.astc";
constexpr std::string_view kContentBg = "res/ui/Resources/tujian_yq/tj_c_bg_%s.astc";
constexpr std::string_view kSideBg = "res/ui/Resources/tujian_yq/tj_cebian_%s.astc";
constexpr std::string_view kPageNormal = "res/ui/Resources/tujian_yq/tj_fy_%s_n.astc";
constexpr std::string_view kPageChosen = "res/ui/Resources/tujian_yq/tj_fy_s.astc";
constexpr std::string_view kCentreBg = "res/ui/Resources/tujian_yq/tj_bj_%s.astc";
constexpr std::string_view kPlaceholder = "3_lingsansucai_yq/weizhi_avatar.astc";
constexpr std::string_view kWeaponImage = "res/spine/weapon/%s/%s.astc";
constexpr std::string_view kFallbackWeapon = "weapon_11011";
constexpr std::string_view kSelectedName = "img_selected";
constexpr std::string_view kPictureName = "item_picture";
// The lowest value for which selectPage shows the quality picture. It is compared after 11 has
// been added to the page's quality, so quality 3 is the first one shown.
constexpr int64_t kFirstQualification = 14;
constexpr double kWeaponScale = 0.8, kWeaponRaise = 10;
constexpr engine::Color3B kDimPicture{100, 100, 100};
constexpr int kDimOpacity = 120;

// Indexes into ui::TEXT_COLOR for the two text members and into ui::OUTLINE_COLOR for the two
// outline members, not colour values.
struct TabColours {
    int current, currentOutline, other, otherOutline;
};
TabColours tabColours(int64_t category) {
    if (category == collection::kTreasure) return {14, 10, 24, 12};
    return {14, 13, 2, 12};
}

void setTabColour(engine::Button& button, int text, int outline) {
    const ui::Color c = ui::TEXT_COLOR[text];
    button.setTitleColor(engine::Color3B{c.r, c.g, c.b});
    // The title label can be null, in which case the text colour is set and the outline is left
    // out.
    if (engine::Label* label = button.getTitleLabel())
        label->enableOutline(uieasy::parts::color4(ui::OUTLINE_COLOR[outline]), 3);
}

// Up 10 in 0.5 s, down 20 in 1 s, up 10 in 0.5 s, forever.
void floatForever(engine::Node& node) {
    // The three moves add up to zero, 10 - 20 + 10, so the node is back at its start after each
    // two-second round and does not creep away.
    node.runAction(act::repeatForever(act::sequence(
        {act::moveBy(0.5, {0, 10}), act::moveBy(1, {0, -20}), act::moveBy(0.5, {0, 10})})));
}

}  // namespace

// Must have run before onCreate, which uses these pointers without testing them. Two labels share
// the name lab_desc and are told apart by their panel in the path.
void CollectionCommonView::bindNodes() {
    btnBack_ = bind<engine::Button>("btn_back");
    imgTitle_ = bind<engine::ImageView>("img_title");
    imgContentBg_ = bind<engine::ImageView>("img_content_bg");
    imgSideBg_ = bind<engine::ImageView>("img_side_bg");
    listPage_ = bind<engine::ListView>("list_page");
    templatePage_ = bind<engine::Button>("template_page");
    listItem_ = bind<engine::ListView>("list_item");
    templateRow_ = bind<engine::Widget>("template_row");
    imgSelected_ = bind<engine::Widget>("img_selected");
    imgCenterBg_ = bind<engine::ImageView>("panel_center.img_center_bg");
    nodePic_ = bind("panel_center.node_pic");
    panelTouch_ = bind<engine::Widget>("panel_center.panel_touch");
    imgActive_ = bind<engine::Widget>("panel_center.img_active");
    nodeExp_ = bind("panel_center.node_exp");
    labExp_ = bind<engine::Text>("panel_center.node_exp.lab_exp");
    btnGet_ = bind<engine::Button>("panel_center.btn_get");
    panelInfoH_ = bind<engine::Widget>("panel_center.panel_info_h");
    panelInfoV_ = bind<engine::Widget>("panel_info_v");
    labDesc_ = bind<engine::Text>("panel_center.lab_desc");
    labDescV_ = bind<engine::Text>("panel_info_v.lab_desc");
    labProgress_ = bind<engine::Text>("panel_reward.lab_progress");
    barReward_ = bind<engine::LoadingBar>("panel_reward.img_bar_bg.bar_reward");
    panelRewardTouch_ = bind<engine::Widget>("panel_reward.panel_reward_touch");
    nodeReward_ = bind("panel_reward.panel_reward_touch.node_reward");
    imgReceived_ = bind<engine::Widget>("panel_reward.img_received");
}

// Takes the category from the first argument and falls back to kEquip if that is missing or no
// number. The item type derived from it decides later how an item is drawn, activated and
// obtained.
void CollectionCommonView::onCreate(Args args) {
    category_ = !args.empty() && args[0].isNumber() ? args[0].toInt() : collection::kEquip;
    itemType_ = collection::itemTypeOf(category_);
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(
        *btnBack_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    imgTitle_->loadTexture(formatText(kTitle, category_));
    imgContentBg_->loadTexture(formatText(kContentBg, category_));
    imgSideBg_->loadTexture(formatText(kSideBg, category_));
    // On these two channels the vertical info panel replaces the horizontal one and its
    // description label. Both sets are filled with text elsewhere, so visibility is all that
    // differs.
    const bool vertical = app::CHANNEL == "ulv" || app::CHANNEL == "ulvhw";
    panelInfoH_->setVisible(!vertical);
    labDesc_->setVisible(!vertical);
    panelInfoV_->setVisible(vertical);
    // The templates stay in the layout as hidden originals. A clone takes over the hidden state,
    // which is why each one is made visible explicitly.
    templatePage_->setVisible(false);
    templateRow_->setVisible(false);
    imgSelected_->setVisible(false);
    // Read before any animation has touched the node, so drawCenter can return to this scale
    // whenever it restarts the animation.
    activeScale_ = imgActive_->getScale();

    listPage_->removeAllItems();
    pages_.clear();
    const TabColours colours = tabColours(category_);
    // Pages are numbered from 1. The number is used again in readPage, as index - 1 into the page
    // rows and as the key of the page's reward state.
    int64_t index = 0;
    for (const Value& row : collection::pageRows(category_)) {
        Ref<engine::Button> b = refCast<engine::Button>(templatePage_->clone());
        b->setVisible(true);
        // The increment happens inside this name, and the entry pushed below relies on the new
        // value, so the two must stay in this order.
        b->setName("btn_page_" + std::to_string(++index));
        b->loadTextures(formatText(kPageNormal, category_), kPageChosen, kPageChosen);
        b->setTitleText(langtool::getStr(row.get("pageName")));
        setTabColour(*b, colours.other, colours.otherOutline);
        listPage_->pushBackCustomItem(b);
        const int64_t subType = row.getInt("subType");
        // Holds a plain pointer to the button; the list owns it. This is why pages_ is cleared
        // together with the list's items above.
        pages_.push_back(
            {b.get(), index, subType, collection_rules::pageQuality(category_, subType)});
        // The handler captures the position and not a reference to the entry, since pages_ is
        // still growing and may move its elements.
        const size_t at = pages_.size() - 1;
        widgetex::onClick(*b, [this, at](const widgetex::ClickPayload&) { selectPage(at); });
    }
    // One more, without label or touch, closes the list.
    Ref<engine::Button> end = refCast<engine::Button>(templatePage_->clone());
    end->setVisible(true);
    end->setName("btn_page_end");
    end->loadTextures(formatText(kPageNormal, category_), kPageChosen, kPageChosen);
    end->setTitleText("");
    end->setTouchEnabled(false);
    listPage_->pushBackCustomItem(end);

    widgetex::onClick(*panelTouch_, [this](const widgetex::ClickPayload&) { tryActivate(); });
    widgetex::onClick(*btnGet_, [this](const widgetex::ClickPayload&) { onGet(); });
    widgetex::onClick(*panelRewardTouch_, [this](const widgetex::ClickPayload&) { onRewardTap(); });
    // Reads the state again and redraws the badges, leaving the grid, the centre and the selection
    // as they are. readState has to come first because readPage works on what it stores.
    regMsg("red_dot_update", [this](std::string_view, Args) {
        readState();
        readPage();
        refreshBadges();
    });
    // A category without pages leaves the grid and the centre unfilled.
    if (!pages_.empty()) selectPage(0);
}

void CollectionCommonView::readState() {
    record_ = collection::record();
    state_ = collection::getTJData();
}

// Derives everything about the current page from record_ and state_. It draws nothing itself, so
// callers follow it with the draw calls they need.
void CollectionCommonView::readPage() {
    if (page_ >= pages_.size()) return;
    const PageButton& p = pages_[page_];
    const std::vector<Value> rows = collection::pageRows(category_);
    // A page number beyond the rows gives an empty table, so later lookups in pageRow_ find
    // nothing instead of reading past the end.
    pageRow_ = p.index - 1 < static_cast<int64_t>(rows.size())
                   ? rows[static_cast<size_t>(p.index - 1)]
                   : makeTable();
    // Turns the page's list of activated ids into a lookup by id and counts them on the way. A
    // list of 501 and 502 gives true under both ids and a count_ of 2; entries that are no whole
    // number are passed over.
    activated_ = makeTable();
    count_ = 0;
    if (const Table* t = record_.get(collection::pageKey(category_, p.subType)).tablePtr())
        t->forEach([&](const Value&, const Value& id) {
            if (!id.isIntegral()) return;
            activated_.set(id.toInt(), true);
            ++count_;
        });
    const int64_t s = state_.get("TJRewards").get(category_).getInt(p.index);
    // At most one of the two flags is set. For any other state value both stay false, meaning the
    // reward can be neither claimed nor shown as received.
    complete_ = s == collection::kCanReceive;
    received_ = s == collection::kReceived;
}

// An item without a numeric state counts as not active, so callers need no test for missing
// entries.
int64_t CollectionCommonView::itemState(int64_t itemId) const {
    const Value s = state_.get("TJItems").get(category_).get(itemId);
    return s.isNumber() ? s.toInt() : collection::kUnActive;
}

// Marks the tab, then rebuilds everything that depends on the page. The number is a position in
// pages_, counted from 0, unlike the index stored in the entry.
void CollectionCommonView::selectPage(size_t index) {
    if (index >= pages_.size()) return;
    page_ = index;
    const TabColours colours = tabColours(category_);
    for (size_t i = 0; i < pages_.size(); ++i) {
        const bool chosen = i == index;
        // The chosen tab is disabled so that tapping it again does not rebuild the page. Turning
        // brightness off makes it show its disabled picture, which was loaded as kPageChosen.
        pages_[i].button->setEnabled(!chosen);
        pages_[i].button->setBright(!chosen);
        setTabColour(*pages_[i].button, chosen ? colours.current : colours.other,
                     chosen ? colours.currentOutline : colours.otherOutline);
    }
    // Quality 3 gives 14 and is shown; quality 2 gives 13, and the picture is loaded but hidden.
    const int64_t q = pages_[index].quality + 11;
    for (engine::Widget* panel : {panelInfoH_, panelInfoV_})
        if (auto* quality =
                dynamic_cast<engine::ImageView*>(panel->getChildByName("img_quality"))) {
            uieasy::loadQualificationImage(quality, Value(q));
            quality->setVisible(q >= kFirstQualification);
        }
    const std::string centre = formatText(kCentreBg, pages_[index].quality);
    imgCenterBg_->loadTexture(engine::ResourceManifest::instance().hasPicture(centre)
                                  ? centre
                                  : std::string(kPlaceholder));
    // The order is needed: readPage uses the state just read, buildGrid uses activated_ from
    // readPage, and refreshBadges walks the icons that buildGrid has made.
    readState();
    readPage();
    buildGrid();
    drawReward();
    refreshBadges();
    listItem_->jumpToTop();
}

void CollectionCommonView::buildGrid() {
    listItem_->removeAllItems();
    // The map holds plain pointers to the icons just removed with the list's items, so it has to
    // be emptied at the same time. An itemId_ of 0 stands for no selection.
    icons_.clear();
    itemId_ = 0;
    gridIds_ = collection_rules::pageItems(category_, pages_[page_].subType);
    Ref<engine::Widget> row;
    for (size_t i = 0; i < gridIds_.size(); ++i) {
        // Starts a new row at every multiple of kPerRow. If that were 4, the item at i = 5 would
        // go to node_2 of row_2, by 5 % 4 + 1 and 5 / 4 + 1.
        if (i % kPerRow == 0) {
            row = refCast<engine::Widget>(templateRow_->clone());
            row->setVisible(true);
            row->setName("row_" + std::to_string(i / kPerRow + 1));
            listItem_->pushBackCustomItem(row);
        }
        const int64_t id = gridIds_[i];
        engine::Node* slot = row->getChildByName("node_" + std::to_string(i % kPerRow + 1));
        Ref<engine::Node> icon = uieasy::createItem(Value(id), Value(0));
        // An item without an icon or a slot is left out of icons_ but stays in gridIds_. It can
        // therefore still be selected, and iconOf then returns null.
        if (!icon || !slot) continue;
        icon->setName("item_" + std::to_string(id));
        slot->addChild(icon);
        icons_[id] = icon.get();
        // Darkens items not yet activated. The selection frame's name is passed along as an
        // exception, as the frame becomes a child of the icon.
        if (!activated_.get(id).truthy())
            uieasy::itemDarkCommon(icon.get(), uieasy::Dark::Yes, {std::string(kSelectedName)});
        uieasy::addRedDot(icon.get(), std::nullopt, itemState(id) == collection::kCanActive);
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
            w->setTouchEnabled(true);
            widgetex::onClick(*w, [this, id](const widgetex::ClickPayload&) { selectItem(id); });
        }
    }
    if (!gridIds_.empty())
        selectItem(gridIds_.front());
    else
        drawCenter();
}

engine::Node* CollectionCommonView::iconOf(int64_t itemId) const {
    auto it = icons_.find(itemId);
    return it == icons_.end() ? nullptr : it->second;
}

void CollectionCommonView::selectItem(int64_t itemId) {
    itemId_ = itemId;
    // The frame is removed from every icon, not just from the last selected one, so the method
    // need not know what was selected before.
    for (const auto& [id, icon] : icons_)
        if (engine::Node* old = icon->getChildByName(kSelectedName)) old->removeFromParent();
    if (engine::Node* icon = iconOf(itemId)) {
        Ref<engine::Node> frame = imgSelected_->clone();
        frame->setName(std::string(kSelectedName));
        frame->setVisible(true);
        frame->setScale(kSelectedScale);
        const engine::Size size = icon->getContentSize();
        frame->setPosition({size.width / 2, size.height / 2});
        icon->addChild(frame, -1);
    }
    drawCenter();
}

// Redraws the centre from itemId_, activated_ and state_ alone, so it can be called again after
// any of them changes. With nothing selected it clears the picture, hides the buttons and returns
// before a picture is built.
void CollectionCommonView::drawCenter() {
    nodePic_->removeAllChildren();
    const bool any = itemId_ != 0;
    const int64_t s = any ? itemState(itemId_) : collection::kUnActive;
    // Either source is enough: the state table may say active, or the page's record may already
    // list the item.
    const bool active = s == collection::kActive || activated_.get(itemId_).truthy();
    btnGet_->setVisible(any && !active);
    nodeExp_->setVisible(any && !active);
    labExp_->setString("+" + std::to_string(collection::numberOr0(pageRow_.get("exp"))));
    // The animation may have been stopped halfway, so the stored scale is put back before the node
    // is shown or animated again.
    imgActive_->stopAllActions();
    imgActive_->setScale(activeScale_);
    imgActive_->setVisible(any && !active && s == collection::kCanActive);
    if (imgActive_->isVisible()) uieasy::showActiveAni(imgActive_);
    const Value row = any ? tsv::commonRow("item", itemId_) : Value();
    const std::string name = langtool::getStr(row.get("itemName"));
    const std::string desc = langtool::getStr(row.get("itemDesc"));
    for (engine::Widget* panel : {panelInfoH_, panelInfoV_})
        if (auto* label = dynamic_cast<engine::Text*>(panel->getChildByName("lab_name")))
            label->setString(name);
    labDesc_->setString(desc);
    labDescV_->setString(desc);
    if (!any) return;

    Ref<engine::Node> picture;
    // Stays true for an ordinary item icon, which is tinted and floated at the end. The skeleton
    // branches clear it, since they show the state through their own animation.
    bool plain = true;
    if (itemType_ == collection::kItemTreasure) {
        const std::string n = "baowu_" + std::to_string(itemId_);
        // The skeleton is loaded only if the manifest lists its picture. Otherwise, or if loading
        // fails, picture stays null and the item icon further down is used.
        if (engine::ResourceManifest::instance().hasPicture(
                formatText(ui::SPINE_TREASURE_IMAGE_PATH, n, n))) {
            if (Ref<engine::SkeletonAnimation> anim = engine::SkeletonAnimation::createWithFile(
                    formatText(ui::SPINE_TREASURE_PATH, n, n))) {
                anim->setAnimation(0, active ? "stand2" : "animation", true);
                if (!active) {
                    // A time scale of 0 holds the animation still, so an inactive treasure appears
                    // as a dimmed, frozen figure.
                    anim->setTimeScale(0);
                    anim->setTwoColorTint(true);
                    anim->setColor(kDimPicture);
                }
                picture = anim;
                plain = false;
            }
        }
    } else if (itemType_ == collection::kItemShenBing) {
        std::string n = "weapon_" + numberToText(row.get("attribute2"));
        // A weapon whose picture is not in the manifest is shown with the fallback weapon's
        // skeleton.
        if (!engine::ResourceManifest::instance().hasPicture(formatText(kWeaponImage, n, n)))
            n = std::string(kFallbackWeapon);
        if (Ref<engine::SkeletonAnimation> anim = engine::SkeletonAnimation::createWithFile(
                formatText(ui::SPINE_WEAPON_PATH, n, n))) {
            anim->setAnimation(0, active ? "stand2" : "stand1", true);
            anim->setScale(kWeaponScale);
            anim->setPositionY(kWeaponRaise);
            picture = anim;
            plain = false;
        }
    }
    // Reached by equipment, which has no skeleton branch, and by treasures and weapons whose
    // skeleton could not be made.
    if (!picture) {
        picture = uieasy::createItem(
            Value(itemId_), Value(0),
            Value(itemType_ == collection::kItemEquipment ? ui::ITEM_SHOW_TYPE["small"]
                                                          : ui::ITEM_SHOW_TYPE["common"]));
        if (picture) picture->setScale(kPictureScale);
    }
    if (!picture) return;
    picture->setName(std::string(kPictureName));
    nodePic_->addChild(picture);
    if (plain) {
        // The icon is a node with children; without cascading, the tint and the opacity would stop
        // at the node itself.
        picture->setCascadeColor(engine::Cascade::On);
        picture->setCascadeOpacity(engine::Cascade::On);
        picture->setColor(active ? engine::Color3B{255, 255, 255} : kDimPicture);
        picture->setOpacity(active ? 255 : kDimOpacity);
        if (active) floatForever(*picture);
    }
}

// Each item type has its own condition: equipment needs one piece held and a confirmation, a
// treasure must be in the owned hash, and a weapon must be in the player's module 20. An unmet
// condition ends in a tip with nothing sent.
void CollectionCommonView::tryActivate() {
    if (itemId_ == 0 || activated_.get(itemId_).truthy()) return;
    const Value row = tsv::commonRow("item", itemId_);
    if (itemType_ == collection::kItemEquipment) {
        const double held = uieasy::hostItemCount(Value(itemId_));
        if (held < 1) {
            uieasy::showTip(langtool::getStr("tujian_equip_active_tip_1"));
            return;
        }
        // The box can outlast this view, so its callback holds a weak reference and does nothing
        // once the view is gone.
        const WeakRef<ViewBase> weak = weakSelf();
        uieasy::showMessageBox(
            makeMap({{"content", langtool::formatStr(Value("tujian_equip_active_tip_2"),
                                                     static_cast<int64_t>(held))},
                     {"yesText", "sm_confirm"},
                     {"noText", "sm_cancel"},
                     {"autoClose", true},
                     {"yesCb", Value::function([weak](Args) {
                          if (auto* self = dynamic_cast<CollectionCommonView*>(weak.get()))
                              self->sendActivation();
                          return Value();
                      })}}));
        return;
    }
    if (itemType_ == collection::kItemTreasure) {
        if (!collection::getOwnSuitHash().get(itemId_).truthy()) {
            uieasy::showTip(langtool::getStr("tujian_tz_active_tip_1"));
            return;
        }
        sendActivation();
        return;
    }
    const Value weaponId = row.get("attribute2");
    if (!weaponId.isNil() && !uieasy::hostModule(20).get(weaponId).isNil()) {
        sendActivation();
        return;
    }
    uieasy::showTip(langtool::getStr("tujian_weapon_active_tip_1"));
}

void CollectionCommonView::sendActivation() {
    if (!gGameNet || page_ >= pages_.size()) return;
    // Kept for the reply, because the player may select another item while the request is under
    // way.
    const int64_t id = itemId_;
    gGameNet->doServerLogic(
        "atlas/active",
        [this, id](const Value&) {
            // The shared collection data must be refreshed before it is read, and readPage must
            // follow, or drawCenter below would still find the item inactive.
            collection::refeshTJOne(category_);
            record_ = collection::record();
            state_ = collection::redDot();
            readPage();
            // Found by id and not by a stored pointer, since changing the page in the meantime
            // destroys the old icons. If the item is no longer in the grid, this step is skipped.
            if (engine::Node* icon = iconOf(id)) {
                uieasy::itemDarkCommon(
                    icon, uieasy::Dark::No,
                    {std::string(kSelectedName), std::string(uieasy::kRedDotName)});
                if (engine::Node* dot = icon->getChildByName(uieasy::kRedDotName))
                    dot->removeFromParent();
            }
            btnGet_->setVisible(false);
            const Value reward = pageRow_.get("reward");
            // The toast needs a number as the reward's first entry; the second entry is passed
            // along with it.
            if (reward.get(int64_t{1}).isNumber())
                uieasy::showAwardsSmall(reward.get(int64_t{1}), reward.get(int64_t{2}),
                                        {0, kToastRise});
            drawCenter();
            drawReward();
        },
        {Value(category_), Value(pages_[page_].subType), Value(id)}, ReplyOwner(this));
}

// The obtain screen is opened for what the player has to collect: the fragment for a treasure,
// attribute1 of the item row for a weapon, and the item itself otherwise. If the table names no
// source, nothing opens.
void CollectionCommonView::onGet() {
    if (itemId_ == 0) return;
    Value source(itemId_);
    if (itemType_ == collection::kItemTreasure)
        source = tsv::commonRow("treasure", itemId_).get("composeFragmentId");
    else if (itemType_ == collection::kItemShenBing)
        source = tsv::commonRow("item", itemId_).get("attribute1");
    if (source.isNil()) return;
    stackFromControl("btn_get", kObtainView, {source});
}

void CollectionCommonView::drawReward() {
    collection_reward::draw({labProgress_, barReward_, nodeReward_, imgReceived_}, pageRow_, count_,
                            complete_, received_);
}

void CollectionCommonView::onRewardTap() {
    // Decides whether this tap leads to a claim; if it does not, no request is sent.
    if (!collection_reward::tapClaims(pageRow_, complete_, received_)) return;
    if (!gGameNet || page_ >= pages_.size()) return;
    gGameNet->doServerLogic(
        "atlas/getSubTypeFullReward",
        [this](const Value& reply) {
            const Value reward = reply.get("data").get("reward");
            // The awards window is tied to a reward table in the reply, but the refresh below runs
            // either way, so the panel still follows the new state.
            if (reward.isTable()) uieasy::showAwards(reward);
            collection::refeshTJOne(category_);
            record_ = collection::record();
            state_ = collection::redDot();
            readPage();
            drawReward();
        },
        {Value(category_), Value(pages_[page_].subType)}, ReplyOwner(this));
}

// Works from item ids and states, because pages other than the current one have no icons to look
// at. The first match is enough.
bool CollectionCommonView::pageHasCanActive(const PageButton& page) const {
    for (int64_t id : collection_rules::pageItems(category_, page.subType))
        if (itemState(id) == collection::kCanActive) return true;
    return false;
}

// Sets the dots of the current page's icons and of all tabs. A tab gets one if an item on its page
// can be activated or its reward can be claimed.
void CollectionCommonView::refreshBadges() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        bool badge = false;
        if (i == page_) {
            for (const auto& [id, icon] : icons_) {
                // The loop does not stop at the first hit, since every icon needs its own dot
                // switched on or off.
                const bool can = itemState(id) == collection::kCanActive;
                uieasy::addRedDot(icon, std::nullopt, can);
                badge = badge || can;
            }
        } else {
            badge = pageHasCanActive(pages_[i]);
        }
        // The reward is looked up by the page's number, as in readPage, so a page with nothing
        // left to activate still shows a dot while its reward waits.
        if (!badge)
            badge = state_.get("TJRewards").get(category_).getInt(pages_[i].index) ==
                    collection::kCanReceive;
        uieasy::addRedDot(pages_[i].button, std::nullopt, badge);
    }
}
