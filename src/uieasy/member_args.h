#pragma once
// Reading and making the Values with which the table's members (table.h) are called: nodes travel
// as object handles, points and sizes as {x, y} / {width, height} records or two-number lists,
// lists of nodes as lists of handles. A value of the wrong kind reads as absent.

#include <cstddef>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace uieasy::margs {

// The argument at i; nil past the end.
Value at(Args args, size_t i);
// The node a handle holds; null for anything else.
engine::Node* node(const Value& v);
// The nodes of a list of handles, in order; entries that are no node are left out. Nothing when
// the value is no list.
std::optional<std::vector<engine::Node*>> nodes(const Value& v);
std::optional<engine::Vec2> point(const Value& v);
std::optional<engine::Size> size(const Value& v);
// A number as data gives it: a number, or a text that reads as one; nothing otherwise (a number
// Value alone is base/number.h's numberOf).
std::optional<double> dataNumber(const Value& v);
// The same, def for anything else.
double dataNumber(const Value& v, double def);

// A handle of the node; nil for null.
Value handle(const Ref<engine::Node>& node);
Value handles(const std::vector<engine::Node*>& nodes);

}  // namespace uieasy::margs
