/*
 * Connects a battle model with its display in both directions. Towards the view, ViewProxy locks
 * its weak reference afresh for each use and hands out a NullView when there is nothing to lock;
 * NullView answers with ViewProxy::nullProxy, whose own view is again a NullView. Towards the
 * model, readOnlyForm wraps a record in a ReadOnlyProxy, and that proxy passes what it reads from
 * its source back through readOnlyForm, so nested records are wrapped one level at a time as they
 * are reached. GetterHandler is the looser accessor: it forwards plain reads and logs the rest.
 */
#include "utils/mvproxy.h"

#include <fmt/format.h>

#include <vector>

#include "base/error_hook.h"
#include "base/log.h"

namespace {

const char* const kTag = "[mvproxy]";

// The const_cast is needed because a Value holds a mutable Ref; the result refers to the same
// object, not to a copy.
Value objectValue(const RefCounted* o) {
    return Value::object(Ref<RefCounted>(const_cast<RefCounted*>(o)));
}

Value nullFunction() {
    // One function value serves every read. The null proxy is looked up when the function is
    // called, not when it is built.
    static const Value fn = Value::function(
        [](Args) { return Value::object(Ref<RefCounted>(ViewProxy::nullProxy())); });
    return fn;
}

// Reading any member gives the null function, calling anything gives the null proxy.
class NullView final : public ScriptObject {
public:
    std::string_view typeName() const override { return "nullView"; }
    Value getMember(Symbol) const override { return nullFunction(); }
    // The optional is filled for any name, so a caller that tests it sees the call as answered.
    std::optional<Value> query(Symbol, Args) const override { return nullProxyValue(); }
    std::optional<Value> callMethod(Symbol, Args) override { return nullProxyValue(); }
    bool hasMember(Symbol) const override { return true; }
    void setMember(Symbol, const Value&) override {}

private:
    static Value nullProxyValue() { return Value::object(Ref<RefCounted>(ViewProxy::nullProxy())); }
};

// Declared ahead because the two depend on each other: ReadOnlyProxy wraps its results with
// readOnlyForm, which in turn creates ReadOnlyProxy objects.
Value readOnlyForm(const Value& v, const Value& shell);

// A read-only view of a table (plain) or of a typed object.
class ReadOnlyProxy final : public ScriptObject {
public:
    enum class Kind { Plain, Object };

    // Writes the marker fields into the shell, so a table passed in by the caller is changed. For
    // Kind::Object the source must have a class; readOnlyForm checks that before it chooses the
    // kind.
    ReadOnlyProxy(Value source, Ref<Table> shell, Kind kind)
        : source_(std::move(source)), shell_(std::move(shell)), kind_(kind) {
        shell_->set("__proxy", Value(true));
        if (kind_ == Kind::Object) {
            shell_->set("class", objectValue(object()->scriptClass()));
        }
        // Both texts are taken once, so later messages show the source as it was described when
        // wrapped. The qualified call reaches the base description; the override would read
        // selfText_ before it is set.
        sourceText_ = describeValue(source_);
        selfText_ = ScriptObject::describe();
    }

    std::string_view typeName() const override { return "readonly"; }
    std::string describe() const override {
        return "origin(" + sourceText_ + ")->readonly(" + selfText_ + ")";
    }

    // Fields of the shell win over the source and are returned as they are, so "__proxy" reads
    // true even if the source has a field of that name.
    Value getMember(Symbol name) const override {
        if (const Value* own = shell_->find(name.value())) return *own;
        if (kind_ == Kind::Plain) return readOnlyForm(source_.asTable().get(name.value()), Value());
        return readOnlyForm(object()->getMember(name), Value());
    }

    std::optional<Value> query(Symbol name, Args args) const override {
        // A name found in the shell skips the object and takes the general path below, in keeping
        // with getMember.
        if (kind_ == Kind::Object && !shell_->has(name.value())) {
            // The object's queries are const: they run on the object and their results are
            // handed out in read-only form.
            std::optional<Value> r = object()->query(name, args);
            if (!r) return std::nullopt;
            return readOnlyForm(*r, Value());
        }
        // The function gets this proxy as its first argument instead of the source, so what it
        // reads through that argument is read-only too: a call of f with 3 becomes f(proxy, 3).
        Value f = getMember(name);
        if (!f.isFunction()) return std::nullopt;
        std::vector<Value> all;
        all.reserve(args.size() + 1);
        all.push_back(objectValue(this));
        all.insert(all.end(), args.begin(), args.end());
        return f.call(all);
    }

    // Members registered as operations may change the object, so they are refused before anything
    // runs; refuse throws, and query is reached only for the other names.
    std::optional<Value> callMethod(Symbol name, Args args) override {
        if (kind_ == Kind::Object) {
            const ScriptClass::Member* m = object()->scriptClass()->find(name);
            if (m && m->kind == ScriptClass::Kind::Operation) refuse(name);
        }
        return query(name, args);
    }

    bool hasMember(Symbol name) const override {
        if (shell_->has(name.value())) return true;
        if (kind_ == Kind::Plain) return source_.asTable().has(name.value());
        return object()->hasMember(name);
    }

    // For a table the key may be any value, not just a name, and the shell is again asked first.
    Value getIndex(const Value& key) const override {
        if (kind_ == Kind::Object) return ScriptObject::getIndex(key);
        if (const Value* own = shell_->find(key)) return *own;
        return readOnlyForm(source_.asTable().get(key), Value());
    }

    // Counts the source alone; fields in the shell do not add to it.
    std::optional<int64_t> length() const override {
        if (kind_ == Kind::Object) return std::nullopt;
        return static_cast<int64_t>(source_.asTable().length());
    }

    void setMember(Symbol name, const Value&) override { refuse(name); }

private:
    // Serves both writes and refused operations, so the message speaks of setting in either case.
    [[noreturn]] void refuse(Symbol name) const {
        throw ClientError(fmt::format("{} is readonly! do not set {}!", sourceText_, name.text()));
    }
    // Used only where kind_ is known to be Object.
    const ScriptObject* object() const { return scriptObjectOf(source_); }

    Value source_;
    Ref<Table> shell_;
    Kind kind_;
    std::string sourceText_;
    std::string selfText_;
};

// Private helpers: which script objects stand for a class or are read-only views already.
bool isClass(const ScriptObject* o) {
    return dynamic_cast<const ScriptClass*>(o) != nullptr;
}
bool isReadOnlyProxy(const ScriptObject* o) {
    return dynamic_cast<const ReadOnlyProxy*>(o) != nullptr;
}

// Decides by the value first and looks at the shell only when a proxy is needed, so an unsuitable
// shell goes unnoticed for a number or text. Each call makes a new proxy: reading the same nested
// record twice gives two distinct objects.
Value readOnlyForm(const Value& v, const Value& shell) {
    ReadOnlyProxy::Kind kind;
    if (v.isTable()) {
        kind = ReadOnlyProxy::Kind::Plain;
    } else if (const ScriptObject* o = scriptObjectOf(v)) {
        // Returning existing proxies unchanged keeps wrappers from piling up, as every nested read
        // passes through here. An object without a class is not wrapped either.
        if (isReadOnlyProxy(o) || isClass(o) || !o->scriptClass()) return v;
        kind = ReadOnlyProxy::Kind::Object;
    } else {
        return v;  // nil, numbers, texts, booleans, functions, engine handles
    }
    Ref<Table> own;
    if (shell.isTable()) {
        own = shell.tableRef();
    } else if (shell.isNil()) {
        own = Table::make();
    } else {
        throw ValueKindError(std::string("a proxy shell must be a table, got ") + shell.kindName());
    }
    return Value::object(Ref<RefCounted>(makeRef<ReadOnlyProxy>(v, std::move(own), kind)));
}

// Reads members that are not functions; misuse is logged, never raised.
class GetterHandler final : public ScriptObject {
public:
    explicit GetterHandler(Value source) : source_(std::move(source)) {}

    std::string_view typeName() const override { return "getterHandler"; }

    // A source that is neither a table nor a script object reads as nil. Nested records come back
    // unwrapped, unlike those read through ReadOnlyProxy.
    Value getMember(Symbol name) const override {
        Value v;
        if (const Table* t = source_.tablePtr()) {
            v = t->get(name.value());
        } else if (const ScriptObject* o = scriptObjectOf(source_)) {
            v = o->getMember(name);
        }
        if (v.isFunction()) {
            logf(LogLevel::Warn, kTag, "{}.{} is function! do not invoke! check it!", sourceKind(),
                 name.text());
            return Value();
        }
        return v;
    }
    std::optional<Value> query(Symbol name, Args) const override {
        (void)getMember(name);  // logs a function member
        // The empty result reports the call as not answered; the function itself is not run.
        return std::nullopt;
    }
    std::optional<Value> callMethod(Symbol name, Args args) override { return query(name, args); }
    bool hasMember(Symbol name) const override {
        if (const Table* t = source_.tablePtr()) return t->has(name.value());
        const ScriptObject* o = scriptObjectOf(source_);
        return o && o->hasMember(name);
    }
    void setMember(Symbol name, const Value&) override {
        logf(LogLevel::Warn, kTag, "{}.{} only allow get! do not set! check it!", sourceKind(),
             name.text());
    }

private:
    // The kind named in the log lines: the class of a typed object, else the value's kind.
    std::string sourceKind() const {
        if (const ScriptObject* o = scriptObjectOf(source_)) return std::string(o->typeName());
        return source_.kindName();
    }

    Value source_;
};

}  // namespace

// ---- ViewProxy ----

ViewProxy::ViewProxy(const Value& view) {
    if (view.isNil()) return;
    ScriptObject* o = scriptObjectOf(view);
    if (!o) {
        throw ValueKindError(std::string("a view must be a script object, got ") + view.kindName());
    }
    view_ = WeakRef<ScriptObject>(o);
}

// The locked Ref moves into the returned Value, so the view stays alive for as long as the caller
// keeps that value.
Value ViewProxy::view() const {
    if (Ref<ScriptObject> v = view_.lock()) return Value::object(Ref<RefCounted>(std::move(v)));
    return setNullView();
}

Value ViewProxy::setNullView() {
    return Value::object(Ref<RefCounted>(makeRef<NullView>()));
}

Value ViewProxy::notify(const Value& module, std::string_view operation, Args args) const {
    static const Symbol kOnProxyNotify("onProxyNotify");
    // The strong reference lasts to the end of the call, so the view cannot vanish while its own
    // operation runs, even if that operation detaches it.
    Ref<ScriptObject> v = view_.lock();
    if (!v || !v->hasMember(kOnProxyNotify)) return Value();
    // The view receives one flat list: notify(m, "hit", 5) arrives as (m, "hit", 5). A call the
    // view leaves unanswered gives nil.
    std::vector<Value> all;
    all.reserve(args.size() + 2);
    all.push_back(module);
    all.emplace_back(operation);
    all.insert(all.end(), args.begin(), args.end());
    return v->callMethod(kOnProxyNotify, all).value_or(Value());
}

void ViewProxy::cleanView() {
    view_ = WeakRef<ScriptObject>();
}

const Ref<ViewProxy>& ViewProxy::nullProxy() {
    static const Ref<ViewProxy> proxy = makeRef<ViewProxy>();
    return proxy;
}

// The class is built on the first call and held by the static Ref, so the raw pointer returned
// stays valid between calls.
const ScriptClass* ViewProxy::scriptClass() const {
    static const Ref<ScriptClassOf<ViewProxy>> cls = [] {
        auto c = makeRef<ScriptClassOf<ViewProxy>>("ViewProxy");
        c->query("view", &ViewProxy::view)
            .query("setNullView", [](const ViewProxy&) { return setNullView(); })
            .operation("notify",
                       [](ViewProxy& p, Args a) {
                           // Scripts pass an untyped list, so its shape is checked before a[0] and
                           // a[1] are read. With exactly two arguments, subspan(2) is an empty
                           // list.
                           if (a.size() < 2 || !a[1].isString()) {
                               throw ClientError("notify needs a module and an operation name");
                           }
                           return p.notify(a[0], a[1].asString(), a.subspan(2));
                       })
            .operation("cleanView", [](ViewProxy& p, Args) { p.cleanView(); });
        return c;
    }();
    return cls.get();
}

Value readOnlyProxy(const Value& value, const Value& shell) {
    // readOnlyForm lets nil and false through, as its nested reads require; only this entry point
    // turns them into an error.
    Value form = readOnlyForm(value, shell);
    if (!form.truthy()) {
        throw ClientError(fmt::format("can not proxy with {}!", describeValue(value)));
    }
    return form;
}

Value getterHandler(const Value& object) {
    return Value::object(Ref<RefCounted>(makeRef<GetterHandler>(object)));
}
