#pragma once
// Reading and making the Values with which the table's members (table.h) are called: nodes travel
// as object handles, points and sizes as {x, y} / {width, height} records or two-number lists,
// lists of nodes as lists of handles. A value of the wrong kind reads as absent.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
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

// The texts of a list, in order; entries that are no text are left out (nothing for no list).
std::vector<std::string> texts(const Value& list);

// A function value as a callback: empty when the value is no function.
std::function<void()> callback(const Value& fn);
// The same for a callback of a node, which the function gets as a handle.
std::function<void(engine::Node&)> nodeCallback(const Value& fn);

// The value, nil for nothing.
template <class T>
Value orNil(const std::optional<T>& v) {
    return v ? Value(*v) : Value();
}

// A list of the items, each made a Value, in order.
template <class T>
Value list(const std::vector<T>& items) {
    Value out = makeTable();
    for (const T& item : items)
        out.asTable().append(Value(item));
    return out;
}

// A handle of the node; nil for null.
Value handle(const Ref<engine::Node>& node);
Value handles(const std::vector<engine::Node*>& nodes);
template <class N>
Value handles(const std::vector<Ref<N>>& nodes) {
    std::vector<engine::Node*> plain;
    plain.reserve(nodes.size());
    for (const Ref<N>& n : nodes)
        plain.push_back(n.get());
    return handles(plain);
}

}  // namespace uieasy::margs
