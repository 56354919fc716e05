/*
 * Shows one goods row with a large showcase and lets the bundle's icons switch what is shown
 * there. onCreate() builds the icons, picks the one to start with and calls select(), the same
 * method the icon clicks use. select() moves the selection marker and replaces the showcase node
 * with what showcase() returns for the item's type. showcase() asks heroFigure() first, then tries
 * weapons and treasures, and falls back to the plain item icon. A purchase sets change_ before
 * closing, which makes onClose() post the goods id.
 */
#include "views/city/shop/shop_mall_buy_show_panel.h"

#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/shop_easy_mall.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/shop/mall_panel_parts.h"

namespace {

const mvc::ViewRegistration<ShopMallBuyShowPanel> kRegistration{ShopMallBuyShowPanel::kViewName};

constexpr std::string_view kSkinTitle = "mall_yq/shangcheng_pfgm.astc";
constexpr std::string_view kBundleTitle = "mall_yq/shangcheng_lbxq.astc";
constexpr double kAcross = 95;
constexpr double kDown = 40;

// Gives 0 for an item whose row has no itemType.
int64_t typeOf(const Value& itemId) {
    return tsv::commonRow("item", itemId).getInt("itemType", 0);
}

}  // namespace

void ShopMallBuyShowPanel::bindNodes() {
    labName_ = bind<engine::Text>("panel_bg.lab_name");
    scrollItems_ = bind<engine::ScrollView>("panel_bg.sc_items");
    nodeShow_ = bind<engine::Node>("panel_bg.node_show");
    imgTitle_ = bind<engine::ImageView>("panel_bg.img_title");
    btnBuy_ = bind<engine::Button>("panel_bg.btn_buy");
    labTip_ = bind<engine::Text>("panel_bg.lab_tip");
}

void ShopMallBuyShowPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

// Finds the hero through one or two lookups in the item table. A Card is its own hero id, and
// CardFragments name the hero in attribute1. A Skin names its hero there and is itself the skin
// id. SkinFragments name the skin, whose own row names the hero: a fragment with attribute1 800,
// where row 800 has attribute1 12, gives hero 12 with skin 800. A skin of 0 means that no skin is
// set.
std::optional<ShopMallBuyShowPanel::Figure> ShopMallBuyShowPanel::heroFigure(const Value& itemId) {
    const Value row = tsv::commonRow("item", itemId);
    const int64_t type = row.getInt("itemType", 0);
    if (type == game::ITEM_TYPE["Card"]) return Figure{itemId, 0};
    if (type == game::ITEM_TYPE["CardFragments"]) return Figure{row.get("attribute1"), 0};
    if (type == game::ITEM_TYPE["Skin"]) return Figure{row.get("attribute1"), itemId.toInt(0)};
    if (type == game::ITEM_TYPE["SkinFragments"]) {
        const Value skin = row.get("attribute1");
        return Figure{tsv::commonRow("item", skin).get("attribute1"), skin.toInt(0)};
    }
    return std::nullopt;
}

void ShopMallBuyShowPanel::onCreate(Args args) {
    row_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
    }
    change_ = false;
    // The marker belongs to the icons of an earlier run, which are removed just below, so the raw
    // pointer must be forgotten before select() hands it on again.
    marker_ = nullptr;
    labName_->setString(textOrNumberText(row_.get("name")));
    mall::showRechargeNote(labTip_, row_);

    scrollItems_->getInnerContainer()->removeAllChildren();
    icons_.clear();
    size_t first = 0;
    const ::Table* goods = row_.get("goods").tablePtr();
    if (goods)
        goods->forEachIndex([&](int64_t i, const Value& pair) {
            uieasy::ItemIconParams params;
            params.bottomName = true;
            Ref<engine::Node> icon =
                uieasy::createItem(pair.get(int64_t{1}), pair.get(int64_t{2}), Value(0), params);
            if (!icon) return;
            icon->setName("item_" + std::to_string(i));
            // Positions count from 1, which leaves 0 free in first to mean that no match has been
            // found yet.
            const size_t index = icons_.size() + 1;
            if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
                w->setTouchEnabled(true);
                widgetex::onClick(*w,
                                  [this, index](const widgetex::ClickPayload&) { select(index); });
            }
            // The two defaults differ (-1 and 0) so that an unreadable item id never matches a
            // missing detailId. When an id occurs twice, the earlier icon wins.
            if (first == 0 && pair.get(int64_t{1}).toInt(-1) == row_.getInt("detailId", 0))
                first = index;
            icons_.push_back(icon);
        });
    mall::layoutIcons(scrollItems_, icons_, kAcross, kDown);
    // A detailId that matches no icon is reported in a message box and the first icon is used
    // instead. With no icons at all there is neither a message nor a selection.
    if (first == 0 && !icons_.empty()) {
        uieasy::showMessageBox(makeMap({{"content", langtool::getStr("mall_detail_id_wrong")}}));
        first = 1;
    }
    if (first > 0) {
        // goods cannot be null here: first is above 0 only when the loop over goods has made an
        // icon.
        const Value firstId = goods->get(static_cast<int64_t>(first)).get(int64_t{1});
        // The title depends on the starting item alone and stays when another icon is selected.
        // Skin fragments get the bundle title, since just the Skin type is tested.
        imgTitle_->loadTexture(typeOf(firstId) == game::ITEM_TYPE["Skin"] ? kSkinTitle
                                                                          : kBundleTitle);
        select(first);
    }
    uieasy::mallCreateCost(btnBuy_, row_, {ui::TEXT_COLOR[19], ui::OUTLINE_COLOR[9]});
    widgetex::onClick(*btnBuy_, [this](const widgetex::ClickPayload&) {
        // The reply may come after the panel was closed, so the callback takes a weak reference
        // and checks the parent before it touches the panel.
        const WeakRef<ViewBase> weak = weakSelf();
        uieasy::mallBuyGoods(row_, 1, [weak] {
            Ref<ViewBase> self = weak.lock();
            auto* panel = dynamic_cast<ShopMallBuyShowPanel*>(self.get());
            if (!panel || !panel->getParent()) return;
            panel->change_ = true;
            panel->onClose();
        });
    });
}

void ShopMallBuyShowPanel::select(size_t index) {
    // Positions run from 1 to the number of icons; 0 or anything higher changes nothing.
    if (index < 1 || index > icons_.size()) return;
    marker_ = uieasy::changeSelectedOnlyOneItem(icons_[index - 1].get(), marker_);
    const Value itemId = row_.get("goods").get(static_cast<int64_t>(index)).get(int64_t{1});
    // The old figure goes before the new one is made, so an item with no showcase leaves the area
    // empty instead of showing the previous item.
    nodeShow_->removeAllChildren();
    if (Ref<engine::Node> shown = showcase(itemId)) {
        shown->setName("showcase");
        nodeShow_->addChild(shown);
    }
}

// Each branch returns when its figure could be created. When creation fails, control runs on to
// the item icon at the end, so a missing animation still shows something; the exception is a
// weapon without a model id.
Ref<engine::Node> ShopMallBuyShowPanel::showcase(const Value& itemId) {
    const Value row = tsv::commonRow("item", itemId);
    const int64_t type = row.getInt("itemType", 0);
    if (const std::optional<Figure> figure = heroFigure(itemId)) {
        uieasy::SpineParams p;
        // The hero plays skill1 once, and the stand animation queued on the same track then loops.
        p.anim = "skill1";
        p.loop = false;
        p.scale = 1;
        // The skin id is passed on for a real skin only; otherwise the parameter keeps its
        // default.
        if (figure->skin != 0) p.skinId = figure->skin;
        if (Ref<engine::SkeletonAnimation> hero = uieasy::createBigHeroSpine(figure->hero, p)) {
            hero->addAnimation(0, "stand", true);
            return hero;
        }
    } else if (type == game::ITEM_TYPE["ShenBing"] ||
               type == game::ITEM_TYPE["ShenBingFragments"]) {
        // The weapon itself has its model id in attribute2, its fragments in attribute1. A model
        // of 7 gives the name weapon_7, which is put into the path twice.
        const Value model =
            row.get(type == game::ITEM_TYPE["ShenBing"] ? "attribute2" : "attribute1");
        // A weapon without a model id shows nothing at all.
        if (model.isNil() || (model.isString() && model.asString().empty())) return {};
        const std::string name = "weapon_" + textOrNumberText(model);
        uieasy::SpineParams p;
        p.anim = "stand2";
        p.loop = true;
        if (Ref<engine::SkeletonAnimation> w =
                uieasy::createCommonSpine(formatText(ui::SPINE_WEAPON_PATH, name, name), p))
            return w;
    } else if (type == game::ITEM_TYPE["Treasure"] ||
               type == game::ITEM_TYPE["TreasureFragments"]) {
        // A treasure is named by its own item id, its fragments by the treasure id in attribute1.
        const Value id = type == game::ITEM_TYPE["Treasure"] ? itemId : row.get("attribute1");
        const std::string name = "baowu_" + textOrNumberText(id);
        // The picture is looked up before the animation is created; without it the treasure is
        // shown as an item icon.
        if (engine::pictureExists(formatText(ui::SPINE_TREASURE_IMAGE_PATH, name, name))) {
            uieasy::SpineParams p;
            p.anim = "animation";
            p.loop = true;
            if (Ref<engine::SkeletonAnimation> t =
                    uieasy::createCommonSpine(formatText(ui::SPINE_TREASURE_PATH, name, name), p))
                return t;
        }
    }
    uieasy::ItemIconParams params;
    params.light = true;
    return uieasy::createItem(itemId, Value(0), Value(0), params);
}

void ShopMallBuyShowPanel::onClose() {
    // Read before the base class closes the view and posted after it, with the flag cleared so
    // that one purchase is reported once.
    const bool changed = change_;
    const Value goodsId = row_.get("goodsId");
    change_ = false;
    ViewBase::onClose();
    if (changed) message::postMessage("shop_mall_buy_goods", goodsId);
}
