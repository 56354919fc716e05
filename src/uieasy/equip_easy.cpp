/*
 * Works out whether an item can be made from the player's stock, and builds the framed item icon.
 * The plan reads the item's direct recipe for the list to display, then walks the recipes of
 * whatever is missing until it reaches stock or basic materials. One walk shares its record of
 * used stock among all branches, so a piece is not spent twice. Nothing is taken from the player;
 * the result is a plan that the table function turns into a record.
 */
#include "uieasy/equip_easy.h"

#include <algorithm>
#include <set>

#include "base/format.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/clipping_node.h"
#include "engine/ui/widget.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/widget_parts.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "equip_easy";
constexpr int64_t kSilver = 10001;
constexpr double kStencilThreshold = 0.5;
constexpr double kStateFont = 38;

// One line of a recipe: the material and how many of it a single item needs.
struct Material {
    int64_t id = 0;
    int64_t max = 0;
};
// Empty materials mark an item that cannot be broken down further; the cost may still be set then.
struct Recipe {
    std::vector<Material> materials;
    std::optional<SynthCost> cost;
};

// The direct recipe of an item; no materials for a basic material.
Recipe recipeOf(int64_t itemId) {
    Recipe r;
    const Value item = tsv::commonRow("item", Value(itemId));
    const int64_t type = item.getInt("itemType");
    if (type == game::ITEM_TYPE["Equipment"]) {
        Value equip = tsv::commonRow("equip", Value(itemId));
        // An item without an equip row of its own uses the row named by its attribute3.
        if (!equip.isTable()) equip = tsv::commonRow("equip", item.get("attribute3"));
        if (!equip.isTable()) return r;
        r.cost = SynthCost{kSilver, equip.getNumber("fusionSilver")};
        const int64_t fragments = equip.getInt("fusionFragmentNum");
        // A positive fragment number means a recipe of one material: 30 fragments give a single
        // entry of 30 and the other cells are not read.
        if (fragments > 0) {
            r.materials.push_back({equip.getInt("fusionCostItem1"), fragments});
            return r;
        }
        // Otherwise each filled cell asks for one piece. The same id in two cells stays two
        // entries, which getSynthEquipTree relies on when it shares out the stock.
        for (const char* cell :
             {"fusionCostItem1", "fusionCostItem2", "fusionCostItem3", "fusionCostItem4"}) {
            const int64_t id = equip.getInt(cell);
            if (id > 0) r.materials.push_back({id, 1});
        }
    } else if (type == game::ITEM_TYPE["Skin"]) {
        const Value row = tsv::commonRow("card_skin_item", Value(itemId));
        if (const ::Table* cost = row.get("cost").tablePtr()) {
            cost->forEachIndex([&](int64_t, const Value& pair) {
                const int64_t id = pair.getInt(1);
                // A skin's price list mixes currencies and items; currencies become the cost, and
                // the rest become materials.
                if (game::GENERIC_CURRENCY_TYPES.contains(id))
                    r.cost = SynthCost{id, pair.getNumber(2)};
                else
                    r.materials.push_back({id, pair.getInt(2)});
            });
        }
    }
    return r;
}

// One call's walk: what the plan takes from the stock, the shortfalls and the chain's cost.
class Walk {
public:
    // Takes what is free of a material towards `required`; what is missing is expanded.
    void take(int64_t id, int64_t required, std::set<int64_t>& path) {
        // Stock minus what earlier branches used. With 5 owned, a first need of 3 leaves 2; a
        // second need of 4 takes those 2 and expands the missing 2.
        const int64_t available = ownedItemCount(Value(id)) - taken_[id];
        if (available < required) {
            taken_[id] += available;
            expand(id, required - available, path);
        } else {
            taken_[id] += required;
        }
    }

    // Units of each id set aside so far; never more than the player owns.
    std::map<int64_t, int64_t> taken_;
    // Materials that neither the stock nor a recipe could supply. Empty after the walk means the
    // item can be made.
    std::map<int64_t, int64_t> shortfall_;
    std::optional<int64_t> extraCurrency_;
    double extraAmount_ = 0;

private:
    void expand(int64_t id, int64_t count, std::set<int64_t>& path) {
        const Recipe r = recipeOf(id);
        // NOTE: an item already being expanded further up is taken as a basic material here, so a
        // cycle in the recipes ends at the repeated item.
        if (r.materials.empty() || path.count(id)) {
            shortfall_[id] += count;
            return;
        }
        path.insert(id);
        // Needs multiply on the way down: 2 missing items at 10 fragments each ask for 20
        // fragments.
        for (const Material& m : r.materials)
            take(m.id, m.max * count, path);
        // Only ancestors belong in the path; left in, this id would count as basic when a sibling
        // branch needs it too.
        path.erase(id);
        if (r.cost) {
            extraCurrency_ = r.cost->currencyId;
            extraAmount_ += r.cost->amount;
        }
    }
};

}  // namespace

SynthPlan getSynthEquipTree(const Value& itemId) {
    SynthPlan plan;
    if (!itemId.isNumber()) return plan;
    const int64_t id = itemId.toInt();
    const Recipe direct = recipeOf(id);
    plan.cost = direct.cost;
    std::map<int64_t, int64_t> seen;
    for (const Material& m : direct.materials) {
        // Spreads the stock over repeated slots for display: with 2 owned and four slots of the
        // same material, the slots show 2, 1, 0 and 0.
        const int64_t earlier = direct.materials.size() > 1 ? seen[m.id]++ : 0;
        const int64_t own = std::max<int64_t>(ownedItemCount(Value(m.id)) - earlier, 0);
        plan.fusionList.push_back({m.id, own, m.max});
    }
    if (direct.materials.empty()) return plan;

    Walk walk;
    // Starts with the item itself, so a recipe that leads back to it ends there as a shortfall.
    std::set<int64_t> path{id};
    for (const Material& m : direct.materials)
        walk.take(m.id, m.max, path);
    plan.canSynth = walk.shortfall_.empty();
    // The total asked of a short material, not just the gap: 5 in stock and 3 missing give 8.
    for (const auto& [material, missing] : walk.shortfall_)
        plan.needItems[material] = missing + walk.taken_[material];
    // The costs of intermediate items are added only when the whole chain can be made; otherwise
    // the plan keeps the direct cost.
    if (plan.canSynth) {
        SynthCost cost;
        cost.currencyId = walk.extraCurrency_.value_or(direct.cost ? direct.cost->currencyId : 0);
        cost.amount = (direct.cost ? direct.cost->amount : 0) + walk.extraAmount_;
        plan.cost = cost;
    }
    return plan;
}

// Null without an item row. When the frame picture is not loaded the result is an empty widget
// without size or name, since the layout below is measured from the frame.
Ref<engine::Node> createEquipIcon(const Value& itemId) {
    const Value row = tsv::commonRow("item", itemId);
    if (!row.isTable()) return nullptr;
    Ref<engine::Widget> icon = engine::Widget::create();
    icon->setAnchorPoint({0.5, 0.5});
    const std::string frameName =
        formatText("common_icon/gambling_icon_%d.astc", row.getInt("itemQuality"));
    if (!parts::frameLoaded(frameName)) return icon;
    Ref<engine::ImageView> frame = parts::frameImage(frameName);
    icon->addChild(frame);
    const engine::Size size = frame->getContentSize();

    // The stencil cuts the item picture to its shape. Without it the picture is left out, while
    // frame and state label are still built.
    Ref<engine::Node> stencil = spritetool::create("juese_yq/js_zb_bj.astc");
    if (stencil) {
        Ref<engine::ClippingNode> clip = engine::ClippingNode::create(stencil);
        clip->setAlphaThreshold(kStencilThreshold);
        clip->setName("clipping");
        Ref<engine::ImageView> picture =
            parts::frameImage(formatText(ui::IMG_PLIST_PATH, row.getString("itemIcon")));
        picture->setAnchorPoint({0.5, 0.5});
        picture->setName("sp_icon");
        clip->addChild(picture);
        clip->setPosition(size.width / 2, size.height / 2);
        icon->addChild(clip);
    }
    frame->setPosition(size.width / 2, size.height / 2);
    // Starts empty and is added last, above frame and picture; code that has a state to show can
    // find it by name.
    Ref<engine::Text> state = labeltool::newText("", kStateFont);
    state->setName("lab_state");
    state->setPosition(size.width / 2, size.height / 2);
    icon->addChild(state);
    icon->setContentSize(size);
    icon->setPosition(size.width / 2, size.height / 2);
    icon->setName("node_equip");
    return icon;
}

namespace {

// {canSynth, fusionList {itemId, own, max}..., needItems {id = count}, cost {currency, amount}}
Value synthPlanRecord(const SynthPlan& plan) {
    Value fusion = makeTable();
    for (const FusionEntry& e : plan.fusionList)
        fusion.asTable().append(makeMap({{"itemId", e.itemId}, {"own", e.own}, {"max", e.max}}));
    Value need = makeTable();
    for (const auto& [id, n] : plan.needItems)
        need.set(id, Value(n));
    // An absent cost becomes an empty table rather than nil, so the field is always there to
    // index.
    Value cost = makeTable();
    if (plan.cost) cost = makeList({plan.cost->currencyId, plan.cost->amount});
    return makeMap(
        {{"canSynth", plan.canSynth}, {"fusionList", fusion}, {"needItems", need}, {"cost", cost}});
}

}  // namespace

void addEquipEasy(Table& table) {
    table.setFunction(kModule, "createEquipIcon", [](Args args) -> Value {
        Ref<engine::Node> icon = createEquipIcon(margs::at(args, 0));
        // Scripts get false, not nil, for an item without a row.
        return icon ? margs::handle(icon) : Value(false);
    });
    table.setFunction(kModule, "getSynthEquipTree", [](Args args) {
        return synthPlanRecord(getSynthEquipTree(margs::at(args, 0)));
    });
}

}  // namespace uieasy
