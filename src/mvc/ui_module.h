#pragma once
// UiModule: a module of the screens' library that the view stack loads by name when it is made
// (the red-dot manager, the newbie guide manager), registered like a screen in the file that
// defines it. The view stack keeps the instance until it is cleaned.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"

class UiModule : public RefCounted {
public:
    // Called once, right after the module is made, where the module's owner says so.
    virtual void init() {}
};

namespace mvc {

// A second registration of a name is a programming error (std::logic_error).
void registerModule(std::string name, std::function<Ref<UiModule>()> make);
// A fresh instance; throws ClientError "module '<name>' not found" for a name without a module.
Ref<UiModule> loadModule(std::string_view name);
// A fresh instance, or null for a name without a module (a module the application may lack).
Ref<UiModule> findModule(std::string_view name);
std::vector<std::string> moduleNames();

template <class T>
class ModuleRegistration {
public:
    explicit ModuleRegistration(std::string name) {
        registerModule(std::move(name), [] { return Ref<UiModule>(makeRef<T>()); });
    }
};

}  // namespace mvc
