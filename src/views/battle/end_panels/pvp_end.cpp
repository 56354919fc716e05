/*
 * Shows the result of an arena battle: one list of units per side with damage, hurt and healing
 * bars, and below them a panel that depends on the dungeon type. The pvpend functions turn the raw
 * tables into totals, ranks and texts without touching nodes. onCreate reads the arguments, picks
 * the layout with rowOf, sums the records and fills both sides and the bottom, while rows, title
 * and back button follow on timers. close ends it once, either by removing the panel alone or by
 * leaving for the city and posting "onDungeonEnd".
 */
#include "views/battle/end_panels/pvp_end.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/game_ui.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "battle/battle_config.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/modules.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/preload_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/nodetool.h"
#include "views/battle/end_panels/end_flow.h"
#include "views/battle/end_panels/panel_leave.h"
#include "views/battle/end_panels/panel_nodes.h"
#include "views/battle/module/battle_module.h"

namespace pvpend {

namespace {

// Record ids 1 to 99 count for the own side and ids from 1001 up for the enemy; those between
// belong to neither.
constexpr int64_t kOwnBelow = 100;
constexpr int64_t kEnemyFrom = 1001;

// The sum stays empty until a first number arrives, so an amount never recorded differs from a
// recorded 0.
void add(std::optional<double>& sum, const Value& v) {
    if (!v.isNumber()) return;
    sum = sum.value_or(0) + v.toNumber(0);
}

void widen(double& largest, const std::optional<double>& v) {
    if (v) largest = std::max(largest, *v);
}

}  // namespace

// Tries the number as key, then its text, so entry 2 is found under 2 or "2"; nil when neither
// exists or the table is no table.
Value entryAt(const Value& table, int64_t n) {
    if (!table.isTable()) return Value();
    const Value v = table.get(Value(n));
    return v.isNil() ? table.get(Value(std::to_string(n))) : v;
}

// Anything that is not a number counts as 0, which lets callers read optional fields without
// checking them.
double amountOf(const Value& v) {
    return v.isNumber() ? v.toNumber(0) : 0;
}

// Own units are summed over all rounds, enemies over the last one only. With unit 3 dealing 100
// and then 50 damage in two rounds, its total is 150; enemy 1001 with 80 and then 30 gets 30.
Statistics statisticsOf(const Value& records) {
    Statistics s;
    if (!records.isTable()) return s;
    auto round = [&records](int64_t r) { return entryAt(records, r); };
    // Rounds must follow each other from 1: entries 1, 2 and 4 count as two rounds. Each counted
    // round is a table, so the tablePtr below is not null.
    while (round(s.rounds + 1).isTable())
        ++s.rounds;
    for (int64_t r = 1; r <= s.rounds; ++r) {
        round(r).tablePtr()->forEach([&](const Value& key, const Value& entry) {
            const std::optional<double> id = numberOrNumericText(key);
            if (!id || !entry.isTable()) return;
            Amounts* a = nullptr;
            if (*id >= 1 && *id < kOwnBelow) {
                a = &s.own[static_cast<int64_t>(*id)];
            } else if (*id >= kEnemyFrom && r == s.rounds) {
                a = &s.enemy[static_cast<int64_t>(*id)];
            }
            // Still null for ids outside both ranges and for enemies of an earlier round.
            if (!a) return;
            add(a->damage, entry.get("damage"));
            add(a->heal, entry.get("heal"));
            add(a->hurt, entry.get("hurt"));
        });
    }
    // Taken after all rounds are added, because the bars compare totals. Both sides share each
    // maximum, so equal bars mean equal amounts across the two lists.
    for (const auto* side : {&s.own, &s.enemy})
        for (const auto& [id, a] : *side) {
            widen(s.maxDamage, a.damage);
            widen(s.maxHeal, a.heal);
            widen(s.maxHurt, a.hurt);
        }
    return s;
}

// Whole percent, rounded down: 50 of 150 gives 33. The negated test also turns away a NaN maximum,
// and a non-finite amount must not reach the integer cast.
int64_t shareOf(double amount, double largest) {
    if (!(largest > 0) || !std::isfinite(amount)) return 0;
    return static_cast<int64_t>(std::floor(amount * 100 / largest));
}

// The second value is the number of the panel_down node, 0 for none, and the third that of the
// panel_bg node. A new bottom number also needs a case in fillBottom.
Row rowOf(int64_t dungeonType) {
    switch (dungeonType) {
        case 4:
            return {false, 0, 2, false};
        case 101:
            return {true, 1, 1, true};
        case 102:
            return {true, 2, 1, true};
        case 103:
            return {true, 4, 1, true};
        case 104:
            return {true, 5, 1, true};
        case 105:
            return {true, 7, 1, true};
        default:
            return {};
    }
}

// A smaller rank is better, so the rise is old minus new, never below 0: from 50 to 42 gives 8,
// from 42 to 50 gives 0. A reply with content wins over the replay's information; with neither,
// the default change is returned.
RankChange rankChangeOf(const Value& preData, const Value& replyData, const Value& replayInfo) {
    const Table* reply = replyData.tablePtr();
    // onCreate puts an empty table where the reply has no data, so emptiness, not only absence,
    // has to lead on to the replay.
    if (reply && !reply->empty()) {
        const int64_t oldRank = static_cast<int64_t>(amountOf(preData.get("rank")));
        const Value n = replyData.get("newRank");
        // A reply that names no new rank means the rank stayed, which makes the rise 0.
        const int64_t newRank = n.isNumber() ? static_cast<int64_t>(n.toNumber(0)) : oldRank;
        return {std::max<int64_t>(0, oldRank - newRank), newRank};
    }
    if (replayInfo.isTable() && replayInfo.get("newRank").isNumber()) {
        const auto newRank = static_cast<int64_t>(amountOf(replayInfo.get("newRank")));
        const auto oldRank = static_cast<int64_t>(amountOf(replayInfo.get("oldRank")));
        return {std::max<int64_t>(0, oldRank - newRank), newRank};
    }
    return {};
}

// A row without a levelName string gives no name at all, while the super name in front of it and
// the quality are optional, the latter falling back to 0.
std::optional<LevelName> levelNameOf(const Value& guanpinRow) {
    if (!guanpinRow.isTable()) return std::nullopt;
    const Value name = guanpinRow.get("levelName");
    if (!name.isString()) return std::nullopt;
    LevelName level;
    if (const Value super = guanpinRow.get("levelSuperName"); super.isString())
        level.text = langtool::getStr(super);
    level.text += langtool::getStr(name);
    level.quality = static_cast<int64_t>(amountOf(guanpinRow.get("quality")));
    return level;
}

// Negative and non-finite times become 00:00, and fractions are dropped: 125.9 is shown as 02:05.
std::string battleTime(double seconds) {
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0;
    const timetool::Duration d = timetool::formatSeconds(whole);
    return formatText("%02d:%02d", static_cast<int>(d.min), static_cast<int>(d.sec));
}

}  // namespace pvpend

namespace {

const mvc::ViewRegistration<PVPEndPanel> kRegistration{PVPEndPanel::kViewName};

constexpr std::string_view kWinTitle = "text_yq/jiesuan_sheng.astc";
constexpr std::string_view kFailTitle = "text_yq/jiesuan_bai.astc";
// fillRewards leaves these two ids out of the icon row.
constexpr int64_t kSilver = 10001;
constexpr int64_t kPlayerExp = 10004;
constexpr double kHeadScale = 0.7;
constexpr double kRewardGap = 64;
constexpr int kBottomPanels = 7;

namespace act = engine::actions;

// A model that has been cleaned is treated like none, so callers have a single null check to make.
GameModel* model() {
    return gGameModel && !gGameModel->isCleaned() ? gGameModel : nullptr;
}

engine::Node* nodeAt(engine::Node* parent, std::string_view path) {
    return parent ? parent->getChildByPath(path) : nullptr;
}

std::string wholeText(double v) {
    return numberToText(std::floor(v));
}

using endpanel::inOneLine;
using endpanel::setShown;
using endpanel::setText;
using endpanel::showChange;

}  // namespace

void PVPEndPanel::bindNodes() {
    panelMiddle_ = bind<engine::Node>("panel_middle");
    btnBack_ = bind<engine::Node>("btn_back");
    title_ = bind<engine::Node>("panel_title1.img_title");
    // Nodes without a member are looked up again by name when they are needed.
    for (std::string_view name : {"li_left", "li_right", "one_item_left", "one_item_right",
                                  "panel_title1", "panel_bg1", "panel_bg2"})
        bind<engine::Node>(name);
    // Panels 3 and 6 are not bound, and rowOf never selects them.
    for (int i = 1; i <= kBottomPanels; ++i)
        if (i != 3 && i != 6) bind<engine::Node>("panel_down" + std::to_string(i));
}

void PVPEndPanel::onCreate(Args args) {
    // Whatever speed the battle ran at, the panel's animations and delays play at normal speed.
    engine::Director::instance().setTimeScale(1);
    resultData_ = battleview::argAt(args, 0);
    // Empty tables stand in for missing ones, so the fill methods can call get on these members
    // directly. resultData_ stays as it came and is checked at each use.
    battleData_ = battleview::argAt(args, 1).isTable() ? battleview::argAt(args, 1) : makeTable();
    preData_ = battleview::argAt(args, 2).isTable() ? battleview::argAt(args, 2) : makeTable();
    const Value reply = battleview::argAt(args, 3);
    replyData_ =
        reply.isTable() && reply.get("data").isTable() ? reply.get("data") : Value(makeTable());
    // Set when the panel is opened over another result panel; close then goes no further than
    // removing this one.
    closeNo2City_ = battleview::argAt(args, 4).truthy();
    // All bottom panels are hidden first, so that only the one chosen by the row shows later.
    for (int i = 1; i <= kBottomPanels; ++i)
        if (engine::Node* n = getResourceNode("panel_down" + std::to_string(i)))
            n->setVisible(false);
    win_ = resultData_.isTable() && resultData_.get("result") == Value("win");
    // A scene without a numeric dungeonType counts as type 1, which rowOf answers with its default
    // row.
    const Value type = battle::config::instanceRow(battleData_.get("sceneID")).get("dungeonType");
    dungeonType_ = type.isNumber() ? type.toInt(1) : 1;
    row_ = pvpend::rowOf(dungeonType_);

    if (auto* back = dynamic_cast<engine::Widget*>(btnBack_))
        widgetex::onClick(*back, [this](const widgetex::ClickPayload&) { close(); });
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    if (!row_.title) doEnterAni();

    for (std::string_view caption : {"left.panel_text", "right.panel_text"})
        if (engine::Node* n = nodeAt(panelMiddle_, caption)) {
            // Must be transparent before the action starts, or the caption would be visible at
            // once and have nothing to fade in.
            n->setOpacity(0);
            n->runAction(act::fadeIn(1));
        }
    const Value records = resultData_.isTable() ? resultData_.get("records") : Value();
    // The rows are built by timers that read stats_, so the totals have to be complete before the
    // sides are filled.
    stats_ = pvpend::statisticsOf(records);
    fillSide(1);
    fillSide(2);

    engine::Node* titlePart = getResourceNode("panel_title1");
    if (titlePart) titlePart->setVisible(row_.title);
    if (auto* img = dynamic_cast<engine::ImageView*>(title_)) {
        img->loadTexture(win_ ? kWinTitle : kFailTitle);
        // Scale 0 hides the title until the delayed pop below. Rows without a title never run that
        // pop, but their whole title part is invisible.
        img->setScale(0);
    }
    if (panelMiddle_) {
        panelMiddle_->setVisible(true);
        // These types place the middle part at kArenaLift above half the root's height; the others
        // keep the layout's position.
        if (row_.closeByBack)
            if (engine::Node* root = getResourceNode())
                panelMiddle_->setPositionY(root->getContentSize().height / 2 + kArenaLift);
    }
    engine::Node* bottom =
        row_.bottom ? getResourceNode("panel_down" + std::to_string(row_.bottom)) : nullptr;
    if (bottom) {
        bottom->setVisible(true);
        fillBottom();
    }
    for (int i = 1; i <= 2; ++i)
        if (engine::Node* bg = getResourceNode("panel_bg" + std::to_string(i)))
            bg->setVisible(i == row_.background);
    if (btnBack_) btnBack_->setVisible(false);
    // With a back button, taps beside the controls are swallowed without effect; without one, such
    // a tap closes the panel.
    if (row_.closeByBack) {
        addSwallowTouchLayer(SwallowTap::ignore());
    } else {
        addSwallowTouchLayer(SwallowTap([this] { close(); }));
    }

    if (!row_.title) return;
    performWithDelay(
        *this,
        [this, bottom] {
            // Grows from 0 past full size to 1.1 in 0.1 s, then settles at 1 in 0.06 s.
            if (title_)
                title_->runAction(act::sequence({act::scaleTo(0.1, 1.1), act::scaleTo(0.06, 1)}));
            if (bottom) animateBottom(bottom);
        },
        0.05);
    // Since taps beside the controls do nothing for these types, the panel can't be closed by hand
    // until this timer shows the button.
    if (row_.closeByBack)
        performWithDelay(
            *this,
            [this] {
                if (btnBack_) btnBack_->setVisible(true);
            },
            kBackShows);
}

// Side 1 lists the own units of wave 1, side 2 the enemies of the last wave the scene configures.
// Only the choice and the order happen here; each row is built later by addRow.
void PVPEndPanel::fillSide(int side) {
    auto* list = dynamic_cast<engine::ListView*>(
        getResourceNode(side == 1 ? "panel_middle.li_left" : "panel_middle.li_right"));
    if (!list) return;
    list->removeAllItems();
    list->setScrollBarEnabled(false);
    int64_t wave = 1;
    if (side == 2) {
        const Value row = battle::config::instanceRow(battleData_.get("sceneID"));
        // The highest wave is tested first: a scene with both round2Monsters and round3Monsters
        // has to give 3.
        if (row.get("round3Monsters").truthy()) {
            wave = 3;
        } else if (row.get("round2Monsters").truthy()) {
            wave = 2;
        }
    }
    const Value units =
        pvpend::entryAt(battleData_.getPath({side == 1 ? "roleData" : "roleData2", "cards"}), wave);
    // The map sorts by unit id, so the rows don't depend on the table's walk order. If 5 and "5"
    // both occur, the first one met stays.
    std::map<int64_t, Value> ordered;
    if (const Table* t = units.tablePtr())
        t->forEach([&](const Value& key, const Value& unit) {
            const std::optional<double> id = numberOrNumericText(key);
            if (id && unit.isTable()) ordered.emplace(static_cast<int64_t>(*id), unit);
        });
    // addRow appends at the end of the list, so the growing delay is also what keeps the rows in
    // id order.
    double at = 0;
    for (const auto& [id, unit] : ordered) {
        // Plain copies for the timer: the map is gone by the time it fires.
        const int64_t unitId = id;
        const Value u = unit;
        // The first row on the next frame, each next a tenth of a second later.
        performWithDelay(
            *this, [this, side, unitId, u] { addRow(side, unitId, u); }, at);
        at += kRowGap;
    }
}

// Runs from a timer, so it finds the list and the template by name again and gives up quietly if
// either is missing.
void PVPEndPanel::addRow(int side, int64_t unitId, const Value& unit) {
    auto* list = dynamic_cast<engine::ListView*>(
        getResourceNode(side == 1 ? "panel_middle.li_left" : "panel_middle.li_right"));
    auto* rowTemplate = dynamic_cast<engine::Widget*>(
        getResourceNode(side == 1 ? "one_item_left" : "one_item_right"));
    if (!list || !rowTemplate) return;
    // The reference owns the clone until the list takes it, so an early return frees it.
    const Ref<engine::Node> copy = rowTemplate->clone();
    auto* row = dynamic_cast<engine::Widget*>(copy.get());
    if (!row) return;
    row->setName("item_" + std::to_string(unitId));
    row->setVisible(true);
    if (engine::Node* holder = row->getChildByName("node_head")) {
        const Value record = makeMap({{"cardId", unit.get("cardId")},
                                      {"quality", unit.get("quality")},
                                      {"starStep", unit.get("starStep")},
                                      {"star", unit.get("star")},
                                      {"level", unit.get("level")}});
        if (Ref<engine::Widget> head = uieasy::createOtherHeroHead(unit.get("cardId"), record)) {
            head->setScale(kHeadScale);
            holder->addChild(head);
        }
    }
    const auto& side_ = side == 1 ? stats_.own : stats_.enemy;
    // Looked up with find, so a unit without records adds no entry to stats_; its empty amounts
    // appear as 0 and 0%.
    const auto found = side_.find(unitId);
    const pvpend::Amounts a = found != side_.end() ? found->second : pvpend::Amounts{};
    // Each kind is measured against its own maximum, so a full damage bar and a full healing bar
    // can stand for different numbers.
    fillStat(row->getChildByName("node_1"), "bar_output", "lab_output", a.damage, stats_.maxDamage);
    fillStat(row->getChildByName("node_2"), "bar_hurt", "lab_hurt", a.hurt, stats_.maxHurt);
    fillStat(row->getChildByName("node_3"), "bar_cure", "lab_cure", a.heal, stats_.maxHeal);
    list->pushBackCustomItem(Ref<engine::Widget>(row));
}

// The label shows the amount itself, the ratio and the bar its share of the largest. The bar runs
// from 0 to that share over kBarSeconds.
void PVPEndPanel::fillStat(engine::Node* holder, std::string_view bar, std::string_view amount,
                           const std::optional<double>& value, double largest) {
    if (!holder) return;
    const double v = value.value_or(0);
    const int64_t share = pvpend::shareOf(v, largest);
    setText(holder, amount, numberToText(v));
    setText(holder, "lab_ratio", std::to_string(share) + "%");
    uieasy::barProgressAni(holder->getChildByName(std::string(bar)), 0, static_cast<double>(share),
                           kBarSeconds);
}

// The numbers are those rowOf hands out; onCreate calls this only when the panel's node exists.
void PVPEndPanel::fillBottom() {
    engine::Node* panel = getResourceNode("panel_down" + std::to_string(row_.bottom));
    switch (row_.bottom) {
        case 1:
            return fillRankedArena(panel);
        case 2:
            return fillWeatherArena(panel);
        case 4:
            return fillPeakArena(panel);
        case 5:
            return fillPromotion(panel);
        case 7:
            return fillChallenge(panel);
        default:
            return;
    }
}

// Texts and rewards are separate groups, each made transparent here and faded in by animateBottom
// at its own time.
void PVPEndPanel::fillRankedArena(engine::Node* panel) {
    engine::Node* text = nodeAt(panel, "node_jiesuan_text");
    const pvpend::RankChange rank =
        pvpend::rankChangeOf(preData_, replyData_, battleData_.get("replayInfo"));
    // The sum uses the cp of the player's cards as the model holds them now, not a value from the
    // battle. Units without a card add nothing, and without a model the sum stays 0.
    double cp = 0;
    const Value wave = pvpend::entryAt(battleData_.getPath({"roleData", "cards"}), 1);
    if (const Table* units = wave.tablePtr(); units && model())
        units->forEach([&](const Value&, const Value& unit) {
            if (!unit.isTable()) return;
            if (Ref<Card> card = model()->cards().getCard(unit.get("cardId")))
                cp += pvpend::amountOf(card->getKVAttr("cp"));
        });
    setText(text, "lab_up_rank", std::to_string(rank.rise));
    setText(text, "lab_cur_rank", std::to_string(rank.newRank));
    setText(text, "lab_allcp", wholeText(cp));
    // startTime has to be a reading of the same monotonic clock for the difference to be the
    // battle's length.
    setText(text, "lab_play_time",
            pvpend::battleTime(clocks::monotonicSeconds() -
                               pvpend::amountOf(preData_.get("startTime"))));
    // Lined up after the texts are set, because a label's width changes with its text.
    inOneLine(text, {"sm_end_rank_up", "lab_up_rank"}, 10);
    inOneLine(text, {"sm_team_cp", "lab_allcp"}, 10);
    inOneLine(text, {"sm_end_cur_rank", "lab_cur_rank"}, 10);
    inOneLine(text, {"sm_end_battle_time", "lab_play_time"}, 10);
    if (text) text->setOpacity(0);
    engine::Node* reward = nodeAt(panel, "node_reward");
    if (reward) reward->setOpacity(0);
    fillRewards(reward, replyData_.get("reward"), 0.63);
}

// The two scores arrive in different states: the own one is shown as the reply gives it, the
// enemy's is the one before the battle. With scoreB 1200 and bGetScore -15 the label shows 1185.
void PVPEndPanel::fillWeatherArena(engine::Node* panel) {
    engine::Node* text = nodeAt(panel, "node_jiesuan_text");
    const Value my = replyData_.get("my");
    const double myScore = pvpend::amountOf(my.isTable() ? my.get("score") : Value());
    const double myRank = pvpend::amountOf(my.isTable() ? my.get("rank") : Value());
    const double enemyBefore = pvpend::amountOf(replyData_.get("scoreB"));
    const double myChange = pvpend::amountOf(replyData_.get("aGetScore"));
    const double enemyChange = pvpend::amountOf(replyData_.get("bGetScore"));
    setText(text, "lab_my_score", wholeText(myScore));
    showChange(text, "img_my_score_add", "lab_my_score_add", myChange);
    setText(text, "lab_enemy_score", wholeText(enemyBefore + enemyChange));
    showChange(text, "img_enemy_score_add", "lab_enemy_score_add", enemyChange);
    setText(text, "lab_cur_rank", wholeText(myRank));
    setText(text, "lab_play_time",
            pvpend::battleTime(clocks::monotonicSeconds() -
                               pvpend::amountOf(preData_.get("startTime"))));
    inOneLine(text, {"sm_my_socre", "lab_my_score", "img_my_score_add", "lab_my_score_add"}, 5);
    inOneLine(text,
              {"sm_enemy_score", "lab_enemy_score", "img_enemy_score_add", "lab_enemy_score_add"},
              5);
    inOneLine(text, {"sm_end_cur_rank", "lab_cur_rank"}, 10);
    inOneLine(text, {"sm_end_battle_time", "lab_play_time"}, 10);
    fillRewards(nodeAt(panel, "node_reward"), replyData_.get("winReward"), 0.8);
}

void PVPEndPanel::fillPeakArena(engine::Node* panel) {
    const battleview::SeriesScore s = battleview::seriesAfter(preData_, win_);
    setText(panel, "lab_result", langtool::formatStr("dfyw_battle_teams_result", s.own, s.enemy));
}

void PVPEndPanel::fillPromotion(engine::Node* panel) {
    if (panel) {
        // Without cascading, the panel's opacity would not reach its children, and the text would
        // stand there before animateBottom fades the panel in.
        panel->setCascadeOpacity(engine::Cascade::On);
        panel->setOpacity(0);
    }
    setShown(panel, "node_win", win_);
    setShown(panel, "node_fail", !win_);
    // The rest fills node_win, which is hidden after a defeat.
    if (!win_) return;
    // The level after the promotion: the reply has been merged by now.
    const Value level =
        model() ? model()->modules().record(ModulesRecord::officialModule).get("level") : Value();
    // A missing model or level looks up row 0; if that gives no name, the label keeps the text it
    // has in the layout.
    const std::optional<pvpend::LevelName> name =
        pvpend::levelNameOf(tsv::commonRow("guanpin", Value(pvpend::amountOf(level))));
    auto* label = dynamic_cast<engine::Text*>(nodeAt(panel, "node_win.lab_guanzhi_up"));
    if (label && name) {
        label->setString(name->text);
        // Fill and outline colours are looked up separately, and a quality absent from a table
        // leaves that part of the label's style alone.
        if (const auto fill = ui::GP_QUALITY_COLOR_1.find(name->quality))
            label->setTextColor({fill->r, fill->g, fill->b, fill->a});
        if (const auto outline = ui::GP_QUALITY_COLOR_2.find(name->quality))
            label->enableOutline({outline->r, outline->g, outline->b, outline->a}, 2);
        inOneLine(panel, {"node_win.sm_military_up_to_level", "node_win.lab_guanzhi_up"}, 4);
    }
    setText(panel, "node_win.lab_cost_renown",
            langtool::formatStr("ui_military_up_succeed_cost_renown",
                                wholeText(pvpend::amountOf(replyData_.get("renown")))));
}

void PVPEndPanel::fillChallenge(engine::Node* panel) {
    if (panel) {
        panel->setCascadeOpacity(engine::Cascade::On);
        panel->setOpacity(0);
    }
    setShown(panel, "node_end.lab_renown", win_);
    setShown(panel, "node_end.sm_end_challenge_fail", !win_);
    if (!win_) return;
    // A replay may carry no renown in the reply, so the replay's getRenown is used next; with
    // neither, the text shows 0.
    Value renown = replyData_.get("renown");
    if (!renown.isNumber()) renown = battleData_.getPath({"replayInfo", "getRenown"});
    setText(
        panel, "node_end.lab_renown",
        langtool::formatStr("ui_military_end_challenge_suc", wholeText(pvpend::amountOf(renown))));
}

// Visible only after a win with a reward table that isn't empty; otherwise the whole node is
// hidden, caption included.
void PVPEndPanel::fillRewards(engine::Node* reward, const Value& rewards, double scale) {
    if (!reward) return;
    const bool shown = win_ && rewards.isTable() && !rewards.tablePtr()->empty();
    reward->setVisible(shown);
    engine::Node* holder = nodeAt(reward, "panel_reward");
    if (!shown || !holder) return;
    int n = 0;
    for (const auto& [id, count] : uieasy::rewardItems(rewards)) {
        const std::optional<double> itemId = numberOrNumericText(id);
        // Skipped before n advances, so these entries leave no hole: three other items stand at x
        // 0, 64 and 128.
        if (itemId && (*itemId == kSilver || *itemId == kPlayerExp)) continue;
        const double x = kRewardGap * n++;
        uieasy::ItemIconParams params;
        Ref<engine::Node> icon = uieasy::createItem(id, count, Value(0), params);
        if (!icon) continue;
        icon->setName("item_" + id.describe());
        icon->setScale(scale);
        icon->setPosition(x, 0);
        holder->addChild(icon);
        // The handler keeps copies of id and count, since the loop's own end with each pass; w is
        // the icon the handler itself belongs to.
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get()))
            widgetex::onClick(*w, [id = id, count = count, w](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                     makeMap({{"itemId", id}, {"count", count}}), w);
            });
    }
}

// In panel 1 the text fades in from 0.5 s to 1.03 s and the reward from 0.75 s to 1.1 s. The other
// panels get one action as a whole.
void PVPEndPanel::animateBottom(engine::Node* panel) {
    if (row_.bottom == 1) {
        if (engine::Node* text = nodeAt(panel, "node_jiesuan_text")) {
            text->setVisible(true);
            text->runAction(act::sequence({act::delay(0.5), act::fadeIn(0.53)}));
        }
        if (engine::Node* reward = nodeAt(panel, "node_reward"))
            reward->runAction(act::sequence({act::delay(0.75), act::fadeIn(0.35)}));
        return;
    }
    // fadeTo starts from the current opacity, so the promotion and challenge panels, set to 0 when
    // filled, fade in here.
    panel->runAction(act::sequence({act::delay(0.5), act::fadeTo(0.53, 255)}));
}

void PVPEndPanel::close() {
    // The back button and the tap layer can both call this; the flag makes a second call do
    // nothing, so the way back starts once.
    if (closed_) return;
    closed_ = true;
    // A test battle or a panel opened over another one posts no event and doesn't leave for the
    // city.
    if (battleData_.get("isTest").truthy() || closeNo2City_) {
        // removeFromParent may drop the last other reference while this method is still running on
        // the panel.
        Ref<engine::Node> keep(this);
        removeFromParent();
        return;
    }
    // leavePanel removes the panel before the callback runs, so the event's values are copied here
    // rather than read through this.
    const Value scene = battleData_.get("sceneID");
    const Value gate = battleData_.get("gateID");
    const bool win = win_;
    endpanel::leavePanel(*this, [scene, gate, win] {
        message::postMessage("onDungeonEnd", scene, Value(win), gate);
    });
}
