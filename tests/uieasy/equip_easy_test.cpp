/*
 * Checks how a synthesis plan is worked out from recipe rows and the player's stock, and how the
 * slot icon of an equipment item is built. The plan tests put recipes in the shared equip table
 * and counts in items_, then ask getSynthEquipTree for a plan and compare its direct materials,
 * unmet needs, cost and whether it can be made. Both sources must be filled before the call, since
 * the plan is worked out from what they hold at that moment.
 */
#include "uieasy/equip_easy.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "kit_widgets.h"

namespace {

using namespace uieasy;

// Sample equipment: 211 from 7 fragments 2211 (silver 2000); 212 from 202 and 201 (2000), both
// basic; 222 from 212 and 211 (3000). Skin 8011 costs 50000 silver and 30 of 18011.
class Synthesis : public KitWidgets {
protected:
    // An equipment row of materials, each needed once, or of fragments.
    static void recipe(int64_t id, std::vector<int64_t> materials, double silver,
                       int64_t fragments = 0) {
        Value row = makeMap({{"fusionFragmentNum", fragments}, {"fusionSilver", silver}});
        for (size_t i = 0; i < materials.size(); ++i)
            row.set("fusionCostItem" + std::to_string(i + 1), Value(materials[i]));
        // This replaces the whole row, so nothing of a sample recipe with the same id stays
        // behind.
        tsv::common("equip").set(id, row);
    }
    static std::vector<std::vector<int64_t>> fusion(const SynthPlan& plan) {
        std::vector<std::vector<int64_t>> out;
        for (const FusionEntry& e : plan.fusionList)
            out.push_back({e.itemId, e.own, e.max});
        return out;
    }
};

TEST_F(Synthesis, PlansOverTheSampleRecipes) {
    // needItems holds the full amount a recipe asks for, not the shortfall: with 5 of 7 fragments
    // owned it says 7. fusionList covers the direct materials alone, so the fragments of 211 don't
    // show under 222. The silver of a missing part joins the cost when the part can be made: 3000
    // + 2000 with 7 fragments, 3000 with 3.
    const struct {
        const char* name;
        int64_t item;
        std::map<int64_t, int64_t> owned;
        bool canSynth;
        std::vector<std::vector<int64_t>> fusionList;
        std::map<int64_t, int64_t> needItems;
        int64_t currency;
        double cost;
    } cases[] = {
        {"fragments short", 211, {{2211, 5}}, false, {{2211, 5, 7}}, {{2211, 7}}, 10001, 2000},
        {"all owned", 212, {{201, 1}, {202, 1}}, true, {{202, 1, 1}, {201, 1, 1}}, {}, 10001, 2000},
        {"a missing part made from owned fragments",
         222,
         {{212, 1}, {2211, 7}},
         true,
         {{212, 1, 1}, {211, 0, 1}},
         {},
         10001,
         3000 + 2000},
        {"a missing part short of fragments",
         222,
         {{212, 1}, {2211, 3}},
         false,
         {{212, 1, 1}, {211, 0, 1}},
         {{2211, 7}},
         10001,
         3000},
        {"skin: the silver pair is the cost",
         8011,
         {{18011, 30}},
         true,
         {{18011, 30, 30}},
         {},
         10001,
         50000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table for each case, or stock from the case before would count in the next.
        items_ = makeTable();
        for (auto [id, n] : c.owned)
            items_.set(id, Value(n));
        const SynthPlan plan = getSynthEquipTree(Value(c.item));
        EXPECT_EQ(plan.canSynth, c.canSynth);
        EXPECT_EQ(fusion(plan), c.fusionList);
        EXPECT_EQ(plan.needItems, c.needItems);
        // The next lines dereference the cost, so the test has to stop here without one.
        ASSERT_TRUE(plan.cost);
        EXPECT_EQ(plan.cost->currencyId, c.currency);
        EXPECT_EQ(plan.cost->amount, c.cost);
    }
}

TEST_F(Synthesis, SharedStockGoesToTheFirstBranchAndIsListedOnce) {
    // 212 from 213 and 214, each from 3 fragments 2213; 4 owned.
    recipe(212, {213, 214}, 100);
    recipe(213, {2213}, 10, 3);
    recipe(214, {2213}, 10, 3);
    items_.set(2213, Value(4));
    // The first branch takes 3 of the 4 owned, which leaves 1 for a branch that needs 3. The unmet
    // need is the sum over both, 3 + 3 = 6, and the cost is the 100 of 212 without the 10 of
    // either part.
    const SynthPlan plan = getSynthEquipTree(Value(212));
    EXPECT_FALSE(plan.canSynth);
    EXPECT_EQ(plan.needItems, (std::map<int64_t, int64_t>{{2213, 6}}));
    EXPECT_EQ(plan.cost->amount, 100);

    // A material named twice in one recipe shows one fewer the second time.
    recipe(212, {201, 201}, 100);
    items_.set(201, Value(1));
    EXPECT_EQ(fusion(getSynthEquipTree(Value(212))),
              (std::vector<std::vector<int64_t>>{{201, 1, 1}, {201, 0, 1}}));
}

TEST_F(Synthesis, ACyclicRecipeStopsAtTheRepeatedItem) {
    // 212 needs 213, 213 needs 214, 214 needs 212 again.
    recipe(212, {213}, 1);
    recipe(213, {214}, 1);
    recipe(214, {212}, 1);
    // The walk meets 212 again below 214 and treats it there as a material to be owned: one
    // needed, none in stock. Without that stop it would not end.
    const SynthPlan plan = getSynthEquipTree(Value(212));
    EXPECT_FALSE(plan.canSynth);
    EXPECT_EQ(plan.needItems, (std::map<int64_t, int64_t>{{212, 1}}));
    // With the repeated item owned the chain can be built: its stock covers the loop.
    items_.set(212, Value(1));
    EXPECT_TRUE(getSynthEquipTree(Value(212)).canSynth);
}

TEST_F(Synthesis, ItemsWithoutARecipe) {
    // A currency, a basic item, an unknown id and nil.
    for (const Value& id : {Value(10001), Value(201), Value(99999), Value()}) {
        SCOPED_TRACE(id.describe());
        const SynthPlan plan = getSynthEquipTree(id);
        EXPECT_FALSE(plan.canSynth);
        EXPECT_TRUE(plan.fusionList.empty());
        EXPECT_TRUE(plan.needItems.empty());
    }
    EXPECT_FALSE(getSynthEquipTree(Value(10001)).cost);
}

TEST_F(Synthesis, TheSlotIconClipsTheItemsPicture) {
    Ref<engine::Node> icon = createEquipIcon(Value(211));
    ASSERT_TRUE(icon);
    EXPECT_EQ(at(*icon, "").name, "node_equip");
    EXPECT_EQ(at(*icon, "clipping.sp_icon").picture, "item_icon/211.astc");
    EXPECT_EQ(at(*icon, "lab_state").text, "");
    EXPECT_EQ(at(*icon, "").contentSize, engine::Size(112, 112));
    EXPECT_FALSE(createEquipIcon(Value(99999)));
}

}  // namespace
