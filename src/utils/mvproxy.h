#pragma once
// The seam between the battle model and whatever display there is, in both directions.
//
// Model: the battle model reaches a display object (the battle screen, a unit's or a
// projectile's sprite) only through a ViewProxy. Without a view every call falls on a null view:
// reading any member gives the null function, calling anything gives the null proxy, writes are
// ignored, so chains of calls complete without effect. The proxy holds its view weakly: a view
// that is gone reads as no view. The screen sees the model's objects only through
// readOnlyProxy (reads give read-only forms, writes raise) or getterHandler (reads of members
// that are not functions; misuse is logged, never raised).

#include <string_view>

#include "base/ref.h"
#include "base/script_object.h"
#include "base/value.h"

class ViewProxy final : public ScriptObject {
public:
    // A proxy attached to the view (a script object), or without one for nil.
    explicit ViewProxy(const Value& view = Value());

    // The attached view; without one, a new null view.
    Value view() const;
    // A new null view.
    static Value setNullView();
    // Calls onProxyNotify(module, operation, args...) of the view when one is attached and it
    // offers that operation, and gives its result; otherwise nothing.
    Value notify(const Value& module, std::string_view operation, Args args) const;
    template <class... A>
    Value notify(const Value& module, std::string_view operation, A&&... a) const {
        Value args[] = {Value(std::forward<A>(a))..., Value()};
        return notify(module, operation, Args(args, sizeof...(A)));
    }
    // Detaches the view: afterwards the proxy behaves as one made without a view.
    void cleanView();
    bool hasView() const { return !view_.expired(); }

    // The one shared proxy without a view, which null views answer with.
    static const Ref<ViewProxy>& nullProxy();

    std::string_view typeName() const override { return "ViewProxy"; }
    const ScriptClass* scriptClass() const override;

private:
    WeakRef<ScriptObject> view_;
};

// The read-only form of a value: nil and values that are not records are returned unchanged,
// so are read-only proxies and classes; a typed object (one with a class) gives an object
// proxy, any other table a plain proxy. The shell, a table, receives the proxy's own fields
// ("__proxy", and "class" for an object). Raises "can not proxy with %s!" when the form is nil
// or false.
Value readOnlyProxy(const Value& value, const Value& shell = Value());

// A getter-only accessor of an object (a table or a script object): members that are not
// functions read as they are; a function member reads as nil and is logged; writes are logged
// and change nothing.
Value getterHandler(const Value& object);
