// CityView's developer panel "node_test" of the scene effects: the toggles' list, and a test play
// of a feature's unlock animation, reported to no one. Without developerAids() it stays hidden.

#include <charconv>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "settings/build_settings.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/city_view.h"

namespace {

// A whole positive number written with digits alone; nothing for any other text.
std::optional<int64_t> functionIdOf(std::string_view text) {
    int64_t id = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, id);
    if (text.empty() || ec != std::errc() || at != end || id <= 0) return std::nullopt;
    return id;
}

}  // namespace

void CityView::initTestPanel() {
    engine::Node* panel = layoutNode("node_test");
    if (!panel) return;
    panel->setVisible(developerAids());
    if (!developerAids()) return;
    auto* list = optionalNode<engine::Node>("node_test.li_city_effect");
    auto tapOf = [this](std::string_view name, std::function<void()> fn) {
        if (auto* button = optionalNode<engine::Button>(name))
            widgetex::onClick(*button,
                              [fn = std::move(fn)](const widgetex::ClickPayload&) { fn(); });
    };
    tapOf("btn_city_effect", [list] {
        if (list) list->setVisible(!list->isVisible());
    });
    tapOf("btn_npc_z_order", [this] {
        cityTest_.flip("NPCZOrder");
        if (effects_) effects_->onUpdate(0);
    });
    tapOf("btn_npc_touch_area", [this] {
        cityTest_.flip("NPCTouchArea");
        if (effects_) effects_->onUpdate(0);
    });
    tapOf("btn_building_effect", [this] { cityTest_.flip("buildingEffOpen"); });
    tapOf("btn_play", [this] { playTestAnimation(); });
    tapOf("btn_level_up", [] {});
}

void CityView::playTestAnimation() {
    auto* input = optionalNode<engine::TextField>("input_func_id");
    if (!input) return;
    if (std::optional<int64_t> id = functionIdOf(input->getString()))
        functionOn_.createAnimUIAndPlay(*id, true);
}
