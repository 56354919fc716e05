/*
 * Lists the suit bonuses of a hero's worn treasures, or of a single suit when opened from the bag.
 * The data passes through two steps before a widget is made: tally turns the argument into a piece
 * count and star per suit, and blocks turns those into titles and text lines. onCreate keeps the
 * result in shown_, lays out one cloned template per block and shows the empty notice when there
 * are none.
 */
#include "views/city/baowu/baowu_suit_effect.h"

#include <algorithm>

#include "app/game_ui.h"
#include "base/format.h"
#include "config/treasure.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/suit_gem/suit_blocks.h"

namespace {

const mvc::ViewRegistration<BWSuitEffPanel> kRegistration{BWSuitEffPanel::kViewName};

constexpr int kOnColour = 3;
constexpr int kOffColour = 21;
constexpr double kLineFont = 30;
constexpr double kLineGap = 8;
constexpr double kTitleHeight = 70;
constexpr double kBottomMargin = 20;
constexpr int64_t kSkillIds = 100;

Value suitRows(int64_t suitId) {
    return alterConfigs ? alterConfigs->treasure_suit.get(suitId) : Value();
}

// Below kSkillIds the id is an attribute and value its amount. From 100 up the id only marks the
// bonus as a skill, and value is the key of the skill's row. An id that is not a number, or an
// attribute that cannot be looked up, gives an empty string.
std::string effectText(const Value& id, const Value& value) {
    if (!id.isNumber()) return std::string();
    if (id.asNumber() < kSkillIds) {
        const auto attr = uieasy::getAttrNameAndValue(id, value);
        return attr ? formatText("%s +%s", attr->first, attr->second) : std::string();
    }
    // A skill without a short description shows no effect, as the kit's suit lines do.
    const Value skill = tsv::commonRow("skill_common", value);
    if (skill.isTable() && !skill.get("desc_short").isNil())
        return langtool::getStr(skill.get("desc"));
    return std::string();
}

}  // namespace

// From the bag, id is a suit id and the entry is set to four pieces, so both bonuses get listed,
// with star -1, which equals no line's star and so highlights none. Otherwise id is a card id, and
// the counts and stars come from the treasures that card wears. An id that does not fit gives an
// empty map.
std::map<int64_t, BWSuitEffPanel::Tally> BWSuitEffPanel::tally(const Value& id, bool fromBag) {
    std::map<int64_t, Tally> out;
    if (fromBag) {
        if (id.isIntegral()) out[id.asInt()] = {4, -1};
        return out;
    }
    if (id.isNil()) return out;
    for (const suit::SuitGroup& g : suit::suitGroups(uieasy::treasureGetBWDataInCard(id)))
        out[g.suitId] = {g.count, g.star};
    return out;
}

std::vector<BWSuitEffPanel::Block> BWSuitEffPanel::blocks(const std::map<int64_t, Tally>& tally) {
    std::vector<Block> out;
    const int64_t maxStar = uieasy::treasureGetConfig().MaxStar;
    for (const auto& [suitId, t] : tally) {
        const Value rows = suitRows(suitId);
        const Value base = rows.get(0);
        // The title and the first piece are read from the star 0 row, so a suit without one is
        // left out.
        if (!base.isTable()) continue;
        const Value firstPiece = base.get("allSuitId").get(1);
        // The suit's first piece decides for the whole suit: without a star table for it, only the
        // star 0 line is tried.
        const bool starred = alterConfigs && alterConfigs->treasure_star.get(firstPiece).isTable();
        for (int64_t n : {2, 4}) {
            // Three pieces give the 2-piece block alone, four give both.
            if (t.count < n) continue;
            Block b;
            b.suitId = suitId;
            b.pieces = n;
            b.title = formatText("%s: %s%s", langtool::getStr(base.get("name")), n,
                                 langtool::getStr("treasure_suit_effect"));
            const std::string idCell = "suit" + std::to_string(n) + "Id";
            const std::string valueCell = "suit" + std::to_string(n) + "Value";
            for (int64_t s = 0; s <= (starred ? maxStar : 0); ++s) {
                const Value row = rows.get(s);
                const Value bonus = row.get(idCell);
                const Value value = row.get(valueCell);
                // A star lacking its row, bonus or value loses its line, while the block is still
                // added.
                if (!row.isTable() || bonus.isNil() || value.isNil()) continue;
                b.lines.push_back(
                    {s,
                     formatText("%d%s: %s", s, langtool::getStr("star"), effectText(bonus, value)),
                     s == t.star});
            }
            out.push_back(std::move(b));
        }
    }
    return out;
}

void BWSuitEffPanel::bindNodes() {
    template_ = bind<engine::Widget>("panel_template");
    list_ = bind<engine::ListView>("panel_bg.li_content");
    empty_ = bind<engine::Node>("sm_not_any_suit_effec");
}

void BWSuitEffPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    doEnterAni();
    template_->setVisible(false);
    const Value id = args.size() > 0 ? args[0] : Value();
    const bool fromBag = args.size() > 1 && args[1].truthy();
    shown_ = blocks(tally(id, fromBag));
    list_->removeAllItems();
    int index = 0;
    for (const Block& b : shown_) {
        Ref<engine::Widget> block = nodetool::cloneShown(*template_);
        if (!block) continue;
        block->setName("block_" + std::to_string(++index));
        if (engine::Node* name = block->getChildByName("lab_name"))
            labeltool::setString(*name, b.title);
        std::vector<Ref<engine::Text>> lines;
        double height = 0;
        for (const Line& l : b.lines) {
            Ref<engine::Text> text = engine::Text::create(l.text, "", kLineFont);
            text->setName("lab_star_" + std::to_string(l.star));
            // The fixed width makes long text wrap, and it has to be set before the height is read
            // below, or the block would be sized for unwrapped text.
            text->setTextAreaSize({kLineWidth, 0});
            text->setAnchorPoint({0, 1});
            text->setTextColor(
                uieasy::parts::color4(ui::TEXT_COLOR[l.highlighted ? kOnColour : kOffColour]));
            height += text->getContentSize().height + kLineGap;
            lines.push_back(text);
        }
        const engine::Size size = block->getContentSize();
        const double total = kTitleHeight + height + kBottomMargin;
        block->setContentSize({size.width, total});
        if (engine::Node* name = block->getChildByName("lab_name"))
            name->setPosition({name->getPosition().x, total - kTitleHeight / 2});
        double y = total - kTitleHeight;
        for (const Ref<engine::Text>& t : lines) {
            t->setPosition({(size.width - kLineWidth) / 2, y});
            y -= t->getContentSize().height + kLineGap;
            block->addChild(t);
        }
        list_->pushBackCustomItem(block);
    }
    list_->setVisible(!shown_.empty());
    empty_->setVisible(shown_.empty());
}
