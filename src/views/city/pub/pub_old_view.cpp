/*
 * Runs the older recruitment screen: six fixed draw buttons, free-draw countdowns, guarantee texts
 * and an activity panel. bindNodes fills the buttons_ table, which the click handlers, fillPrice
 * and refreshTexts then share. A tap goes through draw to the server, and a successful reply opens
 * the result animation. The message "draw_card_refresh_view" later brings the texts up to date and
 * starts the soul burst from lastPanel_, which draw has set.
 */
#include "views/city/pub/pub_old_view.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/pub_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/pub/pub_rules.h"

namespace {

const mvc::ViewRegistration<PubOldView> kRegistration{PubOldView::kViewName};

constexpr std::string_view kAnimView = "city.pub.draw_card_anim";
constexpr std::string_view kActivityView = "activity.activity143";
constexpr std::string_view kSoulIcon = "5_xiaotubiao_yq/longhun.astc";
constexpr int64_t kDrawsModule = 34;
constexpr int64_t kTimesModule = 40;
constexpr int64_t kFreeCommon = 10066;
constexpr int64_t kFreeGold = 10067;
constexpr int64_t kSoulItem = 10016;
constexpr int64_t kSoulShopFunction = 91;
constexpr int64_t kSoulShop = 6;
// Limits the sprites of a burst, not the amount shown in the tip.
constexpr int kMaxSoulIcons = 100;
constexpr double kSoulStep = 0.002;
constexpr double kSoulScale = 0.8;
constexpr double kSoulSpread = 120;
constexpr double kGuaranteeSize = 30;
constexpr int kHighlight = 7;
constexpr int kSecondHighlight = 6;
// The bar's slots in place of its defaults: gold, recharged gold, silver, tokens 970 and 969.
constexpr int kBarSlots[] = {1, 2, 3, 4, 5};

}  // namespace

void PubOldView::bindNodes() {
    panelCommon_ = bind<engine::Widget>("panel_common");
    panelGold_ = bind<engine::Widget>("panel_gold");
    panelWeapon_ = bind<engine::Widget>("panel_weapon");
    // Two entries for each panel, so that the loop index picks the panel here, its name by i / 2
    // and the one-draw or ten-draw by i % 2.
    engine::Widget* panels[] = {panelCommon_, panelCommon_, panelGold_,
                                panelGold_,   panelWeapon_, panelWeapon_};
    const char* names[] = {"panel_common", "panel_gold", "panel_weapon"};
    for (int i = 0; i < 6; ++i) {
        DrawButton& b = buttons_[i];
        // Ids run from 1 to 6 in table order and are also the suffix of the node name: i = 3 gives
        // id 4 and the path "panel_gold.btn_ten_4".
        b.drawCardId = i + 1;
        b.panel = panels[i];
        const std::string path = std::string(names[i / 2]) + "." +
                                 (i % 2 == 0 ? "btn_one_" : "btn_ten_") + std::to_string(i + 1);
        b.button = bind<engine::Button>(path);
        b.labTimes = bind<engine::Text>(path + ".lab_times");
        b.price = bind(path + ".node_price");
        b.icon = bind(path + ".node_price.node_icon");
        b.labPrice = bind<engine::Text>(path + ".node_price.lab_price");
        if (i % 2 == 0) b.labFree = bind<engine::Text>(path + ".lab_free");
    }
    nextFreeCommon_ = bind<engine::Text>("panel_common.lab_next_free");
    nextFreeGold_ = bind<engine::Text>("panel_gold.lab_next_free");
    baodiGold_ = bind("panel_gold.node_baodi");
    baodiWeapon_ = bind("panel_weapon.node_baodi");
    panelActivity_ = bind<engine::Widget>("panel_activity");
    nodeActivityAni_ = bind("panel_activity.node_activity_ani");
    btnEnd_ = bind<engine::Button>("btn_end");
    btnInfo_ = bind<engine::Button>("btn_info");
    btnShuoming_ = bind<engine::Button>("btn_shuoming");
    btnTujian_ = bind<engine::Button>("btn_tujain");
    btnLonghun_ = bind<engine::Button>("btn_longhun");
}

void PubOldView::onCreate(Args) {
    // Handlers and layers are set up on the first pass only; what follows this block runs on each
    // onCreate and therefore clears or overwrites what it fills.
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        if (gGameUI) gGameUI->showUniqueDarkBGLayer();
        widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
            // Holds a reference while onClose runs, so the view cannot be destroyed in the middle
            // of its own click handler.
            Ref<ViewBase> keep(this);
            onClose();
        });
        // The handlers keep a reference to their table entry. That holds because buttons_ is a
        // fixed array inside the view, whose elements do not move.
        for (DrawButton& b : buttons_)
            widgetex::onClick(
                *b.button, [this, &b](const widgetex::ClickPayload&) { draw(b); }, kDrawInterval);
        widgetex::onClick(*btnInfo_, [](const widgetex::ClickPayload&) {
            stackFromControl("btn_info", "city.pub.pub_reward_info");
        });
        widgetex::onClick(*btnShuoming_, [](const widgetex::ClickPayload&) {
            stackFromControl("btn_shuoming", "common.help_view", {makeMap({{"startId", "1400"}})});
        });
        widgetex::onClick(*btnTujian_, [](const widgetex::ClickPayload&) {
            stackFromControl("btn_tujain", "city.card.handbook");
        });
        widgetex::onClick(*btnLonghun_, [](const widgetex::ClickPayload&) {
            if (uieasy::functionOn(Value(kSoulShopFunction), uieasy::ShowTip::Yes).open)
                stackFromControl("btn_longhun", "city.shop.shop", {Value(kSoulShop)});
        });
        // The panel is a plain widget and not a button, so touch is switched on explicitly for the
        // click below.
        panelActivity_->setTouchEnabled(true);
        widgetex::onClick(*panelActivity_,
                          [this](const widgetex::ClickPayload&) { openActivity(); });
    }
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        std::vector<CurrencySlot> slots;
        for (int s : kBarSlots)
            slots.push_back(static_cast<CurrencySlot>(s));
        show.showSlots = slots;
        bar->noAniEnter(show);
    }
    const bool activity = !uieasy::checkCityHasDLActivityShow(Value(kTokenActivity)).isNil();
    panelActivity_->setVisible(activity);
    // Cleared even when the activity is off, so a repeated onCreate neither keeps an old animation
    // nor adds a second one.
    nodeActivityAni_->removeAllChildren();
    if (activity) {
        uieasy::SpineParams params;
        params.anim = "stand";
        params.loop = true;
        if (Ref<engine::SkeletonAnimation> ani =
                uieasy::createCommonSpine(uieasy::commonSpinePath("circle_card_activity"), params))
            nodeActivityAni_->addChild(ani);
    }
    // Gives the burst a starting panel before a gold or weapon draw has been made; playSouls uses
    // the pointer without a null check.
    lastPanel_ = panelGold_;
    // Prices come before refreshTexts, which then hides the price of a one-draw that still has
    // free draws.
    for (DrawButton& b : buttons_)
        fillPrice(b);
    refreshTexts();
    // Called once directly so that the countdowns are right at once; the scheduled call keeps them
    // moving.
    refreshNextFree();
    viewSchedule([this] { refreshNextFree(); }, 1, 1, Scheduler::Tag{1});
    regMsg("draw_card_refresh_view", [this](std::string_view, Args a) {
        refreshTexts();
        // The dragon souls of the map make the burst.
        const Value souls = a.empty() ? Value() : a[0];
        // The first argument is read as a map from item id to count. Without an argument, or
        // without a number for the soul item, the amount becomes 0 and playSouls returns at once.
        const Value amount = souls.get(kSoulItem);
        playSouls(amount.isNumber() ? static_cast<int64_t>(amount.asNumber()) : 0);
    });
}

void PubOldView::fillPrice(DrawButton& b) {
    const Value row = tsv::commonRow("draw_card", b.drawCardId);
    b.icon->removeAllChildren();
    if (!row.isTable()) {
        // No row (the weapon rows are not in every design data): a grey button without a price.
        b.price->setVisible(false);
        b.labTimes->setString("");
        b.button->setBright(false);
        if (b.labFree) b.labFree->setVisible(false);
        return;
    }
    const pub::PriceOf price = pub::priceOf(row);
    // A price without an item id still shows its count, just without an icon.
    if (price.itemId) {
        const std::string icon = tsv::commonRow("item", *price.itemId).getString("itemIcon");
        if (!icon.empty())
            if (Ref<engine::Node> s = spritetool::create(formatText(ui::ITEM_ICON, icon)))
                b.icon->addChild(s);
    }
    b.labPrice->setString(std::to_string(price.count));
    // The draw count is spelled by a language key: drawTimes 10 looks up "number_10" and appends
    // the unit text.
    b.labTimes->setString(langtool::getStr("number_" + std::to_string(row.getInt("drawTimes"))) +
                          langtool::getStr("unit_count"));
}

void PubOldView::draw(DrawButton& b) {
    const bool weapon = b.panel == panelWeapon_;
    // Checked before the row, so a locked weapon function shows its tip even when the weapon rows
    // are missing.
    if (weapon && !uieasy::functionOn(Value(kWeaponFunction), uieasy::ShowTip::Yes).open) return;
    // A button greyed out by fillPrice still has its click handler; this check keeps it from
    // sending a draw.
    if (!tsv::commonRow("draw_card", b.drawCardId).isTable()) return;
    // A common draw leaves the pointer alone, so its burst starts from the gold or weapon panel
    // used before, or from gold at first.
    if (b.panel != panelCommon_) lastPanel_ = b.panel;
    uieasy::drawCardToServer(
        Value(b.drawCardId), Value(),
        [](const Value& result, const Value& drawCardId, const Value&) {
            if (gGameUI && viewBuilt(kAnimView))
                gGameUI->stackUI(kAnimView, {drawCardId, Value(), result});
        },
        [](const Value&, const Value&, const Value&) {});
}

void PubOldView::refreshTexts() {
    const struct {
        DrawButton& button;
        int64_t id;
    } free[] = {{buttons_[0], kFreeCommon}, {buttons_[2], kFreeGold}};
    // Both entries are one-draw buttons, the ones for which bindNodes binds labFree, so the label
    // can be used without a check.
    for (const auto& f : free) {
        // Without a row the button stays as fillPrice left it, with price and free label hidden.
        if (!tsv::commonRow("draw_card", f.button.drawCardId).isTable()) continue;
        const auto left = static_cast<int64_t>(uieasy::getLastTimeById(Value(f.id)));
        const bool isFree = left > 0;
        // Price and free label exclude each other: with one free draw left only the label shows,
        // with none only the price.
        f.button.price->setVisible(!isFree);
        f.button.labFree->setVisible(isFree);
        if (isFree)
            f.button.labFree->setString(langtool::formatStr(
                "sm_free_times", left,
                static_cast<int64_t>(uieasy::getFunctionTimesData(Value(f.id)))));
    }
    const Value record = uieasy::hostModule(kDrawsModule);
    const auto& max = uieasy::getDrawCardConfig().maxTimes;
    const struct {
        engine::Node* node;
        int64_t type;
        std::string last;
    } texts[] = {{baodiGold_, uieasy::draw_type::GoldDrawOne, langtool::getStr("wujiang")},
                 {baodiWeapon_, uieasy::draw_type::WeaponDrawOne, langtool::getUIStr("sm_weapon")}};
    for (const auto& t : texts) {
        const int64_t size = max.at(t.type);
        // The remaining draws are worked out from the record only for a positive maximum; a
        // maximum of 0 or less is shown as it is.
        const int64_t left = size > 0 ? pub::standardGuarantee(size, t.type, record) : size;
        auto colour = [](const ui::Color& c) { return engine::Color3B{c.r, c.g, c.b}; };
        // Only the number and the closing word carry a colour of their own; the two texts between
        // them leave colour and size unset.
        const richtext::RichItems items = {
            richtext::RichRecord{std::nullopt, std::nullopt, langtool::getStr("zaiyaoqin") + " "},
            richtext::RichRecord{colour(ui::TEXT_COLOR[kHighlight]), std::nullopt,
                                 std::to_string(left)},
            richtext::RichRecord{std::nullopt, std::nullopt, " " + langtool::getStr("cibisong")},
            richtext::RichRecord{colour(ui::TEXT_COLOR[kSecondHighlight]), std::nullopt, t.last}};
        t.node->removeAllChildren();
        Ref<engine::RichText> rich = richtext::createByArray(items, kGuaranteeSize);
        rich->setName("rich_baodi");
        t.node->addChild(rich);
    }
}

void PubOldView::refreshNextFree() {
    const struct {
        engine::Text* label;
        int64_t id;
    } rows[] = {{nextFreeCommon_, kFreeCommon}, {nextFreeGold_, kFreeGold}};
    for (const auto& r : rows) {
        // The third value of the times record is the moment of the next free draw. A missing one
        // counts as 0, which lies far in the past and hides the label.
        const Value reset = uieasy::hostModule(kTimesModule).get(r.id).get(3);
        // With a reset at 1000 and the time at 940 the label counts 60 seconds; at 1000 the rest
        // is 0 and it disappears.
        const double left = (reset.isNumber() ? reset.asNumber() : 0) - timetool::getTime();
        r.label->setVisible(left > 0);
        if (left > 0)
            r.label->setString(
                langtool::formatStr("next_free", timetool::number2FormatClock(Value(left))));
    }
}

void PubOldView::playSouls(int64_t amount) {
    if (amount <= 0) return;
    uieasy::showTip(langtool::formatStr("get_longhun", amount));
    // An amount of 250 makes 100 sprites while the tip still says 250; an amount of 3 makes 3.
    const int icons = static_cast<int>(std::min<int64_t>(amount, kMaxSoulIcons));
    // The sprites become children of the panel, so the button's position is taken through world
    // space into the panel's own coordinates.
    const engine::Vec2 target =
        lastPanel_->convertToNodeSpace(btnLonghun_->convertToWorldSpaceAR({0, 0}));
    const engine::Size size = lastPanel_->getContentSize();
    for (int i = 1; i <= icons; ++i) {
        Ref<engine::Sprite> s = engine::Sprite::createOrPlaceholder(kSoulIcon);
        s->setName("soul_icon");
        s->setScale(kSoulScale);
        s->setPosition(size.width / 2, size.height / 2);
        // Hidden until its own delay is over; otherwise the whole pile would be visible in the
        // panel's centre from the start.
        s->setVisible(false);
        const engine::Vec2 to{
            static_cast<double>(generalRandom().nextInt(-kSoulSpread, kSoulSpread)),
            static_cast<double>(generalRandom().nextInt(-kSoulSpread, kSoulSpread))};
        // Each sprite starts 0.002 seconds after the one before, scatters by a relative move,
        // rests, then flies to the absolute target and removes itself. The hundredth starts at
        // 0.198 and is gone after about 1.2 seconds.
        s->runAction(engine::actions::sequence(
            {engine::actions::delay(kSoulStep * (i - 1)), engine::actions::show(),
             engine::actions::moveBy(0.3, to), engine::actions::delay(0.3),
             engine::actions::moveTo(0.4, target), engine::actions::removeSelf()}));
        lastPanel_->addChild(s);
    }
}

void PubOldView::openActivity() {
    // The view is checked before the request, so no data is fetched for a screen that cannot be
    // opened.
    if (!viewBuilt(kActivityView, "panel_activity", MissingView::Tip) || !gGameNet) return;
    gGameNet->doServerLogic(
        "activity/getPlayerActivityData",
        [](const Value& reply) {
            if (gGameUI)
                gGameUI->stackUI(kActivityView, {Value(kTokenActivity), reply.get("data")});
        },
        {Value(kTokenActivity)}, ReplyOwner(this));
}
