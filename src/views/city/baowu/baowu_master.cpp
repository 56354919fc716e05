/*
 * Works out a hero's master level from strengthen levels and draws the progress towards the next
 * one. draw collects the worn treasures by position, passes their levels and the master table to
 * compute, and fills the cells, tip and bonus lines from the State it gets back. compute is static
 * and touches no panel field, though it does ask the treasure config for the highest master level.
 * The State stays in state_ afterwards, also when there is no target row and drawing stops early.
 */
#include "views/city/baowu/baowu_master.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/treasure_easy.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/suit_gem/suit_rules.h"

namespace {

const mvc::ViewRegistration<BWMasterPanel> kRegistration{BWMasterPanel::kViewName};

constexpr std::string_view kTag = "[Treasure]";
constexpr int64_t kStage = 10;
constexpr double kLineGap = 50;

void setText(engine::Node* node, const std::string& text) {
    if (node) labeltool::setString(*node, text);
}

}  // namespace

// The lowest worn level divided by kStage, rounded down, gives the master level, capped at the
// rows available. Levels 23, 31, 40 and 25 with 12 rows give lowest 23, master level 2 and target
// row 3; a lowest of 130 gives 13, which is capped to 12 and sets atTop. With nothing worn the
// lowest stays 0, so the target is row 1.
BWMasterPanel::State BWMasterPanel::compute(const std::vector<int64_t>& wornLevels,
                                            const Value& masterTable) {
    State s;
    // The smaller of the configured maximum and the table's length, so a short table cannot be
    // read past its end. A missing table counts as 0 rows.
    const int64_t rows = std::min<int64_t>(
        uieasy::treasureGetConfig().MaxMasterLv,
        masterTable.tablePtr() ? static_cast<int64_t>(masterTable.tablePtr()->length()) : 0);
    if (!wornLevels.empty())
        s.lowestLevel = *std::min_element(wornLevels.begin(), wornLevels.end());
    s.masterLevel = std::min(s.lowestLevel / kStage, rows);
    s.atTop = s.masterLevel + 1 > rows;
    if (s.masterLevel > 0) s.currentRow = masterTable.get(s.masterLevel);
    if (!s.atTop)
        s.targetRow = masterTable.get(s.masterLevel + 1);
    else
        s.targetRow = masterTable.get(wornLevels.size() == kPositions ? rows : 1);
    // Anything that is not a table becomes nil, so draw has only nil to test for.
    if (!s.targetRow.isTable()) s.targetRow = Value();
    if (!s.currentRow.isTable()) s.currentRow = Value();
    return s;
}

void BWMasterPanel::bindNodes() {
    for (int i = 0; i < kPositions; ++i)
        positions_[static_cast<size_t>(i)] =
            bind<engine::Widget>("panel_equip_" + std::to_string(i + 1));
    tip_ = bind<engine::Node>("lab_tip");
    level_ = bind<engine::Node>("lab_master_level");
    nextLevel_ = bind<engine::Node>("lab_next_master_level");
    attrTemplate_ = bind<engine::Widget>("panel_bonus.panel_attr_template");
    attrList_ = bind<engine::Node>("node_attrs");
}

void BWMasterPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    // The template serves only as the source for the bonus lines, which are shown clones of it.
    attrTemplate_->setVisible(false);
    draw(args.empty() ? Value() : args[0]);
}

void BWMasterPanel::draw(const Value& heroId) {
    const uieasy::TreasureConfig& config = uieasy::treasureGetConfig();
    std::array<uieasy::TreasureEntry, kPositions> byPos;
    std::array<int64_t, kPositions> levels{};
    std::vector<int64_t> wornLevels;
    for (const auto& [pos, e] : suit::indexByPosition(uieasy::treasureGetBWDataInCard(heroId))) {
        // Positions count from 1, the arrays from 0. A position without a treasure keeps level 0
        // and a nil id but adds nothing to wornLevels, so an empty slot does not pull the lowest
        // level down to 0.
        const size_t i = static_cast<size_t>(pos - 1);
        byPos[i] = e;
        levels[i] = e.data.getInt(1, 1);
        wornLevels.push_back(levels[i]);
    }
    state_ = compute(wornLevels, tsv::common("treasure_strengthen_master"));
    if (state_.targetRow.isNil()) {
        logf(LogLevel::Warn, kTag, "{}: no master row to aim at", kViewName);
        return;
    }
    const Value targetLevel = state_.targetRow.get("level");
    for (size_t i = 0; i < kPositions; ++i) {
        engine::Widget* cell = positions_[i];
        const bool has = !byPos[i].id.isNil();
        if (has) {
            uieasy::treasureSetIconAndName(cell, byPos[i]);
        } else {
            setText(cell->getChildByName("lab_name"),
                    langtool::getStr(std::string(config.PosName) + std::to_string(i + 1)));
        }
        const double level = static_cast<double>(levels[i]);
        setText(cell->getChildByName("lab_level"),
                state_.atTop ? langtool::getStr("max_height")
                             : formatText("%s/%s", levels[i], targetLevel));
        if (auto* bar = dynamic_cast<engine::LoadingBar*>(cell->getChildByName("bar_level"))) {
            const double target = targetLevel.isNumber() ? targetLevel.asNumber() : 0;
            // Level 24 against a target of 30 fills 80 percent. A target that is 0 or not a number
            // gives an empty bar instead of a division by zero.
            bar->setPercent(target > 0 ? level / target * 100 : 0);
        }
    }
    setText(tip_, state_.atTop
                      ? langtool::getStr("reached_the_highest_level")
                      : langtool::formatStr(Value("treasure_tip_master_level"), targetLevel));
    const std::string levelText = langtool::getStr("level");
    setText(level_, formatText("%s %s", levelText, state_.masterLevel));
    setText(nextLevel_, formatText("%s %s", levelText, state_.masterLevel + 1));

    attrList_->removeAllChildren();
    double y = 0;
    for (int n = 1; n <= 4; ++n) {
        const std::string attr = "attr" + std::to_string(n);
        const Value id = state_.targetRow.get(attr);
        if (id.isNil()) continue;
        // Master level 0 has no current row, so the bonus in force is drawn as 0.
        const Value now =
            state_.currentRow.isNil() ? Value(0) : state_.currentRow.get(attr + "Value");
        const auto current = uieasy::getAttrNameAndValue(id, now.isNil() ? Value(0) : now);
        const auto next = uieasy::getAttrNameAndValue(id, state_.targetRow.get(attr + "Value"));
        Ref<engine::Widget> line = nodetool::cloneShown(*attrTemplate_);
        if (!line) continue;
        line->setName("line_" + std::to_string(n));
        setText(line->getChildByName("lab_curr"),
                current ? formatText("%s %s", current->first, current->second) : std::string());
        setText(line->getChildByName("lab_next"), next ? next->second : std::string());
        for (const char* name : {"lab_next", "img_arrow"})
            if (engine::Node* node = line->getChildByName(name)) node->setVisible(!state_.atTop);
        line->setPosition({0, y});
        // Only a line that was really made moves y on, so an absent attribute leaves no gap.
        y -= kLineGap;
        attrList_->addChild(line);
    }
}
