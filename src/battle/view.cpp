/*
 * Carries the engine's calls to whatever display is attached and offers a display that writes them
 * down instead. The proxies look up their weak reference on each call, so a display may vanish
 * between two calls. In the recording view, notifications, announcements and sprite calls all end
 * in record(), which is what puts them into one ordered list.
 */
#include "battle/view.h"

#include "battle/digest.h"
#include "battle/unit/object_model.h"

namespace battle {

NullBattleView& NullBattleView::instance() {
    // Built on first use and held by a static reference, so the returned reference stays valid
    // after the call.
    static const Ref<NullBattleView> view = makeRef<NullBattleView>();
    return *view;
}

BattleView& ViewProxy::view() const {
    BattleView* v = view_.get();
    return v ? *v : NullBattleView::instance();
}

Value ViewProxy::notify(std::string_view module, std::string_view method, Args args) const {
    BattleView* v = view_.get();
    return v ? v->onProxyNotify(module, method, args) : Value();
}

void SpriteProxy::call(std::string_view method, Args args) const {
    if (BattleSprite* s = sprite_.get()) s->call(method, args);
}

// Arguments are joined by commas without spaces: target "view", method "showEndView" and arguments
// 1 and 2 give "view.showEndView(1,2)".
std::string ViewCall::text() const {
    std::string out = target + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ",";
        out += canonicalText(args[i]);
    }
    return out + ")";
}

namespace {

// Holds no log of its own but writes through a plain reference to the view, so it must not be
// called once the view is gone.
class RecordingSprite final : public BattleSprite {
public:
    RecordingSprite(RecordingBattleView& view, std::string target)
        : view_(view), target_(std::move(target)) {}
    void call(std::string_view method, Args args) override { view_.record(target_, method, args); }

private:
    RecordingBattleView& view_;  // owns this sprite
    std::string target_;
};

}  // namespace

void RecordingBattleView::record(std::string target, std::string_view method, Args args) {
    // The arguments are copied because Args only views the caller's array, which is often a local
    // one.
    calls_.push_back({std::move(target), std::string(method), {args.begin(), args.end()}});
}

Value RecordingBattleView::onProxyNotify(std::string_view module, std::string_view method,
                                         Args args) {
    record(module.empty() ? "view" : std::string(module), method, args);
    return Value();
}

Ref<BattleSprite> RecordingBattleView::onViewAddObj(const ViewKey& key, const ObjectModel& unit) {
    Value args[] = {Value(key), Value(unit.id)};
    record("objmanager", "onViewAddObj", args);
    // SpriteProxy holds its sprite weakly, so this list is what keeps the sprite alive. clear()
    // empties the calls and leaves the sprites working.
    sprites_.push_back(makeRef<RecordingSprite>(*this, "sprite:" + key));
    return sprites_.back();
}

Ref<BattleSprite> RecordingBattleView::onViewAddFlyObj(const ViewKey& key, const FlyObj&,
                                                       const ViewKey& masterKey,
                                                       const ViewKey& targetKey) {
    // The fly object itself is not recorded, only the three keys.
    Value args[] = {Value(key), Value(masterKey), Value(targetKey)};
    record("flyobjmanager", "onViewAddFlyObj", args);
    sprites_.push_back(makeRef<RecordingSprite>(*this, "sprite:" + key));
    return sprites_.back();
}

void RecordingBattleView::onWorldTimePause() {
    record("view", "onWorldTimePause", {});
}

void RecordingBattleView::onWorldTimeResume() {
    record("view", "onWorldTimeResume", {});
}

std::vector<ViewCall> RecordingBattleView::callsTo(std::string_view target,
                                                   std::string_view method) const {
    std::vector<ViewCall> out;
    // Targets match in full: calls on one sprite are found under "sprite:" plus its key, not under
    // "sprite".
    for (const ViewCall& c : calls_)
        if (c.target == target && c.method == method) out.push_back(c);
    return out;
}

}  // namespace battle
