#pragma once
// The parts the totals panel and the detail page draw alike: an attribute cell (name, then
// " +" and the value right after it), the block of one suit from its template, and the summed
// active attributes of gems.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "engine/ui/widget.h"
#include "uieasy/treasure_easy.h"

namespace suit {

// The level of the player's hero; 0 for a hero the player lacks.
double heroLevel(const Value& heroId);

// Writes "lab_name" and "lab_value" of the cell; the cell shows.
void fillAttrCell(engine::Node* cell, const std::string& name, const std::string& value);

// A suit of a hero's worn treasures: the pieces worn and their lowest star.
struct SuitGroup {
    int64_t suitId = 0;
    int64_t count = 0;
    int64_t star = 0;
};
// The groups of the worn treasures whose rows name a suit, by ascending suit id.
std::vector<SuitGroup> suitGroups(const std::vector<uieasy::TreasureEntry>& worn);
// The treasure ids the hero wears.
std::set<std::string> wornItemIds(const std::vector<uieasy::TreasureEntry>& worn);
// The `treasure_suit` row of a group; nil when there is none.
Value suitRow(const SuitGroup& group);

// A copy of the template "template_suit_attr" for a suit row: its pieces in "node_suits" (the
// ones not worn greyed, a tap opening where the piece's fragment is got), the suit's name in
// "lab_name" and its two lines in "node_suit_addition", active by the pieces worn.
Ref<engine::Node> suitBlock(const engine::Node& tpl, const Value& row,
                            const std::set<std::string>& worn, int64_t count);

// A section of an attribute list: its panel, title, empty text and content node. Drawing lays
// the title on top and either the empty text or the content below it, and sizes the panel.
struct Section {
    engine::Widget* panel = nullptr;
    engine::Node* title = nullptr;
    engine::Node* empty = nullptr;
    engine::Node* content = nullptr;
};
// The section's nodes under "<path>": "lab_title", the empty text and the content node.
Section sectionAt(engine::Node& root, const std::string& path, const std::string& emptyName,
                  const std::string& contentName);

// The suit blocks of the worn treasures' groups (only the group of `onlySuit` when given); the
// empty text when nothing is worn; no room at all when treasures are worn but no group has a row.
void drawSuitSection(const Section& section, const engine::Node& tpl,
                     const std::vector<uieasy::TreasureEntry>& worn,
                     std::optional<int64_t> onlySuit = std::nullopt);
// Rows of two of the gems' summed attributes from the template; the empty text without any.
void drawGemSection(const Section& section, const engine::Node& tpl,
                    const std::vector<Value>& gemIds);

// Name and value texts of the summed active attributes of the gems, highest attribute id first;
// attributes without a name are left out.
std::vector<std::pair<std::string, std::string>> gemTotals(const std::vector<Value>& gemIds);

}  // namespace suit
