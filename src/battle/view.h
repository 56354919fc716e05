#pragma once
// The seam between the battle and the battle screen, in both directions.
//
// The engine never holds a screen object. It reaches the battle view through the scene's
// ViewProxy: notifications by module and method name ("mainarea", "skillinfo", "objmanager",
// "flyobjmanager", "settings", "yjdx_panel", or none for the view itself), the two announcements
// that hand a sprite back (onViewAddObj, onViewAddFlyObj) and the two direct calls of the world
// time stop. Each unit and fly object keeps its sprite in a SpriteProxy of its own and calls it
// by method name. A display ignores methods it does not have. The engine uses no result of any
// call except the sprites handed back, and no sprite feeds a decision of the battle, so a battle
// runs the same with a screen, with the NullBattleView and with none.
//
// Proxies hold their display weakly: a display that is gone reads as none, and every call on a
// proxy without one does nothing. The screen reads a unit or fly object through the const
// reference it was announced with; it lives in the scene's storage until the scene is cleaned.
//
// RecordingBattleView records every call in order, with the sprites' calls in the same list, for
// tests and digests.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "battle/forward.h"

namespace battle {

// A unit's or a fly object's sprite, as the engine calls it.
class BattleSprite : public RefCounted {
public:
    virtual void call(std::string_view method, Args args) = 0;
};

// The battle view, as the engine calls it.
class BattleView : public RefCounted {
public:
    // A notification to a module of the view, or to the view itself when module is empty.
    virtual Value onProxyNotify(std::string_view module, std::string_view method, Args args) = 0;
    // The sprite of a new unit, or null when the view has none for it.
    virtual Ref<BattleSprite> onViewAddObj(const ViewKey& key, const ObjectModel& unit) = 0;
    // The sprite of a new fly object, attached as its configuration asks; null when the view
    // found no place for it.
    virtual Ref<BattleSprite> onViewAddFlyObj(const ViewKey& key, const FlyObj& fly,
                                              const ViewKey& masterKey,
                                              const ViewKey& targetKey) = 0;
    virtual void onWorldTimePause() = 0;
    virtual void onWorldTimeResume() = 0;
};

// The view without a screen: every call does nothing.
class NullBattleView final : public BattleView {
public:
    Value onProxyNotify(std::string_view, std::string_view, Args) override { return Value(); }
    Ref<BattleSprite> onViewAddObj(const ViewKey&, const ObjectModel&) override { return {}; }
    Ref<BattleSprite> onViewAddFlyObj(const ViewKey&, const FlyObj&, const ViewKey&,
                                      const ViewKey&) override {
        return {};
    }
    void onWorldTimePause() override {}
    void onWorldTimeResume() override {}

    static NullBattleView& instance();
};

class ViewProxy {
public:
    ViewProxy() = default;
    explicit ViewProxy(const Ref<BattleView>& view) : view_(view) {}

    // The attached view, or the null view.
    BattleView& view() const;
    bool hasView() const { return !view_.expired(); }
    // onProxyNotify of the attached view; nothing without one.
    Value notify(std::string_view module, std::string_view method, Args args) const;
    template <class... A>
    Value notify(std::string_view module, std::string_view method, A&&... a) const {
        if (!hasView()) return Value();  // a headless battle packs no arguments
        Value args[] = {Value(std::forward<A>(a))..., Value()};
        return notify(module, method, Args(args, sizeof...(A)));
    }
    // Afterwards the proxy behaves as one made without a view.
    void cleanView() { view_ = WeakRef<BattleView>(); }

private:
    WeakRef<BattleView> view_;
};

class SpriteProxy {
public:
    SpriteProxy() = default;
    explicit SpriteProxy(const Ref<BattleSprite>& sprite) : sprite_(sprite) {}

    bool hasView() const { return !sprite_.expired(); }
    void call(std::string_view method, Args args) const;
    template <class... A>
    void call(std::string_view method, A&&... a) const {
        if (!hasView()) return;
        Value args[] = {Value(std::forward<A>(a))..., Value()};
        call(method, Args(args, sizeof...(A)));
    }
    void cleanView() { sprite_ = WeakRef<BattleSprite>(); }

private:
    WeakRef<BattleSprite> sprite_;
};

// One call across the seam: target "view" (the view itself), a module name, or "sprite:<key>".
struct ViewCall {
    std::string target;
    std::string method;
    std::vector<Value> args;

    // "target.method(args)" with the arguments in canonical text (battle/digest.h).
    std::string text() const;
};

class RecordingBattleView final : public BattleView {
public:
    Value onProxyNotify(std::string_view module, std::string_view method, Args args) override;
    Ref<BattleSprite> onViewAddObj(const ViewKey& key, const ObjectModel& unit) override;
    Ref<BattleSprite> onViewAddFlyObj(const ViewKey& key, const FlyObj& fly,
                                      const ViewKey& masterKey, const ViewKey& targetKey) override;
    void onWorldTimePause() override;
    void onWorldTimeResume() override;

    const std::vector<ViewCall>& calls() const { return calls_; }
    // The calls whose target and method match, in order.
    std::vector<ViewCall> callsTo(std::string_view target, std::string_view method) const;
    void clear() { calls_.clear(); }

    void record(std::string target, std::string_view method, Args args);

private:
    std::vector<ViewCall> calls_;
    std::vector<Ref<BattleSprite>> sprites_;  // the sprites handed out live as long as the view
};

}  // namespace battle
