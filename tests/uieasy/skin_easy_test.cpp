/*
 * Checks which grade names skin quality numbers give, first by direct call and then through a
 * table that addSkinEasy has filled.
 */
#include "uieasy/skin_easy.h"

#include <gtest/gtest.h>

#include <utility>

#include "kit_widgets.h"
#include "uieasy/table.h"

namespace {

using namespace uieasy;

class SkinEasy : public KitWidgets {};

TEST_F(SkinEasy, GradeNamesByQuality) {
    const std::pair<Value, const char*> cases[] = {
        {Value(), "Fine"},       {Value(2), "Fine"}, {Value(3), "Rare"},
        {Value(6), "Legendary"}, {Value(7), "Fine"},
    };
    // Nil, 2 and 7 share the name "Fine".
    for (const auto& [q, text] : cases)
        EXPECT_EQ(getSkinQualityName(q), text) << q.describe();

    uieasy::Table t;
    addSkinEasy(t);
    EXPECT_EQ(t.call("getSkinQualityName", 3), Value("Rare"));
}

}  // namespace
