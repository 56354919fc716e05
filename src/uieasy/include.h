#pragma once
// The UI kit's loader: it empties the table `uieasy` (table.h) and lets each of the kit's modules
// add its members, in one fixed order, so that where two modules define the same name the later
// one is in force. The application runs it at start-up and on every reload, after the constant
// tables and before the design tables: no module reads a table, the model or a screen while it
// adds its members, only when a member is called.

#include <span>
#include <string_view>

#include "uieasy/table.h"

namespace uieasy {

struct Module {
    std::string_view name;
    // Adds the module's members; null for a module that has none yet.
    void (*addMembers)(Table& table) = nullptr;
    // The module's source files in src/uieasy/, separated by spaces: the module's name with
    // ".cpp" first, then the files of its parts, each named after the module too. Empty for a
    // module that has no members yet.
    std::string_view files = {};
};

// The kit's modules in their loading order.
std::span<const Module> modules();

// Empties the table and adds the members of every module in order.
void load(Table& into, std::span<const Module> order);
// The same for the running client's table and the kit's modules.
void load();

}  // namespace uieasy
