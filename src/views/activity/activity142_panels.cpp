/*
 * Implements the two purchase dialogs opened from the pass screen: one sells the premium pass, the
 * other a block of levels. Both derive their price label and buy button from PassPurchasePanel,
 * whose setBuyButton chooses between paying with an item and a recharge. Each onCreate reads the
 * arguments by position as tapPassButton passes them, draws its rewards and sets up the buy button
 * near the end. After a purchase the dialog just closes; the pass screen finds the change itself
 * by polling the record.
 */
#include "views/activity/activity142_panels.h"

#include <string>
#include <utility>
#include <vector>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/recharge_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/activity/event_pieces.h"

namespace {

const mvc::ViewRegistration<Huangjinling> kPremiumRegistration{Huangjinling::kViewName};
const mvc::ViewRegistration<BuyLevelUp> kLevelRegistration{BuyLevelUp::kViewName};

using namespace activity142;

constexpr int64_t kPassProduct = 5;  // RECHARGE_ID.activityTask
constexpr double kCostGap = 10;
constexpr double kDescSize = 30;
constexpr const char* kAlternativeBackground = "activity_yq/duli/dl_142/hjl_bg_%s.astc";

Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

// An item without a coin icon name leaves the image as the layout has it. Otherwise the
// sprite-sheet frame is preferred, and the separate icon file is the fallback.
void loadCostIcon(engine::ImageView& image, const Value& itemId) {
    std::string coin = tsv::commonRow("item", itemId).getString("itemIconCoin");
    if (coin.empty()) return;
    const std::string frame = formatText(ui::IMG_PLIST_PATH, coin);
    if (engine::pictureExists(frame))
        image.loadTexture(frame, engine::PictureSource::Frame);
    else
        image.loadTexture(formatText(ui::ITEM_ICON, coin));
}

}  // namespace

// Has to run in the bindNodes of each dialog, because setActiveType and setBuyButton use these
// pointers without a null test. Both layouts therefore need the four nodes under the same paths.
void PassPurchasePanel::bindShared() {
    activeType_ = bind<engine::Text>("lab_active_type");
    btnBuy_ = bind<engine::Button>("panel_main.btn_buy");
    costIcon_ = bind<engine::ImageView>("img_cost");
    costText_ = bind<engine::Text>("lab_cost");
}

// The number becomes part of the text key, so activeType 3 looks up "buy_active_type_3"; a new
// type needs a text under its own key.
void PassPurchasePanel::setActiveType(const Settings& s) {
    activeType_->setString(
        langtool::getStr(Value("buy_active_type_" + std::to_string(s.activeType))));
}

// Sets up the price display and the tap handler together. vip tells the server what is bought: the
// callers pass 1 for the premium pass and 0 for levels. confirmKey is used in the recharge case
// alone.
void PassPurchasePanel::setBuyButton(const Value& priceCell, int64_t vip,
                                     std::string_view confirmKey) {
    const Price price = readPrice(priceCell);
    // The currency check and the recharge call back later, when the dialog may already be closed,
    // so the callbacks hold a weak reference and test it before use.
    const WeakRef<ViewBase> weak = weakSelf();
    if (price.byItem) {
        costIcon_->setVisible(true);
        loadCostIcon(*costIcon_, price.itemId);
        costText_->setString(std::to_string(price.count));
        (void)uieasy::setNodesInOneLine({costIcon_, costText_}, kCostGap);
        // Copied out of the local price, because the handler runs long after this method has
        // returned.
        const Value itemId = price.itemId;
        const Value count(price.count);
        widgetex::onClick(*btnBuy_, [weak, itemId, count, vip](const widgetex::ClickPayload&) {
            uieasy::checkCurrencyEnoughAndCall(itemId, count, [weak, vip] {
                auto* self = weak.get();
                if (!self || !gGameNet) return;
                gGameNet->doServerLogic(
                    "activityTask/buy", [self](const Value&) { self->onClose(); }, {Value(vip)},
                    ReplyOwner(self));
            });
        });
        return;
    }
    costIcon_->setVisible(false);
    // A recharge row without a price shows as 0. The same formatted text goes on the label and
    // into the confirmation question, so the two cannot disagree.
    const Value amount = tsv::commonRow("recharge", Value(price.rechargeId)).get("price");
    const std::string priceText = uieasy::getCYNDisplayStyle(amount.isNil() ? Value(0) : amount);
    costText_->setString(priceText);
    const int64_t rechargeId = price.rechargeId;
    // confirmKey is a view of the caller's characters; the handler keeps a string of its own so
    // that it does not depend on how long those live.
    const std::string key(confirmKey);
    widgetex::onClick(
        *btnBuy_, [weak, rechargeId, vip, key, priceText](const widgetex::ClickPayload&) {
            uieasy::recharge(Value(kPassProduct), Value(rechargeId), makeMap({{"vip", vip}}),
                             langtool::formatStr(Value(key), priceText), [weak](const Value&) {
                                 if (ViewBase* self = weak.get()) self->onClose();
                             });
        });
}

// ---- The premium pass

void Huangjinling::bindNodes() {
    bindShared();
    btnClose_ = bind<engine::Button>("btn_close");
    background_ = bind<engine::ImageView>("img_bg");
    name_ = bind<engine::Text>("lab_name");
    desc_ = bind<engine::Text>("lab_desc");
    figurePos_ = bind("node_pos");
    rewardsPos_ = bind("node_item_pos");
}

// Argument 1 is the settings table and argument 2 the big award's item id; argument 0 is not read.
void Huangjinling::onCreate(Args args) {
    const Settings s = readSettings(argAt(args, 1));
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { onClose(); });
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    setActiveType(s);
    // NOTE: position 11 other than 1 picks the picture "hjl_bg_<value>"; the standard background
    // stays when the package lacks it.
    if (alternativeBackground(s)) {
        const std::string picture =
            formatText(kAlternativeBackground, textOrNumberText(s.premiumBackground));
        if (engine::pictureExists(picture)) background_->loadTexture(picture);
    }
    showBigAward(argAt(args, 2));
    showPremiumRewards(s);
    setBuyButton(s.premiumPrice, 1, "activity142_buy_hjl_tip");
}

// The name and description are shown for any item found in the table, but a figure only for cards,
// skins and their fragments. Other types return early and leave the figure's place empty. An
// unknown id clears the figure and keeps the old texts.
void Huangjinling::showBigAward(const Value& itemId) {
    figurePos_->removeAllChildren();
    const Value item = tsv::commonRow("item", itemId);
    if (!item.isTable()) return;
    name_->setString(langtool::getStr(item.get("itemName")));
    desc_->setString(langtool::getStr(item.get("itemDesc")));
    const int64_t type = item.getInt("itemType", 0);
    // This default is already right for card fragments and skins, whose attribute1 is the hero.
    // Cards replace it with their own id. Skin fragments name a skin in attribute1, so the hero
    // comes from that skin's own item row.
    Value heroId = item.get("attribute1");
    int64_t skinId = 0;
    if (type == game::ITEM_TYPE["Card"]) {
        heroId = itemId;
    } else if (type == game::ITEM_TYPE["Skin"]) {
        skinId = itemId.toInt();
    } else if (type == game::ITEM_TYPE["SkinFragments"]) {
        skinId = item.getInt("attribute1", 0);
        heroId = tsv::commonRow("item", item.get("attribute1")).get("attribute1");
    } else if (type != game::ITEM_TYPE["CardFragments"]) {
        return;
    }
    uieasy::SpineParams params;
    params.skinId = skinId;
    params.weapon = 0;
    if (Ref<engine::SkeletonAnimation> figure = uieasy::createBigHeroSpine(heroId, params)) {
        figure->setName("figure");
        figurePos_->addChild(figure);
    }
}

// The first icon's scaled width sets the spacing for the whole group. Places go by the item's
// index, so an icon that can't be made leaves a gap and the others keep their positions.
void Huangjinling::showPremiumRewards(const Settings& s) {
    rewardsPos_->removeAllChildren();
    double width = 0;
    for (size_t k = 0; k < s.premiumItems.size(); ++k) {
        Ref<engine::Node> icon =
            activity::tipItemIcon(s.premiumItems[k], Value(0), uieasy::ItemIconParams{});
        if (!icon) continue;
        if (k == 0) width = icon->getContentSize().width * icon->getScale();
        const Place at = premiumIconPlace(k, width);
        icon->setName("item_" + std::to_string(k + 1));
        icon->setPosition({at.x, at.y});
        rewardsPos_->addChild(icon);
    }
}

// ---- Levels

void BuyLevelUp::bindNodes() {
    bindShared();
    list_ = bind<engine::ListView>("list");
    lineTemplate_ = bind<engine::Widget>("node_item");
    descHolder_ = bind("node_desc");
}

// Argument 1 is the settings table and argument 2 the level rows. The level comes from the live
// record, so the rewards listed match the current level even if the pass screen has not polled
// yet.
void BuyLevelUp::onCreate(Args args) {
    const Settings s = readSettings(argAt(args, 1));
    const std::vector<LevelRow> rows = readLevelRows(argAt(args, 2));
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    setActiveType(s);
    activeType_->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[2]));

    const Value record =
        uieasy::moduleRecord(recordNumber(ModulesRecord::passRecord)).value_or(Value());
    const int64_t level = readRecord(record).level;
    const std::vector<Reward> ahead = rewardsAhead(rows, level);
    // Kept because the description further down states this number; it counts the rewards found
    // ahead, not the icons that could be made.
    rewardCount_ = ahead.size();

    lineTemplate_->setVisible(false);
    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    const engine::Size lineSize = lineTemplate_->getContentSize();
    uieasy::ItemIconParams params;
    params.bottomName = true;
    params.nameColor = true;
    Ref<engine::Widget> line;
    for (size_t i = 0; i < ahead.size(); ++i) {
        // Starts a new line whenever the current one is full. With 5 icons to a line, i = 7 would
        // be in line_2 as item_3, since 7 / 5 + 1 = 2 and 7 % 5 + 1 = 3. Icons after that go into
        // the line held in this variable.
        if (i % kIconsPerLine == 0) {
            line = refCast<engine::Widget>(lineTemplate_->clone());
            if (!line) return;
            line->setVisible(true);
            line->setName("line_" + std::to_string(i / kIconsPerLine + 1));
            list_->pushBackCustomItem(line);
        }
        Ref<engine::Node> icon = activity::tipItemIcon(ahead[i].itemId, ahead[i].count, params);
        if (!icon) continue;
        // The content size ignores scaling, so it is multiplied by the scale to give aheadIconX
        // the width as drawn.
        const double w = icon->getContentSize().width * icon->getScale();
        icon->setName("item_" + std::to_string(i % kIconsPerLine + 1));
        icon->setPosition({aheadIconX(i % kIconsPerLine, w, lineSize.width), lineSize.height / 2});
        line->addChild(icon);
    }
    uieasy::hideListItemsWhileScrolling(*list_);

    // This channel's text takes two numbers, the target level and the reward count, while the
    // others take the levels per purchase in front of them. The arguments must match the places in
    // each channel's text.
    const bool strelo = app::CHANNEL.value_or(std::string()) == "strelo";
    const int64_t n = static_cast<int64_t>(rewardCount_);
    const std::string desc =
        strelo
            ? langtool::formatStr(Value("activity142_up_desc"), level + 10, n)
            : langtool::formatStr(Value("activity142_up_desc"), s.levelsPerPurchase, level + 10, n);
    descHolder_->removeAllChildren();
    const ui::Color c = ui::TEXT_COLOR[1];
    if (Ref<engine::RichText> text =
            richtext::createByStr(desc, kDescSize, engine::Color3B{c.r, c.g, c.b})) {
        text->setName("desc");
        descHolder_->addChild(text);
    }
    // Passes 0 for a level purchase, where the premium dialog passes 1.
    setBuyButton(s.levelPrice, 0, "activity142_buy_lv_tip");
    doEnterAni();
}
