/*
 * Fills the weapon skill tip with one block per skill level, using the layout's "panel_1" as both
 * the first block and the pattern for the others. initSBSkill collects and sorts the level rows,
 * fills and grows the first block, clones it for the remaining rows, then stacks the blocks and
 * enlarges the panel. That order matters, because the clones inherit the grown size and the raised
 * children. onCreate sizes the node last, from the finished panel.
 */
#include "views/common/tips/tips_other.h"

#include <algorithm>
#include <vector>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "config/weapon_skill.h"
#include "def/ui_def.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"

namespace {

const TipNodeRegistration kRegistration{
    TipsOther::kNodeName, [](const Value& type, const Value& data) -> Ref<engine::Node> {
        return TipsOther::create(type, data);
    }};

}  // namespace

Ref<TipsOther> TipsOther::create(const Value& type, const Value& data) {
    return make<TipsOther>({type, data});
}

void TipsOther::onCreate(Args args) {
    const Value type = uieasy::margs::at(args, 0);
    if (type == Value(ui::TIPS_TYPE["SBSkill"]) && loadResNode("panel_sb_skill"))
        initSBSkill(uieasy::margs::at(args, 1));
    // Also reached for other types, where no panel was loaded and the call does nothing.
    setItemSizeAndPos();
}

void TipsOther::initSBSkill(const Value& data) {
    engine::Node& panel = *uiWidget();
    engine::Node* first = panel.getChildByName("panel_1");
    const Value weaponId = data.isTable() ? data.get("id") : Value();
    const Value weapon = weaponId.isNil() ? Value() : tsv::commonRow("weapon", weaponId);
    if (!first || !weapon.isTable() || !alterConfigs) return;
    const Value skill = weapon.get("skill");
    if (!skill.isNumber() || skill.asNumber() <= 0) return;
    const Value levels = alterConfigs->weapon_skill.get(skill);
    if (!levels.isTable()) return;
    const Value record = uieasy::hostModule(static_cast<int64_t>(ModulesRecord::weaponModule));
    const Value own = record.isTable() ? record.get(weaponId) : Value();
    // The weapon's level is the first entry of its record in the weapon module. A weapon without a
    // record counts as level 0, so each skill level with an openLevel above 0 shows its hint.
    const double weaponLevel = own.isTable() ? own.getNumber(1, 0) : 0;
    const int64_t inForce = config::weaponSkillLevel(levels, static_cast<int64_t>(weaponLevel));
    std::vector<std::pair<int64_t, Value>> rows;
    levels.asTable().forEach([&](const Value& level, const Value& row) {
        if (level.isNumber() && row.isTable()) rows.emplace_back(level.toInt(), row);
    });
    // The blocks follow the order of this list, so it is sorted by level rather than left in the
    // table's iteration order.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (rows.empty()) return;
    // Read before the first fill, which may turn this very text grey; a lit block further down
    // still needs the layout's colour.
    const engine::Text* layoutDetail = textAt(*first, "lab_detail");
    const engine::Color4B detailColour =
        layoutDetail ? layoutDetail->getTextColor() : textColour(kGreyColour);
    const auto fill = [&](engine::Node& block, int64_t level, const Value& row) {
        const bool lit = level == inForce;
        const engine::Color4B grey = textColour(kGreyColour);
        if (engine::Text* name = textAt(block, "lab_name")) {
            name->setString(formatText("%s %s%s", langtool::getStr(row.get("name")),
                                       langtool::getStr(Value("level")), std::to_string(level)));
            name->setTextColor(lit ? textColour(kInForceColour) : grey);
        }
        if (engine::Text* tip = textAt(block, "lab_not_active_tip")) {
            const double open = row.getNumber("openLevel", 0);
            tip->setString(langtool::formatStr(Value("active_level"), numberToText(open)));
            // Set in both directions, since a cloned block starts with the visibility its source
            // had.
            tip->setVisible(open > weaponLevel);
        }
        if (engine::Text* detail = textAt(block, "lab_detail")) {
            detail->setString(langtool::getStr(row.get("desc")));
            detail->getLabel()->setMaxLineWidth(kDetailWidth);
            detail->refreshSize();
            detail->setTextColor(lit ? detailColour : grey);
        }
    };
    fill(*first, rows[0].first, rows[0].second);
    // The first block grows by its description; every copy takes its grown height.
    const engine::Text* detail = textAt(*first, "lab_detail");
    // A description 80 high gives 85; a block of 60 then becomes 145, and its children rise by 85
    // to keep their distance from the top.
    const double grown = (detail ? detail->getContentSize().height : 0) + kDetailGap;
    const engine::Size blockSize = first->getContentSize();
    first->setContentSize({blockSize.width, blockSize.height + grown});
    for (const Ref<engine::Node>& child : first->getChildren())
        child->setPositionY(child->getPositionY() + grown);
    const double blockHeight = blockSize.height + grown;
    std::vector<engine::Node*> blocks{first};
    for (size_t i = 1; i < rows.size(); ++i) {
        // The clone carries the first row's texts and colours until fill replaces them, so it
        // needs a name of its own and a full fill.
        Ref<engine::Node> copy = first->clone();
        copy->setName("panel_" + std::to_string(i + 1));
        fill(*copy, rows[i].first, rows[i].second);
        panel.addChild(copy);
        blocks.push_back(copy.get());
    }
    // The blocks stack down from the top; the last keeps the first block's place.
    const double bottom = first->getPositionY();
    // With three blocks of 145 and the first at y 20, the blocks land at 310, 165 and 20.
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i]->setPositionY(bottom + blockHeight * double(blocks.size() - 1 - i));
    // The first block adds only its growth, each further one its full height: 85 + 145 x 2 = 375
    // for three blocks.
    const double added = grown + blockHeight * double(blocks.size() - 1);
    const engine::Size size = panel.getContentSize();
    panel.setContentSize({size.width, size.height + added});
    if (engine::Node* bg = panel.getChildByName("img_bg"))
        bg->setContentSize(panel.getContentSize());
}
