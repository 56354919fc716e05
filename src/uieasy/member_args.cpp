/*
 * Converts between the loosely typed values of the member table and the C++ types the UI kit works
 * with. The readers report a value of the wrong kind as empty, null or the given default, so
 * members can take optional arguments without checks of their own.
 */
#include "uieasy/member_args.h"

#include <memory>

#include "base/number.h"
#include "utils_ui/ui/labeltool.h"

namespace uieasy::margs {

namespace {

// {a = , b = } or {a, b}.
std::optional<std::pair<double, double>> pair(const Value& v, const char* a, const char* b) {
    if (!v.isTable()) return std::nullopt;
    // One named number is enough to choose the named form; the list form is tried only when
    // neither name holds a number.
    if (v.get(a).isNumber() || v.get(b).isNumber())
        return std::pair{v.getNumber(a), v.getNumber(b)};
    if (v.get(1).isNumber()) return std::pair{v.getNumber(1), v.getNumber(2)};
    return std::nullopt;
}

}  // namespace

Value at(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

engine::Node* node(const Value& v) {
    // The cast gives null for an object that is not a node, and for no object at all.
    return dynamic_cast<engine::Node*>(v.objectPtr());
}

// No list gives nullopt, while a list without nodes gives an empty vector; entries that are not
// nodes are dropped.
std::optional<std::vector<engine::Node*>> nodes(const Value& v) {
    const ::Table* list = v.tablePtr();
    if (!list) return std::nullopt;
    std::vector<engine::Node*> out;
    list->forEachIndex([&](int64_t, const Value& e) {
        if (engine::Node* n = node(e)) out.push_back(n);
    });
    return out;
}

std::optional<engine::Vec2> point(const Value& v) {
    auto p = pair(v, "x", "y");
    if (!p) return std::nullopt;
    return engine::Vec2(p->first, p->second);
}

std::optional<engine::Size> size(const Value& v) {
    auto p = pair(v, "width", "height");
    if (!p) return std::nullopt;
    return engine::Size(p->first, p->second);
}

std::optional<double> dataNumber(const Value& v) {
    return numberOrNumericText(v);
}

double dataNumber(const Value& v, double def) {
    return dataNumber(v).value_or(def);
}

double numberField(const Value& record, const char* key, double def) {
    const Value v = record.get(key);
    if (v.isNumber()) return v.asNumber();
    // A missing field is filled in, so the caller's record holds the default afterwards. A value
    // of another kind stays in the record, though the default is returned.
    if (record.isTable() && v.isNil()) record.set(key, def);
    return def;
}

ui::Color colorField(const Value& record, const char* key, ui::Color def) {
    const Value v = record.get(key);
    if (std::optional<engine::Color4B> c = labeltool::colorOf(v)) return {c->r, c->g, c->b, c->a};
    // Filled in as in numberField, with the colour stored as an r, g, b, a record.
    if (record.isTable() && v.isNil()) record.set(key, colorRecord(def));
    return def;
}

Value colorRecord(ui::Color c) {
    return makeMap({{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
}

std::vector<std::string> texts(const Value& list) {
    std::vector<std::string> out;
    if (const ::Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& e) {
            if (e.isString()) out.emplace_back(e.asString());
        });
    return out;
}

std::function<void()> callback(const Value& fn) {
    // The result is empty for anything but a function, so test it before calling.
    if (!fn.isFunction()) return {};
    // The lambda holds its own copy of the value, so it can outlive the argument list.
    return [fn] { fn.call({}); };
}

std::function<void(engine::Node&)> nodeCallback(const Value& fn) {
    if (!fn.isFunction()) return {};
    return [fn](engine::Node& node) { fn(handle(Ref<engine::Node>(&node))); };
}

Value steps(engine::Task task) {
    // The task is moved into shared storage, so copies of the function resume the same task. Each
    // call runs one step and returns true while the task has yielded, false once it has not.
    auto held = std::make_shared<engine::Task>(std::move(task));
    return Value::function(
        [held](Args) { return Value(held->resume() == engine::TaskStep::Yielded); });
}

Value handle(const Ref<engine::Node>& node) {
    return node ? Value::object(node) : Value();
}

Value handles(const std::vector<engine::Node*>& nodes) {
    Ref<::Table> list = ::Table::make();
    for (engine::Node* n : nodes)
        list->append(handle(Ref<engine::Node>(n)));
    return Value(std::move(list));
}

}  // namespace uieasy::margs
