/*
 * Keeps a single process-wide map from view name to entry and builds screens from it.
 * Registrations fill the map, and createRegisteredView looks a name up, runs the entry's factory
 * and passes the new object to construct_ with the entry's layout and update flag. The map has no
 * lock, so a change must not overlap another call on a second thread.
 */
#include "mvc/view_registry.h"

#include <map>
#include <stdexcept>

#include "base/error_hook.h"
#include "base/format.h"
#include "settings/build_settings.h"

namespace mvc {

namespace {

// Made on first use: registrations run from static initialisers in any order.
std::map<std::string, ViewEntry, std::less<>>& registry() {
    static std::map<std::string, ViewEntry, std::less<>> entries;
    return entries;
}

}  // namespace

void registerView(ViewEntry entry) {
    auto& entries = registry();
    if (entries.contains(entry.name))
        throw std::logic_error("view registered twice: " + entry.name);
    // The key is copied first because the emplace call moves the entry, name included.
    std::string name = entry.name;
    entries.emplace(std::move(name), std::move(entry));
}

std::optional<ViewEntry> replaceView(ViewEntry entry) {
    auto& entries = registry();
    std::optional<ViewEntry> previous;
    if (auto it = entries.find(entry.name); it != entries.end()) {
        // Moved out before the erase destroys it; pointers from findView to this entry dangle
        // afterwards.
        previous = std::move(it->second);
        entries.erase(it);
    }
    std::string name = entry.name;
    entries.emplace(std::move(name), std::move(entry));
    return previous;
}

void restoreView(std::string_view name, std::optional<ViewEntry> previous) {
    auto& entries = registry();
    // The erase must come first, since emplace leaves an existing key untouched.
    if (auto it = entries.find(name); it != entries.end()) entries.erase(it);
    if (previous) {
        std::string key = previous->name;
        entries.emplace(std::move(key), std::move(*previous));
    }
}

const ViewEntry* findView(std::string_view name) {
    auto& entries = registry();
    auto it = entries.find(name);
    // The pointer survives later registrations, as map nodes do not move, but not a replacement of
    // its name.
    return it == entries.end() ? nullptr : &it->second;
}

std::vector<std::string> viewNames() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : registry())
        out.push_back(name);
    return out;
}

std::string viewModuleName(std::string_view viewName) {
    if (editorEnabled() && viewName.find("zztests") != std::string_view::npos)
        return std::string(viewName);
    return "views." + std::string(viewName);
}

Ref<ViewBase> createRegisteredView(std::string_view name, ViewApp* app, engine::Node* parent,
                                   ViewBase* stackParent) {
    const ViewEntry* entry = findView(name);
    // An entry with an empty factory counts as not found.
    if (!entry || !entry->make)
        throw ClientError(formatText("view:'%s' not found:", viewModuleName(name)));
    Ref<ViewBase> view = entry->make();
    view->construct_({app, parent, stackParent, entry->layout, entry->hasViewUpdate});
    return view;
}

}  // namespace mvc
