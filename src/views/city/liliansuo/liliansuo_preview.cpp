/*
 * Runs a popup in which the player picks one of four difficulties of a trial and then fights or
 * sweeps it. onCreate turns the function id into a battle type and a times counter, then selects
 * the highest difficulty the player's level allows; each later choice also goes through select,
 * which redraws the popup. battleType_, mEventId_ and index_ together name the shown stage, and
 * the taps look it up from them again. redraw also stores stars_, which decides whether a sweep
 * may start.
 */
#include "views/city/liliansuo/liliansuo_preview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/liliansuo/liliansuo_common.h"
#include "views/common/sweep_panel.h"

namespace liliansuo {

std::optional<PreviewTrial> previewTrial(const Value& functionId) {
    if (!functionId.isNumber()) return std::nullopt;
    int64_t type = 0;
    switch (functionId.toInt()) {
        case 22:
            type = 6;
            break;
        case 25:
            type = 5;
            break;
        case 26:
            type = 7;
            break;
        default:
            return std::nullopt;
    }
    // A battle type without a counter still yields a trial, with times id 0.
    return PreviewTrial{type, sweep::trialCounter(type).value_or(0)};
}

int64_t bestStars(const Value& dungeonProgress, int64_t battleType, int64_t difficulty) {
    // Only numeric entries count: stages holding 1, a text and 3 give 3. A missing level of the
    // record leaves no table and so gives 0.
    const Value stages = dungeonProgress.get(battleType).get(difficulty);
    int64_t best = 0;
    if (const ::Table* t = stages.tablePtr())
        for (const Value& key : t->keys())
            if (const Value stars = stages.get(key); stars.isNumber())
                best = std::max(best, stars.toInt());
    return best;
}

}  // namespace liliansuo

namespace {

const mvc::ViewRegistration<MarshChoosePanel> kRegistration{"city.liliansuo.liliansuo_preview"};

constexpr std::string_view kLogTag = "liliansuo";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kSweep = "common.sweep";
constexpr int64_t kStamina = 10003;
constexpr size_t kMaxHeads = 5;
constexpr double kIconScale = 0.85;
constexpr double kHeadOverlap = 9;
constexpr double kItemStep = 120;

// The standard grey look on a button and on its pressed picture, or the plain look back.
void greyButton(engine::Button& button, bool grey) {
    const std::string_view look = grey ? "gray" : "normal";
    gCache.setShader(button, look);
    if (engine::Sprite* pressed = button.getRendererClicked())
        gCache.setShader(*pressed, look, engine::ShaderScope::NodeOnly);
}

}  // namespace

// Node names count from 1 and the arrays from 0, so difficulty n sits at btnHard_[n - 1]
// throughout the class.
void MarshChoosePanel::bindNodes() {
    for (int64_t n = 1; n <= kDifficulties; ++n)
        btnHard_[n - 1] = bind<engine::Button>(formatText("panel_box.btn_hard_%d", n));
    labHard_ = bind<engine::Text>("panel_box.lab_hard");
    nodeHeroList_ = bind("panel_box.node_hero_list");
    nodeRewardList_ = bind("panel_box.node_reward_list");
    labDesc_ = bind<engine::Text>("panel_box.lab_desc");
    smTitle_ = bind<engine::Text>("panel_box.sm_title");
    labCost_ = bind<engine::Text>("panel_box.lab_cost");
    labLastNum_ = bind<engine::Text>("panel_box.lab_last_num");
    for (int k = 1; k <= 3; ++k)
        imgStar_[k - 1] = bind<engine::ImageView>(formatText("panel_box.img_star_%d", k));
    btnFight_ = bind<engine::Button>("panel_box.btn_fight");
    btnFightQuick_ = bind<engine::Button>("panel_box.btn_fight_quick");
}

void MarshChoosePanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void MarshChoosePanel::onCreate(Args args) {
    mId_ = args.empty() ? Value() : args[0];
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    const std::optional<liliansuo::PreviewTrial> trial = liliansuo::previewTrial(mId_);
    if (!trial) {
        logf(LogLevel::Warn, kLogTag, "no difficulty trial for function {}", mId_.describe());
        // Returning here leaves the buttons without handlers and mEventId_ at 0 until the view
        // closes.
        liliansuo::closeNextFrame(*this);
        return;
    }
    battleType_ = trial->battleType;
    timesId_ = trial->timesId;
    // 0 stands for no selection, so the first select finds no earlier button to enable again.
    mEventId_ = 0;
    for (int64_t n = 1; n <= kDifficulties; ++n) {
        btnHard_[n - 1]->setEnabled(true);
        widgetex::onClick(*btnHard_[n - 1],
                          [this, n](const widgetex::ClickPayload&) { tapDifficulty(n); });
    }
    widgetex::onClick(*btnFight_, [this](const widgetex::ClickPayload&) { tapFight(); });
    widgetex::onClick(*btnFightQuick_, [this](const widgetex::ClickPayload&) { tapSweep(); });

    // Opening: the highest difficulty whose level is met; difficulty 1, greyed, when none is.
    index_ = battleType_ == kRaceType ? drawStage() : 1;
    const int64_t level = uieasy::playerLevel();
    int64_t highest = 0;
    // The loop runs through all four because each button needs its look; the last one met becomes
    // the choice. With player level 40 and needs of 20, 35, 50 and 65, the first two stay plain,
    // the others turn grey and difficulty 2 opens.
    for (int64_t n = 1; n <= kDifficulties; ++n) {
        const bool met = level >= levelOf(n, index_);
        // Grey is only a look. The button stays enabled, so a tap on a locked difficulty still
        // reaches tapDifficulty and gets the level tip.
        greyButton(*btnHard_[n - 1], !met);
        if (met) highest = n;
    }
    // The fallback keeps n in the range that select needs for its array index.
    select(highest > 0 ? highest : 1);
    // Closing the sweep panel updates only the times left; stars, rewards and enemies stay as last
    // drawn.
    regMsg("sweep_panel_close", [this](std::string_view, Args) { refreshTimes(); });
    doEnterAni();
}

int64_t MarshChoosePanel::drawStage() const {
    const double r = generalRandom().nextDouble();
    // For r below 1 the result runs from 1 to kRaceStages: 0.5 gives floor(2.5) + 1 = 3.
    return static_cast<int64_t>(std::floor(r * static_cast<double>(kRaceStages))) + 1;
}

int64_t MarshChoosePanel::levelOf(int64_t difficulty, int64_t stage) const {
    const uieasy::StageInfo info =
        uieasy::getBattleInfoByChapterIdx(Value(battleType_), Value(difficulty), Value(stage));
    // A row without a level counts as level 0, which leaves the stage unlocked.
    return info.row.getInt("level", 0);
}

Value MarshChoosePanel::instanceId() const {
    return uieasy::getBattleInfoByChapterIdx(Value(battleType_), Value(mEventId_), Value(index_))
        .id;
}

void MarshChoosePanel::tapDifficulty(int64_t n) {
    if (n < 1 || n > kDifficulties) return;
    // The stage is drawn before the level check because the needed level is that stage's own. It
    // goes into index_ only once the check passes, so a refused tap leaves the shown stage and the
    // later fight unchanged.
    const int64_t stage = battleType_ == kRaceType ? drawStage() : 1;
    const int64_t need = levelOf(n, stage);
    if (uieasy::playerLevel() < need) {
        uieasy::showTip(langtool::formatStr("ui_needLv", need));
        return;
    }
    index_ = stage;
    select(n);
}

void MarshChoosePanel::select(int64_t n) {
    // The old button is enabled before the new one is disabled, so selecting the same difficulty
    // again still ends with its button disabled. While disabled it takes no tap, which in the race
    // also prevents drawing another stage by tapping it. n must already be within 1 to
    // kDifficulties.
    if (mEventId_ >= 1 && mEventId_ <= kDifficulties) btnHard_[mEventId_ - 1]->setEnabled(true);
    btnHard_[n - 1]->setEnabled(false);
    mEventId_ = n;
    redraw();
}

void MarshChoosePanel::redraw() {
    const uieasy::StageInfo stage =
        uieasy::getBattleInfoByChapterIdx(Value(battleType_), Value(mEventId_), Value(index_));
    labHard_->setString(langtool::getStr("ui_event_level_" + std::to_string(mEventId_)));
    drawEnemies(stage.row);
    drawRewards(stage.row);
    const Value info = tsv::dataRow("instance_info", stage.id);
    const Value desc = info.get("guanqia_desc");
    // A description that is not text is replaced by the text key "default".
    labDesc_->setString(langtool::getStr(desc.isString() ? desc : Value("default")));
    smTitle_->setString(langtool::getStr(info.get("guanqia_name")));
    labCost_->setString(formatText("%s", stage.row.getInt("cost", 0)));
    refreshTimes();
    // This is the best of the whole difficulty, not of the shown stage: in the race, 3 stars won
    // on one stage also count while another is displayed.
    stars_ = liliansuo::bestStars(uieasy::hostModule(recordNumber(ModulesRecord::dungeonModule)),
                                  battleType_, mEventId_);
    for (int k = 1; k <= 3; ++k)
        imgStar_[k - 1]->loadTexture(k <= stars_ ? "fuben_yq/fb_gq_xing.astc"
                                                 : "fuben_yq/fb_gq_xing_di.astc");
    // One star is enough to show the button, while tapSweep asks for three and answers with a tip
    // below that.
    btnFightQuick_->setVisible(stars_ > 0);
}

void MarshChoosePanel::drawEnemies(const Value& row) {
    nodeHeroList_->removeAllChildren();
    std::vector<Value> wave;
    // Searches from the last round back, so a fight with only two rounds shows its second.
    for (const char* key : {"round3Monsters", "round2Monsters", "round1Monsters"}) {
        wave = uieasy::entryList(row.get(key));
        if (!wave.empty()) break;
    }
    if (wave.size() > kMaxHeads) wave.resize(kMaxHeads);
    double x = 0;
    for (const Value& entry : wave) {
        Value data = makeMap({{"cardId", entry.get(1)},
                              {"star", entry.get(2)},
                              {"quality", entry.get(3)},
                              {"level", entry.get(4)}});
        // The helper replaces the whole map, so the two fields below have to be set after it.
        if (calcAttrHelper) data = calcAttrHelper->formatMonsterKVData(entry);
        data.set("isShowZJ", false);
        data.set("bossType", entry.get(5));
        Ref<engine::Widget> head = liliansuo::enemyHead(entry.get(1), data, kIconScale);
        if (!head) continue;
        const double width = head->getContentSize().width * kIconScale;
        // x is the left edge of the next head. Heads 100 wide after scaling are centred at 50 and
        // 141, as each one overlaps its neighbour by 9.
        head->setPosition({x + width / 2, 0});
        nodeHeroList_->addChild(head);
        x += width - kHeadOverlap;
    }
}

void MarshChoosePanel::drawRewards(const Value& row) {
    nodeRewardList_->removeAllChildren();
    double x = 0;
    for (const Value& entry : uieasy::entryList(row.get("items"))) {
        const Value itemId = entry.get(1);
        // A skipped entry does not advance x, so the row has no gap; the icons' centres lie at 60,
        // 180, 300 and so on.
        if (!itemId.isNumber()) continue;
        uieasy::ItemIconParams params;
        params.iconScale = kIconScale;
        Ref<engine::Node> icon = uieasy::createItem(itemId, Value(), Value(0), params);
        if (!icon) continue;
        icon->setName("item_" + itemId.describe());
        icon->setPosition({x + kItemStep / 2, 0});
        // An icon that is no widget is still shown, just without a tip on tap.
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get()))
            widgetex::onClick(*w, [itemId, w](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", itemId}}),
                                     w);
            });
        nodeRewardList_->addChild(icon);
        x += kItemStep;
    }
}

double MarshChoosePanel::remainTimes() const {
    return uieasy::getLastTimeById(Value(timesId_));
}

void MarshChoosePanel::refreshTimes() {
    // The fraction is cut, not rounded: 2.7 shows as 2.
    labLastNum_->setString(formatText("%s", static_cast<int64_t>(remainTimes())));
}

bool MarshChoosePanel::levelMet() const {
    // Needed although tapDifficulty checks too, because onCreate selects difficulty 1 even when
    // its level is not met.
    const int64_t need = levelOf(mEventId_, index_);
    if (uieasy::playerLevel() >= need) return true;
    uieasy::showTip(langtool::formatStr("ui_needLv", need));
    return false;
}

void MarshChoosePanel::tapFight() {
    const Value id = instanceId();
    // The checks run in a fixed order and the first failure ends the tap, so a player below the
    // level hears nothing about stamina or times. An id that is no number or is negative ends it
    // without a tip.
    if (!id.isNumber() || id.toInt() < 0 || !levelMet()) return;
    const Value row = uieasy::instanceRow(id);
    if (!uieasy::isCurrencyEnough(Value(kStamina), Value(row.getInt("cost", 0)))) return;
    if (remainTimes() <= 0) {
        uieasy::showTip(langtool::getStr("challenge_times_used_up"));
        return;
    }
    stackFromControl("btn_fight", kSelectHeros, {id, makeMap({{"fight", true}})});
}

void MarshChoosePanel::tapSweep() {
    if (!levelMet()) return;
    // stars_ dates from the last redraw, whereas the level and the times left are read anew on
    // each tap.
    if (stars_ < 3) {
        uieasy::showTip(langtool::getStr("battle_not_three_star_pass"));
        return;
    }
    if (remainTimes() < 1) {
        uieasy::showTip(langtool::getStr("challenge_times_used_up"));
        return;
    }
    stackFromControl("btn_fight_quick", kSweep, {instanceId()});
}
