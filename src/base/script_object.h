#pragma once
// ScriptObject: an object whose members data-driven code reaches by name (formulas, read-only
// views of battle objects, null views), and ScriptClassOf<T>: the whitelist of members a C++
// type offers that way.
//
// Model: a member is a field (read as `obj.name`), a query (a const method, called as
// `obj:name(args)`) or an operation (a method that may change the object). getMember() and
// query() reach fields and queries only and never change anything; operations are reached only
// through callMethod(). Formulas and read-only views use getMember() and query() alone, so they
// cannot change what they read. A typed struct exposes itself by returning its class from
// scriptClass(); reads then go straight to its fields, nothing is copied per read.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/ref.h"
#include "base/symbol.h"
#include "base/value.h"

class ScriptClass;

class ScriptObject : public RefCounted {
public:
    ScriptObject* asScriptObject() noexcept final { return this; }

    // The kind of the object in texts and messages; by default the class name, else "object".
    virtual std::string_view typeName() const;
    // The text form: "<typeName>: <address>".
    virtual std::string describe() const;
    // The whitelist of a typed object, or null.
    virtual const ScriptClass* scriptClass() const { return nullptr; }

    // A field's value or a query as a function value (called with the object first); nil when
    // there is no such field or query.
    virtual Value getMember(Symbol name) const;
    // obj:name(args); nothing when the object has no query of that name.
    virtual std::optional<Value> query(Symbol name, Args args) const;
    // obj:name(args) with operations allowed: an operation of that name, else a query.
    virtual std::optional<Value> callMethod(Symbol name, Args args);
    // True when the object has a member of any kind under that name.
    virtual bool hasMember(Symbol name) const;
    // obj[key]: a text key reads as getMember of that name; by default any other key reads nil.
    virtual Value getIndex(const Value& key) const;
    // #obj: the number of elements 1..n of an object that has elements; nothing by default.
    virtual std::optional<int64_t> length() const { return std::nullopt; }
    // Writes a member; by default refused with a ClientError.
    virtual void setMember(Symbol name, const Value& value);
};

// The ScriptObject held by a value, or null. The pointer lives as long as the value holds it.
inline ScriptObject* scriptObjectOf(const Value& v) {
    RefCounted* o = v.objectPtr();
    return o ? o->asScriptObject() : nullptr;
}
// ScriptObject::describe for script objects, Value::describe for everything else.
std::string describeValue(const Value& v);

// A class: its name and members. Classes are script objects themselves, so a value can refer
// to one; their members read as the query functions. A class lives for the whole process (it
// holds a reference to itself), so it may be a static object or made with makeRef.
class ScriptClass : public ScriptObject {
public:
    enum class Kind : uint8_t { Field, Query, Operation };
    using FieldFn = std::function<Value(const ScriptObject&)>;
    using QueryFn = std::function<Value(const ScriptObject&, Args)>;
    using OperationFn = std::function<Value(ScriptObject&, Args)>;
    struct Member {
        Kind kind;
        Symbol name;
        FieldFn field;
        QueryFn query;
        OperationFn operation;
        Value function;  // queries: a function taking the object first
    };

    explicit ScriptClass(std::string name) : name_(std::move(name)) { retain(); }
    ScriptClass(const ScriptClass&) = delete;
    ScriptClass& operator=(const ScriptClass&) = delete;
    const std::string& name() const { return name_; }
    const Member* find(Symbol name) const {
        uint32_t id = name.id();
        if (id >= index_.size() || index_[id] < 0) return nullptr;
        return &members_[static_cast<size_t>(index_[id])];
    }
    const std::vector<Member>& members() const { return members_; }

    std::string_view typeName() const override { return "class"; }
    std::string describe() const override { return "class " + name_; }
    Value getMember(Symbol name) const override;
    std::optional<Value> query(Symbol, Args) const override { return std::nullopt; }
    std::optional<Value> callMethod(Symbol, Args) override { return std::nullopt; }
    bool hasMember(Symbol name) const override;

protected:
    // Adds or replaces a member.
    void add(Member m);

private:
    std::string name_;
    std::vector<Member> members_;
    std::vector<int32_t> index_;  // by symbol id
};

namespace detail {
template <class>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};

template <class R>
Value toScriptValue(R&& r) {
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, Value>) {
        return std::forward<R>(r);
    } else if constexpr (IsRef<D>::value) {
        // A handle to an object; what its reader may do with it is the reader's access
        // (formulas and read-only views use the read side only).
        return Value::object(
            Ref<RefCounted>(const_cast<RefCounted*>(static_cast<const RefCounted*>(r.get()))));
    } else if constexpr (std::is_enum_v<D>) {
        return Value(static_cast<int64_t>(r));
    } else {
        return Value(std::forward<R>(r));
    }
}
}  // namespace detail

// The builder of the class of T, where T derives from ScriptObject:
//   static const Ref<ScriptClassOf<Unit>> cls = [] {
//       auto c = makeRef<ScriptClassOf<Unit>>("Unit");
//       c->field("level", &Unit::level).query("strength", &Unit::strength);
//       return c;
//   }();
// Fields take a data member or a callable (const T&); queries a const member function or a
// callable (const T&) or (const T&, Args); operations a callable (T&, Args).
template <class T>
class ScriptClassOf final : public ScriptClass {
public:
    using ScriptClass::ScriptClass;

    template <class F>
    ScriptClassOf& field(std::string_view name, F f) {
        Member m{Kind::Field, Symbol(name), {}, {}, {}, {}};
        m.field = [f](const ScriptObject& o) -> Value {
            const T& self = static_cast<const T&>(o);
            if constexpr (std::is_member_object_pointer_v<F>) {
                return detail::toScriptValue(self.*f);
            } else {
                return detail::toScriptValue(std::invoke(f, self));
            }
        };
        add(std::move(m));
        return *this;
    }

    template <class F>
    ScriptClassOf& query(std::string_view name, F f) {
        Member m{Kind::Query, Symbol(name), {}, {}, {}, {}};
        m.query = [f](const ScriptObject& o, Args args) -> Value {
            const T& self = static_cast<const T&>(o);
            if constexpr (std::is_invocable_v<F, const T&, Args>) {
                if constexpr (std::is_void_v<std::invoke_result_t<F, const T&, Args>>) {
                    std::invoke(f, self, args);
                    return Value();
                } else {
                    return detail::toScriptValue(std::invoke(f, self, args));
                }
            } else {
                (void)args;
                return detail::toScriptValue(std::invoke(f, self));
            }
        };
        add(std::move(m));
        return *this;
    }

    template <class F>
    ScriptClassOf& operation(std::string_view name, F f) {
        Member m{Kind::Operation, Symbol(name), {}, {}, {}, {}};
        m.operation = [f](ScriptObject& o, Args args) -> Value {
            T& self = static_cast<T&>(o);
            if constexpr (std::is_void_v<std::invoke_result_t<F, T&, Args>>) {
                std::invoke(f, self, args);
                return Value();
            } else {
                return detail::toScriptValue(std::invoke(f, self, args));
            }
        };
        add(std::move(m));
        return *this;
    }
};
