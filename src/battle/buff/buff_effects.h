#pragma once
// The buff effect handlers: one per buff type name, called by BuffModel::takeEffect with the
// buff, a value (the buff's, or an amount another effect hands in) and isOver. Without isOver a
// handler runs its add branch (on adding, on every repeat and every value change alike), with
// isOver its end branch. Every raise of a special state, shader, speed, scale, pause or
// interruption in an add branch is undone once by the end branch.
//
// Many types only keep their buff state: damage intake (object_damage.cpp), healing, death and
// the adding checks read it while the buff lives.

#include <string_view>
#include <vector>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

using BuffHandler = void (*)(BuffModel& buff, const Value& value, bool isOver);

// The handler of a type; an attribute name other than hp, mp, hpMax and mpMax gives the
// attribute change. Null for any other name.
BuffHandler buffHandlerOf(std::string_view type);
// The type names of the handler table, in name order.
std::vector<std::string_view> buffHandlerTypes();
// "addAttr" or an attribute name: the types that keep no buff state.
bool isAttrBuffType(std::string_view type);
// "mark" and "comboMark": buffs without an effect that only carry their name while they live
// (the combos' comboNeed, hasBuffName).
bool isMarkBuffType(std::string_view type);

}  // namespace battle
