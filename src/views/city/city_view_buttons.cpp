// CityView's buildings and side buttons: the building table with its grouped touch and
// highlight, the mystery shop building, the left column with the notices, the community links
// and the function-open reward panel, and the side menu with its collapse.

#include <string>
#include <utility>

#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/shop_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "utils_ui/ui/uitool.h"
#include "utils_ui/ui/widget.h"
#include "views/city/city_view.h"

namespace {

// This id ties three places together: the building table's row for "btn_smsd", the retest in
// enterBuildingsCheck and the row filter in checkBuildingsFuncOpen. They must keep sharing it.
constexpr int64_t kMysteryShopFunction = 92;
constexpr int64_t kFollowsFunction = 151;
constexpr int64_t kStratagemsFunction = 111;
// Opacities on the 0 to 255 scale; checkBuildingsFuncOpen uses 0 as its third state, hidden. 100
// of 255 is about 39 %.
constexpr int kShopOpaque = 255;
constexpr int kShopTranslucent = 100;

// Drawn with zero source and one destination the overlay leaves the building as it is; the
// pressed highlight makes it glow.
constexpr engine::BlendFunc kOverlayBlend{engine::BlendFactor::Zero, engine::BlendFactor::One};
// The badge is looked up by this name before one is made, so it must match the name given at
// creation.
constexpr std::string_view kBadgeName = "sp_red_dot";
constexpr std::string_view kBuildingBadge = "main_ui/main_ui_tishi_hd.astc";
constexpr engine::Vec2 kBuildingBadgeAt{58, 156};

constexpr std::string_view kMenuSpineName = "spine_menu";
constexpr std::string_view kMenuSpineFile = "main_shensuoanniu";
constexpr engine::Vec2 kMenuSpineAt{75, 70};
constexpr std::string_view kRewardIconName = "img_icon";
// The icon carries the id it was drawn for in this user field, which lets placeRewardIcon tell
// whether it is still current.
constexpr std::string_view kRewardIconField = "functionId";
constexpr double kRewardIconInset = 13;

constexpr std::string_view kMailView = "city.mail.mail";
constexpr std::string_view kFriendView = "city.friend.friend";
constexpr std::string_view kRankView = "city.rank.rank";
constexpr std::string_view kNoticeView = "city.gonggao";
constexpr std::string_view kRewardView = "common.function_open_reward";
constexpr std::string_view kTrickView = "city.trick.trick";
constexpr std::string_view kAltarView = "city.shenmojitan.shenmojitan";
constexpr std::string_view kBagView = "city.bag.bag";
constexpr std::string_view kHeroesView = "city.card.card";
constexpr std::string_view kChaptersView = "city.zone.chapter";
constexpr std::string_view kTasksView = "city.task.task";

// Appended to a building's button name to find its overlay: "btn_pvp" pairs with "btn_pvp_1". Both
// nodes have to exist in the layout under that scheme.
constexpr std::string_view kOverlaySuffix = "_1";

void guideClick(std::string_view widgetName) {
    message::postMessage("MsgGuideClick", widgetName);
}

// A feature's own button: its tip when the feature is closed, else its screen.
void openFeature(int64_t functionId, std::string_view control, std::string_view view,
                 std::vector<Value> args = {}) {
    // functionOn is asked to show the reason itself, so a closed feature needs nothing more than
    // the return.
    if (!uieasy::functionOn(Value(functionId), uieasy::ShowTip::Yes).open) return;
    stackFromControl(control, view, std::move(args));
}

}  // namespace

// BuildingNodes keeps pointers into this table, so it is a function-local static that is built
// once and never changed. A row with an empty view takes the UI kit's entry routine instead of
// stacking a screen.
const std::vector<CityView::Building>& CityView::buildings() {
    static const std::vector<Building> table = {
        {41, "btn_pvp", "city.pvp.pvp", 50},
        {81, "btn_zhuzaosuo", "city.weapon.weapon", 90},
        {91, "btn_jishi", "city.shop.shop", 50},
        {21, "btn_liliansuo", "city.liliansuo.liliansuo", 50},
        {101, "btn_juntuan", "", 50},
        {302, "btn_chongzhu", "city.baowu.chongzhu", 0},
        {kMysteryShopFunction, "btn_smsd", "", 50},
        {181, "btn_jiuguan", "city.pub.pub_new", 20},
        {121, "btn_hougong", "city.harem.harem_atlas", 50},
        {131, "btn_guanzhi", "", 50},
        {401, "btn_collection", "city.collection.collection", 80},
    };
    return table;
}

// Tries the name as a leaf of the root first and as a path second, so callers may pass either
// form. The result is null without a root, and callers have to test it.
engine::Node* CityView::layoutNode(std::string_view name) const {
    engine::Node* root = uiWidget();
    if (!root) return nullptr;
    if (engine::Node* leaf = widgettool::member(*root, name)) return leaf;
    return getResourceNode(name);
}

// Must run before the init functions, which use these pointers without a null test. Clearing the
// pairs first keeps a repeated call from appending a second set.
void CityView::bindButtonNodes() {
    buildingNodes_.clear();
    for (const Building& b : buildings()) {
        const std::string overlay = std::string(b.button) + std::string(kOverlaySuffix);
        buildingNodes_.push_back(
            {&b, bind<engine::Button>(b.button), bind<engine::Button>(overlay)});
    }
    imgShop_ = bind("img_smsd");
    imgShopOverlay_ = bind("img_smsd_1");

    btnMail_ = bind<engine::Button>("btn_yx");
    btnFriend_ = bind<engine::Button>("btn_friend");
    btnRank_ = bind<engine::Button>("btn_rank");
    btnNotice_ = bind<engine::Button>("btn_gonggao");
    btnFans_ = bind<engine::Button>("btn_fb_fans");
    btnGroup_ = bind<engine::Button>("btn_fb_group");
    panelReward_ = bind<engine::Layout>("panel_left.panel_function_reward");
    labRewardName_ = bind<engine::Text>("lab_fr_name");
    labRewardState_ = bind<engine::Text>("lab_fr_state");

    btnTrick_ = bind<engine::Button>("btn_trick");
    btnAltar_ = bind<engine::Button>("btn_jitan");
    btnBag_ = bind<engine::Button>("btn_bag");
    btnHeroes_ = bind<engine::Button>("btn_wujiang");
    btnChapters_ = bind<engine::Button>("btn_fubeng");
    btnTasks_ = bind<engine::Button>("btn_task");
    panelBtns_ = bind<engine::Layout>("panel_btns");
    clipV_ = bind<engine::Layout>("panel_btns.panel_clipV");
    clipH_ = bind<engine::Layout>("panel_btns.panel_clipH");
    // These are the moving nodes inside the two clip panels. placeMenuStrips shifts them while the
    // clips stay put and supply the distance to travel.
    stripV_ = bind("panel_btns.panel_clipV.node");
    stripH_ = bind("panel_btns.panel_clipH.node");
}

// --- Buildings ---------------------------------------------------------------------------------

const CityView::BuildingNodes* CityView::buildingOf(const engine::Widget& widget) const {
    // Compares addresses, so a touch on either node of a pair leads to the same entry. A widget
    // outside the table gives null.
    for (const BuildingNodes& b : buildingNodes_)
        if (b.button == &widget || b.overlay == &widget) return &b;
    return nullptr;
}

// Writes the table's values onto the buttons as user fields, which enterBuildingsCheck later reads
// back, so a tap works from the button alone. The fields go on the main button and not on the
// overlay.
void CityView::initBuildingsBtns() {
    for (const BuildingNodes& b : buildingNodes_) {
        b.button->setUserField("_func_id", b.building->funcId);
        // An empty view is stored as nil rather than as an empty string, because
        // enterBuildingsCheck chooses its path by whether this field is a string.
        b.button->setUserField("_viewName",
                               b.building->view.empty() ? Value() : Value(b.building->view));
        b.button->setUserField("_percent", b.building->percent);
        if (auto* picture = dynamic_cast<engine::Sprite*>(b.overlay->getVirtualRenderer()))
            spritetool::setOriginBlendFunc(*picture, kOverlayBlend);
        // The badge keeps the normal blend, so that it shows over the unseen overlay.
        if (!b.overlay->getChildByName(kBadgeName)) {
            // Made only when missing, since creation can run again on the same view. A badge that
            // is already there keeps its current visibility; a new one starts hidden.
            Ref<engine::Node> badge = spritetool::create(kBuildingBadge);
            badge->setName(std::string(kBadgeName));
            badge->setPosition(kBuildingBadgeAt);
            badge->setVisible(false);
            b.overlay->addChild(badge);
        }
        // A release on the overlay counts as one on its building.
        uitool::addUINodesTouchEventListenerEnded(
            {b.button, b.overlay},
            [this](engine::Widget& released) {
                // The released widget may be the overlay, which has no user fields. Looking up the
                // pair turns it back into the main button, so releasing "btn_pvp_1" enters and
                // reports "btn_pvp".
                const BuildingNodes* pair = buildingOf(released);
                if (!pair) return;
                enterBuildingsCheck(*pair->button);
                // Posted after the entry attempt whatever its outcome, so the message also goes
                // out when the feature turned out to be closed.
                guideClick(pair->button->getName());
            },
            {}, uitool::Highlight::Yes, kButtonGuard);
    }
    // As the schedule will find it a second from now.
    checkBuildingsFuncOpen();
}

// Takes one of two paths by the stored fields: with a view name it tests the feature and stacks
// that screen, without one it hands over to the UI kit's entry routine. A button without a numeric
// id does nothing.
void CityView::enterBuildingsCheck(engine::Widget& button) {
    const Value functionId = button.getUserField("_func_id");
    if (!functionId.isNumber()) return;
    const Value view = button.getUserField("_viewName");
    if (view.isString()) {
        // An id of 0 means there is no feature to ask about, so the test is skipped and the screen
        // is stacked directly.
        if (functionId.toInt() != 0 && !uieasy::functionOn(functionId, uieasy::ShowTip::Yes).open)
            return;
        stackFromControl(button.getName(), view.asString());
        return;
    }
    // Stays empty except for the mystery shop, whose look depends on a state that entering may
    // have changed.
    uieasy::EntryCallback retest;
    if (functionId.toInt() == kMysteryShopFunction) {
        // Holds the view weakly because the callback may run after the city is gone; the cast then
        // gives null and nothing happens.
        retest = [weak = weakSelf()](bool) {
            if (auto* city = dynamic_cast<CityView*>(weak.get())) city->checkBuildingsFuncOpen();
        };
    }
    // Reached by the rows with an empty view, such as "btn_juntuan". The city does not test the
    // feature itself on this path.
    uieasy::functionEnterMainView(functionId, std::move(retest), {}, button.getName());
}

// Safe to repeat, as it derives everything from the current state: 255 when the shop can be shown,
// else 100 when its feature is open, else 0, which also hides the nodes.
void CityView::checkBuildingsFuncOpen() {
    int shown = 0;
    if (uieasy::mysteryShopCanShow()) {
        shown = kShopOpaque;
    } else if (uieasy::functionOn(Value(kMysteryShopFunction)).open) {
        // No tip is requested in the test above, since this check also runs without a tap from the
        // player.
        shown = kShopTranslucent;
    }
    for (const BuildingNodes& b : buildingNodes_) {
        if (b.building->funcId != kMysteryShopFunction) continue;
        b.button->setVisible(shown > 0);
        b.overlay->setVisible(shown > 0);
    }
    // Button, overlay and both pictures have to change together, otherwise an invisible shop could
    // still be tapped or a visible one would not react.
    for (engine::Node* picture : {imgShop_, imgShopOverlay_}) {
        picture->setVisible(shown > 0);
        picture->setOpacity(static_cast<uint8_t>(shown));
    }
}

// --- The left column ---------------------------------------------------------------------------

void CityView::initLeftBtns() {
    // Looked up through layoutNode and tested, so a layout without this button is accepted.
    if (engine::Node* privileges = layoutNode("btn_tequan")) privileges->setVisible(false);
    // The scene handle is made once and copied into the mail and friend handlers, which pass it as
    // the first argument of their screens.
    const Value scene = uieasy::margs::handle(Ref<engine::Node>(scene_));
    widgetex::onClick(
        *btnMail_,
        [scene](const widgetex::ClickPayload&) { stackFromControl("btn_yx", kMailView, {scene}); },
        kButtonGuard);
    // The id is also stored on the button, in the same field that the buildings use, beside the
    // check made in the tap handler.
    btnFriend_->setUserField("_func_id", kFollowsFunction);
    widgetex::onClick(
        *btnFriend_,
        [scene](const widgetex::ClickPayload&) {
            openFeature(kFollowsFunction, "btn_friend", kFriendView, {scene});
        },
        kButtonGuard);
    widgetex::onClick(
        *btnRank_, [](const widgetex::ClickPayload&) { stackFromControl("btn_rank", kRankView); },
        kButtonGuard);
    widgetex::onClick(
        *btnNotice_, [this](const widgetex::ClickPayload&) { sendNotices(); }, kButtonGuard);

    // The channel decides visibility alone; the handlers below are attached in either case.
    const bool links = onChannel("ulv");
    btnFans_->setVisible(links);
    btnGroup_->setVisible(links);
    widgetex::onClick(*btnFans_, [this](const widgetex::ClickPayload&) {
        openLink("FANPAGE_URL", "linkRewardfanpage", "fanpage");
    });
    widgetex::onClick(*btnGroup_, [this](const widgetex::ClickPayload&) {
        openLink("FACEBOOK_URL", "linkRewardfacebook", "facebook");
    });

    widgetex::onClick(*panelReward_, [](const widgetex::ClickPayload&) {
        stackFromControl("panel_function_reward", kRewardView);
    });
    checkFunctionOnReward();
}

void CityView::sendNotices() {
    // The screen is tested before the request is sent, so a board that cannot open costs no server
    // call and shows its toast at once.
    if (!viewBuilt(kNoticeView, "btn_gonggao", MissingView::Tip) || !gGameNet) return;
    gGameNet->doServerLogic(
        "bulletin/getBulletinList",
        [](const Value& reply) {
            // A reply without a list, or with something else, opens the empty board.
            Value list = reply.get("data").get("bulletinList");
            if (!list.isTable()) list = makeTable();
            stackFromControl("btn_gonggao", kNoticeView, {list, Value(true)});
        },
        {}, ReplyOwner(this));
}

void CityView::openLink(std::string_view urlSetting, std::string_view flag,
                        std::string_view linkType) {
    // The link event goes out on every tap, whether or not the reward was fetched before. Without
    // an SDK this part is skipped and the reward request can still follow.
    if (gGameSdk) {
        gGameSdk->eventTracking({}, GameSdk::EventName::OpenUrl,
                                makeMap({{"url", easy::settingInForce(urlSetting)}}));
    }
    // The merged reply sets the flag; the city does nothing else with it.
    const Value flags = cityRecord(ModulesRecord::flagModule);
    // The request is sent only while the flag is nil. A flag with another value, even zero or
    // false, counts as set, so later taps stop here.
    if (!flags.isTable() || !flags.get(flag).isNil() || !gGameNet) return;
    gGameNet->doServerLogic(
        "player/getOpenLinkReward", [](const Value&) {}, {Value(linkType)}, ReplyOwner(this));
}

// Hides the panel when the setting is off, the table is empty or the claims equal the rows in
// number. Otherwise it shows the first row not yet claimed.
void CityView::checkFunctionOnReward() {
    const Value enabled = easy::settingInForce("FUNCTION_OPEN_REWARD");
    // The setting has to be the number 1; a missing value, a string or another number turns the
    // panel off.
    if (!enabled.isNumber() || enabled.asNumber() != 1) {
        panelReward_->setVisible(false);
        return;
    }
    const Value rows = tsv::common("function_on_reward");
    const ::Table* table = rows.tablePtr();
    const Value line = cityRecord(ModulesRecord::unlockRewardModule).get("rewardLine");
    const ::Table* claimed = line.tablePtr();
    // A player without a claim list counts as having claimed nothing.
    const size_t claimedCount = claimed ? claimed->length() : 0;
    if (!table || table->length() == 0 || claimedCount == table->length()) {
        panelReward_->setVisible(false);
        return;
    }
    bool chosen = false;
    // The visit runs over the whole table, so the flag turns the remaining rows into no-ops after
    // the first match. Table order decides: with row one claimed, row two still locked and row
    // three claimable, row two is shown as "coming_soon".
    table->forEachIndex([&](int64_t, const Value& row) {
        if (chosen) return;
        const Value id = row.get("functionId");
        const Value functionRow = id.isNumber() ? tsv::commonRow("function_on", id) : Value();
        // A reward row whose function has no row in "function_on" is passed over, as its name and
        // icon come from there.
        if (!functionRow.isTable()) return;
        const uieasy::UnlockReward state = uieasy::unlockRewardState(id);
        if (state == uieasy::UnlockReward::Claimed) return;
        const bool open = state == uieasy::UnlockReward::Claimable;
        chosen = true;
        placeRewardIcon(functionRow, id.toInt());
        labRewardName_->setString(langtool::getStr(functionRow.get("functionName")));
        labRewardState_->setString(langtool::getStr(open ? "can_get" : "coming_soon"));
        labRewardState_->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[open ? 3 : 2]));
    });
    // Every row open and claimed, with more claims than rows: the panel keeps its content.
    panelReward_->setVisible(true);
}

void CityView::placeRewardIcon(const Value& functionRow, int64_t functionId) {
    engine::Node* old = panelReward_->getChildByName(kRewardIconName);
    // The same function keeps its icon, which avoids loading the picture again on a repeated
    // check. A different one replaces it, so the panel holds a single icon.
    if (old && old->getUserField(kRewardIconField) == Value(functionId)) return;
    if (old) old->removeFromParent();
    Ref<engine::Node> icon = spritetool::create(
        formatText("res/img/function_icon/%s.astc", functionRow.getString("functionIcon")));
    icon->setName(std::string(kRewardIconName));
    icon->setUserField(kRewardIconField, functionId);
    icon->setScale(kRewardIconScale);
    // The content size is unscaled, so the scale is applied by hand. A picture 100 wide is drawn
    // 40 wide and placed at x = 20 - 13 = 7, which puts its left edge 13 outside the panel if its
    // anchor is centred.
    const double width = icon->getContentSize().width * kRewardIconScale;
    icon->setPosition(width / 2 - kRewardIconInset, panelReward_->getContentSize().height / 2);
    panelReward_->addChild(icon);
}

// --- The side menu -----------------------------------------------------------------------------

void CityView::initRightBtns() {
    // Same arrangement as the friend button: the id is kept on the widget and openFeature tests it
    // at the tap.
    btnTrick_->setUserField("_func_id", kStratagemsFunction);
    widgetex::onClick(
        *btnTrick_,
        [](const widgetex::ClickPayload&) {
            openFeature(kStratagemsFunction, "btn_trick", kTrickView);
        },
        kButtonGuard);
    // The sample has no feature row for the altar, so it is always open.
    widgetex::onClick(
        *btnAltar_,
        [](const widgetex::ClickPayload&) { stackFromControl("btn_jitan", kAltarView); },
        kButtonGuard);
    widgetex::onClick(
        *btnBag_, [](const widgetex::ClickPayload&) { stackFromControl("btn_bag", kBagView); },
        kButtonGuard);
    widgetex::onClick(
        *btnHeroes_,
        [](const widgetex::ClickPayload&) {
            stackFromControl("btn_wujiang", kHeroesView);
            // Heroes and chapters also report the tap to the guide, after their screen was asked
            // for; the other side menu buttons do not.
            guideClick("btn_wujiang");
        },
        kButtonGuard);
    widgetex::onClick(
        *btnChapters_,
        [](const widgetex::ClickPayload&) {
            stackFromControl("btn_fubeng", kChaptersView);
            guideClick("btn_fubeng");
        },
        kButtonGuard);
    widgetex::onClick(
        *btnTasks_, [](const widgetex::ClickPayload&) { stackFromControl("btn_task", kTasksView); },
        kButtonGuard);
}

void CityView::initDownBtns() {
    // A rebuilt view may still hold the earlier animation. Without the removal two children would
    // share the name, and toggleMenu could drive the wrong one.
    if (engine::Node* old = panelBtns_->getChildByName(kMenuSpineName)) old->removeFromParent();
    uieasy::SpineParams params;
    // "stand" is the pose for the expanded menu, matching the strips as they are placed at the end
    // of this function.
    params.anim = "stand";
    params.loop = false;
    params.name = std::string(kMenuSpineName);
    // The animation is optional here: when none can be made, the panel still gets its tap handler
    // and the strips their positions.
    if (Ref<engine::SkeletonAnimation> spine = uieasy::createCommonSpine(
            formatText(ui::SPINE_MAIN_PATH, kMenuSpineFile, kMenuSpineFile), params)) {
        spine->setPosition(kMenuSpineAt);
        panelBtns_->addChild(spine);
    }
    widgetex::onClick(*panelBtns_, [this](const widgetex::ClickPayload&) { toggleMenu(); });
    // A creation shows the menu expanded, wherever a stash left the strips.
    placeMenuStrips(false, false);
}

// The flag flips first, so from then on it names the state being moved to: true is collapsed, with
// the animation "stand2".
void CityView::toggleMenu() {
    mIsToggleMenu_ = !mIsToggleMenu_;
    placeMenuStrips(mIsToggleMenu_, true);
    spinetool::play(panelBtns_->getChildByName(kMenuSpineName),
                    mIsToggleMenu_ ? "stand2" : "stand");
}

// Sets both strips to a target state, at once or with a move. It leaves mIsToggleMenu_ alone;
// keeping that in step is the caller's part.
void CityView::placeMenuStrips(bool collapsed, bool animate) {
    namespace act = engine::actions;
    // Each strip leaves by the full size of its clip, the vertical one downwards and the
    // horizontal one to the right. With a clip 300 high the vertical strip rests at y = -300,
    // wholly outside it.
    const engine::Vec2 vAway{0, -clipV_->getContentSize().height};
    const engine::Vec2 hAway{clipH_->getContentSize().width, 0};
    // Running moves are stopped first, or a quick second tap would leave two moves pulling the
    // same strip towards different ends.
    stripV_->stopAllActions();
    stripH_->stopAllActions();
    if (!animate) {
        stripV_->setPosition(collapsed ? vAway : engine::Vec2{0, 0});
        stripH_->setPosition(collapsed ? hAway : engine::Vec2{0, 0});
        return;
    }
    if (collapsed) {
        stripV_->runAction(act::moveTo(kMenuCollapseSeconds, vAway));
        stripH_->runAction(act::moveTo(kMenuCollapseSeconds, hAway));
        return;
    }
    // Expanding waits 0.1 s, runs 20 past the resting place in 0.15 s and settles back in 0.05 s,
    // 0.3 s in all against 0.1 s for collapsing. The moves start from wherever the strip is, so a
    // half-finished collapse turns round smoothly.
    stripV_->runAction(act::sequence({act::delay(kMenuExpandDelay),
                                      act::moveTo(kMenuOvershootSeconds, {0, kMenuOvershoot}),
                                      act::moveTo(kMenuSettleSeconds, {0, 0})}));
    // The overshoot is negative because this strip comes in from the right and so passes its
    // resting place towards the left.
    stripH_->runAction(act::sequence({act::delay(kMenuExpandDelay),
                                      act::moveTo(kMenuOvershootSeconds, {-kMenuOvershoot, 0}),
                                      act::moveTo(kMenuSettleSeconds, {0, 0})}));
}
