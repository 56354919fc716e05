/*
 * Draws two kinds of section for worn treasures: suit blocks, and the summed attributes of gems.
 * sectionAt finds the nodes of a section, and drawSuitSection or drawGemSection then clears its
 * content, fills it with clones of a template and has layoutSection size the panel. Both place
 * their clones downwards from y 0, so the content's origin is its top edge and -y is the height
 * used. The remaining functions prepare the data and fill the clones.
 */
#include "views/city/suit_gem/suit_blocks.h"

#include <map>

#include "config/treasure.h"
#include "config/tsv.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/card.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "uieasy/gem_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/common/treasure_pieces.h"

namespace suit {

namespace {

constexpr double kPieceScale = 0.7;
constexpr double kPieceGap = 20;
constexpr double kSuitFont = 34;
constexpr double kSuitLineGap = 2;
constexpr double kTitleHeight = 60;
constexpr double kEmptyHeight = 50;
constexpr double kSuitBlockHeight = 230;
constexpr double kGemRowHeight = 50;

// Heights are measured from the panel's bottom edge. A content height of 460 makes the panel 520
// high, with the title at 490 and the content's origin at 460; an empty section is 110 high, with
// the title at 80 and the empty label at 25.
void layoutSection(const Section& s, double contentHeight, bool isEmpty) {
    const double body = isEmpty ? kEmptyHeight : contentHeight;
    const double height = kTitleHeight + body;
    const double width = s.panel->getContentSize().width;
    s.panel->setContentSize({width, height});
    if (s.title) s.title->setPosition({width / 2, height - kTitleHeight / 2});
    if (s.empty) {
        s.empty->setVisible(isEmpty);
        s.empty->setPosition({width / 2, kEmptyHeight / 2});
    }
    if (s.content) {
        s.content->setVisible(!isEmpty);
        // The origin sits at the top of the body because the blocks inside hang at y 0 and below.
        s.content->setPosition({0, body});
    }
}

}  // namespace

Section sectionAt(engine::Node& root, const std::string& path, const std::string& emptyName,
                  const std::string& contentName) {
    Section s;
    s.panel = dynamic_cast<engine::Widget*>(root.getChildByPath(path));
    // The null panel tells the draw functions to do nothing. A missing title or empty label is
    // allowed, and layoutSection skips it.
    if (!s.panel) return s;
    s.title = s.panel->getChildByName("lab_title");
    s.empty = s.panel->getChildByName(emptyName);
    s.content = s.panel->getChildByName(contentName);
    return s;
}

void drawSuitSection(const Section& section, const engine::Node& tpl,
                     const std::vector<uieasy::TreasureEntry>& worn,
                     std::optional<int64_t> onlySuit) {
    if (!section.panel || !section.content) return;
    section.content->removeAllChildren();
    const std::set<std::string> items = wornItemIds(worn);
    double y = 0;
    for (const SuitGroup& g : suitGroups(worn)) {
        if (onlySuit && g.suitId != *onlySuit) continue;
        const Value row = suitRow(g);
        // A group without a config row is passed over before y moves, so it leaves no hole between
        // the blocks.
        if (row.isNil()) continue;
        Ref<engine::Node> block = suitBlock(tpl, row, items, g.count);
        block->setPosition({0, y});
        section.content->addChild(block);
        y -= kSuitBlockHeight;
    }
    // A negative y means at least one block was drawn. With nothing worn the section still shows,
    // for its empty label; with treasures worn but no block to draw it is hidden.
    const bool shown = worn.empty() || y < 0;
    section.panel->setVisible(shown);
    layoutSection(section, -y, worn.empty());
    // Must follow layoutSection, which has just given the panel its title height. Height 0 keeps
    // the hidden section from taking up room.
    if (!shown) section.panel->setContentSize({section.panel->getContentSize().width, 0});
}

void drawGemSection(const Section& section, const engine::Node& tpl,
                    const std::vector<Value>& gemIds) {
    if (!section.panel || !section.content) return;
    section.content->removeAllChildren();
    const auto totals = gemTotals(gemIds);
    double y = 0;
    // Two totals share a row, so five totals make three rows and the second cell of the last one
    // is hidden.
    for (size_t i = 0; i < totals.size(); i += 2) {
        Ref<engine::Node> row = tpl.clone();
        row->setName("gem_row_" + std::to_string(i / 2 + 1));
        row->setVisible(true);
        for (size_t c = 0; c < 2; ++c) {
            engine::Node* cell = row->getChildByName("node_attr_" + std::to_string(c + 1));
            if (!cell) continue;
            if (i + c < totals.size())
                fillAttrCell(cell, totals[i + c].first, totals[i + c].second);
            else
                cell->setVisible(false);
        }
        // Each row is placed half a row height below the running y: the first at -25, the second
        // at -75.
        row->setPosition({0, y - kGemRowHeight / 2});
        section.content->addChild(row);
        y -= kGemRowHeight;
    }
    layoutSection(section, -y, totals.empty());
}

// Gives 0 when there is no game model or the hero has no card.
double heroLevel(const Value& heroId) {
    if (!gGameModel) return 0;
    Ref<Card> card = gGameModel->cards().getCard(heroId);
    return card ? card->getKVAttr("level").toNumber(0) : 0;
}

void fillAttrCell(engine::Node* cell, const std::string& name, const std::string& value) {
    if (!cell) return;
    cell->setVisible(true);
    auto* labName = dynamic_cast<engine::Text*>(cell->getChildByName("lab_name"));
    auto* labValue = dynamic_cast<engine::Text*>(cell->getChildByName("lab_value"));
    if (!labName || !labValue) return;
    labName->setString(name);
    labValue->setString(" +" + value);
    // Set after the name, because the value starts where the name's text ends: a name at x 10 and
    // 80 wide puts the value at 90.
    labValue->setPositionX(labName->getPositionX() + labName->getContentSize().width);
}

// The lookup wants a table from treasure id to data, so the entries are rekeyed first; an id that
// occurs twice keeps its last data. Suit id 0 is left out of the result.
std::vector<SuitGroup> suitGroups(const std::vector<uieasy::TreasureEntry>& worn) {
    Value records = makeTable();
    for (const uieasy::TreasureEntry& e : worn)
        records.set(e.id, e.data);
    std::vector<SuitGroup> out;
    for (const auto& [suitId, s] : config::treasureWornSuits(records, tsv::common("treasure")))
        if (suitId != 0) out.push_back({suitId, s.pieces, s.star});
    return out;
}

// Uses the describe() text of the item id, the same form suitBlock compares its pieces by. Two
// treasures of the same item make one entry.
std::set<std::string> wornItemIds(const std::vector<uieasy::TreasureEntry>& worn) {
    std::set<std::string> out;
    for (const uieasy::TreasureEntry& e : worn)
        out.insert(e.data.get(2).describe());
    return out;
}

// Looks the row up by suit id and then by star. A nil result, from absent configs or an absent
// row, makes drawSuitSection skip the group.
Value suitRow(const SuitGroup& group) {
    if (!alterConfigs) return Value();
    const Value row = alterConfigs->treasure_suit.get(group.suitId).get(group.star);
    return row.isTable() ? row : Value();
}

Ref<engine::Node> suitBlock(const engine::Node& tpl, const Value& row,
                            const std::set<std::string>& worn, int64_t count) {
    Ref<engine::Node> block = tpl.clone();
    block->setName("suit_" + row.get("id").describe());
    block->setVisible(true);
    if (engine::Node* pieces = block->getChildByName("node_suits")) {
        views::TreasurePieceRow pieceRow;
        pieceRow.scale = kPieceScale;
        pieceRow.gap = kPieceGap;
        // Holds worn by reference, so pieceRow must not be used after the caller's set is gone.
        pieceRow.lit = [&worn](const Value& piece) { return worn.contains(piece.describe()); };
        pieceRow.source = [](const Value& piece) {
            return tsv::commonRow("treasure", piece).get("composeFragmentId");
        };
        views::addTreasurePieces(*pieces, row, pieceRow);
    }
    if (auto* name = dynamic_cast<engine::Text*>(block->getChildByName("lab_name")))
        name->setString(langtool::getStr(row.get("name")));
    if (engine::Node* lines = block->getChildByName("node_suit_addition")) {
        uieasy::SuitAdditionOptions options;
        options.fontSize = kSuitFont;
        options.gapY = kSuitLineGap;
        options.count = count;
        uieasy::treasureSetSuitAddition(lines, row, options);
    }
    return block;
}

// Adds up equal attributes over the gems: 10 and 15 of attribute 3 become one entry of 25. Gems
// that give no attributes add nothing.
std::vector<std::pair<std::string, std::string>> gemTotals(const std::vector<Value>& gemIds) {
    std::map<int64_t, double> sums;
    for (const Value& gem : gemIds)
        if (std::optional<std::map<int64_t, double>> attrs =
                uieasy::gemGetOneDataAllActiveAttr(gem))
            for (const auto& [id, value] : *attrs)
                sums[id] += value;
    std::vector<std::pair<std::string, std::string>> out;
    // The map is sorted by attribute id and read backwards, so the highest id comes first. An
    // attribute for which no name and value are found is left out.
    for (auto it = sums.rbegin(); it != sums.rend(); ++it)
        if (auto named = uieasy::getAttrNameAndValue(Value(it->first), Value(it->second)))
            out.push_back(*named);
    return out;
}

}  // namespace suit
