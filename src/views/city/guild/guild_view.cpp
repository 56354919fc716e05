/*
 * Drives the guild scene, where the player's figure walks over a scrolling ground to NPCs that
 * stand for the guild's buildings, beside a row of buttons for other screens. onCreate() wires the
 * taps, sets up the ground and the figures, and schedules sceneCheck(), which keeps the timed
 * buttons current. Ground and NPC taps both end in walkTo(), whose arrival callback hides the
 * marker or opens the building. Only one walk exists at a time: it runs under a fixed action tag,
 * and stopWalk() removes it together with its callback. lastAnimation_ keeps play() from
 * restarting an animation already set.
 */
#include "views/city/guild/guild_view.h"

#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/card.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "models/server_ex_info.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/guild_fb_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_data_check.h"
#include "views/common/red_dot_manager.h"

namespace {

const mvc::ViewRegistration<GuildView> kRegistration{GuildView::kViewName};

constexpr std::string_view kHallView = "city.guild.guild_hall";
constexpr std::string_view kShopView = "city.shop.shop";
constexpr std::string_view kVoteView = "city.guild.guild_vote";
constexpr std::string_view kWarehouseView = "city.guild.guild_warehouse";
constexpr std::string_view kFigureName = "spine_my";
constexpr std::string_view kNpcFigureName = "spine_hero";
constexpr std::string_view kMarkerSpine = "guild_dianji";
constexpr std::string_view kCircle = "circle_guild";
constexpr int64_t kShopFeature = 105;
constexpr double kFigureScale = 0.65;
constexpr double kMarkerScale = 0.5;
// The body width at which the circle keeps its natural size.
constexpr double kCircleWidth = 110;
constexpr double kNpcStep = 0.05;
constexpr double kNpcFade = 0.3;
// Marks the walk among the actions of the player panel, so that stopWalk() can remove it alone.
constexpr int kWalkTag = 9301;
constexpr int64_t kStatusPush = 1;
constexpr int64_t kImpeachRecord = recordNumber(GuildExRecord::impeachModule);
constexpr int64_t kServerEventRecord = recordNumber(ServerExRecord::serverEventModule);
constexpr int64_t kGuildBossEvent = 11;
const std::vector<CurrencySlot> kSlots = {CurrencySlot{1}, CurrencySlot{2}, CurrencySlot{3},
                                          CurrencySlot{9}};

// Null when there is no game UI or its manager is of another type; badge() then reports no dot.
RedDotManager* redDots() {
    return gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
}

// A type without an entry in RED_DOT_TYPE counts as having no dot.
bool badge(std::string_view type) {
    RedDotManager* manager = redDots();
    const std::optional<int64_t> id = game::RED_DOT_TYPE.find(type);
    return manager && id && manager->isShowRedDot(Value(*id));
}

Value guildRecord(int64_t id) {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    return h.guildExInfo ? h.guildExInfo(id) : Value();
}

engine::Vec2 positionOf(const engine::Node& n) {
    return n.getPosition();
}

double distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void GuildView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnHall_ = bind<engine::Button>("btn_yj");
    panelBtn_ = bind<engine::Widget>("panel_btn");
    btnShop_ = bind<engine::Button>("panel_btn.btn_shop");
    btnBoss_ = bind<engine::Button>("panel_btn.btn_jtfb");
    labBossTime_ = bind<engine::Text>("panel_btn.btn_jtfb.lab_time");
    btnImpeach_ = bind<engine::Button>("panel_btn.btn_impeach");
    labImpeachTime_ = bind<engine::Text>("panel_btn.btn_impeach.lab_time");
    btnWarehouse_ = bind<engine::Button>("panel_btn.btn_cangku");
    ground_ = bind<engine::ScrollView>("sv_ground");
    panelPlayer_ = bind<engine::Widget>("sv_ground.panel_player");
    // npcs_ is indexed from 0 but the layout names and the NPC numbers passed around start at 1:
    // npcs_[2] is "panel_npc_3".
    for (int i = 0; i < guild_scene::kNpcCount; ++i)
        npcs_[i] = bind<engine::Widget>(formatText("sv_ground.panel_npc_%s", i + 1));
    marker_ = bind<engine::Node>("sv_ground.node_marker");
    areas_ = bind<engine::Node>("sv_ground.node_areas");
}

void GuildView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void GuildView::onCreate(Args) {
    // The touch layer and the data check are set up on the first run only; the handlers, ground,
    // figures and messages below are set on each run.
    const bool first = onFirstInitFlag();
    if (first) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnHall_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_yj", kHallView);
    });
    widgetex::onClick(*btnShop_, [this](const widgetex::ClickPayload&) {
        // When the feature is closed, the check itself shows the tip and the shop does not open.
        if (!uieasy::functionOnTrace(Value(kShopFeature), uieasy::ShowTip::Yes).open) return;
        stackFromControl("btn_shop", kShopView, {Value(game::SHOP_ID["junTuan"])});
    });
    widgetex::onClick(*btnBoss_,
                      [this](const widgetex::ClickPayload&) { uieasy::goInfoGuildFBView(); });
    widgetex::onClick(*btnImpeach_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_impeach", kVoteView);
    });
    widgetex::onClick(*btnWarehouse_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_cangku", kWarehouseView);
    });
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots = kSlots;
        bar->aniEnter(show);
    }
    if (first) {
        const WeakRef<ViewBase> weak = weakSelf();
        // The check reports back by message name through a weak handle, so a message that comes
        // after the view is gone is dropped.
        guild_data_check::init([weak](std::string_view message) {
            if (Ref<ViewBase> self = weak.lock()) self->postMsg(message);
        });
    }
    // Has to be read before the first sceneCheck(), since layoutButtonRow() moves the buttons and
    // uses this x as the start of the row.
    shopX_ = btnShop_->getPositionX();
    // An empty optional differs from both true and false, so the first sceneCheck() is certain to
    // lay out the row.
    bossShown_.reset();
    impeachShown_.reset();
    walkTarget_.reset();
    lastAnimation_.clear();
    setUpGround();
    buildFigures();
    drawBadges();
    viewSchedule([this] { sceneCheck(); }, 1, 1);
    // Called directly as well, so the buttons are right on opening without relying on the
    // scheduled run.
    sceneCheck();

    regMsg("quit_or_diss_guild", [this](std::string_view, Args) { onClose(); });
    regMsg("red_dot_update", [this](std::string_view, Args) {
        // Outside a guild there is nothing to mark, so the message is ignored.
        if (uieasy::hostInGuild()) drawBadges();
    });
    regMsg("paomadeng_refresh", [this](std::string_view, Args a) {
        if (uieasy::hostInGuild())
            uieasy::showPaoMaDengNoticeInView(this, a.empty() ? Value() : a[0]);
    });
    regMsg(formatText("push_functionType_%s", kStatusPush),
           [this](std::string_view, Args) { onStatusPush(); });
}

// A push that arrives while the player is still a member changes nothing. Otherwise the stacked
// screens are closed first and the tip comes after them. This view may be among those closed, so
// nothing after that call should touch a member.
void GuildView::onStatusPush() {
    if (uieasy::hostInGuild()) return;
    if (gGameUI) gGameUI->closeAllStackUI();
    uieasy::showTip(langtool::getStr("guild_be_removed_guild"));
}

void GuildView::setUpGround() {
    // The layout gives the ground the size of the screen.
    ground_->setPositionX(0);
    ground_->setScrollBarEnabled(false);
    for (int i = 0; i < guild_scene::kNpcCount; ++i) {
        engine::Widget* npc = npcs_[i];
        npc->setTag(i + 1);
        // Depth follows the y position. NPCs stand still, so theirs is set once here, while the
        // player's is renewed in sceneCheck().
        npc->setLocalZOrder(guild_scene::drawOrder(npc->getPositionY()));
        // Only text children whose name contains "sm_" get the outline; other children keep the
        // layout's look.
        for (const Ref<engine::Node>& c : npc->getChildren())
            if (c->getName().find("sm_") != std::string::npos)
                if (auto* text = dynamic_cast<engine::Text*>(c.get()))
                    text->enableOutline({0, 0, 0, 255}, 2);
        widgetex::onClick(*npc, [this, i](const widgetex::ClickPayload&) { tapNpc(i + 1); });
    }
    for (const Ref<engine::Node>& area : areas_->getChildren()) {
        auto* w = dynamic_cast<engine::Widget*>(area.get());
        if (!w) continue;
        // Made fully transparent rather than hidden, so the area can still take taps.
        w->setOpacity(0);
        widgetex::onClick(*w, [this](const widgetex::ClickPayload& p) {
            // The tap is given in screen terms and has to be turned into the scrolled container's
            // own: with the ground scrolled by 300, a tap at x 500 means x 800 on the ground.
            tapGround(ground_->getInnerContainer()->convertToNodeSpace({p.x, p.y}));
        });
    }
    marker_->setLocalZOrder(static_cast<int>(guild_scene::kDesignHeight) + 1);
    marker_->setVisible(false);
    // Created once and kept when onCreate() runs again. If loading fails the pointer stays null,
    // and each later use tests for that.
    if (!markerSpine_) {
        markerSpine_ = engine::SkeletonAnimation::createWithFile(
            formatText(ui::SPINE_GUILD_PATH, kMarkerSpine, kMarkerSpine));
        if (markerSpine_) {
            markerSpine_->setScale(kMarkerScale);
            marker_->addChild(markerSpine_);
        }
    }
    if (markerSpine_) markerSpine_->setAnimation(0, "stand", true);
    // A first, looser setting: sceneCheck() also asks for a boss event record and for an
    // impeachment that has not run out.
    btnBoss_->setVisible(uieasy::checkCityJTFBIsOpen());
    btnImpeach_->setVisible(!guildRecord(kImpeachRecord).isNil());
}

// Rebuilds the player's figure at once and the NPC figures one after another through delayed
// actions.
void GuildView::buildFigures() {
    panelPlayer_->removeAllChildren();
    const Value avatar = uieasy::hostPlayer().get("avatar");
    const std::optional<uieasy::AvatarSplit> split = uieasy::getAvatarSeprateId(avatar);
    // An avatar that cannot be split into a card id falls back to card 1.
    const Value hero = split && split->cardId.isNumber() ? split->cardId : Value(1);
    // The skin named by the avatar wins; without one, the skin set on the player's own card of
    // that hero is used, and failing both it stays 0.
    int64_t skin = 0;
    if (split && split->skinItemId.isNumber()) {
        skin = split->skinItemId.toInt();
    } else if (gGameModel && !gGameModel->isCleaned()) {
        if (Ref<Card> card = gGameModel->cards().getCard(hero)) {
            const Value own = card->getKVAttr("skin");
            if (own.isNumber()) skin = own.toInt();
        }
    }
    uieasy::SpineParams circleParams;
    circleParams.anim = "stand";
    circleParams.loop = true;
    if (Ref<engine::SkeletonAnimation> circle =
            uieasy::createCommonSpine(uieasy::commonSpinePath(kCircle), circleParams)) {
        circle->setName(std::string(kCircle));
        // Fits the circle to the hero's body: a width of 110 gives scale 1, a width of 165 gives
        // 1.5. It is added before the figure so that it lies beneath it.
        circle->setScale(uieasy::getCardBodyArea(hero).width / kCircleWidth);
        panelPlayer_->addChild(circle);
    }
    uieasy::SpineParams params;
    params.scale = kFigureScale;
    params.skinId = skin;
    if (Ref<engine::SkeletonAnimation> figure = uieasy::createBigHeroSpine(hero, params)) {
        figure->setName(std::string(kFigureName));
        figure->setScale(kFigureScale);
        panelPlayer_->addChild(figure);
    }
    // The new figure has played nothing yet. With the old name left in place, play("stand") could
    // return early and leave the figure without an animation.
    lastAnimation_.clear();
    play("stand");
    panelPlayer_->setLocalZOrder(guild_scene::drawOrder(panelPlayer_->getPositionY()));

    const WeakRef<ViewBase> weak = weakSelf();
    for (int i = 0; i < guild_scene::kNpcCount; ++i) {
        engine::Widget* npc = npcs_[i];
        const int64_t card = guild_scene::kNpcCardId[i];
        // Staggers the work: the first NPC is built after 0.05 seconds, the second after 0.1 and
        // so on, instead of all in one frame.
        npc->runAction(engine::actions::sequence(
            {engine::actions::delay(kNpcStep * (i + 1)), engine::actions::call([weak, npc, card] {
                 Ref<ViewBase> self = weak.lock();
                 auto* view = dynamic_cast<GuildView*>(self.get());
                 if (!view) return;
                 // On a repeated onCreate() the earlier figure is still there and would otherwise
                 // stand behind the new one.
                 if (engine::Node* old = npc->getChildByName(kNpcFigureName))
                     old->removeFromParent();
                 uieasy::SpineParams p;
                 p.scale = kFigureScale;
                 Ref<engine::SkeletonAnimation> figure = uieasy::createBigHeroSpine(Value(card), p);
                 if (!figure) return;
                 figure->setName(std::string(kNpcFigureName));
                 figure->setScale(kFigureScale);
                 figure->setTwoColorTint(true);
                 figure->setOpacity(0);
                 const engine::Size size = npc->getContentSize();
                 figure->setPosition(size.width / 2, 0);
                 npc->addChild(figure);
                 figure->runAction(engine::actions::fadeIn(kNpcFade));
                 // Earlier calls of refreshFacing() skipped this NPC because it had no figure, so
                 // its direction is set now.
                 view->refreshFacing();
             })}));
    }
}

void GuildView::drawBadges() {
    uieasy::addRedDot(btnHall_, std::nullopt, badge("guildApply"));
    // The third NPC and the warehouse button share one dot type and so show the same state.
    uieasy::addRedDot(npcs_[2], std::nullopt, badge("guildWareHouse"));
    uieasy::addRedDot(btnWarehouse_, std::nullopt, badge("guildWareHouse"));
    uieasy::addRedDot(btnBoss_, std::nullopt, badge("guildFB"));
}

// Null when the hero's skeleton could not be created; walking still works then, as the panel is
// what moves.
engine::Node* GuildView::playerFigure() const {
    return panelPlayer_->getChildByName(kFigureName);
}

engine::Node* GuildView::npcPanel(int npc) const {
    return npc >= 1 && npc <= guild_scene::kNpcCount ? npcs_[npc - 1] : nullptr;
}

// Turns each NPC according to its x and the player's. The sign is put on the absolute scale, so
// repeated calls do not flip a figure back: 0.65 becomes -0.65 and stays so.
void GuildView::refreshFacing() {
    const double px = panelPlayer_->getPositionX();
    for (engine::Widget* npc : npcs_)
        if (engine::Node* figure = npc->getChildByName(kNpcFigureName)) {
            const double sx = std::abs(figure->getScaleX());
            figure->setScaleX(guild_scene::npcMirrored(npc->getPositionX(), px) ? -sx : sx);
        }
}

// Asking for the animation already set does nothing, so a new target chosen during a walk does not
// restart the stride. Walk and stand loop; any other animation plays once.
void GuildView::play(std::string_view animation) {
    if (lastAnimation_ == animation) return;
    lastAnimation_ = std::string(animation);
    if (auto* figure = dynamic_cast<engine::SkeletonAnimation*>(playerFigure()))
        figure->setAnimation(0, animation, animation == "walk" || animation == "stand");
}

// Drops the arrival callback along with the movement, since both are in one sequence. The
// animation is left alone: each caller goes on to set the one it needs.
void GuildView::stopWalk() {
    panelPlayer_->stopActionsByTag(kWalkTag);
    walkTarget_.reset();
    walkSeconds_ = 0;
}

// Replaces a walk in progress and starts from wherever the player has got to. onArrival runs only
// if this walk is not stopped or replaced; it may be empty.
void GuildView::walkTo(engine::Vec2 point, std::function<void()> onArrival) {
    stopWalk();
    const engine::Vec2 from = positionOf(*panelPlayer_);
    if (engine::Node* figure = playerFigure()) {
        const double sx = std::abs(figure->getScaleX());
        // Left walks mirror the figure; right, up and down ones do not.
        figure->setScaleX(point.x < from.x ? -sx : sx);
    }
    walkTarget_ = point;
    walkSeconds_ = guild_scene::walkSeconds(from, point);
    play("walk");
    const WeakRef<ViewBase> weak = weakSelf();
    Ref<engine::Action> walk = engine::actions::sequence(
        {engine::actions::moveTo(walkSeconds_, point), engine::actions::call([weak, onArrival] {
             Ref<ViewBase> self = weak.lock();
             auto* view = dynamic_cast<GuildView*>(self.get());
             if (!view) return;
             // The walk's state is cleared before onArrival runs, so a callback that starts
             // another walk does not have its target wiped.
             view->walkTarget_.reset();
             view->walkSeconds_ = 0;
             view->play("stand");
             if (onArrival) onArrival();
         })});
    // Without the tag stopWalk() could not find the action, and two walks would move the panel at
    // once.
    walk->setTag(kWalkTag);
    panelPlayer_->runAction(walk);
}

void GuildView::tapGround(engine::Vec2 point) {
    const engine::Vec2 at = positionOf(*panelPlayer_);
    // A tap this close to the player means stop, not a tiny walk.
    if (distance(point, at) <= guild_scene::kStopRadius) {
        stopWalk();
        play("stand");
        return;
    }
    marker_->setPosition(point);
    marker_->setOpacity(255);
    marker_->setVisible(true);
    if (markerSpine_) markerSpine_->setAnimation(0, "stand", false);
    const WeakRef<ViewBase> weak = weakSelf();
    walkTo(point, [weak] {
        Ref<ViewBase> self = weak.lock();
        if (auto* view = dynamic_cast<GuildView*>(self.get())) {
            view->refreshFacing();
            view->marker_->setVisible(false);
        }
    });
    // NPC directions depend on the player's x, so they are set at the start of the walk and again
    // by the callback on arrival.
    refreshFacing();
}

// Three outcomes by distance: next to the NPC the building opens at once; already near the point
// to stand on, the player turns and it opens; farther away, the player walks there and it opens on
// arrival. Tapping elsewhere on the way cancels the opening, because the callback goes with the
// walk.
void GuildView::tapNpc(int npc) {
    engine::Node* panel = npcPanel(npc);
    if (!panel) return;
    marker_->setVisible(false);
    const engine::Vec2 at = positionOf(*panelPlayer_);
    const engine::Vec2 npcAt = positionOf(*panel);
    if (distance(at, npcAt) <= guild_scene::kAtNpcRadius) {
        openBuilding(npc);
        return;
    }
    stopWalk();
    if (engine::Node* figure = playerFigure()) {
        const double sx = std::abs(figure->getScaleX());
        figure->setScaleX(npcAt.x < at.x ? -sx : sx);
    }
    const engine::Vec2 stand = guild_scene::standPoint(at, npcAt);
    if (distance(stand, at) <= guild_scene::kStandRadius) {
        play("stand");
        openBuilding(npc);
        return;
    }
    if (auto* figure =
            dynamic_cast<engine::SkeletonAnimation*>(panel->getChildByName(kNpcFigureName))) {
        // The NPC plays its attack once as a greeting, and the queued stand then loops.
        figure->setAnimation(0, "attack", false);
        figure->addAnimation(0, "stand", true);
    }
    const WeakRef<ViewBase> weak = weakSelf();
    walkTo(stand, [weak, npc] {
        Ref<ViewBase> self = weak.lock();
        if (auto* view = dynamic_cast<GuildView*>(self.get())) {
            view->openBuilding(npc);
            view->refreshFacing();
        }
    });
    refreshFacing();
}

// A funcId of 0 or less means the building needs no feature check. An NPC number without a
// building does nothing.
void GuildView::openBuilding(int npc) {
    const std::optional<guild_scene::Building> b = guild_scene::building(npc);
    if (!b) return;
    if (b->funcId > 0 && !uieasy::functionOnTrace(Value(b->funcId), uieasy::ShowTip::Yes).open)
        return;
    stackFromControl(formatText("panel_npc_%s", npc), b->view);
}

void GuildView::sceneCheck() {
    guild_data_check::onUpdate();
    const double now = timetool::getTime();
    const std::string day = langtool::getStr("tian");

    // Assumed hidden until both the feature is open and the event record is a table; a cleaned or
    // absent model counts as no event.
    bool bossVisible = false;
    if (uieasy::checkCityJTFBIsOpen()) {
        const Value event = gGameModel && !gGameModel->isCleaned()
                                ? gGameModel->serverExInfo()
                                      .get(Value(kServerEventRecord))
                                      .get(Value(kGuildBossEvent))
                                : Value();
        if (event.isTable()) {
            bossVisible = true;
            labBossTime_->setString(
                guild_scene::timeLeftText(event.getNumber("endTimer", 0) - now, day));
        }
    }
    btnBoss_->setVisible(bossVisible);

    bool impeachVisible = false;
    const Value impeach = guildRecord(kImpeachRecord);
    if (impeach.isTable()) {
        const double left = impeach.getNumber("endTimer", 0) - now;
        // With endTimer 1000 and now 940 the label shows 60 seconds; at 1000 the button still
        // shows, and past it the button goes. A record without endTimer reads as 0 and so stays
        // hidden.
        if (left >= 0) {
            impeachVisible = true;
            labImpeachTime_->setString(guild_scene::timeLeftText(left, day));
        }
    }
    btnImpeach_->setVisible(impeachVisible);

    // Laid out only when a button appeared or went, and only after both setVisible() calls,
    // because the layout reads the visibility.
    if (bossShown_ != bossVisible || impeachShown_ != impeachVisible) layoutButtonRow();
    bossShown_ = bossVisible;
    impeachShown_ = impeachVisible;
    // Walking changes the player's y, so the depth against the NPCs is renewed here.
    panelPlayer_->setLocalZOrder(guild_scene::drawOrder(panelPlayer_->getPositionY()));
}

// Places the visible children from right to left in their order in the panel, the first at shopX_.
// Hidden ones are skipped and leave no hole. With shopX_ 900, widths of 100 and 80 and a gap of,
// say, 10, three buttons stand at 900, 790 and 700.
void GuildView::layoutButtonRow() {
    double x = shopX_;
    double previousWidth = 0;
    bool firstPlaced = false;
    for (const Ref<engine::Node>& c : panelBtn_->getChildren()) {
        if (!c->isVisible()) continue;
        if (firstPlaced) x -= previousWidth + guild_scene::kRowGap;
        c->setPositionX(x);
        // The width as drawn, taken with the absolute scale so that a mirrored button does not
        // count as negative.
        previousWidth = c->getContentSize().width * std::abs(c->getScaleX());
        firstPlaced = true;
    }
}
