/*
 * Separates widgets, built once from the sorted skin entries, from a snapshot of the collection
 * state that draw() replaces. Taps decide from that snapshot, then open another view or send a
 * server request. A reply refreshes the collection data first and calls draw() afterwards, so
 * cards and reward area change together. Listeners know their card by its index in cards_, so that
 * vector has to keep its order as long as the widgets live.
 */
#include "views/city/collection/collection_skin.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "engine/resource_manifest.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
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
#include "uieasy/red_dot_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/common/collection_service.h"

namespace {

// Constructed during static initialisation, which ties the class to its view name before the view
// is opened by that name.
const mvc::ViewRegistration<CollectionEventView> kRegistration{CollectionEventView::kViewName};

constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr double kRowGap = 10, kRewardScale = 0.7;
constexpr double kPictureLeft = 8, kPictureDown = 54;
constexpr engine::Color3B kDark{70, 70, 70};

}  // namespace

// The dotted names walk down the layout tree. onCreate dereferences these pointers, so binding has
// to come first.
void CollectionEventView::bindNodes() {
    btnBack_ = bind<engine::Button>("btn_back");
    listCard_ = bind<engine::ListView>("list_card");
    templateRow_ = bind<engine::Widget>("template_row");
    templateCard_ = bind<engine::Widget>("template_card");
    labProgress_ = bind<engine::Text>("panel_reward.lab_progress");
    barReward_ = bind<engine::LoadingBar>("panel_reward.img_bar_bg.bar_reward");
    panelRewardTouch_ = bind<engine::Widget>("panel_reward.panel_reward_touch");
    nodeReward_ = bind("panel_reward.panel_reward_touch.node_reward");
    imgReceived_ = bind<engine::Widget>("panel_reward.img_received");
}

void CollectionEventView::onCreate(Args args) {
    category_ = !args.empty() && args[0].isNumber() ? args[0].toInt() : collection::kSkin;
    // The layer is looked up by name first, so a second one is not added on top of an existing
    // one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(
        *btnBack_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    // Both the game UI and its top bar may be absent; the condition covers either case and the
    // view opens without the bar.
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    // The templates serve only as sources for clones and stay hidden; makeCards switches each
    // clone visible itself.
    templateRow_->setVisible(false);
    templateCard_->setVisible(false);
    widgetex::onClick(*panelRewardTouch_, [this](const widgetex::ClickPayload&) { onRewardTap(); });
    regMsg("red_dot_update", [this](std::string_view, Args) { draw(); });
    // Cards have to exist before the first draw, which paints only what is in cards_.
    makeCards();
    draw();
}

void CollectionEventView::makeCards() {
    // cards_ holds plain pointers to widgets that live in the list's tree, so both are emptied
    // together. Clearing only the list would leave pointers to widgets that may be gone.
    listCard_->removeAllItems();
    listCard_->setItemsMargin(kRowGap);
    cards_.clear();
    const Value res = uieasy::getCardResConfig();
    const std::vector<collection_rules::SkinEntry> entries = collection_rules::skinEntries();
    Ref<engine::Widget> row;
    for (size_t i = 0; i < entries.size(); ++i) {
        const collection_rules::SkinEntry& e = entries[i];
        // A new row begins at entries 0, 5, 10 and so on. The variable keeps its row between
        // iterations, so the next four cards join the same one.
        if (i % kPerRow == 0) {
            row = refCast<engine::Widget>(templateRow_->clone());
            row->setVisible(true);
            row->setName("row_" + std::to_string(i / kPerRow + 1));
            listCard_->pushBackCustomItem(row);
        }
        Ref<engine::Widget> card = refCast<engine::Widget>(templateCard_->clone());
        card->setVisible(true);
        card->setName("card_" + std::to_string(e.itemId));
        card->setScale(kCardScale);
        const engine::Size size = card->getContentSize();
        // Positions use the scaled width and give the middle of each card. A template 200 wide
        // takes 220 on screen, so the step is 228.5 and the first three cards stand at 110, 338.5
        // and 567.
        const double step = size.width * kCardScale + kCardGap;
        card->setPosition({step * static_cast<double>(i % kPerRow) + size.width * kCardScale / 2,
                           row->getContentSize().height / 2});
        row->addChild(card);
        // The cast gives null for a missing child or one of another type, so a template without
        // this label still makes a usable card.
        if (auto* name = dynamic_cast<engine::Text*>(card->getChildByName("lab_name"))) {
            name->setString(langtool::getStr(e.name));
            name->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[1]));
            name->enableOutline(uieasy::parts::color4(ui::OUTLINE_COLOR[5]), 3);
        }
        if (auto* tip = dynamic_cast<engine::Text*>(card->getChildByName("lab_tip")))
            tip->setString(langtool::getUIStr("sm_active_item_exp") + std::to_string(e.exp));
        const auto& frames = engine::SpriteFrameCache::instance();
        for (const auto& [node, key] :
             {std::pair{"img_card_bg", "Bg"}, std::pair{"img_frame", "Frame"}}) {
            // The frame number is the quality plus 11: quality 3 asks for frame 14. If that frame
            // is not in the cache, the picture of the template stays.
            const std::string frame = formatText(res.getString(key), e.quality + 11);
            if (auto* image = dynamic_cast<engine::ImageView*>(card->getChildByName(node)))
                if (frames.getSpriteFrameByName(frame))
                    image->loadTexture(frame, engine::PictureSource::Frame);
        }
        // The animation is attached once here, under a hidden mark. draw() only switches the
        // mark's visibility and so does not add another animation on each refresh.
        if (engine::Node* mark = card->getChildByName("img_active_mark")) {
            mark->setVisible(false);
            uieasy::showActiveAni(mark);
        }
        Card c{e, card.get(), nullptr, 1};
        const std::string icon = formatText(res.getString("Icon"), e.heroId, e.itemId);
        // The manifest is asked before the sprite is created. Without a picture c.picture stays
        // null, and draw() skips the tint and mask for that card.
        if (engine::ResourceManifest::instance().hasPicture(icon)) {
            Ref<engine::Sprite> picture = engine::Sprite::create(icon);
            if (picture) {
                picture->setName("img_picture");
                picture->setPosition({-kPictureLeft, -kPictureDown});
                card->getChildByName("node_icon")->addChild(picture);
                c.picture = picture.get();
            }
        }
        // The listener gets the index and not a pointer to the element, since push_back may move
        // the vector's storage. It is taken before the push, so it equals the position the card is
        // about to get.
        const size_t at = cards_.size();
        uitool::addUITouchEventListenerEnded(
            card.get(), [this, at](engine::Widget&) { onCard(at); }, kCardPressScale);
        cards_.push_back(c);
    }
}

// A skin without a numeric state counts as kUnActive, so its card is drawn dark and a tap on it
// leads to the sources.
int64_t CollectionEventView::skinState(int64_t itemId) const {
    const Value s = state_.get("TJItems").get(collection::kSkin).get(itemId);
    return s.isNumber() ? s.toInt() : collection::kUnActive;
}

void CollectionEventView::draw() {
    state_ = collection::getTJData();
    const Value record = collection::record();
    const std::vector<Value> rows = collection::pageRows(collection::kSkin);
    // With no page row an empty table stands in: maxNumber then reads as 0, the bar stays at 0 and
    // there is no reward pair.
    pageRow_ = rows.empty() ? makeTable() : rows.front();
    // The count, the reward state and the claim request all name page 1, while pageRow_ is the
    // first row. A change to the page shown has to touch all of them.
    count_ = collection::activatedCount(record, collection::kSkin, 1);
    const Value ps = state_.get("TJRewards").get(collection::kSkin).get(int64_t{1});
    pageState_ = ps.isNumber() ? ps.toInt() : collection::kUnReach;
    const Value res = uieasy::getCardResConfig();
    for (Card& c : cards_) {
        const int64_t s = skinState(c.entry.itemId);
        // Any state other than these two counts as lit. A skin that can be activated is therefore
        // still dark, but carries the mark and the red dot.
        const bool lit = s != collection::kUnActive && s != collection::kCanActive;
        if (engine::Node* mark = c.widget->getChildByName("img_active_mark"))
            mark->setVisible(s == collection::kCanActive);
        if (engine::Node* tip = c.widget->getChildByName("lab_tip")) tip->setVisible(!lit);
        c.brightness = lit ? 1 : kDarkBrightness;
        if (c.picture) {
            // An unlit picture is darkened twice, by the grey tint and by the mask brightness of
            // 0.2. The same sprite is reused on every draw, so the lit case has to set both back.
            c.picture->setColor(lit ? engine::Color3B{255, 255, 255} : kDark);
            c.picture->setOpacity(255);
            gCache.setShaderCutOutCardBag(*c.picture, res.getString("MaskShader"), c.brightness);
        }
        // The call is made for false as well, so the dot's state is passed on again after an
        // activation.
        uieasy::addRedDot(c.widget, std::nullopt, s == collection::kCanActive);
    }
    drawReward();
}

// Follows the same steps as collection_reward::draw, but takes its flags from pageState_. It
// relies on pageRow_, count_ and pageState_, which draw() sets just before.
void CollectionEventView::drawReward() {
    const int64_t max = collection::numberOr0(pageRow_.get("maxNumber"));
    labProgress_->setString(formatText("%s/%s", count_, max));
    barReward_->setPercent(collection_rules::percent(count_, max));
    nodeReward_->removeAllChildren();
    const bool received = pageState_ == collection::kReceived;
    imgReceived_->setVisible(received);
    if (received) return;
    const Value reward = pageRow_.get("subTypeReward");
    uieasy::ItemIconParams params;
    // The icon is lit only while the reward waits to be claimed; before that it is shown unlit as
    // a preview.
    params.light = pageState_ == collection::kCanReceive;
    Ref<engine::Node> icon =
        uieasy::createItem(reward.get(int64_t{1}), reward.get(int64_t{2}), Value(0), params);
    if (!icon) return;
    icon->setName("reward_icon");
    icon->setScale(kRewardScale);
    nodeReward_->addChild(icon);
}

void CollectionEventView::onCard(size_t index) {
    if (index >= cards_.size()) return;
    // The entry is copied, so the code below does not depend on the vector element.
    const collection_rules::SkinEntry e = cards_[index].entry;
    const int64_t s = skinState(e.itemId);
    if (s == collection::kActive) {
        uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), Value(e.itemId), cards_[index].widget);
        return;
    }
    // Whatever is neither kActive nor kUnActive goes on to the activation request.
    if (s == collection::kUnActive) {
        stackFromControl(cards_[index].widget->getName(), kObtainView, {Value(e.itemId)});
        return;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "atlas/active",
        [this](const Value& reply) {
            const auto items = uieasy::rewardItems(reply.get("data").get("reward"));
            // Only the last item of the reward is shown. The empty test has to precede back(),
            // which is undefined on an empty container.
            if (!items.empty()) {
                const auto last = items.back();
                // The item is captured by value because the delayed callback can run after this
                // reply handler has returned.
                uieasy::delayAni(this, 0, [last](engine::Node&) {
                    uieasy::showAwardsSmall(last.first, last.second);
                });
            }
            // The refresh comes before draw(), which reads the collection data anew and would
            // otherwise paint the state from before the activation.
            collection::refeshTJOne(collection::kSkin);
            draw();
        },
        {Value(collection::kSkin), Value(e.subType), Value(e.itemId)}, ReplyOwner(this));
}

// The three cases exclude each other: received does nothing, not yet complete shows the preview,
// and only kCanReceive sends a claim.
void CollectionEventView::onRewardTap() {
    if (pageState_ == collection::kReceived) return;
    if (pageState_ != collection::kCanReceive) {
        const Value preview = collection_rules::pairAsMap(pageRow_.get("subTypeReward"));
        if (preview.isTable()) uieasy::showAwards(preview, Value(false), Value(""));
        return;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "atlas/getSubTypeFullReward",
        [this](const Value& reply) {
            const Value reward = reply.get("data").get("reward");
            // A reply without a reward table skips the award window, yet the refresh and redraw
            // below still run.
            if (reward.isTable())
                uieasy::delayAni(this, 0, [reward](engine::Node&) { uieasy::showAwards(reward); });
            collection::refeshTJOne(collection::kSkin);
            draw();
        },
        {Value(collection::kSkin), Value(int64_t{1})}, ReplyOwner(this));
}
