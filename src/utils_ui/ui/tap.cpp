#include "utils_ui/ui/tap.h"

#include "base/error_hook.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/node.h"

namespace {

// The tag of the delayed action that clears the flag, so a new listener can stop it.
constexpr int kClearTag = 0x7a11;

TapSoundPlayer& player() {
    static TapSoundPlayer p;
    return p;
}

void playDefault(std::string_view name) {
    std::optional<std::string_view> file = ui::SOUND_NAME.find(name);
    if (!file) return;
    engine::AudioEngine::instance().playEffect(formatText(ui::SOUND_PATH, *file));
}

}  // namespace

void setTapSoundPlayer(TapSoundPlayer p) {
    player() = std::move(p);
}

void playTapSound(const TapSound& sound) {
    if (sound.isSilent()) return;
    if (player()) {
        TapSoundPlayer fn = player();
        guard("tap sound", [&] { fn(sound.name()); });
    } else {
        playDefault(sound.name());
    }
}

namespace tap {

void clearThrottle(engine::Node& node) {
    node.stopActionsByTag(kClearTag);
    node.setUserField(kClickFlagField, Value());
}

bool isThrottled(const engine::Node& node) {
    return node.getUserField(kClickFlagField).truthy();
}

bool deliver(engine::Node& node, double interval, const std::function<void()>& fn) {
    if (isThrottled(node)) return false;
    node.setUserField(kClickFlagField, true);
    engine::Node* n = &node;
    // The action runs only while the node lives, so the plain pointer is safe in it.
    auto clear = engine::actions::sequence(
        {engine::actions::delay(interval),
         engine::actions::call([n] { n->setUserField(kClickFlagField, Value()); })});
    clear->setTag(kClearTag);
    node.runAction(clear);
    if (fn) fn();
    return true;
}

}  // namespace tap
