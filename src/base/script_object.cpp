/*
 * Answers member access by name for script objects: it looks the name up in the object's
 * ScriptClass and acts on the kind of member found. Reads go through getMember() and query(),
 * which give nothing for an operation; callMethod() runs operations and falls back to query().
 * ScriptClass::add() fills the table that find() searches and wraps a query in a function value,
 * which comes back in through query() when it is called.
 */
#include "base/script_object.h"

#include <cstdio>

#include "base/error_hook.h"

std::string_view ScriptObject::typeName() const {
    const ScriptClass* cls = scriptClass();
    return cls ? std::string_view(cls->name()) : std::string_view("object");
}

std::string ScriptObject::describe() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, ": %p", static_cast<const void*>(this));
    return std::string(typeName()) + buf;
}

// An operation reads as nil here, just as an unknown name does; hasMember() tells the two apart.
Value ScriptObject::getMember(Symbol name) const {
    const ScriptClass* cls = scriptClass();
    const ScriptClass::Member* m = cls ? cls->find(name) : nullptr;
    if (!m) return Value();
    switch (m->kind) {
        case ScriptClass::Kind::Field:
            return m->field(*this);
        case ScriptClass::Kind::Query:
            return m->function;
        case ScriptClass::Kind::Operation:
            break;
    }
    return Value();
}

std::optional<Value> ScriptObject::query(Symbol name, Args args) const {
    const ScriptClass* cls = scriptClass();
    const ScriptClass::Member* m = cls ? cls->find(name) : nullptr;
    if (!m || m->kind != ScriptClass::Kind::Query) return std::nullopt;
    return m->query(*this, args);
}

std::optional<Value> ScriptObject::callMethod(Symbol name, Args args) {
    const ScriptClass* cls = scriptClass();
    const ScriptClass::Member* m = cls ? cls->find(name) : nullptr;
    if (m && m->kind == ScriptClass::Kind::Operation) return m->operation(*this, args);
    // A virtual call, so a subclass that overrides query() also decides what this fallback finds.
    return query(name, args);
}

bool ScriptObject::hasMember(Symbol name) const {
    const ScriptClass* cls = scriptClass();
    return cls && cls->find(name);
}

Value ScriptObject::getIndex(const Value& key) const {
    if (!key.isString()) return Value();
    // Names never interned cannot be members.
    Symbol name = Symbol::find(key.asString());
    return name.empty() ? Value() : getMember(name);
}

void ScriptObject::setMember(Symbol name, const Value&) {
    throw ClientError(std::string(typeName()) + " has no writable member " +
                      std::string(name.text()));
}

std::string describeValue(const Value& v) {
    if (const ScriptObject* o = scriptObjectOf(v)) return o->describe();
    return v.describe();
}

Value ScriptClass::getMember(Symbol name) const {
    const Member* m = find(name);
    return (m && m->kind == Kind::Query) ? m->function : Value();
}

bool ScriptClass::hasMember(Symbol name) const {
    return find(name) != nullptr;
}

void ScriptClass::add(Member m) {
    if (m.kind == Kind::Query) {
        Symbol name = m.name;
        // Called as a plain function, the object comes first; dispatching through the object
        // keeps a read-only view in charge when one is passed.
        m.function = Value::function([name](Args args) -> Value {
            ScriptObject* self = args.empty() ? nullptr : scriptObjectOf(args[0]);
            if (!self) {
                throw ClientError("query " + std::string(name.text()) + " needs its object first");
            }
            // The object is dropped from the arguments: calling the function with (obj, 3) runs
            // the query with just 3.
            std::optional<Value> r = self->query(name, args.subspan(1));
            if (!r) {
                throw ClientError(std::string(self->typeName()) + " has no query " +
                                  std::string(name.text()));
            }
            return *r;
        });
    }
    uint32_t id = m.name.id();
    // The index is addressed by symbol id, with -1 for ids that are no member: adding id 40 to an
    // empty index makes 41 slots, 40 of which stay -1.
    if (id >= index_.size()) index_.resize(id + 1, -1);
    if (index_[id] >= 0) {
        // Adding a name again replaces the member in its old place, so members() keeps the order
        // of first addition.
        members_[static_cast<size_t>(index_[id])] = std::move(m);
    } else {
        index_[id] = static_cast<int32_t>(members_.size());
        members_.push_back(std::move(m));
    }
}
