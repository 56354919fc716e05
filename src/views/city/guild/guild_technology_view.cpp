/*
 * Runs the guild technology screen, where a member picks a tree, picks one of its skills and
 * raises either. A choice goes through selectTree or selectSkill into the draw methods, which read
 * the levels afresh from uieasy on each pass. A raise is checked locally, sent to the server, and
 * on reply plays an effect and schedules a redraw that keeps the scroll position. The line panels
 * are cloned once per tree, cached in lines_ and attached again on each draw, so anything put into
 * them must be replaced and not just added.
 */
#include "views/city/guild/guild_technology_view.h"

#include <algorithm>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<GuildTechnologyView> kRegistration{GuildTechnologyView::kViewName};

constexpr std::string_view kHelpView = "common.help_view";
constexpr const char* kHelpPage = "4900";
constexpr std::string_view kUpdateEffect = "guild_keji_update";
constexpr int64_t kGuildCoinSlot = 9;
constexpr int kLockedOpacity = 100;
constexpr double kRefreshDelay = 0.3;
constexpr double kTreeUpGap = 1;
constexpr int64_t kNoOpenLevel = 999;
const engine::Color4B kReached{255, 236, 170, 255};
const engine::Color4B kUnreached{150, 150, 150, 255};
const engine::Color4B kChosen{255, 214, 90, 255};
const engine::Color4B kPlain{255, 255, 255, 255};

// Yields 0 when there is no guild info getter or `ctbt` is not a number, so the cost checks below
// then refuse any positive price.
double contribution() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value ctbt = h.guildInfo ? h.guildInfo().get("ctbt") : Value();
    return ctbt.isNumber() ? ctbt.toNumber() : 0;
}

// The maximum is read from the level-0 row and never falls below 0, which keeps the clamps from 0
// to this value valid even for missing rows.
int64_t maxLevelOf(const Value& rows) {
    return std::max<int64_t>(0, rows.get(0).getInt("maxLevel"));
}

// Null when the node found is of another type, so callers test the result before using it.
template <class T>
T* child(engine::Node& node, std::string_view path) {
    return dynamic_cast<T*>(nodetool::get(node, path));
}

}  // namespace

void GuildTechnologyView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_top.btn_end");
    btnHelp_ = bind<engine::Button>("panel_top.btn_help");
    for (int64_t t = 0; t < kTreeCount; ++t) {
        // Button names count from 1 while the arrays count from 0; tree numbers elsewhere in this
        // class also count from 1.
        const std::string button = formatText("panel_left.btn_tree_%s", t + 1);
        treeButtons_[t] = bind<engine::Button>(button);
        treeLabels_[t] = bind<engine::Text>(button + ".lab_name");
    }
    imgTreeIcon_ = bind<engine::ImageView>("panel_header.img_tree_icon");
    nodeTreeEffect_ = bind<engine::Node>("panel_header.node_tree_effect");
    labTreeName_ = bind<engine::Text>("panel_header.lab_tree_name");
    labTreeLevel_ = bind<engine::Text>("panel_header.lab_tree_level");
    labTreeProgress_ = bind<engine::Text>("panel_header.lab_tree_progress");
    barTree_ = bind<engine::LoadingBar>("panel_header.bar_tree");
    btnTreeUp_ = bind<engine::Button>("panel_header.btn_tree_up");
    svLines_ = bind<engine::ScrollView>("sv_lines");
    lineTemplate_ = bind<engine::Widget>("panel_line");
    nodeDetailIcon_ = bind<engine::Node>("panel_detail.node_icon");
    labName_ = bind<engine::Text>("panel_detail.lab_name");
    labAttrName_ = bind<engine::Text>("panel_detail.lab_attr_name");
    labDesc_ = bind<engine::Text>("panel_detail.lab_desc");
    labCurLevel_ = bind<engine::Text>("panel_detail.lab_cur_level");
    labNextLevel_ = bind<engine::Text>("panel_detail.lab_next_level");
    labCurValue_ = bind<engine::Text>("panel_detail.lab_cur_value");
    labNextValue_ = bind<engine::Text>("panel_detail.lab_next_value");
    imgArrowLevel_ = bind<engine::Node>("panel_detail.img_arrow_level");
    imgArrowValue_ = bind<engine::Node>("panel_detail.img_arrow_value");
    nodeCost_ = bind<engine::Node>("panel_detail.node_cost");
    labCost_ = bind<engine::Text>("panel_detail.lab_cost");
    labLimit_ = bind<engine::Text>("panel_detail.lab_limit");
    btnUp_ = bind<engine::Button>("panel_detail.btn_up");
}

void GuildTechnologyView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void GuildTechnologyView::onCreate(Args) {
    // The touch layer is added only on the first init, while the rest of this method resets its
    // state and sets its handlers on every run.
    if (onFirstInitFlag()) addSwallowTouchLayer(SwallowTap::ignore());
    lineTemplate_->setVisible(false);
    // Cached panels and effects belong to the nodes of an earlier run, so they are dropped before
    // anything is drawn with the current ones.
    lines_.clear();
    treeEffect_ = nullptr;
    skillEffect_ = nullptr;
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    widgetex::onClick(*btnHelp_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_help", kHelpView, {makeMap({{"startId", kHelpPage}})});
    });
    widgetex::onClick(*btnTreeUp_, [this](const widgetex::ClickPayload&) { onTreeUp(); });
    widgetex::onClick(*btnUp_, [this](const widgetex::ClickPayload&) { onFuncUp(); });
    for (int64_t t = 0; t < kTreeCount; ++t)
        widgetex::onClick(*treeButtons_[t],
                          [this, t](const widgetex::ClickPayload&) { selectTree(t + 1); });
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots = std::vector<CurrencySlot>{static_cast<CurrencySlot>(kGuildCoinSlot)};
        bar->aniEnter(show);
    }
    // With no skill chosen, selectTree treats the tree as changed even if tree_ is already 1, so
    // the list starts at the top and the first skill gets picked.
    skill_.reset();
    selectTree(1);
}

void GuildTechnologyView::onClose() {
    lines_.clear();
    ViewBase::onClose();
}

// Builds a tree's panels on first use and returns the cached ones afterwards. An empty result is
// cached too, so a tree without lines is not looked up again until lines_ is cleared.
std::vector<GuildTechnologyView::Line>& GuildTechnologyView::linesOf(int64_t tree) {
    auto it = lines_.find(tree);
    if (it != lines_.end()) return it->second;
    std::vector<Line>& lines = lines_[tree];
    const Value skills = alterConfigs ? alterConfigs->guild_keji_item.get(Value(tree)) : Value();
    for (guild_technology::SkillLine& s : guild_technology::skillLines(skills)) {
        Ref<engine::Widget> panel = nodetool::cloneShown(*lineTemplate_);
        // A line whose panel could not be cloned is left out, so positions in the returned list
        // follow the panels made and may differ from those in the config.
        if (!panel) continue;
        panel->setName(formatText("line_%s", s.openLevel));
        lines.push_back({panel, std::move(s)});
    }
    return lines;
}

void GuildTechnologyView::selectTree(int64_t tree) {
    if (tree < 1 || tree > kTreeCount) return;
    // Choosing the same tree again with a skill still selected keeps both the skill and the scroll
    // position and only redraws.
    const bool changed = tree != tree_ || !skill_;
    tree_ = tree;
    if (changed) {
        skill_.reset();
        svLines_->jumpToTop();
    }
    drawTree();
}

// Redraws the whole screen for tree_. The lines must be drawn before the skill is settled, because
// skillNode searches only panels that are already cached, and drawLines is what builds them for a
// new tree.
void GuildTechnologyView::drawTree() {
    for (int64_t t = 0; t < kTreeCount; ++t) {
        const bool chosen = t + 1 == tree_;
        // The chosen tree's button is disabled, so it cannot be pressed again while its tree is
        // shown.
        treeButtons_[t]->setEnabled(!chosen);
        treeButtons_[t]->setBright(!chosen);
        const Value rows = uieasy::guildTreeRows(t + 1);
        // The name comes from the row of the current level, so a stored level beyond the maximum
        // is clamped to the last row instead of finding none.
        const int64_t level =
            std::clamp<int64_t>(uieasy::guildTreeLevel(t + 1), 0, maxLevelOf(rows));
        treeLabels_[t]->setString(langtool::getStr(rows.get(level).get("name")));
        treeLabels_[t]->setTextColor(chosen ? kChosen : kPlain);
    }
    drawHeader();
    drawLines();
    // The chosen skill stays while the tree lists it; else the tree's first skill.
    if (skill_ && !skillNode(*skill_)) skill_.reset();
    if (!skill_) {
        const std::vector<Line>& lines = linesOf(tree_);
        if (!lines.empty() && !lines.front().skills.skills.empty())
            skill_ = lines.front().skills.skills.front();
    }
    // selectSkill ends by drawing the detail panel itself; the direct call serves a tree with no
    // skill to select, where the panel must be emptied.
    if (skill_)
        selectSkill(*skill_);
    else
        drawDetail();
}

void GuildTechnologyView::drawHeader() {
    const Value rows = uieasy::guildTreeRows(tree_);
    const int64_t stored = uieasy::guildTreeLevel(tree_);
    const int64_t level = std::clamp<int64_t>(stored, 0, maxLevelOf(rows));
    imgTreeIcon_->loadTexture(formatText("guild_yq/keji/keji_%s.astc", tree_));
    labTreeName_->setString(langtool::getStr(rows.get(level).get("name")));
    // The stored level is passed unclamped because treeHeader clamps it for its own row lookup.
    const guild_technology::TreeHeader h =
        guild_technology::treeHeader(rows, stored, contribution());
    labTreeLevel_->setString(h.level);
    labTreeProgress_->setString(h.progress);
    barTree_->setPercent(h.percent);
    btnTreeUp_->setVisible(!h.atMax);
}

void GuildTechnologyView::drawLines() {
    engine::Node* inner = svLines_->getInnerContainer();
    // This only detaches the line panels; lines_ still holds them, and the loop below adds the
    // same ones back.
    inner->removeAllChildren();
    std::vector<Line>& lines = linesOf(tree_);
    const int64_t treeLevel = uieasy::guildTreeLevel(tree_);
    const double rowHeight = lineTemplate_->getContentSize().height;
    const double width = svLines_->getContentSize().width;
    // The inner area is at least as tall as the view, so a short list still hangs from the top.
    // With rows of 200 in a view of 500, two lines sit at y 300 and 100; three lines stretch the
    // area to 600 and sit at 400, 200 and 0.
    const double height =
        std::max(svLines_->getContentSize().height, rowHeight * static_cast<double>(lines.size()));
    svLines_->setInnerContainerSize({width, height});
    // The stage marker sits on the line before the first locked one, with an open tree.
    std::optional<size_t> firstLocked;
    // Lines are ordered by opening level, so the first one above the tree level separates the open
    // lines from the locked ones.
    for (size_t i = 0; i < lines.size(); ++i)
        if (treeLevel < lines[i].skills.openLevel) {
            firstLocked = i;
            break;
        }
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        engine::Widget& panel = *line.panel;
        panel.setPosition(0, height - rowHeight * static_cast<double>(i + 1));
        inner->addChild(line.panel);
        const bool reached = treeLevel >= line.skills.openLevel;
        if (auto* lab = child<engine::Text>(panel, "sm_level")) {
            lab->setString(langtool::getUIStr("sm_level") + " " +
                           numberToText(line.skills.openLevel));
            lab->setTextColor(reached ? kReached : kUnreached);
        }
        if (auto* dot = child<engine::ImageView>(panel, "img_dot"))
            dot->loadTexture(reached ? "guild_yq/keji/keji_dot_on.astc"
                                     : "guild_yq/keji/keji_dot_off.astc");
        if (auto* connector = child<engine::ImageView>(panel, "img_connector")) {
            // A connector leads to the following line, so the last line has none, and it lights up
            // only once that following line is reached.
            connector->setVisible(i + 1 < lines.size());
            const bool lit = i + 1 < lines.size() && treeLevel >= lines[i + 1].skills.openLevel;
            connector->loadTexture(lit ? "guild_yq/keji/keji_line_on.astc"
                                       : "guild_yq/keji/keji_line_off.astc");
        }
        // With lines opening at 1, 3 and 5 and a tree level of 3, the first locked index is 2 and
        // the marker shows on index 1. When every line is open, or the first one is still locked,
        // no marker shows.
        if (engine::Node* stage = nodetool::get(panel, "img_stage"))
            stage->setVisible(treeLevel > 0 && firstLocked && *firstLocked > 0 &&
                              i + 1 == *firstLocked);
        for (size_t k = 0; k < guild_technology::kOneLine; ++k) {
            auto* node = child<engine::Widget>(panel, formatText("node_skill_%s", k + 1));
            if (!node) continue;
            // A line can hold fewer skills than its panel has slots; the spare slots are hidden.
            if (k >= line.skills.skills.size()) {
                node->setVisible(false);
                continue;
            }
            const int64_t skill = line.skills.skills[k];
            const Value rows = uieasy::guildSkillRows(tree_, skill);
            const Value first = rows.get(0);
            // This reads the same level-0 field that skillLines groups by, so all skills of a line
            // lock and unlock together.
            const bool locked = treeLevel < first.getInt("openTLevel");
            node->setVisible(true);
            // The slot keeps its position name because skillNode and selectSkill look it up by
            // that name; the skill number goes into the tag instead.
            node->setName(formatText("node_skill_%s", k + 1));
            node->setTag(static_cast<int>(skill));
            if (engine::Node* holder = nodetool::get(*node, "node_icon")) {
                // The panel is reused between draws, so the former icon has to go or icons would
                // pile up in the holder.
                holder->removeAllChildren();
                Ref<engine::Sprite> icon = uieasy::createGuildTechnologyFuncIcon(first.get("icon"));
                icon->setOpacity(locked ? kLockedOpacity : 255);
                holder->addChild(icon);
            }
            if (engine::Node* lock = nodetool::get(*node, "img_lock")) lock->setVisible(locked);
            if (auto* progress = child<engine::Text>(*node, "lab_progress")) {
                progress->setVisible(!locked);
                progress->setString(guild_technology::progressText(
                    uieasy::guildSkillLevel(tree_, skill), maxLevelOf(rows)));
            }
            if (engine::Node* mark = nodetool::get(*node, "img_selected"))
                mark->setVisible(skill_ && *skill_ == skill);
            // The selected skill takes no touches; selectSkill maintains the same rule when the
            // choice moves without a full redraw.
            node->setTouchEnabled(!(skill_ && *skill_ == skill));
            widgetex::onClick(*node,
                              [this, skill](const widgetex::ClickPayload&) { selectSkill(skill); });
        }
    }
}

// Finds the slot showing a skill in the current tree, or null when the tree has not been built or
// does not list it. It never builds panels, and drawTree relies on the null to drop a choice that
// no longer applies.
engine::Widget* GuildTechnologyView::skillNode(int64_t skill) const {
    auto it = lines_.find(tree_);
    if (it == lines_.end()) return nullptr;
    for (const Line& line : it->second)
        for (size_t k = 0; k < line.skills.skills.size(); ++k)
            if (line.skills.skills[k] == skill)
                return child<engine::Widget>(*line.panel, formatText("node_skill_%s", k + 1));
    return nullptr;
}

// Moves the selection by updating marks and touch state on the existing slots, so the lines are
// not rebuilt and the scroll position stays. The detail panel is then drawn for the new skill.
void GuildTechnologyView::selectSkill(int64_t skill) {
    skill_ = skill;
    for (const Line& line : linesOf(tree_))
        for (size_t k = 0; k < line.skills.skills.size(); ++k) {
            auto* node = child<engine::Widget>(*line.panel, formatText("node_skill_%s", k + 1));
            if (!node) continue;
            const bool chosen = line.skills.skills[k] == skill;
            if (engine::Node* mark = nodetool::get(*node, "img_selected")) mark->setVisible(chosen);
            node->setTouchEnabled(!chosen);
        }
    drawDetail();
}

// Shows the chosen skill's current and next level, its cost and what blocks a raise. With no skill
// the rows are nil and both level and maximum are 0, so it counts as being at the maximum and the
// raise controls are hidden.
void GuildTechnologyView::drawDetail() {
    const bool any = skill_.has_value();
    const Value rows = any ? uieasy::guildSkillRows(tree_, *skill_) : Value();
    const int64_t top = maxLevelOf(rows);
    const int64_t stored = any ? uieasy::guildSkillLevel(tree_, *skill_) : 0;
    const int64_t level = std::clamp<int64_t>(stored, 0, top);
    const bool atMax = stored >= top;
    const Value r = rows.get(level);
    // At level 4 of 10 this compares rows 4 and 5. At the maximum there is no further row, so the
    // current one stands in for both.
    const Value n = atMax ? r : rows.get(level + 1);
    const int64_t treeLevel = uieasy::guildTreeLevel(tree_);

    nodeDetailIcon_->removeAllChildren();
    if (r.isTable()) {
        Ref<engine::Sprite> icon = uieasy::createGuildTechnologyFuncIcon(r.get("icon"));
        icon->setScale(1.1);
        nodeDetailIcon_->addChild(icon);
    }
    labName_->setString(langtool::getStr(r.get("name")));
    labAttrName_->setString(langtool::getStr(r.get("attrName")));
    labDesc_->setString(langtool::getStr(r.get("desc")));
    labCurLevel_->setString(formatText("Lv.%s", level));
    labNextLevel_->setString(formatText("Lv.%s", std::min(level + 1, top)));
    const guild_technology::ValueTexts values = guild_technology::valueTexts(r, n);
    labCurValue_->setString(values.current);
    labNextValue_->setString(values.next);
    for (engine::Node* n2 :
         {static_cast<engine::Node*>(labNextLevel_), static_cast<engine::Node*>(labNextValue_),
          imgArrowLevel_, imgArrowValue_, static_cast<engine::Node*>(btnUp_)})
        n2->setVisible(any && !atMax);

    nodeCost_->removeAllChildren();
    labCost_->setString("");
    // A cost is either a table, whose entry 1 names a thing and its amount, or a number paid from
    // the guild's contribution. The widget and the label are both cleared above because only one
    // of them is filled.
    const Value cost = r.get("cost");
    if (!atMax && cost.isTable()) {
        const Value first = cost.get(1);
        if (Ref<engine::Node> widget =
                uieasy::createCYNCommonUI(first.get(1), first.get(2), makeTable()))
            nodeCost_->addChild(widget);
    } else if (!atMax && any) {
        labCost_->setString(langtool::getStr("guild_total_contribution") +
                            numberToText(cost.isNumber() ? cost.toNumber() : 0));
    }
    const Value open = r.get("openTLevel");
    // A row without an opening level gets 999, so the skill stays blocked for any tree level below
    // that.
    const int64_t openLevel = open.isNumber() ? open.toInt() : kNoOpenLevel;
    const Value treeRows = uieasy::guildTreeRows(tree_);
    const Value treeName =
        treeRows.get(std::clamp<int64_t>(treeLevel, 0, maxLevelOf(treeRows))).get("name");
    // The hint and the button complement each other: below the maximum, a tree level of 2 against
    // an opening level of 3 shows the hint and disables the button, and at 3 the hint goes and the
    // button works.
    labLimit_->setVisible(any && !atMax && treeLevel < openLevel);
    labLimit_->setString(langtool::formatStr("guild_up_level_limit_tip", langtool::getStr(treeName),
                                             numberToText(openLevel)));
    btnUp_->setEnabled(!atMax && openLevel <= treeLevel);
    btnUp_->setBright(!atMax && openLevel <= treeLevel);
}

// Asks the server to raise the current tree after checking, in order, the row, the press gap, the
// member's right, the maximum and the contribution. A refused right, maximum or price shows a tip;
// the first two checks end silently.
void GuildTechnologyView::onTreeUp() {
    const Value rows = uieasy::guildTreeRows(tree_);
    const int64_t level = uieasy::guildTreeLevel(tree_);
    const Value row = rows.get(level);
    if (!row.isTable()) return;
    const double now = timetool::getTime();
    // A negative lastTreeUp_ means no press has been counted yet. The stamp is set before the
    // later checks, so a refused press starts the gap as well: after one at 10.0, a press at 10.6
    // is ignored and one at 11.0 goes through.
    if (lastTreeUp_ >= 0 && now - lastTreeUp_ < kTreeUpGap) return;
    lastTreeUp_ = now;
    if (!uieasy::isOwnAdminRight(uieasy::myPlayerId())) {
        uieasy::showTip(langtool::getStr("guild_insufficient_permissions_1"));
        return;
    }
    if (row.getInt("maxLevel") <= level) {
        uieasy::showTip(langtool::getStr("max_level_1"));
        return;
    }
    // A missing `exp` counts as 0. The exact contribution is compared here while the header shows
    // it floored, so 399.9 against 400 reads 399 and is refused.
    if (contribution() < row.getNumber("exp", 0)) {
        uieasy::showTip(langtool::getStr("guild_total_contribution_not_enough"));
        return;
    }
    if (!gGameNet) return;
    // The callback touches this view's nodes, so the view is passed as the owner of the reply. The
    // reply's data is not used; the later redraw reads the levels again.
    gGameNet->doServerLogic(
        "guildTechnology/levelUp",
        [this](const Value&) {
            playUpdate(*nodeTreeEffect_, treeEffect_, 1);
            refreshSoon();
        },
        {Value(tree_)}, ReplyOwner(this));
}

void GuildTechnologyView::onFuncUp() {
    if (!skill_) return;
    // A copy is taken because the player may select another skill before the reply arrives, and
    // the effect belongs on the one that was raised.
    const int64_t skill = *skill_;
    const Value rows = uieasy::guildSkillRows(tree_, skill);
    const int64_t level = uieasy::guildSkillLevel(tree_, skill);
    // The level is clamped here, so a stored level beyond the maximum still finds the last row and
    // ends in the maximum tip below.
    const Value r = rows.get(std::clamp<int64_t>(level, 0, maxLevelOf(rows)));
    if (!r.isTable()) return;
    // Only the Manage tree asks for the admin right; for the other trees any member passes this
    // step.
    const bool manage = tree_ == static_cast<int64_t>(uieasy::guild::TechnologyTree::Manage);
    if (manage && !uieasy::isOwnAdminRight(uieasy::myPlayerId())) {
        uieasy::showTip(langtool::getStr("guild_insufficient_permissions_1"));
        return;
    }
    if (r.getInt("maxLevel") <= level) {
        uieasy::showTip(langtool::getStr("max_level_1"));
        return;
    }
    const Value cost = r.get("cost");
    // Same two forms of cost as in drawDetail, and again only entry 1 counts. When the thing is
    // short this method ends without a tip of its own, unlike the contribution branch.
    if (cost.isTable()) {
        const Value first = cost.get(1);
        if (!uieasy::isThingEnough(first.get(1), first.get(2))) return;
    } else if (contribution() < (cost.isNumber() ? cost.toNumber() : 0)) {
        uieasy::showTip(langtool::getStr("guild_total_contribution_not_enough"));
        return;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "guildTechnology/skillLevelUp",
        [this, skill](const Value&) {
            if (engine::Widget* node = skillNode(skill)) {
                // One effect is shared by all skills. If it hangs on another slot it is removed
                // and forgotten, so that playUpdate creates it anew on the slot of the raised
                // skill.
                if (skillEffect_ && skillEffect_->getParent() != node) {
                    skillEffect_->removeFromParent();
                    skillEffect_ = nullptr;
                }
                playUpdate(*node, skillEffect_, 0.8);
            }
            refreshSoon();
        },
        {Value(tree_), Value(skill)}, ReplyOwner(this));
}

// Creates the effect on first use and stores it through the reference, so the caller's member
// keeps it for the next raise. Scale, parent and position are set only at creation; later calls
// just replay it where it already is.
void GuildTechnologyView::playUpdate(engine::Node& on, Ref<engine::SkeletonAnimation>& effect,
                                     double scale) {
    if (!effect) {
        effect = engine::SkeletonAnimation::createWithFile(
            formatText(ui::SPINE_GUILD_PATH, kUpdateEffect, kUpdateEffect));
        // When creation fails the member stays null, nothing is shown, and the next raise tries
        // again.
        if (!effect) return;
        effect->setName(std::string(kUpdateEffect));
        effect->setScale(scale);
        effect->setVisible(false);
        const engine::Size size = on.getContentSize();
        effect->setPosition(size.width / 2, size.height / 2);
        on.addChild(effect, 10);
    }
    effect->setVisible(true);
    // The last argument turns looping off, so the animation plays once per raise.
    effect->setAnimation(0, "update", false);
}

// Puts off the redraw by kRefreshDelay instead of drawing inside the server reply. Both raise
// methods end here.
void GuildTechnologyView::refreshSoon() {
    viewSchedule(
        [this] {
            refreshAfterRaise();
            return false;
        },
        kRefreshDelay, kRefreshDelay);
}

// Calls drawTree and not selectTree, so the chosen tree and skill survive the redraw.
void GuildTechnologyView::refreshAfterRaise() {
    // The position is read before drawTree sets the inner container's size again and refills it,
    // then put back so the player stays at the same line. A coordinate that is not finite is
    // replaced by 0.
    const engine::Vec2 scroll = svLines_->getInnerContainerPosition();
    drawTree();
    svLines_->setInnerContainerPosition(
        {std::isfinite(scroll.x) ? scroll.x : 0, std::isfinite(scroll.y) ? scroll.y : 0});
}
