/*
 * Keeps the process-wide map from module name to factory; registering fills it, and loading or
 * finding a name runs its factory.
 */
#include "mvc/ui_module.h"

#include <map>
#include <stdexcept>

#include "base/error_hook.h"

namespace mvc {

namespace {

// The function-local static is built on first use, so registrations made while other files'
// statics are being initialised find a ready map. The transparent std::less<> lets find take a
// string_view without building a string.
std::map<std::string, std::function<Ref<UiModule>()>, std::less<>>& modules() {
    static std::map<std::string, std::function<Ref<UiModule>()>, std::less<>> entries;
    return entries;
}

}  // namespace

void registerModule(std::string name, std::function<Ref<UiModule>()> make) {
    auto& entries = modules();
    if (entries.contains(name)) throw std::logic_error("module registered twice: " + name);
    entries.emplace(std::move(name), std::move(make));
}

Ref<UiModule> loadModule(std::string_view name) {
    auto& entries = modules();
    auto it = entries.find(name);
    if (it == entries.end() || !it->second)
        throw ClientError("module '" + std::string(name) + "' not found");
    return it->second();
}

Ref<UiModule> findModule(std::string_view name) {
    auto& entries = modules();
    auto it = entries.find(name);
    return it == entries.end() || !it->second ? nullptr : it->second();
}

std::vector<std::string> moduleNames() {
    std::vector<std::string> out;
    for (const auto& [name, make] : modules())
        out.push_back(name);
    return out;
}

}  // namespace mvc
