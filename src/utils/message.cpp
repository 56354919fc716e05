/*
 * Delivers named messages to handlers kept in one registry, in registration order, with at most
 * one handler per name and identity. Posting first notes the identities and then looks each one up
 * again before calling it, so handlers may register and unregister while a message is being
 * delivered. Names without handlers are dropped when handlers are unregistered.
 */
#include "utils/message.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/error_hook.h"

namespace message {

namespace {

// weak tells an entry that never had a target from one whose target is gone, since target alone
// could not show the difference.
struct Entry {
    const void* identity;
    bool weak;
    WeakRef<RefCounted> target;
    std::shared_ptr<detail::Invoke> handler;
};

using Registry = std::map<std::string, std::vector<Entry>, std::less<>>;

Registry& registry() {
    static Registry r;
    return r;
}

std::vector<Entry>* entriesOf(std::string_view name) {
    Registry& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

// The pointer is valid only until the list changes, so it must not be used after a handler has
// run.
const Entry* findEntry(std::string_view name, const void* identity) {
    std::vector<Entry>* entries = entriesOf(name);
    if (!entries) return nullptr;
    for (const Entry& e : *entries) {
        if (e.identity == identity) return &e;
    }
    return nullptr;
}

}  // namespace

namespace detail {

// Registering an identity again replaces its handler in place and keeps its turn in the order.
void reg(std::string_view name, const void* identity, const RefCounted* weakTarget,
         std::function<void(std::string_view, Args)> handler) {
    auto fn = std::make_shared<Invoke>(std::move(handler));
    std::vector<Entry>& entries = registry()[std::string(name)];
    for (Entry& e : entries) {
        if (e.identity == identity) {
            e.weak = weakTarget != nullptr;
            e.target = WeakRef<RefCounted>(weakTarget);
            e.handler = std::move(fn);
            return;
        }
    }
    entries.push_back(
        Entry{identity, weakTarget != nullptr, WeakRef<RefCounted>(weakTarget), std::move(fn)});
}

void unReg(std::string_view name, const void* identity) {
    Registry& r = registry();
    auto it = r.find(name);
    if (it == r.end()) return;
    std::erase_if(it->second, [&](const Entry& e) { return e.identity == identity; });
    if (it->second.empty()) r.erase(it);
}

// erase() returns the next iterator, which keeps the walk valid while emptied names are removed.
void unRegTarget(const void* identity) {
    Registry& r = registry();
    for (auto it = r.begin(); it != r.end();) {
        std::erase_if(it->second, [&](const Entry& e) { return e.identity == identity; });
        it = it->second.empty() ? r.erase(it) : std::next(it);
    }
}

}  // namespace detail

void init() {
    registry().clear();
}

void postMessage(std::string_view name, Args args) {
    std::vector<Entry>* entries = entriesOf(name);
    if (!entries) return;
    // The targets at the moment of the post; each is looked up again when its turn comes.
    const std::string where = "message " + std::string(name);
    // Handlers added during the post are not called, and those removed before their turn are
    // skipped.
    std::vector<const void*> targets;
    targets.reserve(entries->size());
    for (const Entry& e : *entries)
        targets.push_back(e.identity);
    for (const void* identity : targets) {
        const Entry* e = findEntry(name, identity);
        if (!e) continue;
        Ref<RefCounted> protector;
        if (e->weak) {
            // A released target, or one that nothing owns, is skipped.
            RefCounted* target = e->target.get();
            if (!target || target->refCount() <= 0) continue;
            // Holds a reference so that the target outlives its own handler call.
            protector = Ref<RefCounted>(target);
        }
        // The copied pointer keeps the function alive if the handler unregisters or replaces
        // itself while running.
        std::shared_ptr<detail::Invoke> handler = e->handler;
        guard(where, [&] { (*handler)(name, args); });
    }
}

size_t handlerCount(std::string_view name) {
    std::vector<Entry>* entries = entriesOf(name);
    return entries ? entries->size() : 0;
}

size_t nameCount() {
    return registry().size();
}

}  // namespace message
