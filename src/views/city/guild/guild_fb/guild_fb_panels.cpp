/*
 * Fills the guild boss event's five screens, each registered under a view name. bindNodes stores
 * raw pointers to the layout's nodes and onCreate dereferences them, so binding has to come first.
 * List rows are clones of hidden templates, filled from arguments, config tables and event data.
 * The kill log leads on to the damage report: a tap requests the ranking, and the reply opens the
 * report with it. The popup closes once and tells the start-up chain by message how to go on.
 */
#include "views/city/guild/guild_fb/guild_fb_panels.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/resource_manifest.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_fb_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_fb/guild_fb_parts.h"
#include "views/city/guild/guild_fb/guild_fb_rules.h"
#include "views/city/guild/guild_panel.h"

namespace {

// Nothing refers to these objects again: constructing them during static initialisation is their
// whole effect. A new panel needs its own entry here.
const mvc::ViewRegistration<GuildFBBossDetailPanel> kDetail{GuildFBBossDetailPanel::kViewName};
const mvc::ViewRegistration<GuildFBCrusadeInfoPanel> kKillLog{GuildFBCrusadeInfoPanel::kViewName};
const mvc::ViewRegistration<GuildFBDamageReportPanel> kReport{GuildFBDamageReportPanel::kViewName};
const mvc::ViewRegistration<GuildFBRewardPanel> kReward{GuildFBRewardPanel::kViewName};
const mvc::ViewRegistration<GuildFBPopupPanel> kPopup{GuildFBPopupPanel::kViewName};

constexpr int64_t kDamageRank = 22;
constexpr int64_t kGuildFeature = 101;
constexpr double kGap = 10;
constexpr std::string_view kFigureName = "boss_figure";

// Null both when no node has that name and when it is of another type, since dynamic_cast passes
// null through. Callers test the result, so a template lacking such a node still gives a row.
template <class T>
T* child(engine::Node& parent, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(parent, name));
}

int64_t argInt(Args args, size_t i, int64_t def) {
    return args.size() > i && args[i].isNumber() ? args[i].toInt() : def;
}

Value argAt(Args args, size_t i) {
    return args.size() > i ? args[i] : Value();
}

// The handler keeps a reference to the view, so the button must not outlive it; the callers here
// pass a button bound from the view's own layout.
void bindClose(ViewBase& view, engine::Button& button) {
    widgetex::onClick(button, [&view](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        view.onClose();
    });
}

// Gives an id the same text whether the data holds it as a string or a number: "12" and 12 both
// become "12". The ranking key is built from such ids.
std::string text(const Value& v) {
    return v.isString() ? std::string(v.asString()) : numberToText(v.toNumber());
}

// The damage ranking of one boss: its reply data to the callback, also when the list is empty.
void requestDamageRank(const ViewBase& owner, int64_t round, int64_t bossId,
                       std::function<void(const Value& data)> then) {
    // Without a network object the callback never runs, so a caller must not count on it to finish
    // something.
    if (!gGameNet) return;
    const Value personal = uieasy::guildFBPersonal();
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value guild = h.guildInfo ? h.guildInfo() : Value();
    // Both keys join two ids with an underscore: configId 7, guildId 12, round 3 and boss 2 give
    // "7_12" and "3_2". The order inside each key matters, as swapped numbers would name something
    // else.
    gGameNet->doServerLogic(
        "rankList/clientGetRankList",
        [then = std::move(then)](const Value& reply) {
            const Value data = reply.get("data");
            if (!data.isNil()) then(data);
        },
        {Value(kDamageRank),
         Value(text(personal.get("configId")) + "_" + text(guild.get("guildId"))),
         Value(std::to_string(round) + "_" + std::to_string(bossId))},
        ReplyOwner(&owner));
}

std::string bossName(int64_t heroId) {
    return langtool::getStr(tsv::commonRow("card", Value(heroId)).getString("cardName"));
}

}  // namespace

// ---- Boss detail ---------------------------------------------------------------------------

void GuildFBBossDetailPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    imgBg_ = bind<engine::ImageView>("panel_box.img_bg");
    labStory_ = bind<engine::Text>("panel_box.lab_story");
    labDetail_ = bind<engine::Text>("panel_box.lab_detail");
    panelSkill_ = bind<engine::Widget>("panel_box.panel_skill");
}

void GuildFBBossDetailPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildFBBossDetailPanel::onCreate(Args args) {
    // The opening runs the first time only. The code after it can run again on the same view,
    // which is why the skill icons are cleared before new ones are added.
    if (onFirstInitFlag()) guild_panel::open(*this);
    bindClose(*this, *btnClose_);
    const int64_t hero = argInt(args, 0, -1);
    const Value card = tsv::commonRow("card", Value(hero));
    labStory_->setString(langtool::getStr(card.getString("cardDesc")));
    labDetail_->setString(langtool::getStr(card.getString("cardLocation")));
    panelSkill_->removeAllChildren();
    const Value skills = uieasy::getCardSkills(Value(hero), Value());
    double x = 0;
    const double midY = panelSkill_->getContentSize().height / 2;
    // Positions 2 to 5 of the skill list are shown and numbered from 1, so position 3 becomes
    // "skill_2" and passes index 2 to the tip. A position without a skill row is skipped and
    // leaves no gap, but later icons keep their own index.
    for (int64_t i = 2; i <= 5; ++i) {
        const Value skill = skills.get(i);
        const Value row = tsv::dataRow("skill", skill);
        if (!row.isTable()) continue;
        std::string path = formatText("res/img/skill_icon/%s.astc", row.getString("skillIcon"));
        if (row.getString("skillIcon").empty() ||
            !engine::ResourceManifest::instance().hasPicture(path))
            path = std::string(kPlaceholder);
        Ref<engine::ImageView> icon = engine::ImageView::create(path);
        const int64_t index = i - 1;
        icon->setName(formatText("skill_%s", index));
        const double w = icon->getContentSize().width;
        // x is the left edge of the next icon while the position is its centre: icons 80 wide are
        // centred at 40 and 130.
        icon->setPosition({x + w / 2, midY});
        x += w + kGap;
        icon->setTouchEnabled(true);
        // A plain pointer, since the handler sits on the icon itself: a Ref here would let the
        // icon keep itself alive.
        engine::ImageView* at = icon.get();
        widgetex::onClick(*icon, [hero, index, at](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["enemySkill"]),
                                 makeMap({{"isLight", true},
                                          {"noUseServerData", true},
                                          {"cardId", hero},
                                          {"index", index}}),
                                 at);
        });
        panelSkill_->addChild(icon);
    }
    imgBg_->setVisible(false);
    const std::string bg = uieasy::guildFBBossDisplay(hero).getString("bossInfoBg");
    // The panel can be gone before the delayed call runs, so the call holds it weakly and checks.
    // setPicture then shows the image if the row names a picture and leaves it hidden if not.
    const WeakRef<ViewBase> weak = weakSelf();
    engine::performWithDelay(
        *this,
        [weak, bg] {
            if (auto* self = dynamic_cast<GuildFBBossDetailPanel*>(weak.get()))
                guild_fb::setPicture(*self->imgBg_, bg);
        },
        0);
}

// ---- Kill log ------------------------------------------------------------------------------

void GuildFBCrusadeInfoPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    list_ = bind<engine::ListView>("panel_box.li_list");
    templateRound_ = bind<engine::Widget>("template_round");
    templateRecord_ = bind<engine::Widget>("template_record");
}

void GuildFBCrusadeInfoPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildFBCrusadeInfoPanel::onCreate(Args args) {
    if (onFirstInitFlag()) guild_panel::open(*this);
    bindClose(*this, *btnClose_);
    templateRound_->setVisible(false);
    templateRecord_->setVisible(false);
    list_->removeAllItems();
    // The event record is optional and follows the panel's own arguments, here at index 1. The
    // damage report, with four of its own, takes it at index 4.
    guild_fb::adoptEventData(args, 1);
    const Value logs = argAt(args, 0).get("logs");
    for (const guild_fb::KillLogRow& r : guild_fb::killLogRows(logs)) {
        if (r.header) {
            Ref<engine::Widget> row = nodetool::cloneShown(*templateRound_);
            if (auto* lab = child<engine::Text>(*row, "lab_round"))
                lab->setString(langtool::formatStr(Value("which_round"), *r.header));
            list_->pushBackCustomItem(row);
            continue;
        }
        // Kill entries are positional: 1 is the round, 2 the boss id and 3 the time in Unix
        // seconds. A missing round or boss id reads as 0.
        const int64_t round = r.entry.getInt(int64_t{1}, 0);
        const int64_t bossId = r.entry.getInt(int64_t{2}, 0);
        const int64_t hero = uieasy::guildFBBossHeroId(uieasy::guildFBBoss(round, bossId));
        Ref<engine::Widget> row = nodetool::cloneShown(*templateRecord_);
        if (auto* img = child<engine::ImageView>(*row, "img_boss"))
            guild_fb::setPicture(*img, uieasy::guildFBBossDisplay(hero).getString("bossInfoSBg"));
        if (auto* lab = child<engine::Text>(*row, "lab_name")) lab->setString(bossName(hero));
        if (auto* lab = child<engine::Text>(*row, "lab_time"))
            lab->setString(guild_fb::deviceTimeText(r.entry.getNumber(int64_t{3}, 0)));
        // round and bossId are copied because they belong to this pass of the loop; capturing this
        // relies on the row staying inside the panel's own list.
        if (auto* button = child<engine::Button>(*row, "btn_detail"))
            widgetex::onClick(*button, [this, round, bossId](const widgetex::ClickPayload&) {
                openReport(round, bossId);
            });
        list_->pushBackCustomItem(row);
    }
    list_->forceDoLayout();
    list_->jumpToTop();
}

void GuildFBCrusadeInfoPanel::openReport(int64_t round, int64_t bossId) {
    // Checked before the request, so that a report screen that can't be opened costs no round
    // trip.
    if (!viewBuilt(GuildFBDamageReportPanel::kViewName, "btn_detail", MissingView::Tip)) return;
    const int64_t hero = uieasy::guildFBBossHeroId(uieasy::guildFBBoss(round, bossId));
    requestDamageRank(*this, round, bossId, [hero, bossId, round](const Value& data) {
        // The report reads these by position as hero, boss id, round and ranking. The first three
        // are plain integers, so a swapped pair would compile and show the wrong boss.
        stackFromControl("btn_detail", GuildFBDamageReportPanel::kViewName,
                         {Value(hero), Value(bossId), Value(round), data});
    });
}

// ---- Damage report -------------------------------------------------------------------------

void GuildFBDamageReportPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    imgName_ = bind<engine::ImageView>("panel_box.img_name");
    nodeBoss_ = bind<engine::Node>("panel_box.node_boss");
    list_ = bind<engine::ListView>("panel_box.li_list");
    templateRecord_ = bind<engine::Widget>("template_record");
}

void GuildFBDamageReportPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildFBDamageReportPanel::onCreate(Args args) {
    if (onFirstInitFlag()) guild_panel::open(*this);
    bindClose(*this, *btnClose_);
    templateRecord_->setVisible(false);
    const int64_t hero = argInt(args, 0, -1);
    const int64_t bossId = argInt(args, 1, 0);
    const int64_t round = argInt(args, 2, 1);
    const Value data = argAt(args, 3);
    guild_fb::adoptEventData(args, 4);
    guild_fb::setPicture(*imgName_, uieasy::guildFBBossDisplay(hero).getString("nameHorRes"));
    const Value boss = uieasy::guildFBBoss(round, bossId);
    // An unknown boss gives 0 HP, for which damagePercent returns 0, so the rows still appear,
    // with empty bars.
    const double hp = boss.isTable() ? boss.getNumber("hp", 0) : 0;
    list_->removeAllItems();
    int64_t place = 0;
    if (const ::Table* t = data.get("list").tablePtr())
        t->forEachIndex([&](int64_t, const Value& entry) {
            // The place is the position in the reply, counted here and not read from the entry.
            // Nothing in this method sorts the list, so it has to arrive in rank order.
            ++place;
            Ref<engine::Widget> row = nodetool::cloneShown(*templateRecord_);
            if (auto* lab = child<engine::Text>(*row, "lab_name"))
                lab->setString(entry.getString("name"));
            const double score = entry.getNumber("score", 0);
            if (auto* lab = child<engine::Text>(*row, "lab_damage"))
                lab->setString(numberToText(score));
            if (auto* bar = child<engine::LoadingBar>(*row, "bar_damage"))
                bar->setPercent(guild_fb::damagePercent(score, hp));
            if (engine::Node* holder = nodetool::get(*row, "node_head"))
                if (Ref<engine::Widget> head =
                        uieasy::createPlayerHead(makeMap({{"avatar", entry.get("avatar")}})))
                    holder->addChild(head);
            auto* medal = child<engine::ImageView>(*row, "img_medal");
            auto* no = child<engine::Text>(*row, "lab_no");
            // Places 1 to 3 show a medal and a frame picture, later ones a plain number: place 2
            // loads icon_rank_2 and hk_2, place 4 shows "4". Both nodes are switched for every
            // row, so the template's own visibility doesn't matter.
            const bool top = place <= 3;
            if (medal) medal->setVisible(top);
            if (no) no->setVisible(!top);
            if (top) {
                if (medal) medal->loadTexture(formatText("rank_yq/icon_rank_%s.astc", place));
                // A row that is no Layout keeps its look. Scale-9 is turned off first so that the
                // picture is drawn whole and not in slices.
                if (auto* frame = dynamic_cast<engine::Layout*>(row.get())) {
                    frame->setBackGroundImageScale9Enabled(false);
                    frame->setBackGroundImage(formatText("1_kuangjiasucai_yq/hk_%s.astc", place));
                }
            } else if (no) {
                no->setString(std::to_string(place));
            }
            list_->pushBackCustomItem(row);
        });
    list_->forceDoLayout();
    list_->jumpToTop();
    const WeakRef<ViewBase> weak = weakSelf();
    engine::performWithDelay(
        *this,
        [weak, hero] {
            auto* self = dynamic_cast<GuildFBDamageReportPanel*>(weak.get());
            // The panel may have closed before this delayed call. Looking for the named child
            // keeps a repeated onCreate from stacking a second figure on the first.
            if (!self || self->nodeBoss_->getChildByName(kFigureName)) return;
            if (Ref<engine::SkeletonAnimation> f =
                    guild_fb::bossFigure(hero, "boosReportScale", 0)) {
                f->setName(std::string(kFigureName));
                self->nodeBoss_->addChild(f);
            }
        },
        0);
}

// ---- Rank rewards --------------------------------------------------------------------------

void GuildFBRewardPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    list_ = bind<engine::ListView>("panel_box.li_list");
    labPs_ = bind<engine::Text>("panel_box.lab_ps");
    templateRecord_ = bind<engine::Widget>("template_record");
}

void GuildFBRewardPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildFBRewardPanel::onCreate(Args args) {
    if (onFirstInitFlag()) guild_panel::open(*this);
    bindClose(*this, *btnClose_);
    templateRecord_->setVisible(false);
    // The flag picks both the reward table and the hint text, so the two stay in step.
    const bool global = argAt(args, 0).truthy();
    guild_fb::adoptEventData(args, 1);
    const Value data = uieasy::getGuildFBData();
    const Value rows = data.get(global ? "globalRewardTsv" : "rewardTsv");
    labPs_->setString(langtool::getStr(global ? "guild_reward_tip_1" : "guild_reward_tip_2"));
    list_->removeAllItems();
    if (const ::Table* t = rows.tablePtr())
        t->forEachIndex([&](int64_t, const Value& r) {
            Ref<engine::Widget> row = nodetool::cloneShown(*templateRecord_);
            if (auto* lab = child<engine::Text>(*row, "lab_place"))
                lab->setString(langtool::formatStr(Value("which_place"), guild_fb::placeRange(r)));
            if (engine::Node* holder = nodetool::get(*row, "node_items"))
                guild_fb::rewardIcons(*holder, r.get("reward"), 1);
            list_->pushBackCustomItem(row);
        });
    list_->forceDoLayout();
    list_->jumpToTop();
}

// ---- Popup ---------------------------------------------------------------------------------

void GuildFBPopupPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    btnGo_ = bind<engine::Button>("panel_box.btn_go");
}

void GuildFBPopupPanel::onBeforeInit() {
    useParentAsBg_ = 0;
}

void GuildFBPopupPanel::onCreate(Args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        showDarkBackGroundLayer_(true, 1);
        doEnterAni();
    }
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { close(false); });
    widgetex::onClick(*btnGo_, [this](const widgetex::ClickPayload&) { close(true); });
}

void GuildFBPopupPanel::close(bool go) {
    // A quick second tap, on either button, would otherwise post a second message to the popup
    // chain.
    if (closed_) return;
    closed_ = true;
    closeViewSoon(*this);
    // Declining passes the turn to the next popup; accepting closes the chain and hands it a
    // function to run.
    if (!go) {
        message::postMessage("msgOnNextPopUp");
        return;
    }
    // The function captures nothing of the popup, which is already closing, and hangs its delayed
    // calls on the UI root instead.
    message::postMessage("msgOnClosePopUp", Value::function([](Args) -> Value {
                             // The chain has closed: the guild on the next frame, the event once it
                             // opened.
                             ViewBase* root = gGameUI ? gGameUI->getUIRoot() : nullptr;
                             if (!root) return Value();
                             engine::performWithDelay(
                                 *root,
                                 [weak = root->weakSelf()] {
                                     uieasy::functionEnterMainView(
                                         Value(kGuildFeature),
                                         [weak](bool opened) {
                                             ViewBase* r = weak.get();
                                             // If the guild feature didn't open, or the root is
                                             // gone by now, the event screen isn't opened either.
                                             if (!opened || !r) return;
                                             engine::performWithDelay(
                                                 *r, [] { uieasy::goInfoGuildFBView(); },
                                                 kEnterDelay);
                                         },
                                         {}, "btn_go");
                                 },
                                 0);
                             return Value();
                         }));
}
