#pragma once
// The view registry: every screen class registers itself by view name (a dotted name such as
// "city.card.card") in the file that defines it, with its layout and its factory; the view stack
// creates screens only by those names. A name without a screen is a programming error.
//
//   // in message_box.cpp
//   static const mvc::ViewRegistration<MessageBox> kRegistration{"common.message_box"};
//
// Registrations run before main, from the static initialisers of the screens' library, which
// is linked whole for that reason (the target views_all).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"

namespace mvc {

struct ViewEntry {
    std::string name;
    // The layout of the class's own RESOURCE_FILENAME; empty for none.
    std::string layout;
    bool hasViewUpdate = false;
    // Makes the object; construct_ completes it.
    std::function<Ref<ViewBase>()> make;
};

// A second registration of a name is a programming error (std::logic_error).
void registerView(ViewEntry entry);
// Puts the entry in the place of its name's registration and gives back the one it replaced
// (nothing when the name had none); restoreView puts that back, or removes the name when it
// is nothing. For stand-ins that tests register for their own lifetime.
std::optional<ViewEntry> replaceView(ViewEntry entry);
void restoreView(std::string_view name, std::optional<ViewEntry> previous);
// Null for a name without a screen.
const ViewEntry* findView(std::string_view name);
// Every registered view name, in name order.
std::vector<std::string> viewNames();

// The module that a view name stands for: "views." followed by the name; with EDITOR_ENABLE a
// name containing "zztests" is its own module.
std::string viewModuleName(std::string_view viewName);

// The layout that T itself declares; empty when T declares none (a base class's does not count).
template <class T>
constexpr std::string_view ownResourceFile() {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(T::RESOURCE_FILENAME)>,
                                 ResourceFile<T>>) {
        return T::RESOURCE_FILENAME.name;
    } else {
        return {};
    }
}

// Whether T (or a class between it and ViewBase) defines onViewUpdate.
template <class T>
constexpr bool definesViewUpdate() {
    return !std::is_same_v<decltype(&T::onViewUpdate), decltype(&ViewBase::onViewUpdate)>;
}

// A constructed view of class T, not registered under any name (tests, helper views).
template <class T>
Ref<T> makeView(ViewApp* app, engine::Node* parent = nullptr, ViewBase* stackParent = nullptr) {
    Ref<T> view = makeRef<T>();
    view->construct_({app, parent, stackParent, ownResourceFile<T>(), definesViewUpdate<T>()});
    return view;
}

// Constructs the registered view of that name; throws ClientError "view:'<module>' not found:"
// for a name without a screen.
Ref<ViewBase> createRegisteredView(std::string_view name, ViewApp* app, engine::Node* parent,
                                   ViewBase* stackParent);

template <class T>
class ViewRegistration {
public:
    explicit ViewRegistration(std::string_view viewName) {
        static_assert(std::is_base_of_v<ViewBase, T>, "a screen is a ViewBase");
        registerView({std::string(viewName), std::string(ownResourceFile<T>()),
                      definesViewUpdate<T>(), [] { return Ref<ViewBase>(makeRef<T>()); }});
    }
};

}  // namespace mvc
