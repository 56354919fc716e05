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
#include "def/ui_def.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/task.h"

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

// An options field the member defaults: the record's value when it has one of the kind, else the
// default, which is then written into the record (when it is one) for the caller to see. Colours
// are {r, g, b, a} records or lists of the four.
double numberField(const Value& record, const char* key, double def);
ui::Color colorField(const Value& record, const char* key, ui::Color def);
Value colorRecord(ui::Color c);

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

// A task as a function value: each call resumes the task once and answers true while the task has
// given up the frame, false once it has ended. The caller calls it once per step of its loader.
Value steps(engine::Task task);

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
